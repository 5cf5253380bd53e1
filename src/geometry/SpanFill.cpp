/*
 * Turns polygons into the pixel spans the raster engine would fill, and writes 32-bit pixels
 * directly. Scan builds one Edge for each side that is not horizontal, clipped to the rows of the
 * bounds, and sorts the edges by first row. It then walks down the rows, keeping a list of active
 * edges; their sorted crossings and a running winding sum give each row's spans. FillSpans writes
 * those spans, which come out in ascending rows, through a clip region that RegionRows reads band
 * by band. StretchNearest and CopyRowOpaque force alpha to opaque.
 */
#include "geometry/SpanFill.h"

#include <algorithm>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void PolygonScanner::AddEdge(QPoint a, QPoint b, const QRect &bounds)
{
    // A horizontal edge crosses no row's centre line, so it adds nothing.
    if (a.y() == b.y())
        return;
    // The ends are ordered top first; dir keeps the outline's direction for the winding sum, +1
    // when it ran downwards.
    int dir = 1;
    if (a.y() > b.y()) {
        std::swap(a, b);
        dir = -1;
    }
    // Rows whose centre line the edge crosses: a.y up to b.y - 1.
    const int top = std::max(bounds.top(), a.y());
    const int bottom = std::min(bounds.bottom(), b.y() - 1);
    if (top > bottom)
        return;
    // The value is 16.16 fixed point with one half added, so x >> 16 later gives the first pixel
    // whose centre lies right of the crossing. A crossing at x = 1.0 becomes 1.5 and floors to
    // pixel 1, whose centre 1.5 is right of it; pixel 0's centre 0.5 is not.
    const int64_t aFP = 32768 + static_cast<int64_t>(a.x()) * 65536;
    if (a.x() == b.x()) {
        m_edges.push_back({top, bottom, aFP, 0, dir});
        return;
    }
    // The engine's steps: the slope truncated to 16.16, the first crossing
    // from it.
    const double slope = static_cast<double>(b.x() - a.x()) / static_cast<double>(b.y() - a.y());
    const auto slopeFP = static_cast<int64_t>(slope * 65536.0);
    // This is the 16.16 distance from a.y down to the centre line of row top, so a top cut off by
    // the bounds moves the start down with it. For a = (0, 0), b = (4, 2): the slope is 2.0, dy is
    // one half, and x = 0.5 + 1.0 = 1.5.
    const int64_t dy = (static_cast<int64_t>(top) - a.y()) * 65536 + 32768;
    m_edges.push_back({top, bottom, aFP + ((slopeFP * dy) >> 16), slopeFP, dir});
}

bool PolygonScanner::Scan(std::span<const QPoint> points, std::span<const int> counts, bool winding,
                          const QRect &bounds)
{
    m_spans.clear();
    m_edges.clear();
    m_active.clear();
    // Any coordinate beyond the limit rejects the whole call with no spans.
    for (const QPoint &p : points) {
        if (std::abs(p.x()) > kScanCoordinateLimit || std::abs(p.y()) > kScanCoordinateLimit)
            return false;
    }
    size_t at = 0;
    for (int n : counts) {
        // A negative count, or one running past the points, rejects the call; no span has been
        // made yet, because scanning starts only after every count is read.
        if (n < 0 || at + static_cast<size_t>(n) > points.size())
            return false;
        const std::span<const QPoint> poly = points.subspan(at, static_cast<size_t>(n));
        at += static_cast<size_t>(n);
        if (n < 2 || bounds.isEmpty())
            continue;
        for (size_t i = 0; i + 1 < poly.size(); ++i)
            AddEdge(poly[i], poly[i + 1], bounds);
        // This closes the polygon. With two points it retraces the single edge in the other
        // direction, so the two crossings meet at one x and give only empty spans.
        AddEdge(poly.back(), poly.front(), bounds);
    }
    if (m_edges.empty())
        return true;
    // m_active holds pointers into m_edges, which no longer changes from here on, so the pointers
    // stay valid.
    std::sort(m_edges.begin(), m_edges.end(), [](const Edge &a, const Edge &b) { return a.top < b.top; });
    int last = m_edges.front().bottom;
    for (const Edge &e : m_edges)
        last = std::max(last, e.bottom);

    const int left = bounds.left();
    const int right = bounds.right() + 1;
    // Alternate tests the lowest bit of the sum, that is, an odd number of crossings; winding
    // accepts any nonzero sum.
    const int mask = winding ? ~0 : 1;
    size_t next = 0;
    for (int y = m_edges.front().top; y <= last; ++y) {
        while (next < m_edges.size() && m_edges[next].top == y)
            m_active.push_back(&m_edges[next++]);
        if (m_active.empty()) {
            if (next == m_edges.size())
                break;
            // No edge covers this row, so the loop skips to the row just above the next edge's
            // top; the loop's ++y then lands on that top.
            y = m_edges[next].top - 1;
            continue;
        }
        m_crossings.clear();
        for (Edge *e : m_active) {
            // Clamping to the bounds keeps every span inside them; right is one past the last
            // column.
            const auto x = static_cast<int>(std::clamp<int64_t>(e->x >> 16, left, right));
            m_crossings.push_back({x, e->winding});
            e->x += e->slope;
        }
        // Few crossings, mostly in order already.
        for (size_t i = 1; i < m_crossings.size(); ++i) {
            const Crossing c = m_crossings[i];
            size_t j = i;
            for (; j > 0 && m_crossings[j - 1].x > c.x; --j)
                m_crossings[j] = m_crossings[j - 1];
            m_crossings[j] = c;
        }
        int w = 0;
        int from = left;
        for (const Crossing &c : m_crossings) {
            // w is the sum of the windings of the crossings left of c, so the stretch from the
            // previous crossing to c is filled when w passes the mask. Equal crossings give empty
            // stretches, which are skipped.
            if ((w & mask) && c.x > from)
                m_spans.push_back({y, from, c.x});
            from = c.x;
            w += c.winding;
        }
        // An edge leaves the active list after giving the crossing for its last row.
        std::erase_if(m_active, [y](const Edge *e) { return e->bottom == y; });
    }
    return true;
}

void FillRow(uint32_t *to, int n, uint32_t value)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    // Four pixels go out per unaligned store; the leftover pixels are written one by one below.
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), v);
#endif
    for (; i < n; ++i)
        to[i] = value;
}

void CopyRowOpaque(uint32_t *to, const uint32_t *from, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), _mm_or_si128(p, alpha));
    }
#endif
    for (; i < n; ++i)
        to[i] = from[i] | 0xff000000u;
}

std::span<const QRect> RegionRows::Row(int y)
{
    // QRegion keeps its rectangles sorted top to bottom and left to right. Bands wholly above y
    // are passed once and never looked at again, which is why rows must be asked for from the top
    // down.
    while (m_begin != m_end && m_begin->bottom() < y)
        ++m_begin;
    if (m_begin == m_end || m_begin->top() > y)
        return {};
    const QRect *end = m_begin + 1;
    // The band is the run of rectangles that share the first one's top.
    while (end != m_end && end->top() == m_begin->top())
        ++end;
    return {m_begin, static_cast<size_t>(end - m_begin)};
}

void FillSpans(const PixelTarget &target, std::span<const PixelSpan> spans, const QRegion &clip,
               uint32_t value)
{
    if (clip.isEmpty())
        return;
    // A one-rectangle clip needs no band walk; QRect's right() is inclusive, hence the +1.
    if (clip.rectCount() == 1) {
        const QRect box = clip.boundingRect();
        for (const PixelSpan &s : spans) {
            if (s.y < box.top() || s.y > box.bottom())
                continue;
            const int x0 = std::max(s.x0, box.left());
            const int x1 = std::min(s.x1, box.right() + 1);
            if (x0 < x1)
                FillRow(target.Line(s.y) + x0, x1 - x0, value);
        }
        return;
    }
    // The spans must come in non-decreasing rows, as Scan gives them, because RegionRows cannot go
    // back up.
    RegionRows rows(clip);
    for (const PixelSpan &s : spans) {
        for (const QRect &r : rows.Row(s.y)) {
            const int x0 = std::max(s.x0, r.left());
            const int x1 = std::min(s.x1, r.right() + 1);
            if (x0 < x1)
                FillRow(target.Line(s.y) + x0, x1 - x0, value);
        }
    }
}

QImage StretchNearest(const QImage &image, QSize size)
{
    // Only RGB32 sources are accepted; any other format, a null image or an empty size returns a
    // null image.
    if (image.isNull() || size.isEmpty() || image.format() != QImage::Format_RGB32)
        return {};
    QImage out(size, QImage::Format_RGB32);
    // A failed allocation returns the null image.
    if (out.isNull())
        return out;
    // Source columns are worked out once and reused for every row. For a 2-pixel source stretched
    // to 4, targets 0 to 3 take columns 0, 0, 1, 1.
    std::vector<int> columns(static_cast<size_t>(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[static_cast<size_t>(x)] = NearestSource(x, size.width(), image.width());
    for (int y = 0; y < size.height(); ++y) {
        const auto *from = reinterpret_cast<const uint32_t *>(
            image.constScanLine(NearestSource(y, size.height(), image.height())));
        auto *to = reinterpret_cast<uint32_t *>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            to[x] = from[columns[static_cast<size_t>(x)]] | 0xff000000u;
    }
    return out;
}
