#pragma once
// Turns lines of text, or single characters, into glyph contours. Outlines
// come unhinted from the font file fontconfig picks for the face, weight and
// slant (with its synthetic bold and slant); glyph positions come from the
// program's font service with kerning off, so outlines sit where text output
// would put the glyphs. ConvertLines normalises the result to the unit
// square.
#include "geometry/CurveFunctions.h"
#include "geometry/FontService.h"
#include "geometry/Surface.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TKonturList;
struct TGlyphOutline;

// A 2 x 2 transform in FreeType's 16.16 fixed point, applied to glyph
// coordinates with y up: x' = xx x + xy y, y' = yx x + yy y.
struct TFixedMatrix {
    long xx = 0x10000;
    long xy = 0;
    long yx = 0;
    long yy = 0x10000;
};

struct TGlyphMetrics {
    int blackBoxX = 0;
    int blackBoxY = 0;
    QPoint glyphOrigin; // left and top of the black box, y up
    int cellIncX = 0;
    int cellIncY = 0;
};

class TTTFConverter {
public:
    enum Alignment : uint8_t { Left = 0, Right = 1, Centered = 2 };

    // "Arial" with a cell height of 288.
    TTTFConverter();
    virtual ~TTTFConverter();
    TTTFConverter(const TTTFConverter &) = delete;
    TTTFConverter &operator=(const TTTFConverter &) = delete;

    // The face, weight and slant; the height (negative: em, positive: cell
    // height, in device units) applies to ConvertChar.
    void SetFont(const LogFont &font) { m_font = font; }
    // A font as the user picks it; its point size at 96 pixels per inch.
    void SetFont(const TFontDesc &font);
    const LogFont &Font() const { return m_font; }
    // Outlines from this font file instead of fontconfig's choice (fonts
    // kept beside the program); empty goes back to fontconfig.
    void SetFontFile(const QString &path, int faceIndex = 0);

    void SetAlignment(uint8_t alignment) { m_alignment = alignment; }
    uint8_t Alignment() const { return m_alignment; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    bool Vertical() const { return m_vertical; }
    // Factor on the line height; 1.0 at construction.
    void SetLineSpacing(float spacing) { m_lineSpacing = spacing; }
    float LineSpacing() const { return m_lineSpacing; }

    void SetBaseOffset(const QPoint &offset) { m_baseOffset = offset; }
    QPoint BaseOffset() const { return m_baseOffset; }
    void SetPenPosition(const QPoint &pen) { m_penPosition = pen; }
    QPoint PenPosition() const { return m_penPosition; }

    // Replaces out with the lines at 288 points (an em of 384 units),
    // aligned, and normalised so the unit square spans the block's full
    // advance width. "DC ist ungültig" when no font can be opened.
    void ConvertLines(TKonturList &out, const QStringList &lines);
    // Appends the contours of one character at base offset plus pen position
    // in the font's own size, not normalised. A character without an
    // outline adds nothing.
    void ConvertChar(TKonturList &out, char32_t code);

    // The unhinted outline of one character at the font's own size (as
    // ConvertChar) under transform, which the font engine applies as it
    // loads the glyph: 26.6 units, y up, the pen position at the origin.
    // False, with out empty, when the font has no outline for the
    // character. "DC ist ungültig" when no font can be opened.
    bool TransformedOutline(char32_t code, const TFixedMatrix &transform, TGlyphOutline &out);

    // Metrics of the last glyph read.
    const TGlyphMetrics &GlyphMetrics() const { return m_metrics; }
    // The block's bounds before ConvertLines normalised it.
    const TFloatRect &BlockBounds() const { return m_blockBounds; }

    // The file and face fontconfig gives for the font (for diagnostics).
    QString MatchedFontFile() const;

private:
    class Session;
    void OpenSession(double emOverride);
    void ConvertGlyph(TKonturList &out, char32_t code);
    // Loads the glyph of code into the open face; false when it has no
    // outline.
    bool LoadGlyph(char32_t code);
    void ConvertHorizontal(TKonturList &out, const QStringList &lines, const QFont &qfont);
    void ConvertVertical(TKonturList &out, const QStringList &lines, const QFont &qfont);

    LogFont m_font;
    TGlyphMetrics m_metrics;
    QPoint m_baseOffset;
    QPoint m_penPosition;
    std::unique_ptr<Session> m_session; // the open font, only during a conversion
    uint8_t m_alignment = Left;
    float m_lineSpacing = 1.0f;
    bool m_vertical = false;
    QString m_fontFile;
    int m_faceIndex = 0;
    TFloatRect m_blockBounds;
};
