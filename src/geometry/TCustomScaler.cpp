/*
 * Converts between millimetres and device pixels on each axis with one forward and one inverse
 * formula. Every setter stores a raw field and calls Recalc, which precomputes the pixel origin
 * (origin plus device offset), the millimetre offset and the scale (pixels per millimetre times
 * zoom); the conversions read only these derived fields. A pixel is round((mm + offset) * scale) -
 * pixel origin. Lengths use the Y scale alone, with no offset or origin.
 */
#include "geometry/TCustomScaler.h"

#include "core/Rounding.h"

#include <climits>

namespace {

// Subtracting the origin must saturate too, or a huge coordinate wraps round.
int SaturatingSub(int a, int b)
{
    // The difference is taken in 64 bits and then clamped to the int range.
    const long long r = static_cast<long long>(a) - b;
    return r > INT_MAX ? INT_MAX : (r < INT_MIN ? INT_MIN : static_cast<int>(r));
}

} // namespace

void TCustomScaler::Recalc()
{
    // Origin and device offset merge into one pixel shift that every conversion subtracts.
    m_pixelOriginX = static_cast<int>(static_cast<long long>(m_originX) + m_deviceOffsetX);
    m_pixelOriginY = static_cast<int>(static_cast<long long>(m_originY) + m_deviceOffsetY);
    m_mmOffsetX = m_offsetX;
    m_mmOffsetY = m_offsetY;
    m_scaleX = m_pixelsPerMMX * m_zoom;
    m_scaleY = m_pixelsPerMMY * m_zoom;
}

void TCustomScaler::InitForDevice(int kind)
{
    // The base DeviceMappingFor returns the defaults, so each kind gets 1 pixel per millimetre and
    // no device offset; subclasses override it.
    const DeviceMapping m = DeviceMappingFor(kind);
    m_zoom = 1.0f;
    m_offsetX = m_offsetY = 0.0f;
    m_originX = m_originY = 0;
    m_pixelsPerMMX = m.pixelsPerMMX;
    m_pixelsPerMMY = m.pixelsPerMMY;
    m_deviceOffsetX = m.deviceOffsetX;
    m_deviceOffsetY = m.deviceOffsetY;
    // Recalc runs once, after every field is set, so no half-set state is ever derived.
    Recalc();
}

TCustomScaler::DeviceMapping TCustomScaler::DeviceMappingFor(int) const
{
    return {};
}

int TCustomScaler::MMToPixelX(float x) const
{
    // Example: x 10, offset 2, 3 pixels per millimetre, zoom 1, pixel origin 5 give round(12 * 3)
    // - 5 = 31.
    return SaturatingSub(Rounding::RoundHalfEven((double(x) + m_mmOffsetX) * m_scaleX), m_pixelOriginX);
}

int TCustomScaler::MMToPixelY(float y) const
{
    return SaturatingSub(Rounding::RoundHalfEven((double(y) + m_mmOffsetY) * m_scaleY), m_pixelOriginY);
}

TRect TCustomScaler::MMToPixelRect(float left, float top, float right, float bottom) const
{
    return {MMToPixelX(left), MMToPixelY(top), MMToPixelX(right), MMToPixelY(bottom)};
}

int TCustomScaler::MMToPixelLength(float length) const
{
    // Lengths are shifts, not positions, so neither offset nor origin applies; the Y scale is used
    // even for horizontal lengths.
    return Rounding::RoundHalfEven(double(length) * m_scaleY);
}

float TCustomScaler::PixelToMMX(int px) const
{
    // Inverse of MMToPixelX: with the numbers above, (31 + 5) / 3 - 2 = 10.
    return static_cast<float>((double(px) + m_pixelOriginX) / m_scaleX - m_mmOffsetX);
}

float TCustomScaler::PixelToMMY(int py) const
{
    return static_cast<float>((double(py) + m_pixelOriginY) / m_scaleY - m_mmOffsetY);
}

float TCustomScaler::PixelToMMLength(float pixels) const
{
    return static_cast<float>(double(pixels) / m_scaleY);
}
