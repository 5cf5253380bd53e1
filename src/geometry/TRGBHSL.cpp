/*
 * Keeps the byte and HSL sides of a colour in step: each setter stores its value and immediately
 * recomputes the other side with the conversions at the end.
 */
#include "geometry/TRGBHSL.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

double Unit(double v)
{
    if (!std::isfinite(v))
        return 0.0;
    return std::clamp(v, 0.0, 1.0);
}

// One component of the back-conversion from the hue shifted by a third.
double HueToComponent(double p, double q, double t)
{
    // The hue shifted by a third leaves 0 ... 1 by at most one step either way, so a single wrap
    // brings it back.
    if (t < 0.0)
        t += 1.0;
    if (t > 1.0)
        t -= 1.0;
    if (t < 1.0 / 6.0)
        return p + (q - p) * 6.0 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3.0)
        return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    return p;
}

uint8_t ToByte(double v)
{
    return static_cast<uint8_t>(std::clamp(Rounding::RoundHalfEven(v * 255.0), 0, 255));
}

} // namespace

void TRGBHSL::SetColor(TColor color)
{
    m_red = static_cast<uint8_t>(color.Red());
    m_green = static_cast<uint8_t>(color.Green());
    m_blue = static_cast<uint8_t>(color.Blue());
    RgbToHsl();
}

void TRGBHSL::SetRed(uint8_t v)
{
    m_red = v;
    RgbToHsl();
}

void TRGBHSL::SetGreen(uint8_t v)
{
    m_green = v;
    RgbToHsl();
}

void TRGBHSL::SetBlue(uint8_t v)
{
    m_blue = v;
    RgbToHsl();
}

void TRGBHSL::SetHue(double v)
{
    m_hue = Unit(v);
    HslToRgb();
}

void TRGBHSL::SetSaturation(double v)
{
    m_saturation = Unit(v);
    HslToRgb();
}

void TRGBHSL::SetLightness(double v)
{
    m_lightness = Unit(v);
    HslToRgb();
}

void TRGBHSL::RgbToHsl()
{
    const double r = m_red / 255.0;
    const double g = m_green / 255.0;
    const double b = m_blue / 255.0;
    const double maxC = std::max({r, g, b});
    const double minC = std::min({r, g, b});
    m_lightness = (maxC + minC) / 2.0;
    // Grey (all three equal) has no hue; hue and saturation are set to 0.
    if (maxC == minC) {
        m_hue = 0.0;
        m_saturation = 0.0;
        return;
    }
    const double delta = maxC - minC;
    m_saturation = m_lightness < 0.5 ? delta / (maxC + minC) : delta / (2.0 - maxC - minC);
    double h;
    if (r == maxC)
        h = (g - b) / delta;
    else if (g == maxC)
        h = 2.0 + (b - r) / delta;
    else
        h = 4.0 + (r - g) / delta;
    // The sector value runs from -1 to 5; dividing by 6 and wrapping gives 0 ... 1, e.g. pure red
    // gives hue 0, lightness 0.5 and saturation 1.
    h /= 6.0;
    if (h < 0.0)
        h += 1.0;
    if (h >= 1.0)
        h -= 1.0;
    m_hue = h;
}

void TRGBHSL::HslToRgb()
{
    // With no saturation the stored hue is kept, but all three bytes take the lightness.
    if (m_saturation == 0.0) {
        m_red = m_green = m_blue = ToByte(m_lightness);
        return;
    }
    const double l = m_lightness;
    const double s = m_saturation;
    // Hue 0, saturation 1, lightness 0.5 gives q = 1 and p = 0, so red (t = 1/3) is 255 and green
    // and blue are 0.
    const double q = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double p = 2.0 * l - q;
    m_red = ToByte(HueToComponent(p, q, m_hue + 1.0 / 3.0));
    m_green = ToByte(HueToComponent(p, q, m_hue));
    m_blue = ToByte(HueToComponent(p, q, m_hue - 1.0 / 3.0));
}
