#pragma once
// Measures texts in millimetres, independent of any screen: the font is set
// up at 720 units per inch.
#include "geometry/FontService.h"

class TMMFontHelper {
public:
    static TMMFontHelper &Instance();

    double TextHeightMM(const TFontDesc &font, const QString &text) const;
    double TextWidthMM(const TFontDesc &font, const QString &text) const;
    // The text shortened with "..." so it fits width millimetres; empty when
    // not even one character and the dots fit, or the width is not positive.
    QString FitTextMM(const TFontDesc &font, const QString &text, double widthMM) const;

private:
    TMMFontHelper() = default;
};
