#pragma once
// A rotatable rectangle with a fill and inner margins: the base of every
// box-shaped figure, which inherits its corners, hit test, tracker wiring,
// fill and field sequence.
#include "figures/TLinie.h"
#include "geometry/TFillData.h"

#include <array>

class TRechteck : public TLinie {
public:
    static constexpr int kTypeTag = 2;
    // Written before the fill record; older documents have a colour there.
    static constexpr int32_t kFillMarker = -100;
    static constexpr double kDefaultMargin = 1.0;
    // The brush style that meant "no fill" in older documents and for
    // SetBrushStyle.
    static constexpr int kClearBrushStyle = 1;

    explicit TRechteck(ViewContext *owner);

    void CreateTracker() override;
    void UpdateTracker() override;
    void Changed() override;
    // The fill's gradient turns with the shape.
    void SetAngle(double value) override;
    TRect GetDeviceRect(const TCustomScaler &scaler) const override;
    TRect GetUpdateRect() const override;
    void Invalidate() override;
    void SetFromPixels(int x1, int y1, int x2, int y2) override;
    void Draw() override;
    void DrawExport(TScaleCanvas &target) override;
    void Print(TScaleCanvas &canvas) override;
    void PrintClipped(TScaleCanvas &canvas) override;
    void DrawOutline(TScaleCanvas &canvas) override;
    bool HitTest(const QPoint &point) override;
    // "No colour" switches the fill off; any other colour gives a solid fill.
    bool SetBrushColor(TColor color) override;
    // The fill is on exactly when the style is not 1 (the clear brush).
    bool SetBrushStyle(int style) override;
    bool SetFill(const TFillData &fill) override;
    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure &other) override;
    void SaveFields(TTypedFieldWriter &out) const override;
    void LoadFields(TTypedFieldReader &in) override;
    void WriteToStream(TByteWriter &out) const override;
    void ReadFromStream(TByteReader &in) override;

    // The corners top-left, top-right, bottom-right, bottom-left turned about
    // the centre, in the scaler's pixels; point 4 repeats point 0. bounds
    // receives their bounding rectangle with one pixel added to the right and
    // bottom.
    virtual std::array<QPoint, 5> GetCorners(const TCustomScaler &scaler, TRect &bounds) const;
    // The rectangle tracker's callbacks.
    virtual void TrackChanged(const TGeometryRecord &g);
    virtual void TrackFeedback(const TGeometryRecord &g, bool &handled);

    const TFillData &Fill() const { return m_fill; }
    bool FillOn() const { return m_fill.Kind() != TFillKind::None; }
    double MarginLeft() const { return m_margins[0]; }
    double MarginTop() const { return m_margins[1]; }
    double MarginRight() const { return m_margins[2]; }
    double MarginBottom() const { return m_margins[3]; }
    void SetMargins(double left, double top, double right, double bottom);

protected:
    double PositionLimit() const override { return 5000.0; }
    // The fill path of a canvas: printing canvases take the printer's.
    static TFillPath FillPathOf(const TScaleCanvas &canvas);
    // Sets the five values of a tracker record through the setters.
    void ApplyGeometry(const TGeometryRecord &g);
    // What Draw, DrawExport, Print and PrintClipped paint once their tests
    // passed: the box with its fill and pen (pictures paint their picture).
    virtual void PaintFigure(TScaleCanvas &canvas);
    // The point turned back about the centre in the view's pixels, and the
    // unturned box in them (left and top one pixel further out); false
    // without a view.
    bool UnturnedHitBox(const QPoint &point, QPoint &unturned, TRect &box);
    // The position dialog with position and size only: the angle stays as
    // it is, whatever the dialog gives back.
    bool EditPositionAndSize();

private:
    void PaintBox(TScaleCanvas &canvas) const;

    TFillData m_fill;
    std::array<double, 4> m_margins{kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
};
