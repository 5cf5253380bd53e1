/*
 * Collects points into one flat list and closes polygons by recording each one's point count, so
 * the counts cover the front of the list and points added after the last EndPolygon stay pending.
 * Drawing, regions and bounds read only the finished part; hit testing walks the counts, testing
 * outline segments by distance and the interior by an even-odd crossing count.
 */
#include "geometry/TPolyPolygonData.h"

#include "core/Rounding.h"
#include "geometry/Surface.h"

#include <algorithm>
#include <cmath>

void TPolyPolygonData::Clear()
{
    m_points.clear();
    m_counts.clear();
    m_pending = 0;
}

void TPolyPolygonData::AddPoint(int x, int y)
{
    m_points.emplace_back(x, y);
    ++m_pending;
}

void TPolyPolygonData::AddPointF(float x, float y)
{
    AddPoint(Rounding::RoundHalfEven(x), Rounding::RoundHalfEven(y));
}

void TPolyPolygonData::EndPolygon()
{
    // Only a positive count is stored, so consecutive EndPolygon calls add no empty polygon.
    if (m_pending > 0)
        m_counts.push_back(m_pending);
    m_pending = 0;
}

std::span<const QPoint> TPolyPolygonData::FinishedPoints() const
{
    // Trailing pending points are cut off so the surface sees exactly the points the counts
    // describe.
    return std::span<const QPoint>(m_points).first(m_points.size() - static_cast<size_t>(m_pending));
}

void TPolyPolygonData::Fill(Surface &surface) const
{
    if (m_counts.empty())
        return;
    if (m_counts.size() == 1)
        surface.Polygon(FinishedPoints());
    else
        surface.PolyPolygon(FinishedPoints(), m_counts);
}

void TPolyPolygonData::Outline(Surface &surface) const
{
    size_t start = 0;
    for (int n : m_counts) {
        // Each polygon starts where the previous count ended; pending points past the last count
        // are never drawn.
        surface.Polyline(std::span<const QPoint>(m_points).subspan(start, static_cast<size_t>(n)));
        start += static_cast<size_t>(n);
    }
}

Region TPolyPolygonData::CreateRegion() const
{
    if (m_counts.empty())
        return {};
    return Region::FromPolyPolygon(FinishedPoints(), m_counts, FillRule::Alternate);
}

Region TPolyPolygonData::CreateUnionRegion() const
{
    Region result;
    size_t start = 0;
    for (int n : m_counts) {
        const Region one = Region::FromPolygon(
            std::span<const QPoint>(m_points).subspan(start, static_cast<size_t>(n)), FillRule::Alternate);
        // The first polygon's region is taken as it is; later ones are joined with Or.
        result = result.IsEmpty() ? one : result.Or(one);
        start += static_cast<size_t>(n);
    }
    return result;
}

TRect TPolyPolygonData::Bounds() const
{
    const auto pts = FinishedPoints();
    if (pts.empty())
        return {};
    TRect r(pts[0].x(), pts[0].y(), pts[0].x(), pts[0].y());
    for (const QPoint &p : pts) {
        r.left = std::min(r.left, p.x());
        r.top = std::min(r.top, p.y());
        r.right = std::max(r.right, p.x());
        r.bottom = std::max(r.bottom, p.y());
    }
    return r;
}

bool TPolyPolygonData::HitOutline(double x, double y, double tol) const
{
    size_t start = 0;
    for (int n : m_counts) {
        for (size_t i = start + 1; i < start + static_cast<size_t>(n); ++i) {
            const double ax = m_points[i - 1].x(), ay = m_points[i - 1].y();
            const double bx = m_points[i].x(), by = m_points[i].y();
            // The segment's box widened by the tolerance rejects far points cheaply and keeps the
            // line test below near the segment.
            if (x < std::min(ax, bx) - tol || x > std::max(ax, bx) + tol || y < std::min(ay, by) - tol ||
                y > std::max(ay, by) + tol)
                continue;
            const double dx = bx - ax, dy = by - ay;
            if (dx == 0.0 && dy == 0.0) {
                if (std::fabs(x - ax) < tol && std::fabs(y - ay) < tol)
                    return true;
                continue;
            }
            // The cross product divided by the segment length is the point's distance from the
            // line: for (0,0)-(10,0), point (5,2) and tolerance 3, 20 < 3 × 10 counts as a hit.
            const double cross = dx * (y - ay) - dy * (x - ax);
            if (std::fabs(cross) < tol * std::sqrt(dx * dx + dy * dy))
                return true;
        }
        start += static_cast<size_t>(n);
    }
    return false;
}

// Crossing count of a ray to the right over all polygons (each closed back
// to its first point).
bool TPolyPolygonData::InsideEvenOdd(double x, double y) const
{
    bool inside = false;
    size_t start = 0;
    for (int n : m_counts) {
        const size_t end = start + static_cast<size_t>(n);
        // j trails i, so the first edge runs from the last point back to the first, closing the
        // polygon.
        for (size_t i = start, j = end - 1; i < end; j = i++) {
            const double xi = m_points[i].x(), yi = m_points[i].y();
            const double xj = m_points[j].x(), yj = m_points[j].y();
            // The test only passes when the edge straddles y, so yj differs from yi and the
            // division is never by zero.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        start = end;
    }
    return inside;
}

bool TPolyPolygonData::HitTest(int x, int y, bool outlineOnly, int tolerance) const
{
    if (m_counts.empty())
        return false;
    const double tol = tolerance;
    if (outlineOnly)
        return HitOutline(x, y, tol);
    if (InsideEvenOdd(x, y))
        return true;
    // Points outside the bounds widened by the tolerance cannot be near any segment, so the
    // outline walk is skipped.
    const TRect b = Bounds();
    if (x < double(b.left) - tol || x > double(b.right) + tol || y < double(b.top) - tol ||
        y > double(b.bottom) + tol)
        return false;
    return HitOutline(x, y, tol);
}
