/*
 * Rasterises one-pixel lines and ellipse spans for GDI-style drawing. Line limits its steps to
 * those whose major coordinate lies inside m_bounds, then steps a closed-form Bresenham. Each
 * pixel goes either to Plot, which merges it into horizontal or vertical runs in m_on or m_off,
 * or, once WriteDirect has set m_bits, straight into the image. m_phase carries the dash position
 * from one Line call to the next, and Polyline chains segments through it. EllipseSpans gives each
 * row's pixel span, and EllipseOutline splits those spans into outline and inner runs.
 */
#include "geometry/CosmeticRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

CosmeticRaster::CosmeticRaster(std::span<const int> pattern, const TRect &bounds) : m_bounds(bounds)
{
    for (int p : pattern) {
        // Lengths below 1 become 1, so every dash and gap covers a pixel and the length total is
        // positive: {3, 0} becomes {3, 1} with length 4.
        m_pattern.push_back(std::max(1, p));
        m_patternLength += m_pattern.back();
    }
    // With fewer than two lengths there is no gap to alternate with, so {5} draws solid.
    if (m_pattern.size() < 2)
        m_pattern.clear(), m_patternLength = 0;
}

void CosmeticRaster::WriteDirect(uchar *bits, qsizetype stride, uint32_t value)
{
    m_bits = bits;
    m_stride = stride;
    m_value = value;
}

void CosmeticRaster::Add(int x, int y, bool on)
{
    // Dash pixels and gap pixels are collected in separate run lists.
    QVector<QRect> &runs = on ? m_on : m_off;
    if (!runs.isEmpty()) {
        QRect &r = runs.last();
        // Extend a horizontal run, or a vertical one, when the pixel touches it.
        if (r.height() == 1 && r.top() == y) {
            if (x == r.right() + 1) {
                r.setRight(x);
                return;
            }
            if (x == r.left() - 1) {
                r.setLeft(x);
                return;
            }
        }
        if (r.width() == 1 && r.left() == x) {
            if (y == r.bottom() + 1) {
                r.setBottom(y);
                return;
            }
            if (y == r.top() - 1) {
                r.setTop(y);
                return;
            }
        }
    }
    runs.append(QRect(x, y, 1, 1));
}

void CosmeticRaster::Line(QPoint a, QPoint b)
{
    // Differences are taken in 64 bits, so endpoints anywhere in the int range cannot overflow.
    const long long x0 = a.x(), y0 = a.y();
    const long long dx = static_cast<long long>(b.x()) - x0, dy = static_cast<long long>(b.y()) - y0;
    const long long adx = std::llabs(dx), ady = std::llabs(dy);
    // (0,0) to (5,2) gives n = 5: pixels for steps 0 to 4, with (5,2) itself not drawn.
    const long long n = std::max(adx, ady); // pixels: the end one is left out
    if (n == 0)
        return;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    // A tie (a diagonal) counts as x-major.
    const bool xMajor = adx >= ady;
    const long long major = xMajor ? adx : ady, minor = xMajor ? ady : adx;

    // Only the steps whose major coordinate lies inside the bounds.
    const long long lo = xMajor ? m_bounds.left : m_bounds.top;
    const long long hi = (xMajor ? m_bounds.right : m_bounds.bottom) - 1;
    const long long start = xMajor ? x0 : y0;
    const int s = xMajor ? sx : sy;
    long long iMin, iMax;
    if (s > 0) {
        iMin = lo - start;
        iMax = hi - start;
    } else {
        iMin = start - hi;
        iMax = start - lo;
    }
    iMin = std::max(iMin, 0LL);
    iMax = std::min(iMax, n - 1);
    // A segment wholly outside still moves the phase by n, so the dashes stay aligned on the next
    // segment.
    if (iMin > iMax) {
        if (m_patternLength > 0)
            m_phase = (m_phase + n) % m_patternLength;
        return;
    }
    // Bresenham in closed form: the minor step of step i is
    // (2 i minor + major) div (2 major), rounding half away from the start.
    // It is worked out once (in 128 bits, for lines across the whole int
    // range) and then carried on from step to step.
    const long long den = 2 * major;
    // For (0,0) to (5,2): den = 10, and num runs 5, 9, 13, 17, 21 over steps 0 to 4, giving minor
    // offsets 0, 0, 1, 1, 2. The loops reach the same values by adding 2·minor to rem and carrying
    // at den.
    const __int128 num0 = static_cast<__int128>(2) * iMin * minor + major;
    long long m = static_cast<long long>(num0 / den);
    long long rem = static_cast<long long>(num0 % den);
    // The direct path is taken only for solid lines. Dashed lines still go through Plot and write
    // only the dash pixels.
    if (m_bits && m_patternLength == 0) {
        // Solid pixels straight into the image: the same steps, nothing
        // kept. The major coordinate stays within the bounds already.
        const long long minorLo = xMajor ? m_bounds.top : m_bounds.left;
        const long long minorHi = xMajor ? m_bounds.bottom : m_bounds.right;
        const long long minorStart = xMajor ? y0 : x0;
        const int ms = xMajor ? sy : sx;
        const long long twoMinor = 2 * minor;
        long long major0 = start + s * iMin;
        for (long long i = iMin; i <= iMax; ++i, major0 += s) {
            if (i > iMin) {
                rem += twoMinor;
                if (rem >= den) {
                    rem -= den;
                    ++m;
                }
            }
            const long long mv = minorStart + ms * m;
            // The major coordinate has already been limited; the minor one can still leave the
            // bounds.
            if (mv < minorLo || mv >= minorHi)
                continue;
            if (xMajor)
                reinterpret_cast<uint32_t *>(m_bits + mv * m_stride)[major0] = m_value;
            else
                reinterpret_cast<uint32_t *>(m_bits + major0 * m_stride)[mv] = m_value;
        }
        return;
    }
    for (long long i = iMin; i <= iMax; ++i) {
        if (i > iMin) {
            rem += 2 * minor;
            if (rem >= den) {
                rem -= den;
                ++m;
            }
        }
        const long long x = xMajor ? x0 + sx * i : x0 + sx * m;
        const long long y = xMajor ? y0 + sy * m : y0 + sy * i;
        if (x < m_bounds.left || x >= m_bounds.right || y < m_bounds.top || y >= m_bounds.bottom)
            continue;
        bool on = true;
        if (m_patternLength > 0) {
            // The pattern position counts from the segment's first step, including clipped ones,
            // so clipping never shifts the dashes. With {3, 2}, position 4 is found after the
            // 3-pixel dash (k = 1), so it is a gap pixel.
            long long pos = (m_phase + i) % m_patternLength;
            size_t k = 0;
            while (pos >= m_pattern[k]) {
                pos -= m_pattern[k];
                ++k;
            }
            on = (k % 2) == 0;
        }
        Plot(static_cast<int>(x), static_cast<int>(y), on);
    }
    if (m_patternLength > 0)
        m_phase = (m_phase + n) % m_patternLength;
}

void CosmeticRaster::Polyline(std::span<const QPoint> points, bool closed)
{
    // Each segment leaves out its end point, so a shared vertex is drawn once, by the segment that
    // starts there. Fewer than two points draw nothing.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        Line(points[i], points[i + 1]);
    if (closed && points.size() >= 2)
        Line(points.back(), points.front());
}

EllipseRows EllipseSpans(const TRect &box, const TRect &bounds)
{
    EllipseRows rows;
    // The corners may come in either order. An empty box (zero width or height) gives no rows.
    const long long l = std::min(box.left, box.right), r = std::max(box.left, box.right);
    const long long t = std::min(box.top, box.bottom), b = std::max(box.top, box.bottom);
    if (l >= r || t >= b)
        return rows;
    rows.boxTop = static_cast<int>(t);
    rows.boxBottom = static_cast<int>(b);
    // Rows run from one above bounds to one below, exclusive, so EllipseOutline can see the
    // neighbours of the rows at the bounds' edges.
    const long long from = std::max<long long>(t, static_cast<long long>(bounds.top) - 1);
    const long long to = std::min<long long>(b, static_cast<long long>(bounds.bottom) + 1);
    if (from >= to)
        return rows;
    rows.top = static_cast<int>(from);
    const long long xMin = std::max<long long>(l, static_cast<long long>(bounds.left) - 1);
    const long long xMax = std::min<long long>(r, static_cast<long long>(bounds.right) + 1);
    // Centre and radii are in pixel-edge coordinates: a box from 0 to 4 gives cx = 2 and rx = 2.
    const double cx = (static_cast<double>(l) + r) / 2, cy = (static_cast<double>(t) + b) / 2;
    const double rx = (static_cast<double>(r) - l) / 2, ry = (static_cast<double>(b) - t) / 2;
    const size_t count = static_cast<size_t>(to - from);
    rows.first.resize(count);
    rows.last.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const double dy = (static_cast<double>(from) + static_cast<double>(i) + 0.5 - cy) / ry;
        const double v = std::max(0.0, 1 - dy * dy);
        const double hw = rx * std::sqrt(v);
        // A pixel counts when its centre x + 0.5 lies within cx ± hw. In box 0..4, row 0 has dy =
        // -0.75, hw ≈ 1.32, first = 1 and last = 3, so pixels 1 and 2.
        double first = std::ceil(cx - hw - 0.5);
        double last = std::floor(cx + hw - 0.5) + 1;
        if (first >= last) {
            // A row the thin ellipse passes between pixel centres: the
            // pixels nearest its middle.
            first = std::ceil(cx - 1);
            last = std::floor(cx) + 1;
        }
        // The upper limit is raised to xMin when needed, because std::clamp needs lo <= hi.
        rows.first[i] = static_cast<int>(std::clamp<double>(first, xMin, std::max(xMin, xMax)));
        rows.last[i] = static_cast<int>(std::clamp<double>(last, xMin, std::max(xMin, xMax)));
    }
    return rows;
}

void EllipseOutline(const EllipseRows &rows, QVector<QRect> &outline, QVector<QRect> &inner)
{
    const size_t n = rows.first.size();
    for (size_t i = 0; i < n; ++i) {
        const int y = rows.top + static_cast<int>(i);
        const int f = rows.first[i], l = rows.last[i];
        // A span cut down to nothing by the clamping adds no runs.
        if (f >= l)
            continue;
        int innerFirst = f + 1, innerLast = l - 1;
        // Setting both inner limits to l makes the whole row outline. This covers the ellipse's
        // first and last rows and the first and last rows held, whose outer neighbours are not
        // known.
        if (y == rows.boxTop || y + 1 == rows.boxBottom || i == 0 || i + 1 == n) {
            innerFirst = l;
            innerLast = l;
        } else {
            // An inner pixel needs its left and right neighbours and the pixels above and below
            // inside the ellipse. A row [1,3) between rows [0,4) gets 2 to 2, so it is all
            // outline.
            innerFirst = std::max({innerFirst, rows.first[i - 1], rows.first[i + 1]});
            innerLast = std::min({innerLast, rows.last[i - 1], rows.last[i + 1]});
        }
        if (innerFirst >= innerLast) {
            // No inner part in this row: all of it is outline.
            outline.append(QRect(f, y, l - f, 1));
            continue;
        }
        if (innerFirst > f)
            outline.append(QRect(f, y, innerFirst - f, 1));
        inner.append(QRect(innerFirst, y, innerLast - innerFirst, 1));
        if (l > innerLast)
            outline.append(QRect(innerLast, y, l - innerLast, 1));
    }
}
