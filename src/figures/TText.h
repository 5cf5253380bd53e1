#pragma once
// A plain text in a rotatable box: one font for the whole text, word-wrapped
// with horizontal and vertical alignment and justification ("Blocksatz").
// Placeholders in braces ("{Datum}", "{lfdNr}") are replaced from the label's
// placeholder table when the text is drawn in the editor or printed; exports
// show the text as entered. Line breaks are carriage return + line feed.
//
// The pen and fill of the box are kept and saved, but a text draws neither.
//
// Older documents store the text as a long integer byte count, one tag byte
// and that many bytes, of which the part before the first zero byte is the
// text; a negative count or one beyond the bytes left is a read error.
#include "figures/TRechteck.h"
#include "geometry/FontService.h"

#include <QString>

class TFeldListe;
class TSuchTabelle;

// Registers the text figure kinds (text 7, circular text 10, field text 12)
// in the kind table, once; a document reader may call it before its first
// figure.
void RegisterTextFigureKinds();

// What the text entry dialog edits: the text with CR + LF line breaks.
struct TTextEntryData {
    QString text;
};

class TText : public TRechteck {
public:
    static constexpr int kTypeTag = 4;
    // Horizontal alignment 0 left, 1 centre, 2 right, 3 justified; vertical
    // 0 top, 1 middle, 2 bottom.
    static constexpr int kDefaultHorizontal = 1;
    static constexpr int kDefaultVertical = 1;

    // "Arial", 12 pt, bold and italic; the colour is black.
    static TFontDesc DefaultFont();

    explicit TText(ViewContext *owner);

    void Draw() override;
    void DrawExport(TScaleCanvas &target) override;
    void Print(TScaleCanvas &canvas) override;
    void PrintClipped(TScaleCanvas &canvas) override;
    // On the lines of the last editor drawing; an empty shown text is hit
    // like a rectangle.
    bool HitTest(const QPoint &point) override;
    bool SetFontName(const QString &name) override;
    bool SetFontSize(int points) override;
    bool SetFontStyle(uint8_t styles) override;
    // "No colour" is ignored.
    bool SetFontColor(TColor color) override;
    bool SetTextAlignment(int horizontal, int vertical) override;
    // A text has no pen.
    bool SetPenColor(TColor color) override;
    bool SetPenWidth(float width) override;
    bool SetPenStyle(PenStyle style) override;
    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure &other) override;
    void SaveFields(TTypedFieldWriter &out) const override;
    void LoadFields(TTypedFieldReader &in) override;
    void WriteToStream(TByteWriter &out) const override;
    void ReadFromStream(TByteReader &in) override;

    // The text entry dialog (at creation in the editor); on OK the text is
    // taken. False when the user cancelled.
    bool EnterText();

    const QString &Text() const { return m_text; }
    void SetText(const QString &text);
    // The text after placeholder substitution, from the last drawing.
    const QString &ShownText() const { return m_shownText; }
    const TFontDesc &Font() const { return m_font; }
    TColor FontColor() const { return m_fontColor; }
    uint8_t FontStyles() const;
    int HorizontalAlignment() const { return m_hAlign; }
    int VerticalAlignment() const { return m_vAlign; }
    // The lines' area at the last editor drawing (view pixels, unrotated) and
    // whether the whole text fitted into the box.
    const TRect &TextExtent() const { return m_extent; }
    bool TextFits() const { return m_fits; }

    // The text with its placeholders replaced from table; unchanged without
    // one.
    static QString Substitute(const QString &text, const TSuchTabelle *table);

protected:
    // The placeholder table for a canvas: the printed label's when the
    // canvas prints for a label, otherwise the shown label's.
    const TSuchTabelle *PlaceholdersFor(const TScaleCanvas &canvas) const;
    // The field list for a canvas, by the same rule.
    TFeldListe *FieldListFor(const TScaleCanvas &canvas) const;
    // Whether the canvas prints for a label that gives its tables.
    static bool PrintsForLabel(const TScaleCanvas &canvas);

    // The unrotated box in the canvas's pixels.
    TRect TextBox(const TCustomScaler &scaler) const;
    // The figure's font and colour on the canvas, transparent background.
    void SelectFont(TScaleCanvas &canvas) const;
    // Lays out (and draws) text in the box with the figure's alignment.
    struct LayoutResult {
        TRect extent;
        bool fits = true;
    };
    LayoutResult LayoutText(TScaleCanvas &canvas, const QString &text) const;
    // The turned box as a one-pixel polyline in the colour and style given,
    // with a clear brush; pen and brush are left solid afterwards.
    void DrawFrame(TScaleCanvas &canvas, TColor color, PenStyle style) const;
    // The editor drawing of text (already substituted or not), without the
    // paint rectangle test.
    void DrawInView(TScaleCanvas &canvas, const QString &text);
    void StoreLayout(const LayoutResult &result);

    // The text the draw uses; field texts put their field's value here.
    void SetDrawnText(const QString &text) { m_text = text; }

private:
    TFontDesc m_font = DefaultFont();
    TColor m_fontColor = TColor::FromRgb(0, 0, 0);
    QString m_text;
    QString m_shownText;
    int m_hAlign = kDefaultHorizontal;
    int m_vAlign = kDefaultVertical;
    TRect m_extent;
    bool m_fits = true;
};
