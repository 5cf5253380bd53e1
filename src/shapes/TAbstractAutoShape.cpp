/*
 * Implements the common base of the auto-shapes. The placement setters mark the shape dirty only
 * when a value actually changes, and the handles live in one block. The geometry helpers here are
 * what descendants use to build and test their outlines. The virtual draw and hit-test members do
 * nothing, and the bounds collapse to the centre point, so a descendant that builds no outline
 * draws nothing and is never hit.
 */
#include "shapes/TAbstractAutoShape.h"

#include "core/Rounding.h"
#include "geometry/GeometryUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>

TRect TAbstractAutoShape::GetBounds()
{
    return {m_centerX, m_centerY, m_centerX, m_centerY};
}

void TAbstractAutoShape::DrawShapeOutline(TScaleCanvas &) {}

void TAbstractAutoShape::DrawShape(TScaleCanvas &, const TFillData &) {}

bool TAbstractAutoShape::HitTest(int, int, bool, int)
{
    return false;
}

// Marks dirty unconditionally, unlike the placement setters below, which first compare with the
// stored value.
void TAbstractAutoShape::SetHandle(int index, const TAdjustHandle &handle)
{
    m_dirty = true;
    m_handles.Set(index, handle);
}

void TAbstractAutoShape::SetCenterX(int v)
{
    if (v != m_centerX) {
        m_centerX = v;
        m_dirty = true;
    }
}

void TAbstractAutoShape::SetCenterY(int v)
{
    if (v != m_centerY) {
        m_centerY = v;
        m_dirty = true;
    }
}

void TAbstractAutoShape::SetShapeWidth(int v)
{
    if (v != m_width) {
        m_width = v;
        m_dirty = true;
    }
}

void TAbstractAutoShape::SetShapeHeight(int v)
{
    if (v != m_height) {
        m_height = v;
        m_dirty = true;
    }
}

// Zeroing non-finite angles before the comparison keeps NaN out of m_angle; since NaN never equals
// itself, a stored NaN would mark the shape dirty on every call and RotatePoint's cache would
// never match.
void TAbstractAutoShape::SetShapeAngle(float v)
{
    if (!std::isfinite(v))
        v = 0.0f;
    if (v != m_angle) {
        m_angle = v;
        m_dirty = true;
    }
}

void TAbstractAutoShape::SetHandleBlock(const TAdjustHandleBlock &block)
{
    m_handles = block;
    m_dirty = true;
}

const TAdjustHandle &TAbstractAutoShape::Handle(int index) const
{
    // Out-of-range indexes get a static default-constructed record, so callers such as
    // TEllipseShape can read a handle without checking the count, and the returned reference stays
    // valid.
    static const TAdjustHandle none{};
    if (index < 0 || index >= TAdjustHandleBlock::kMaxHandles)
        return none;
    return m_handles.handles[static_cast<std::size_t>(index)];
}

void TAbstractAutoShape::AddHandle(float v1, float min1, float max1, float v2, float min2, float max2)
{
    m_handles.Add({AdjustHandleKind::Cartesian, v1, min1, max1, v2, min2, max2});
}

void TAbstractAutoShape::AddPolarHandle(float v1, float min1, float max1, float v2, float min2, float max2)
{
    m_handles.Add({AdjustHandleKind::Polar, v1, min1, max1, v2, min2, max2});
}

QPoint TAbstractAutoShape::RotatePoint(const QPoint &p)
{
    // Cosine and sine are recomputed only when the angle differs from the cached one; the initial
    // 1 and 0 match angle 0. Example: centre (10, 10), angle 90 and point (20, 10) give dx 10 and
    // dy 0, so the result is (10, 20), a clockwise turn on the y-down page.
    if (m_angle != m_cachedAngle) {
        m_cachedAngle = m_angle;
        const double a = double(m_angle) * kDegToRad;
        m_cos = std::cos(a);
        m_sin = std::sin(a);
    }
    const double dx = double(p.x()) - m_centerX;
    const double dy = double(p.y()) - m_centerY;
    return {Rounding::SaturateToInt(double(m_centerX) + Rounding::RoundHalfEven(dx * m_cos - dy * m_sin)),
            Rounding::SaturateToInt(double(m_centerY) + Rounding::RoundHalfEven(dx * m_sin + dy * m_cos))};
}

QPoint TAbstractAutoShape::PolarPointInt(float degrees, float r) const
{
    // r is a fraction of width and height, so r 0.5 lands on the box edge, and no rotation is
    // applied. Example: centre (100, 50), width 40, 0 degrees and r 0.5 give (120, 50).
    const double a = double(degrees) * kDegToRad;
    return {Rounding::SaturateToInt(double(m_centerX) + Rounding::RoundHalfEven(std::cos(a) * r * m_width)),
            Rounding::SaturateToInt(double(m_centerY) + Rounding::RoundHalfEven(std::sin(a) * r * m_height))};
}

float TAbstractAutoShape::Clamp(float v, float low, float high)
{
    return v < low ? low : (v > high ? high : v);
}

TRect TAbstractAutoShape::PointsBounds(std::span<const QPoint> points, int lastIndex)
{
    // lastIndex is clamped to the span, so a negative index or an empty span gives the empty
    // rectangle. Example: (0, 0) and (4, 3) give {0, 0, 5, 4}.
    const int n = std::min<int>(lastIndex + 1, static_cast<int>(points.size()));
    if (n <= 0)
        return {};
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (int i = 0; i < n; ++i) {
        const QPoint &p = points[static_cast<std::size_t>(i)];
        l = std::min(l, p.x());
        t = std::min(t, p.y());
        r = std::max(r, p.x());
        b = std::max(b, p.y());
    }
    // The extra pixel is left off an edge already at INT_MAX so that the sum cannot overflow.
    return {l, t, r == INT_MAX ? r : r + 1, b == INT_MAX ? b : b + 1};
}

bool TAbstractAutoShape::HitPolyline(std::span<const QPoint> points, int lastIndex, int tolerance, int x,
                                     int y)
{
    const int n = std::min<int>(lastIndex + 1, static_cast<int>(points.size()));
    if (n <= 0)
        return false;
    const double t = tolerance;
    if (n == 1) {
        const QPoint &p = points[0];
        return std::abs(double(x) - p.x()) <= t && std::abs(double(y) - p.y()) <= t;
    }
    for (int i = 0; i + 1 < n; ++i) {
        const QPoint &a = points[static_cast<std::size_t>(i)];
        const QPoint &b = points[static_cast<std::size_t>(i + 1)];
        if (x < std::min(a.x(), b.x()) - t || x > std::max(a.x(), b.x()) + t ||
            y < std::min(a.y(), b.y()) - t || y > std::max(a.y(), b.y()) + t)
            continue;
        const double ex = double(b.x()) - a.x(), ey = double(b.y()) - a.y();
        const double px = double(x) - a.x(), py = double(y) - a.y();
        const double len2 = ex * ex + ey * ey;
        if (len2 == 0.0) {
            if (std::abs(px) < t && std::abs(py) < t)
                return true;
            continue;
        }
        // s projects the point onto the segment's line, and (ox, oy) is the perpendicular
        // remainder, whose squared length must stay below the squared tolerance. Example: a (0,
        // 0), b (10, 0), point (5, 2) and tolerance 3 give s 0.5 and offset (0, 2); 4 < 9 is a
        // hit.
        const double s = (px * ex + py * ey) / len2;
        const float ox = static_cast<float>(px - s * ex);
        const float oy = static_cast<float>(py - s * ey);
        if (double(ox) * ox + double(oy) * oy < t * t)
            return true;
    }
    return false;
}

// None of the setters in this file calls this; raising the event is up to the code that changes
// the shape.
void TAbstractAutoShape::DoChange()
{
    if (OnChange)
        OnChange(*this);
}
