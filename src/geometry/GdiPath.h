#pragma once
// The path a surface builds between BeginPath and EndPath, with GDI's rules:
// a line starts at the current position, polylines, polygons and Béziers
// start figures of their own, rectangles and ellipses go in with their right
// and bottom edge moved in by one (as GDI's compatible mode adds them).
#include "geometry/GdiTypes.h"
#include "geometry/Region.h"

#include <QPainterPath>
#include <QPoint>
#include <span>

class GdiPath {
public:
    // Recording: between Begin and End.
    bool Open() const { return m_open; }
    // Ended and not yet used up by a fill, stroke or region.
    bool Ready() const { return m_ready; }

    void Begin();
    void End();
    void Abort();

    void MoveTo(QPoint p);
    void LineTo(QPoint from, QPoint to);
    void Polyline(std::span<const QPoint> points);
    void Polygon(std::span<const QPoint> points);
    void PolyPolygon(std::span<const QPoint> points, std::span<const int> counts);
    void PolyBezier(std::span<const QPoint> points);
    void PolyBezierTo(QPoint from, std::span<const QPoint> points);
    void Rectangle(const TRect &rect);
    void Ellipse(const TRect &rect);
    void AddOutline(const QPainterPath &outline);
    void CloseFigure();

    // The ended path with the fill rule; the path is used up. Empty when
    // none was ended.
    QPainterPath Take(FillRule rule);

private:
    void StartAt(QPoint p);

    QPainterPath m_path;
    bool m_open = false;
    bool m_ready = false;
    bool m_figureOpen = false;
};
