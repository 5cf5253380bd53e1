#pragma once
// A single line of text set along a circle ("kreisförmiger Text"), over the
// top or along the bottom. The circle is the square of side min(width,
// height) about the figure's centre; the figure's angle turns the text
// around it. The box is kept square when drawn with the mouse, its tracker
// has no edge handles, and the position dialog sizes it proportionally.
//
// On a printer with "Drucker"/"NoRotate" = 1 the characters are filled as
// glyph outlines instead of drawn with a turned font.
#include "figures/CircularTextLayout.h"
#include "figures/TText.h"

// What the dialog "kreisförmigerText" edits.
struct TRotateTextDialogData {
    static constexpr int kMaxLength = 255;
    static constexpr double kMinSpacing = 0.1;
    static constexpr double kMaxSpacing = 5.0;

    QString text;
    double spacing = 1.2;
    // false: "Text oben im Kreis"; true: "Text unten im Kreis".
    bool inside = false;
};

class TRotateText : public TText {
public:
    static constexpr int kTypeTag = 7;
    static constexpr double kDefaultSpacing = 1.2;

    explicit TRotateText(ViewContext *owner);

    // The rectangle tracker with corner and rotation handles only.
    void CreateTracker() override;
    // As for a rectangle, then the larger side is set to the smaller.
    void SetFromPixels(int x1, int y1, int x2, int y2) override;
    void Draw() override;
    void DrawExport(TScaleCanvas &target) override;
    void Print(TScaleCanvas &canvas) override;
    void PrintClipped(TScaleCanvas &canvas) override;
    // On the arc of the last editor drawing.
    bool HitTest(const QPoint &point) override;
    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure &other) override;
    void SaveFields(TTypedFieldWriter &out) const override;
    void LoadFields(TTypedFieldReader &in) override;
    void WriteToStream(TByteWriter &out) const override;
    void ReadFromStream(TByteReader &in) override;
    // The position dialog with proportional sizing.
    TPositionDialogData PositionDialogRequest() const override;

    // The dialog "kreisförmigerText" (at creation in the editor): on OK text,
    // spacing and side are taken. False when the user cancelled.
    bool EditCircleText();

    // 0 over the top, 1 along the bottom (other stored values count as 1).
    int Inside() const { return m_inside; }
    void SetInside(int inside);
    double Spacing() const { return m_spacing; }
    void SetSpacing(double spacing);
    const TArcRecord &Arc() const { return m_arc; }

    // The square circle box in the scaler's pixels.
    TRect CircleBox(const TCustomScaler &scaler) const;

private:
    // Glyph outlines instead of a turned font: on the printer with
    // "Drucker"/"NoRotate" = 1.
    static bool UseGlyphOutlines(const TScaleCanvas &canvas);
    TArcRecord Layout(TScaleCanvas &canvas, const QString &text) const;
    void DrawWithPen(TScaleCanvas &canvas);

    TArcRecord m_arc;
    int32_t m_inside = 0;
    double m_spacing = kDefaultSpacing;
};
