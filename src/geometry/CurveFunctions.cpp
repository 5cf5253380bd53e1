/*
 * Float helpers for flattening and sampling curves: a flatness test, interpolation, evaluation of
 * a polyline by a parameter, resampling at equal arc length, and a Bézier curve evaluated in
 * Bernstein form with binomials worked out once. Non-finite points are handled: they count as flat
 * in FlatEnough and are worked around in Resample.
 */
#include "geometry/CurveFunctions.h"

#include <algorithm>
#include <cmath>

bool IsFinitePoint(const TSinglePoint &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool FlatEnough(float tolerance, const TSinglePoint &a, const TSinglePoint &b, const TSinglePoint &m)
{
    // A non-finite point counts as flat. Comparisons with NaN are always false and would otherwise
    // give an arbitrary answer.
    if (!IsFinitePoint(m) || !IsFinitePoint(a) || !IsFinitePoint(b))
        return true;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // When the chord has almost no length, m is measured against a, coordinate by coordinate.
    if (std::fabs(dx) < kDegenerateChord && std::fabs(dy) < kDegenerateChord)
        return std::fabs(m.x - a.x) <= tolerance && std::fabs(m.y - a.y) <= tolerance;
    // Squared distance of m from the line: cross product squared over the
    // chord's squared length.
    const float cross = dx * (m.y - a.y) - dy * (m.x - a.x);
    const float len2 = dx * dx + dy * dy;
    // Squares avoid a square root. For a = (0,0), b = (4,0), m = (2,1): cross = 4, so this is 16
    // <= tolerance²·16, which holds when tolerance >= 1.
    return cross * cross <= tolerance * tolerance * len2;
}

TSinglePoint Lerp(const TSinglePoint &a, const TSinglePoint &b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

float PointDistance(const TSinglePoint &a, const TSinglePoint &b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

TFloatRect UnionRect(const TFloatRect &a, const TFloatRect &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

TSinglePoint PointAt(std::span<const TSinglePoint> polyline, float t)
{
    if (polyline.empty())
        return {};
    const int n = static_cast<int>(polyline.size()) - 1;
    // !(t > 0) also sends a NaN t to the first point.
    if (!(t > 0.0f) || n == 0)
        return polyline.front();
    if (t >= 1.0f)
        return polyline.back();
    // Each segment gets an equal share of t, whatever its length: with three points, t = 0.5 lands
    // exactly on the middle one.
    const float nt = float(n) * t;
    int k = static_cast<int>(nt);
    // Float rounding can make nt reach n; k is held to the last segment.
    if (k > n - 1)
        k = n - 1;
    return Lerp(polyline[k], polyline[k + 1], nt - float(k));
}

std::vector<TSinglePoint> Resample(std::span<const TSinglePoint> polyline, int m)
{
    if (polyline.empty())
        return {};
    if (m < 1)
        return {polyline.front()};
    // The m + 1 samples start as the first point, so a zero-length or non-finite polyline gives
    // the first point repeated, with only the last entry then set to the final point.
    std::vector<TSinglePoint> out(static_cast<size_t>(m) + 1, polyline.front());
    float length = 0.0f;
    for (size_t i = 1; i < polyline.size(); ++i)
        length += PointDistance(polyline[i - 1], polyline[i]);
    if (length > 0.0f && std::isfinite(length)) {
        const float step = length / float(m);
        // r is how far the next sample lies back from the current segment's end b. For (0,0) to
        // (10,0) with m = 2, r goes 10.0001, 5.0001, 0.0001, giving about 0, 5 and 10. The small
        // start keeps the last sample from being lost when rounding leaves r just below zero.
        float r = 0.0001f;
        int index = 0;
        for (size_t i = 1; i < polyline.size() && index <= m; ++i) {
            const TSinglePoint &a = polyline[i - 1];
            const TSinglePoint &b = polyline[i];
            const float s = PointDistance(a, b);
            // Zero-length or NaN segments are skipped.
            if (!(s > 0.0f))
                continue;
            r += s;
            while (r > 0.0f && index <= m) {
                const float f = r / s;
                out[index++] = {b.x - (b.x - a.x) * f, b.y - (b.y - a.y) * f};
                r -= step;
            }
        }
    }
    // The ends are set exactly, whatever rounding did to them.
    out.front() = polyline.front();
    out.back() = polyline.back();
    return out;
}

TBezierCurve::TBezierCurve(std::span<const TSinglePoint> controlPoints)
    : m_points(controlPoints.begin(), controlPoints.end())
{
    const int n = Degree();
    m_binomial.resize(m_points.size());
    // Pascal's row n; doubles keep it exact far beyond the cubics used.
    double c = 1.0;
    for (int i = 0; i <= n; ++i) {
        m_binomial[i] = static_cast<float>(c);
        // C(n, i+1) = C(n, i)·(n-i)/(i+1): a cubic gives 1, 3, 3, 1.
        c = c * (n - i) / (i + 1);
    }
}

TSinglePoint TBezierCurve::PointAt(float t) const
{
    if (m_points.empty())
        return {};
    const int n = Degree();
    const float u = 1.0f - t;
    TSinglePoint r;
    // t^i (1-t)^(n-i): powers of t built upwards, of u taken from a table.
    float upow[32];
    std::vector<float> big;
    float *up = upow;
    if (n + 1 > 32) {
        big.resize(n + 1);
        up = big.data();
    }
    up[0] = 1.0f;
    for (int i = 1; i <= n; ++i)
        up[i] = up[i - 1] * u;
    float tp = 1.0f;
    for (int i = 0; i <= n; ++i) {
        // The weight is C(n,i)·t^i·u^(n-i). At t = 0.5 a cubic weighs its points 1/8, 3/8, 3/8,
        // 1/8.
        const float w = m_binomial[i] * tp * up[n - i];
        r.x += w * m_points[i].x;
        r.y += w * m_points[i].y;
        tp *= t;
    }
    return r;
}
