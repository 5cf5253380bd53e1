#pragma once
// The common base of the auto-shapes: a parametric outline in device pixels,
// placed by centre, size and angle, shaped by up to eight adjustment handles.
// Setters only mark the shape dirty; drawing, bounds and hit testing build
// the outline again when it is.
#include "geometry/GdiTypes.h"
#include "geometry/TAdjustHandle.h"

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <span>

class TFillData;
class TScaleCanvas;

class TAbstractAutoShape {
public:
    using ChangeEvent = std::function<void(TAbstractAutoShape &sender)>;

    TAbstractAutoShape() = default;
    virtual ~TAbstractAutoShape() = default;
    TAbstractAutoShape(const TAbstractAutoShape &) = delete;
    TAbstractAutoShape &operator=(const TAbstractAutoShape &) = delete;

    // The class name under which the factory knows the shape.
    virtual QString ClassName() const = 0;

    // --- virtual operations ----------------------------------------------------
    // The empty rectangle at the centre point.
    virtual TRect GetBounds();
    virtual TRect GetUpdateBounds() { return GetBounds(); }
    // Only the outline, with the canvas's pen.
    virtual void DrawShapeOutline(TScaleCanvas &canvas);
    // The interior with the fill, then the outline.
    virtual void DrawShape(TScaleCanvas &canvas, const TFillData &fill);
    virtual bool HitTest(int x, int y, bool outlineOnly, int tolerance);
    // Copies the record into handle index (ignored out of range); dirty.
    virtual void SetHandle(int index, const TAdjustHandle &handle);

    // --- placement (device pixels); each marks dirty only on a change ----------
    void SetCenterX(int v);
    void SetCenterY(int v);
    void SetShapeWidth(int v);
    void SetShapeHeight(int v);
    // Non-finite angles count as 0.
    void SetShapeAngle(float v);
    int CenterX() const { return m_centerX; }
    int CenterY() const { return m_centerY; }
    int ShapeWidth() const { return m_width; }
    int ShapeHeight() const { return m_height; }
    float ShapeAngle() const { return m_angle; }
    bool Dirty() const { return m_dirty; }

    // --- handles -----------------------------------------------------------------
    void SetHandleBlock(const TAdjustHandleBlock &block);
    const TAdjustHandleBlock &GetHandleBlock() const { return m_handles; }
    const TAdjustHandle &Handle(int index) const;

    ChangeEvent OnChange;

protected:
    void AddHandle(float v1, float min1, float max1, float v2, float min2, float max2);
    void AddPolarHandle(float v1, float min1, float max1, float v2, float min2, float max2);
    TAdjustHandleBlock &Handles() { return m_handles; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

    float Left() const { return m_centerX - m_width / 2.0f; }
    float Top() const { return m_centerY - m_height / 2.0f; }
    float Right() const { return m_centerX + m_width / 2.0f; }
    float Bottom() const { return m_centerY + m_height / 2.0f; }

    // Turns an integer point about the centre by the angle, rounding.
    QPoint RotatePoint(const QPoint &p);
    // (cx + round(cos a r w), cy + round(sin a r h)).
    QPoint PolarPointInt(float degrees, float r) const;
    static float Clamp(float v, float low, float high);
    // The smallest rectangle holding points 0 ... lastIndex, one added to the
    // right and bottom.
    static TRect PointsBounds(std::span<const QPoint> points, int lastIndex);
    // Whether (x, y) lies within tolerance of a segment between consecutive
    // points 0 ... lastIndex; a single point is widened to a square.
    static bool HitPolyline(std::span<const QPoint> points, int lastIndex, int tolerance, int x, int y);
    // Raises the change event, if one is connected.
    void DoChange();

private:
    int m_width = 0;
    int m_centerY = 0;
    int m_centerX = 0;
    int m_height = 0;
    float m_angle = 0.0f;
    TAdjustHandleBlock m_handles;
    bool m_dirty = false;
    // Cosine and sine of the last angle RotatePoint used.
    float m_cachedAngle = 0.0f;
    double m_cos = 1.0;
    double m_sin = 0.0;
};
