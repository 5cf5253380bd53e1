#pragma once
// What new figures take from the main window's tool bars: pen colour and
// width (lines and shapes), the fill colour button (shapes: no colour means no
// fill, any other a solid fill), the font box, the size box, the font colour,
// the bold, italic and underline buttons and the alignment buttons (text
// figures). The main window keeps one value and fills it from its controls;
// until it does, a document window uses these defaults.
#include "core/TColor.h"

#include <QString>

struct TToolDefaults {
    // The font box's entry when it is empty, and the size box's.
    static QString DefaultFontName() { return QStringLiteral("Arial"); }
    static constexpr int kDefaultFontSize = 12;

    TColor penColor = TColor::FromRgb(0, 0, 0);
    // Millimetres; 0 switches the pen off.
    float penWidth = 0.1f;
    // TColor::None(): new shapes get no fill.
    TColor fillColor = TColor::None();
    // Empty: "Arial".
    QString fontName = DefaultFontName();
    // 0 or less: 12.
    int fontSize = kDefaultFontSize;
    TColor fontColor = TColor::FromRgb(0, 0, 0);
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // 0 left, 1 centre, 2 right, 3 justified.
    int horizontalAlignment = 1;
    // 0 top, 1 middle, 2 bottom.
    int verticalAlignment = 1;

    // The font name and size new figures take.
    QString EffectiveFontName() const { return fontName.trimmed().isEmpty() ? DefaultFontName() : fontName; }
    int EffectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }

    bool operator==(const TToolDefaults &) const = default;
};
