#pragma once
// A set of integer polygons in device pixels, as the glyph renderer and the
// multi-part shapes produce them: filled and outlined on a surface, turned
// into regions, measured and hit-tested.
#include "geometry/GdiTypes.h"
#include "geometry/Region.h"

#include <QPoint>
#include <span>
#include <vector>

class Surface;

class TPolyPolygonData {
public:
    void Clear();
    void AddPoint(int x, int y);
    // Rounded to the nearest integer (halves to even); huge values saturate,
    // NaN becomes 0.
    void AddPointF(float x, float y);
    // Closes the polygon being built. A polygon without points is dropped,
    // so every count handed to the surface is positive.
    void EndPolygon();

    std::span<const QPoint> Points() const { return m_points; }
    std::span<const int> Counts() const { return m_counts; }
    int PolygonCount() const { return static_cast<int>(m_counts.size()); }
    // Points of the polygon not yet ended.
    int PendingCount() const { return m_pending; }

    // With the surface's current brush and pen: one polygon as a polygon,
    // several as one poly-polygon. Nothing when there is no polygon.
    void Fill(Surface &surface) const;
    // Every polygon as a polyline (a closing segment only where the points
    // return to the start).
    void Outline(Surface &surface) const;
    // All polygons as one region with the even-odd rule: holes stay open.
    Region CreateRegion() const;
    // The union of each polygon's own even-odd region: overlapping contours
    // do not cancel out.
    Region CreateUnionRegion() const;
    // The smallest rectangle holding all points: left and top the least
    // coordinates, right and bottom the greatest. Empty without points.
    TRect Bounds() const;
    // Outline only: within the tolerance of a segment between consecutive
    // points of a polygon (the closing segment is not tested). Otherwise:
    // inside the even-odd area, or near its outline within the tolerance
    // when inside the bounds widened by it.
    bool HitTest(int x, int y, bool outlineOnly, int tolerance) const;

private:
    std::span<const QPoint> FinishedPoints() const;
    bool HitOutline(double x, double y, double tolerance) const;
    bool InsideEvenOdd(double x, double y) const;

    std::vector<QPoint> m_points;
    std::vector<int> m_counts;
    int m_pending = 0;
};
