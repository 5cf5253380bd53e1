#pragma once
// A clip or fill region in device pixels. It holds the exact outline as a
// QPainterPath (vector devices clip with it) and builds a QRegion only when
// asked. Containment follows GDI: a pixel belongs to the region when its
// centre does, and right and bottom edges lie outside.
#include "geometry/GdiTypes.h"

#include <QPainterPath>
#include <QPoint>
#include <QRegion>
#include <memory>
#include <span>

enum class FillRule { Alternate = 1, Winding = 2 }; // GDI's ALTERNATE and WINDING

class Region {
public:
    Region() = default; // empty
    static Region FromRect(const TRect &rect);
    // The ellipse inscribed in rect (right and bottom outside).
    static Region FromEllipse(const TRect &rect);
    static Region FromPolygon(std::span<const QPoint> points, FillRule rule);
    // counts[i] points of points belong to polygon i.
    static Region FromPolyPolygon(std::span<const QPoint> points, std::span<const int> counts, FillRule rule);
    static Region FromPath(const QPainterPath &path);
    // The pixels of a QRegion (each of its rectangles, right and bottom
    // outside).
    static Region FromQRegion(const QRegion &region);

    Region And(const Region &other) const;
    Region Or(const Region &other) const;
    Region Xor(const Region &other) const;
    Region Diff(const Region &other) const;
    void Offset(int dx, int dy);

    bool IsEmpty() const;
    bool Contains(int x, int y) const;
    // The smallest rectangle holding the region (right and bottom outside).
    TRect Bounds() const;
    const QPainterPath &Path() const { return m_path; }
    // The pixels whose centres lie inside, by the path's fill rule; a
    // centre on a left or top edge is inside, on a right or bottom edge
    // outside. Built on the first request and kept.
    QRegion ToQRegion() const;

private:
    explicit Region(const QPainterPath &path) : m_path(path) {}
    QPainterPath m_path;
    // The pixel form, shared between copies until one of them changes.
    mutable std::shared_ptr<const QRegion> m_pixels;
};
