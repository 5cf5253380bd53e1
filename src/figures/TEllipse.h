#pragma once
// A rotatable ellipse. Its outline comes from the auto-shape engine: an
// "TEllipseShape" with its handles at their defaults, which is the full
// ellipse inscribed in the box, turned by the angle.
#include "figures/TRechteck.h"

#include <memory>

class TAbstractAutoShape;

class TEllipse : public TRechteck {
public:
    static constexpr int kTypeTag = 3;
    static constexpr const char *kShapeName = "TEllipseShape";
    // Pen colour of the inverting drag outline.
    static constexpr TColor kFeedbackColor = TColor::FromRgb(0, 0, 255);

    explicit TEllipse(ViewContext *owner);
    ~TEllipse() override;

    void Draw() override;
    void DrawExport(TScaleCanvas &target) override;
    void Print(TScaleCanvas &canvas) override;
    void PrintClipped(TScaleCanvas &canvas) override;
    void DrawOutline(TScaleCanvas &canvas) override;
    bool HitTest(const QPoint &point) override;
    // Applies the geometry and draws the outline on the view's overlay in
    // inverting mode (drawing the same outline twice erases it).
    void TrackFeedback(const TGeometryRecord &g, bool &handled) override;
    std::unique_ptr<TFigure> Clone() const override;

    // The engine's shape, placed on the scaler's pixels.
    TAbstractAutoShape &ShapeOn(const TCustomScaler &scaler);

private:
    void SyncTo(const TCustomScaler &scaler);
    void SyncBack();
    void PaintShape(TScaleCanvas &canvas);

    std::unique_ptr<TAbstractAutoShape> m_shape;
};
