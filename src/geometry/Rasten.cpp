/*
 * Keeps one grid spacing and one angle step for the whole program, and rounds coordinates to
 * multiples of that spacing. Pixel coordinates are snapped one axis at a time: the scaler converts
 * them to millimetres, SnapMM rounds them, and the scaler converts them back. Each snap reads the
 * spacing when it runs, so a new spacing applies to the next call.
 */
#include "geometry/Rasten.h"

#include "core/Rounding.h"

#include <cmath>

namespace {
double g_spacing = 5.0;
double g_angleStep = 5.0;
} // namespace

namespace Rasten {

void SetGridSpacing(double mm)
{
    // A non-finite value (a damaged setting) is treated like 0.
    g_spacing = (mm == 0.0 || !std::isfinite(mm)) ? 0.1 : mm;
}

void SetAngleStep(double degrees)
{
    g_angleStep = (degrees == 0.0 || !std::isfinite(degrees)) ? 0.2 : degrees;
}

double GridSpacing()
{
    return g_spacing;
}

double AngleStep()
{
    return g_angleStep;
}

double SnapMM(double value)
{
    if (!std::isfinite(value))
        return value;
    const double q = value / g_spacing;
    double r = std::round(q);
    // Exact halves go to the even multiple: q 2.5 gives 2*round(1.25) = 2, q 3.5 gives 4, and q
    // -2.5 gives -2.
    if (std::fabs(q - std::trunc(q)) == 0.5)
        r = 2.0 * std::round(q / 2.0);
    return r * g_spacing;
}

int SnapX(int px, const TCustomScaler &scaler)
{
    const double snapped = SnapMM(scaler.PixelToMMX(px));
    // A result that is not finite or beyond 1e9 mm gives back the original pixel, before anything
    // is narrowed to float.
    if (!std::isfinite(snapped) || std::fabs(snapped) > 1e9)
        return px;
    return scaler.MMToPixelX(static_cast<float>(snapped));
}

int SnapY(int py, const TCustomScaler &scaler)
{
    const double snapped = SnapMM(scaler.PixelToMMY(py));
    if (!std::isfinite(snapped) || std::fabs(snapped) > 1e9)
        return py;
    return scaler.MMToPixelY(static_cast<float>(snapped));
}

QPoint SnapPoint(const QPoint &p, const TCustomScaler &scaler)
{
    return {SnapX(p.x(), scaler), SnapY(p.y(), scaler)};
}

} // namespace Rasten
