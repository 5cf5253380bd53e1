/*
 * Measures and fits text in millimetres: each method builds the font through the font service at a
 * fixed number of units per inch and converts the measured units back with 25.4 mm per inch; the
 * helper keeps no state.
 */
#include "geometry/TMMFontHelper.h"

#include "core/Rounding.h"

#include <cmath>

namespace {
constexpr int kUnitsPerInch = 720;
} // namespace

TMMFontHelper &TMMFontHelper::Instance()
{
    static TMMFontHelper helper;
    return helper;
}

double TMMFontHelper::TextHeightMM(const TFontDesc &font, const QString &text) const
{
    const FontService &fs = FontService::Instance();
    // The size is scaled by 720 / 72, so size 12 asks for 120 units; 120 units of height come back
    // as 120 × 25.4 / 720, about 4.23 mm.
    const QFont f = fs.MakeFont(font, Rounding::MulDiv(font.size, kUnitsPerInch, 72));
    return fs.TextHeight(f) * 25.4 / kUnitsPerInch;
}

double TMMFontHelper::TextWidthMM(const TFontDesc &font, const QString &text) const
{
    const FontService &fs = FontService::Instance();
    const QFont f = fs.MakeFont(font, Rounding::MulDiv(font.size, kUnitsPerInch, 72));
    return fs.TextWidth(f, text) * 25.4 / kUnitsPerInch;
}

QString TMMFontHelper::FitTextMM(const TFontDesc &font, const QString &text, double widthMM) const
{
    if (!std::isfinite(widthMM))
        return {};
    int resolution = kUnitsPerInch;
    int available = Rounding::Trunc(widthMM * resolution / 25.4);
    // Halves the resolution until the width fits in 32000 units: 2000 mm gives about 56692 units
    // at 720, then about 28346 at 360, which stops the loop.
    while (available > 32000 && resolution > 1) {
        resolution /= 2;
        available = Rounding::Trunc(widthMM * resolution / 25.4);
    }
    if (available <= 0)
        return {};
    const FontService &fs = FontService::Instance();
    const QFont f = fs.MakeFont(font, Rounding::MulDiv(font.size, resolution, 72));
    int n = fs.FitCount(f, text, available);
    // The fit count covers the whole text, so it is returned without dots.
    if (n >= text.size())
        return text;
    // Shorten until the prefix with the dots fits; one character with dots
    // is not worth showing, and nothing fitting at all must not loop.
    while (n > 0) {
        const QString candidate = text.left(n) + QStringLiteral("...");
        const int w = fs.TextWidth(f, candidate);
        --n;
        if (n <= 0)
            return {};
        if (w <= available)
            return candidate;
    }
    return {};
}
