#include "geometry/SpanFill.h"

#include <algorithm>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

struct ScanEdge {
    int top;        // first row
    int bottom;     // last row
    int64_t x;      // 16.16 crossing with the current row's centre line, plus one half
    int64_t slope;  // 16.16 step from row to row
    int winding;    // +1 when the outline runs downwards
};

struct Crossing {
    int x;
    int winding;
};

} // namespace

bool ScanPolygons(std::span<const QPoint> points, std::span<const int> counts, bool winding, const QRect &bounds,
                  std::vector<PixelSpan> &out)
{
    out.clear();
    for (const QPoint &p : points) {
        if (std::abs(p.x()) > kScanCoordinateLimit || std::abs(p.y()) > kScanCoordinateLimit)
            return false;
    }
    if (bounds.isEmpty())
        return true;
    std::vector<ScanEdge> edges;
    const auto addEdge = [&](QPoint a, QPoint b) {
        if (a.y() == b.y())
            return;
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
        const int64_t aFP = 32768 + static_cast<int64_t>(a.x()) * 65536;
        if (a.x() == b.x()) {
            edges.push_back({top, bottom, aFP, 0, dir});
            return;
        }
        // The engine's steps: the slope truncated to 16.16, the first
        // crossing from it.
        const double slope = static_cast<double>(b.x() - a.x()) / static_cast<double>(b.y() - a.y());
        const auto slopeFP = static_cast<int64_t>(slope * 65536.0);
        const int64_t dy = (static_cast<int64_t>(top) - a.y()) * 65536 + 32768;
        edges.push_back({top, bottom, aFP + ((slopeFP * dy) >> 16), slopeFP, dir});
    };
    size_t at = 0;
    for (int n : counts) {
        if (n < 0 || at + static_cast<size_t>(n) > points.size()) {
            out.clear();
            return false;
        }
        const std::span<const QPoint> poly = points.subspan(at, static_cast<size_t>(n));
        at += static_cast<size_t>(n);
        if (n < 2)
            continue;
        for (size_t i = 0; i + 1 < poly.size(); ++i)
            addEdge(poly[i], poly[i + 1]);
        addEdge(poly.back(), poly.front());
    }
    if (edges.empty())
        return true;
    std::sort(edges.begin(), edges.end(), [](const ScanEdge &a, const ScanEdge &b) { return a.top < b.top; });
    int last = edges.front().bottom;
    for (const ScanEdge &e : edges)
        last = std::max(last, e.bottom);

    const int left = bounds.left();
    const int right = bounds.right() + 1;
    const int mask = winding ? ~0 : 1;
    std::vector<ScanEdge *> active;
    std::vector<Crossing> crossings;
    size_t next = 0;
    for (int y = edges.front().top; y <= last; ++y) {
        while (next < edges.size() && edges[next].top == y)
            active.push_back(&edges[next++]);
        if (active.empty()) {
            if (next == edges.size())
                break;
            y = edges[next].top - 1;
            continue;
        }
        crossings.clear();
        for (ScanEdge *e : active) {
            const auto x = static_cast<int>(std::clamp<int64_t>(e->x >> 16, left, right));
            crossings.push_back({x, e->winding});
            e->x += e->slope;
        }
        // Few crossings, mostly in order already.
        for (size_t i = 1; i < crossings.size(); ++i) {
            const Crossing c = crossings[i];
            size_t j = i;
            for (; j > 0 && crossings[j - 1].x > c.x; --j)
                crossings[j] = crossings[j - 1];
            crossings[j] = c;
        }
        int w = 0;
        int from = left;
        for (const Crossing &c : crossings) {
            if ((w & mask) && c.x > from)
                out.push_back({y, from, c.x});
            from = c.x;
            w += c.winding;
        }
        std::erase_if(active, [y](const ScanEdge *e) { return e->bottom == y; });
    }
    return true;
}

void FillRow(uint32_t *to, int n, uint32_t value)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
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
    while (m_begin != m_end && m_begin->bottom() < y)
        ++m_begin;
    if (m_begin == m_end || m_begin->top() > y)
        return {};
    const QRect *end = m_begin + 1;
    while (end != m_end && end->top() == m_begin->top())
        ++end;
    return {m_begin, static_cast<size_t>(end - m_begin)};
}

void FillSpans(const PixelTarget &target, std::span<const PixelSpan> spans, const QRegion &clip, uint32_t value)
{
    if (clip.isEmpty())
        return;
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
    if (image.isNull() || size.isEmpty() || image.format() != QImage::Format_RGB32)
        return {};
    QImage out(size, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    std::vector<int> columns(static_cast<size_t>(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[static_cast<size_t>(x)] = NearestSource(x, size.width(), image.width());
    for (int y = 0; y < size.height(); ++y) {
        const auto *from = reinterpret_cast<const uint32_t *>(image.constScanLine(NearestSource(y, size.height(), image.height())));
        auto *to = reinterpret_cast<uint32_t *>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            to[x] = from[columns[static_cast<size_t>(x)]] | 0xff000000u;
    }
    return out;
}
