/*
 * Records GDI-style path calls into a QPainterPath. Begin clears and opens the path, End marks it
 * ready, and Take hands it out with the fill rule set, then resets it through Abort. A path is
 * therefore returned once, and only after End. m_figureOpen says whether LineTo or PolyBezierTo
 * may extend the current figure. The calls that add whole figures clear it, so the next LineTo
 * starts a new subpath at its from point.
 */
#include "geometry/GdiPath.h"

#include <algorithm>

void GdiPath::Begin()
{
    m_path = QPainterPath();
    m_open = true;
    m_ready = false;
    m_figureOpen = false;
}

void GdiPath::End()
{
    // End without Begin changes nothing, and m_ready stays false.
    if (!m_open)
        return;
    m_open = false;
    m_ready = true;
}

void GdiPath::Abort()
{
    m_path = QPainterPath();
    m_open = false;
    m_ready = false;
    m_figureOpen = false;
}

void GdiPath::StartAt(QPoint p)
{
    m_path.moveTo(p);
    m_figureOpen = true;
}

void GdiPath::MoveTo(QPoint)
{
    // Only the figure is ended; the point is not recorded. The next LineTo or PolyBezierTo starts
    // a subpath at its own from argument.
    m_figureOpen = false;
}

void GdiPath::LineTo(QPoint from, QPoint to)
{
    if (!m_figureOpen)
        StartAt(from);
    m_path.lineTo(to);
}

void GdiPath::Polyline(std::span<const QPoint> points)
{
    // Fewer than two points add nothing.
    if (points.size() < 2)
        return;
    StartAt(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        m_path.lineTo(points[i]);
    m_figureOpen = false;
}

void GdiPath::Polygon(std::span<const QPoint> points)
{
    if (points.size() < 2)
        return;
    StartAt(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        m_path.lineTo(points[i]);
    m_path.closeSubpath();
    m_figureOpen = false;
}

void GdiPath::PolyPolygon(std::span<const QPoint> points, std::span<const int> counts)
{
    size_t at = 0;
    for (int n : counts) {
        // Stops at the first count that is zero or negative or runs past the points. Polygons
        // added before it stay in the path.
        if (n <= 0 || at + static_cast<size_t>(n) > points.size())
            break;
        Polygon(points.subspan(at, static_cast<size_t>(n)));
        at += static_cast<size_t>(n);
    }
}

void GdiPath::PolyBezier(std::span<const QPoint> points)
{
    if (points.empty())
        return;
    StartAt(points[0]);
    // After the start, points are taken three at a time and one or two leftover points are
    // dropped. With 6 points, only points 1 to 3 form a cubic.
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        m_path.cubicTo(points[i], points[i + 1], points[i + 2]);
    m_figureOpen = false;
}

void GdiPath::PolyBezierTo(QPoint from, std::span<const QPoint> points)
{
    if (!m_figureOpen)
        StartAt(from);
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        m_path.cubicTo(points[i], points[i + 1], points[i + 2]);
}

void GdiPath::Rectangle(const TRect &rect)
{
    // Right and bottom are made exclusive: a rectangle 0, 0, 10, 10 gives corners 0 to 9. A
    // rectangle empty after this adds nothing.
    const int l = std::min(rect.left, rect.right), r = std::max(rect.left, rect.right) - 1;
    const int t = std::min(rect.top, rect.bottom), b = std::max(rect.top, rect.bottom) - 1;
    if (r < l || b < t)
        return;
    // The order GDI adds the corners in (it matters for the winding rule).
    m_path.moveTo(r, t);
    m_path.lineTo(l, t);
    m_path.lineTo(l, b);
    m_path.lineTo(r, b);
    m_path.closeSubpath();
    m_figureOpen = false;
}

void GdiPath::Ellipse(const TRect &rect)
{
    const int l = std::min(rect.left, rect.right), r = std::max(rect.left, rect.right) - 1;
    const int t = std::min(rect.top, rect.bottom), b = std::max(rect.top, rect.bottom) - 1;
    if (r < l || b < t)
        return;
    m_path.addEllipse(QRectF(l, t, r - l, b - t));
    m_figureOpen = false;
}

void GdiPath::AddOutline(const QPainterPath &outline)
{
    m_path.addPath(outline);
    m_figureOpen = false;
}

void GdiPath::CloseFigure()
{
    // Only a figure still open is closed, so repeated calls add no extra closes.
    if (m_figureOpen)
        m_path.closeSubpath();
    m_figureOpen = false;
}

QPainterPath GdiPath::Take(FillRule rule)
{
    // Before End, or after an earlier Take, the result is an empty path.
    if (!m_ready)
        return {};
    QPainterPath p = m_path;
    p.setFillRule(rule == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    Abort();
    return p;
}
