#pragma once
// A colour held both as red, green and blue bytes and as hue, saturation and
// lightness in 0 ... 1. Setting one side recomputes the other with the usual
// HSL formulas; the auto-shapes take the shades of their side faces from it.
#include "core/TColor.h"

#include <cstdint>

class TRGBHSL {
public:
    TRGBHSL() = default;
    explicit TRGBHSL(TColor color) { SetColor(color); }

    TColor Color() const { return TColor::FromRgb(m_red, m_green, m_blue); }
    void SetColor(TColor color);

    uint8_t Red() const { return m_red; }
    uint8_t Green() const { return m_green; }
    uint8_t Blue() const { return m_blue; }
    void SetRed(uint8_t v);
    void SetGreen(uint8_t v);
    void SetBlue(uint8_t v);

    double Hue() const { return m_hue; }
    double Saturation() const { return m_saturation; }
    double Lightness() const { return m_lightness; }
    // Values outside 0 ... 1 are clamped, non-finite ones count as 0.
    void SetHue(double v);
    void SetSaturation(double v);
    void SetLightness(double v);

private:
    void RgbToHsl();
    void HslToRgb();

    // Field order as the colour class always had it: blue, red, green.
    uint8_t m_blue = 0;
    uint8_t m_red = 0;
    uint8_t m_green = 0;
    double m_lightness = 0.0;
    double m_hue = 0.0;
    double m_saturation = 0.0;
};
