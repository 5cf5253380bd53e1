#pragma once
// The one font service: every text width in the program comes from here.
// Fonts are Qt fonts with kerning off and no hinting; extents are sums of
// per-character advances rounded to whole device units, as GDI measures.
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QVector>

// A font as the user picks it: face, size in points, style.
struct TFontDesc {
    QString name = QStringLiteral("Arial");
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const TFontDesc &o) const = default;
};

// The vertical and width metrics GDI takes from a TrueType font, in font
// design units: the OS/2 table's Windows ascent and descent and average
// width, the hhea table's line metrics and widest advance, the head table's
// units per em. valid is false for a font without these tables; callers then
// fall back to Qt's metrics.
struct FontDesignMetrics {
    bool valid = false;
    int unitsPerEm = 2048;
    int winAscent = 0;
    int winDescent = 0;
    int hheaAscender = 0;
    int hheaDescender = 0; // negative below the baseline, as stored
    int hheaLineGap = 0;
    int xAvgCharWidth = 0;
    int advanceWidthMax = 0;
};

// GDI's TEXTMETRIC values of a font at a given em, in device units.
struct GdiFontMetrics {
    int em = 0;
    int ascent = 0;
    int descent = 0;
    int height = 0; // ascent + descent
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

class FontService {
public:
    static FontService &Instance();

    // A font whose em (character height) is emUnits device units.
    QFont MakeFont(const TFontDesc &desc, int emUnits) const;
    QFont MakeFont(const QString &face, int emUnits, bool bold, bool italic, bool underline,
                   bool strikeOut) const;

    // Per-character advances in whole units (a surrogate pair counts once,
    // on its first half; the second gets 0).
    QVector<int> Advances(const QFont &font, const QString &text) const;
    int TextWidth(const QFont &font, const QString &text) const;
    // Ascent plus descent, the height GDI reports for a text extent.
    int TextHeight(const QFont &font) const;
    // How many leading characters fit into maxExtent; partial (if given)
    // receives the extent after each character of the whole text.
    int FitCount(const QFont &font, const QString &text, int maxExtent,
                 QVector<int> *partial = nullptr) const;
    // The family the font really resolves to ("Arial" -> "Liberation Sans").
    QString ResolvedFamily(const QFont &font) const;

    // The design metrics of the face the font resolves to (size does not
    // matter); cached per face and style.
    FontDesignMetrics DesignMetrics(const QFont &font) const;
    // GDI's metrics for the font at its pixel size (the em). Ascent and
    // descent come from the OS/2 table's usWinAscent and usWinDescent, as
    // GDI takes them, scaled to the em and rounded each on its own;
    // internal leading is height minus em; external leading follows GDI's
    // rule max(0, lineGap - ((winAscent + winDescent) - (ascender -
    // descender))) from the hhea table. A stretched font (QFont::stretch)
    // scales the widths.
    GdiFontMetrics GdiMetrics(const QFont &font) const;
    // The em that gives a GDI cell height (ascent + descent) of cellHeight
    // units for the face of font: cellHeight * unitsPerEm / (winAscent +
    // winDescent), rounded, at least 1.
    int EmForCellHeight(const QFont &font, int cellHeight) const;
    // A QRawFont for the font at its pixel size, cached (the drawing code
    // places glyphs itself with it).
    QRawFont RawFont(const QFont &font) const;

private:
    FontService() = default;
    static QString StyleKey(const QFont &font);
    mutable QHash<QString, FontDesignMetrics> m_design;
    mutable QHash<QString, QRawFont> m_raw;
};
