#pragma once
// An auto-shape whose outline is one closed polygon of device points (its
// first point repeated at the end), built by BuildOutline.
#include "shapes/TAbstractAutoShape.h"

#include <vector>

class TAbstractPolygonShape : public TAbstractAutoShape {
public:
    // Builds if needed; the smallest rectangle holding all points, one added
    // to the right and bottom.
    TRect GetBounds() override;
    // A polyline through the points with the canvas's pen.
    void DrawShapeOutline(TScaleCanvas &canvas) override;
    // The fill paints the polygon (nothing with fewer than 2 points), then
    // the outline.
    void DrawShape(TScaleCanvas &canvas, const TFillData &fill) override;
    // Outline only: within the tolerance of a segment. Otherwise inside the
    // polygon (even-odd), with no tolerance.
    bool HitTest(int x, int y, bool outlineOnly, int tolerance) override;

    // The outline as last built (building first if needed).
    const std::vector<QPoint> &Points();

protected:
    // Descendants set their points and then call this, which clears dirty.
    virtual void BuildOutline();
    std::vector<QPoint> &MutablePoints() { return m_points; }

private:
    void EnsureBuilt();

    std::vector<QPoint> m_points;
    bool m_built = false;
};
