#pragma once
// A straight line, held as its box (centre and size) and a direction flag, and
// the class that gives every figure its pen: all other figures derive from it.
// A line never keeps an angle: Changed folds any rotation into its end points.
#include "figures/TFigure.h"

#include <array>

// Registers the basic figure kinds (line 4, rectangle 5, ellipse 6) in the
// kind table, once; a document reader may call it before its first figure.
void RegisterBasicFigureKinds();

class TLinie : public TFigure {
public:
    static constexpr int kTypeTag = 1;
    static constexpr float kDefaultPenWidth = 0.1f;

    explicit TLinie(ViewContext *owner);

    void CreateTracker() override;
    void UpdateTracker() override;
    void Changed() override;
    TRect GetDeviceRect(const TCustomScaler &scaler) const override;
    TRect GetUpdateRect() const override;
    void Invalidate() override;
    void SetFromPixels(int x1, int y1, int x2, int y2) override;
    void MoveByPixels(const QPoint &newPoint, const QPoint &oldPoint) override;
    void Draw() override;
    void DrawExport(TScaleCanvas &target) override;
    void Print(TScaleCanvas &canvas) override;
    void PrintClipped(TScaleCanvas &canvas) override;
    void DrawOutline(TScaleCanvas &canvas) override;
    bool HitTest(const QPoint &point) override;
    // "No colour" switches the pen off (style 5); any other colour sets a
    // solid pen of that colour.
    bool SetPenColor(TColor color) override;
    // Width 0 (also negative or non-finite widths, which are stored as 0)
    // switches the pen off; any other width sets a solid pen.
    bool SetPenWidth(float width) override;
    bool SetPenStyle(PenStyle style) override;
    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure &other) override;
    void SaveFields(TTypedFieldWriter &out) const override;
    void LoadFields(TTypedFieldReader &in) override;
    void WriteToStream(TByteWriter &out) const override;
    void ReadFromStream(TByteReader &in) override;

    // Pen width, style and colour on the canvas.
    virtual void ApplyPen(TScaleCanvas &canvas) const;

    float PenWidth() const { return m_penWidth; }
    PenStyle GetPenStyle() const { return m_penStyle; }
    TColor PenColor() const { return m_penColor; }
    bool Direction() const { return m_direction; }
    void SetDirection(bool direction);
    // The end points in millimetres: first the left one.
    std::array<TSinglePoint, 2> EndPoints() const;
    // The end points in the order the tracker shows them.
    std::array<TSinglePoint, 2> TrackerEndPoints() const;
    // The line tracker's end-point callback: a new box from two end points.
    void EndPointsChanged(const TLineRecord &line);

    // Whether point p lies within t of the segment a-b (pixels).
    static bool HitSegment(const QPoint &a, const QPoint &b, const QPoint &p, double t);

protected:
    // The pen width in pixels on the view canvas (0 without a view).
    int PenPixels() const;
    // A style as stored: values outside 0 ... 5 draw as a solid pen.
    static PenStyle StyleFromInt(int32_t v);
    void SetPenFields(float width, PenStyle style, TColor color);
    // Sets the pen back to 1 pixel after drawing.
    static void ResetPenWidth(TScaleCanvas &canvas);
    // The rectangle grown by d on every side, saturating.
    static TRect Inflated(const TRect &r, int d);
    // Whether two rectangles (any corner order) meet; touching counts.
    static bool RectsMeet(const TRect &a, const TRect &b);
    // Marks a rectangle of view pixels for repainting.
    void Repaint(const TRect &rect) const;

private:
    void PaintLine(TScaleCanvas &canvas) const;

    float m_penWidth = kDefaultPenWidth;
    PenStyle m_penStyle = PenStyle::Solid;
    TColor m_penColor = TColor::FromRgb(0, 0, 255);
    bool m_direction = false;
    // While the base fields load, the angle is not folded yet: the direction
    // that belongs to them comes later in the record.
    bool m_foldSuspended = false;
};
