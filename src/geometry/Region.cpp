/*
 * Keeps an exact outline as a QPainterPath and works out its pixel form, a QRegion, on demand with
 * its own scanline rasteriser. The result is cached in m_pixels. The rasteriser flattens curves
 * into short lines, keeps the non-horizontal edges, and samples each pixel row at its centre. It
 * counts crossings by the winding or the odd-even rule, merges the spans, and joins equal rows
 * that follow each other into bands of rectangles. The set operations combine outlines through Qt.
 * Or and FromQRegion fill in the pixel form directly. The other operations leave it to be computed
 * when first asked for. Contains samples a single row instead of rasterising everything.
 */
#include "geometry/Region.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// Rows and columns beyond this are left out of the pixel form: no device
// comes near, and a QRect's width and height stay within an int.
constexpr double kPixelLimit = 1 << 29;
// Curves are flattened to within this many pixels, finely enough that the
// pixel form follows the exact outline.
constexpr double kFlatness = 0.02;

// Stored top to bottom. dir keeps the original direction so that winding counts still see it.
struct Edge {
    double x0, y0, x1, y1; // y0 < y1
    int dir;               // +1 when the outline runs downwards here
};

void AddEdge(std::vector<Edge> &edges, QPointF a, QPointF b)
{
    // A horizontal edge can never satisfy RowSpans' half-open row test, so it is dropped.
    if (a.y() == b.y())
        return;
    if (a.y() < b.y())
        edges.push_back({a.x(), a.y(), b.x(), b.y(), 1});
    else
        edges.push_back({b.x(), b.y(), a.x(), a.y(), -1});
}

void FlattenCubic(std::vector<QPointF> &out, QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    // The larger second difference bounds how far the curve strays from its chords. Example: l =
    // 10 gives ceil(sqrt(0.75*10/0.02)) = ceil(19.36) = 20 segments. The count is clamped to
    // 1..4096.
    const QPointF d1 = p0 - 2 * p1 + p2;
    const QPointF d2 = p1 - 2 * p2 + p3;
    const double l = std::max(std::hypot(d1.x(), d1.y()), std::hypot(d2.x(), d2.y()));
    int n = static_cast<int>(std::ceil(std::sqrt(0.75 * l / kFlatness)));
    n = std::clamp(n, 1, 4096);
    // Starts at i = 1, because the curve's start point is already the last point in out.
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double u = 1 - t;
        out.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
    }
}

// The outline's edges, every subpath closed (a fill closes them too).
std::vector<Edge> EdgesOf(const QPainterPath &path)
{
    std::vector<Edge> edges;
    std::vector<QPointF> poly;
    // Closes each subpath with an edge back to its first point. A subpath with a single point adds
    // no edges.
    auto flush = [&]() {
        if (poly.size() >= 2) {
            for (size_t i = 0; i + 1 < poly.size(); ++i)
                AddEdge(edges, poly[i], poly[i + 1]);
            AddEdge(edges, poly.back(), poly.front());
        }
        poly.clear();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            flush();
            poly.push_back(QPointF(e.x, e.y));
            break;
        case QPainterPath::LineToElement:
            // A line or curve with no move before it starts at the origin.
            if (poly.empty())
                poly.push_back(QPointF(0, 0));
            poly.push_back(QPointF(e.x, e.y));
            break;
        case QPainterPath::CurveToElement: {
            if (poly.empty())
                poly.push_back(QPointF(0, 0));
            // A curve that lacks its two following elements is skipped.
            if (i + 2 >= path.elementCount())
                break;
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            FlattenCubic(poly, poly.back(), QPointF(e.x, e.y), QPointF(c2.x, c2.y), QPointF(end.x, end.y));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    flush();
    return edges;
}

struct Span {
    int first; // first pixel inside
    int last;  // first pixel after
    bool operator==(const Span &o) const = default;
};

// Example: x 2.5 gives ceil(2.0) = 2, whose centre 2.5 is at x. x 2.6 gives 3. The result is
// clamped to plus or minus 2^29.
int PixelFrom(double x)
{
    // The first pixel whose centre is at or right of x.
    return static_cast<int>(std::clamp(std::ceil(x - 0.5), -kPixelLimit, kPixelLimit));
}

// The pixel spans of the row whose centres lie at yc.
void RowSpans(const std::vector<const Edge *> &active, double yc, bool winding, std::vector<Span> &spans,
              std::vector<std::pair<double, int>> &crossings)
{
    spans.clear();
    crossings.clear();
    for (const Edge *e : active) {
        // Each edge covers its top but not its bottom, so a vertex shared by two edges is crossed
        // only once.
        if (!(e->y0 <= yc && yc < e->y1))
            continue;
        const double x = e->x0 == e->x1 ? e->x0 : e->x0 + (yc - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0);
        crossings.emplace_back(x, e->dir);
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    int count = 0;
    double start = 0;
    for (const auto &[x, dir] : crossings) {
        // Odd-even counts every crossing, while winding adds up the directions.
        const bool wasInside = winding ? count != 0 : (count & 1) != 0;
        count += winding ? dir : 1;
        const bool isInside = winding ? count != 0 : (count & 1) != 0;
        if (!wasInside && isInside) {
            start = x;
        } else if (wasInside && !isInside) {
            const Span s{PixelFrom(start), PixelFrom(x)};
            // Example: crossings at 1.2 and 3.7 give pixels 1 up to 4, that is, centres 1.5, 2.5
            // and 3.5. A span that covers no centre is dropped. A span that touches or overlaps
            // the previous one is merged into it.
            if (s.first >= s.last)
                continue;
            if (!spans.empty() && spans.back().last >= s.first)
                spans.back().last = std::max(spans.back().last, s.last);
            else
                spans.push_back(s);
        }
    }
}

QRegion Rasterise(const QPainterPath &path)
{
    const std::vector<Edge> edges = EdgesOf(path);
    if (edges.empty())
        return {};
    const bool winding = path.fillRule() == Qt::WindingFill;

    // Between two neighbouring edge ends the set of active edges does not change, so each pair of
    // distinct ends marks one band.
    std::vector<double> ys;
    ys.reserve(edges.size() * 2);
    for (const Edge &e : edges) {
        ys.push_back(e.y0);
        ys.push_back(e.y1);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    // Edges sorted by their top, so each band finds its active ones by
    // walking forward.
    std::vector<const Edge *> byTop;
    byTop.reserve(edges.size());
    for (const Edge &e : edges)
        byTop.push_back(&e);
    std::sort(byTop.begin(), byTop.end(), [](const Edge *a, const Edge *b) { return a->y0 < b->y0; });

    std::vector<QRect> rects;
    std::vector<Span> spans, band;
    std::vector<std::pair<double, int>> crossings;
    int bandTop = 0, bandBottom = 0; // rows of the spans in band, bottom outside
    auto flushBand = [&]() {
        for (const Span &s : band)
            rects.emplace_back(s.first, bandTop, s.last - s.first, bandBottom - bandTop);
        band.clear();
    };
    // Extends the open band when the rows follow on with identical spans. Otherwise the band is
    // emitted. An empty row ends a band and starts none.
    auto addRows = [&](int top, int bottom, const std::vector<Span> &rowSpans) {
        if (top >= bottom)
            return;
        if (!band.empty() && bandBottom == top && band == rowSpans) {
            bandBottom = bottom;
            return;
        }
        flushBand();
        if (rowSpans.empty())
            return;
        band = rowSpans;
        bandTop = top;
        bandBottom = bottom;
    };

    std::vector<const Edge *> active;
    size_t next = 0;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        const double top = ys[k], bottom = ys[k + 1];
        // Keep the edges that span this band.
        active.erase(
            std::remove_if(active.begin(), active.end(), [&](const Edge *e) { return e->y1 <= top; }),
            active.end());
        // Takes the edges whose top is at or above the band's top, skipping those that have
        // already ended.
        while (next < byTop.size() && byTop[next]->y0 <= top) {
            if (byTop[next]->y1 > top)
                active.push_back(byTop[next]);
            ++next;
        }
        // These are the rows whose centres lie in the band's half-open range [top, bottom).
        const int rowFirst = PixelFrom(top);
        const int rowLast = PixelFrom(bottom);
        if (rowFirst >= rowLast)
            continue;
        // When every active edge is vertical, all rows in the band have the same spans, so one
        // sample covers them. Otherwise each row is sampled.
        const bool straight =
            std::all_of(active.begin(), active.end(), [](const Edge *e) { return e->x0 == e->x1; });
        if (straight) {
            RowSpans(active, rowFirst + 0.5, winding, spans, crossings);
            addRows(rowFirst, rowLast, spans);
        } else {
            for (int y = rowFirst; y < rowLast; ++y) {
                RowSpans(active, y + 0.5, winding, spans, crossings);
                addRows(y, y + 1, spans);
            }
        }
    }
    flushBand();
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

} // namespace

// Corners are taken in either order. A zero width or height gives an empty outline. The sizes are
// worked out in double, so extreme corners do not overflow int.
Region Region::FromRect(const TRect &rect)
{
    QPainterPath path;
    const int l = std::min(rect.left, rect.right), r = std::max(rect.left, rect.right);
    const int t = std::min(rect.top, rect.bottom), b = std::max(rect.top, rect.bottom);
    if (l < r && t < b)
        path.addRect(QRectF(l, t, static_cast<double>(r) - l, static_cast<double>(b) - t));
    return Region(path);
}

Region Region::FromEllipse(const TRect &rect)
{
    QPainterPath path;
    const int l = std::min(rect.left, rect.right), r = std::max(rect.left, rect.right);
    const int t = std::min(rect.top, rect.bottom), b = std::max(rect.top, rect.bottom);
    if (l < r && t < b)
        path.addEllipse(QRectF(l, t, static_cast<double>(r) - l, static_cast<double>(b) - t));
    return Region(path);
}

Region Region::FromPolygon(std::span<const QPoint> points, FillRule rule)
{
    const int count = static_cast<int>(points.size());
    return FromPolyPolygon(points, std::span<const int>(&count, 1), rule);
}

// Counts of zero or below are skipped. A count that runs past the points ends the loop. Groups of
// one or two points use up their points but add no figure.
Region Region::FromPolyPolygon(std::span<const QPoint> points, std::span<const int> counts, FillRule rule)
{
    QPainterPath path;
    path.setFillRule(rule == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    size_t at = 0;
    for (int n : counts) {
        if (n <= 0)
            continue;
        if (at + static_cast<size_t>(n) > points.size())
            break;
        if (n >= 3) {
            path.moveTo(points[at]);
            for (int i = 1; i < n; ++i)
                path.lineTo(points[at + static_cast<size_t>(i)]);
            path.closeSubpath();
        }
        at += static_cast<size_t>(n);
    }
    return Region(path);
}

Region Region::FromPath(const QPainterPath &path)
{
    return Region(path);
}

// The given region becomes the pixel form as it stands, so it is never rasterised again.
Region Region::FromQRegion(const QRegion &region)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QRect &r : region)
        path.addRect(QRectF(r));
    Region out(path);
    out.m_pixels = std::make_shared<const QRegion>(region);
    return out;
}

Region Region::And(const Region &other) const
{
    // If either side is empty, the result is empty.
    if (m_path.isEmpty() || other.m_path.isEmpty())
        return Region();
    return Region(m_path.intersected(other.m_path));
}

Region Region::Or(const Region &other) const
{
    if (m_path.isEmpty())
        return other;
    if (other.m_path.isEmpty())
        return *this;
    // Qt's united outline redraws curves that come near each other a little
    // differently, so its pixels would differ from the sides' along their
    // edges: the pixel form is the union of the sides' own.
    Region out(m_path.united(other.m_path));
    // This rasterises both sides if they have no pixel form yet.
    out.m_pixels = std::make_shared<const QRegion>(ToQRegion().united(other.ToQRegion()));
    return out;
}

Region Region::Xor(const Region &other) const
{
    if (m_path.isEmpty())
        return other;
    if (other.m_path.isEmpty())
        return *this;
    // Built as (A minus B) united with (B minus A). Its pixel form is computed later, from this
    // outline.
    return Region(m_path.subtracted(other.m_path).united(other.m_path.subtracted(m_path)));
}

Region Region::Diff(const Region &other) const
{
    // Removing an empty side, or removing from an empty region, returns a copy with its cached
    // pixels.
    if (m_path.isEmpty() || other.m_path.isEmpty())
        return *this;
    return Region(m_path.subtracted(other.m_path));
}

void Region::Offset(int dx, int dy)
{
    m_path.translate(dx, dy);
    // The cache is replaced, not changed, because copies of this region may share the same const
    // QRegion.
    if (m_pixels)
        m_pixels = std::make_shared<const QRegion>(m_pixels->translated(dx, dy));
}

bool Region::IsEmpty() const
{
    // An outline that is not empty can still cover no pixel centre, so this may trigger
    // rasterising.
    return m_path.isEmpty() || ToQRegion().isEmpty();
}

bool Region::Contains(int x, int y) const
{
    if (m_pixels)
        return m_pixels->contains(QPoint(x, y));
    // With no pixel form yet, only the row through y is worked out. The box test, widened by one
    // pixel, rejects far points first.
    const QRectF box = m_path.controlPointRect();
    const double xc = x + 0.5, yc = y + 0.5;
    if (!(xc >= box.left() && xc < box.right() + 1 && yc >= box.top() && yc < box.bottom() + 1))
        return false;
    // Every edge is passed in, and RowSpans keeps only those that cross the row's centre.
    const std::vector<Edge> edges = EdgesOf(m_path);
    std::vector<const Edge *> active;
    for (const Edge &e : edges)
        active.push_back(&e);
    std::vector<Span> spans;
    std::vector<std::pair<double, int>> crossings;
    RowSpans(active, yc, m_path.fillRule() == Qt::WindingFill, spans, crossings);
    for (const Span &s : spans) {
        if (x >= s.first && x < s.last)
            return true;
    }
    return false;
}

TRect Region::Bounds() const
{
    // The bounds come from the pixel form, so an outline that covers no pixel gives a default
    // TRect.
    const QRect r = ToQRegion().boundingRect();
    if (r.isEmpty())
        return {};
    return TRect::FromQRect(r);
}

QRegion Region::ToQRegion() const
{
    // The pixel form is computed on first use. Copies made after this share it.
    if (!m_pixels)
        m_pixels = std::make_shared<const QRegion>(Rasterise(m_path));
    return *m_pixels;
}
