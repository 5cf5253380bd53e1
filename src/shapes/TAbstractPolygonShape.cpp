/*
 * Implements the polygon auto-shape. Each query first rebuilds the outline if the shape is dirty
 * or was never built. Bounds, drawing and hit testing then all use that same point list. Drawing
 * picks a fill path from the canvas's printer context.
 */
#include "shapes/TAbstractPolygonShape.h"

#include "geometry/PrintContext.h"
#include "geometry/TFillData.h"
#include "geometry/TScaleCanvas.h"

namespace {

TFillPath PathOf(const TScaleCanvas &canvas)
{
    // With a printer context, the banded printer path is chosen when BitmapsZeilenweise is set,
    // otherwise the plain printer path; no printer context means the screen path.
    if (const PrintContext *pc = canvas.Printer())
        return pc->BitmapsZeilenweise() ? TFillPath::PrinterBanded : TFillPath::Printer;
    return TFillPath::Screen;
}

} // namespace

void TAbstractPolygonShape::EnsureBuilt()
{
    // A shape that never got a placement different from the initial one is
    // not dirty, but has no outline yet either.
    if (Dirty() || !m_built)
        BuildOutline();
}

void TAbstractPolygonShape::BuildOutline()
{
    m_built = true;
    SetDirty(false);
}

const std::vector<QPoint> &TAbstractPolygonShape::Points()
{
    EnsureBuilt();
    return m_points;
}

TRect TAbstractPolygonShape::GetBounds()
{
    EnsureBuilt();
    if (m_points.empty())
        return TAbstractAutoShape::GetBounds();
    return PointsBounds(m_points, static_cast<int>(m_points.size()) - 1);
}

void TAbstractPolygonShape::DrawShapeOutline(TScaleCanvas &canvas)
{
    EnsureBuilt();
    if (m_points.size() < 2)
        return;
    canvas.GetSurface()->Polyline(m_points);
}

void TAbstractPolygonShape::DrawShape(TScaleCanvas &canvas, const TFillData &fill)
{
    EnsureBuilt();
    if (m_points.size() < 2)
        return;
    fill.FillPolygon(*canvas.GetSurface(), m_points, PathOf(canvas));
    DrawShapeOutline(canvas);
}

bool TAbstractPolygonShape::HitTest(int x, int y, bool outlineOnly, int tolerance)
{
    EnsureBuilt();
    const int last = static_cast<int>(m_points.size()) - 1;
    if (outlineOnly)
        return HitPolyline(m_points, last, tolerance, x, y);
    // Even-odd crossing test at the pixel's centre line.
    bool inside = false;
    const double px = x, py = y;
    // j trails i and starts at the last point, so the edge from the last point back to the first
    // is tested too; with no points, last is -1 and the loop never runs. Only edges that cross the
    // point's row count, which also keeps b.y - a.y non-zero in the division.
    for (int i = 0, j = last; i <= last; j = i++) {
        const QPoint &a = m_points[static_cast<std::size_t>(i)];
        const QPoint &b = m_points[static_cast<std::size_t>(j)];
        if ((a.y() > py) != (b.y() > py)) {
            const double xc = a.x() + (py - a.y()) * double(b.x() - a.x()) / double(b.y() - a.y());
            if (px < xc)
                inside = !inside;
        }
    }
    return inside;
}
