/*
 * Builds an outline as a growing list of float points. Straight steps and polar points are
 * appended as given. Bézier curves, rounded corners, sampled functions and arcs all go through one
 * recursive halving routine that appends only the far end of each accepted piece, so each curve
 * continues from the point already in the list. Curves that need a start take the last point, and
 * on an empty builder they first append the centre. ToDevicePoints turns the finished list about
 * the centre and rounds it, reusing cosine and sine while the angle stays the same.
 */
#include "geometry/TFloatKontur.h"

#include "core/Errors.h"
#include "core/Rounding.h"
#include "geometry/CurveFunctions.h"
#include "geometry/GeometryUtils.h"
#include "geometry/OutlineMessages.h"

#include <cmath>

namespace {
// 4/3 (√2 − 1), the usual control-point distance for approximating a quarter circle with one
// cubic.
constexpr float kRoundFactor = 0.552284f;

TSinglePoint EllipsePoint(float degrees, float ex, float ey, float rx, float ry)
{
    const double a = double(degrees) * kDegToRad;
    return {static_cast<float>(std::cos(a)) * rx + ex, static_cast<float>(std::sin(a)) * ry + ey};
}
} // namespace

TFloatKontur::TFloatKontur(float centerX, float centerY, float scaleX, float scaleY)
    : m_centerX(centerX), m_centerY(centerY), m_scaleX(scaleX), m_scaleY(scaleY)
{
    // Capacity only: Count() stays 0 until points are added.
    m_points.reserve(100);
}

void TFloatKontur::MoveTo(float x, float y)
{
    m_points.push_back({x, y});
}

void TFloatKontur::LineTo(float x, float y)
{
    m_points.push_back({x, y});
}

// Example: centre (50, 50), scale (100, 40), 90° and radius 0.5 give about (50, 70).
void TFloatKontur::PolarPoint(TSinglePoint &out, float degrees, float radius) const
{
    const double a = double(degrees) * kDegToRad;
    out.x = m_centerX + static_cast<float>(std::cos(a)) * radius * m_scaleX;
    out.y = m_centerY + static_cast<float>(std::sin(a)) * radius * m_scaleY;
}

void TFloatKontur::AddPolar(float degrees, float radius)
{
    TSinglePoint p;
    PolarPoint(p, degrees, radius);
    m_points.push_back(p);
}

void TFloatKontur::Clear()
{
    m_points.clear();
}

// Splits [ta, tb] at its middle until the middle point lies within the
// tolerance of the chord a-b, then appends b. Depth bounds the work per
// segment; a non-finite middle point counts as flat.
template <typename Eval>
void TFloatKontur::Subdivide(const Eval &eval, float ta, float tb, const TSinglePoint &a,
                             const TSinglePoint &b)
{
    // The depth rises on entry and falls on exit, so it is back at 0 after each curve; BezierTo
    // and CurveFunction also reset it first.
    ++m_depth;
    const float tm = ta + (tb - ta) * 0.5f;
    const TSinglePoint m = eval(tm);
    // Past the depth limit a piece is accepted as it is, so one curve appends at most
    // 2^kMaxSubdivisionDepth points.
    if (m_depth > kMaxSubdivisionDepth || FlatEnough(kFlatTolerance, a, b, m)) {
        m_points.push_back(b);
    } else {
        // Left half before right half, so the points come out in increasing t.
        Subdivide(eval, ta, tm, a, m);
        Subdivide(eval, tm, tb, m, b);
    }
    --m_depth;
}

void TFloatKontur::BezierTo(std::span<const TSinglePoint> controlPoints)
{
    // With fewer than two control points there is no curve, and nothing is appended.
    if (controlPoints.size() < 2)
        return;
    const TBezierCurve curve(controlPoints);
    const auto eval = [&curve](float t) { return curve.PointAt(t); };
    m_depth = 0;
    // The first test is the chord of the whole curve, so a curve whose middle already lies within
    // tolerance of that chord appends only its end point.
    Subdivide(eval, 0.0f, 1.0f, curve.PointAt(0.0f), curve.PointAt(1.0f));
}

TSinglePoint TFloatKontur::StartPoint()
{
    // This appends the centre, so the curve starts from a real point that is part of the outline.
    if (m_points.empty())
        m_points.push_back({m_centerX, m_centerY});
    return m_points.back();
}

void TFloatKontur::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y)
{
    const TSinglePoint p[4] = {StartPoint(), {c1x, c1y}, {c2x, c2y}, {x, y}};
    BezierTo(p);
}

void TFloatKontur::RoundTo(float cornerX, float cornerY, float x, float y)
{
    const TSinglePoint p0 = StartPoint();
    // Example: P0 (0, 0), corner (10, 0) and end (10, 10) give controls (5.52, 0) and (10, 4.48).
    const TSinglePoint p[4] = {
        p0,
        {p0.x + (cornerX - p0.x) * kRoundFactor, p0.y + (cornerY - p0.y) * kRoundFactor},
        {x + (cornerX - x) * kRoundFactor, y + (cornerY - y) * kRoundFactor},
        {x, y}};
    BezierTo(p);
}

TSinglePoint TFloatKontur::MirrorX(const TSinglePoint &p) const
{
    return {2.0f * m_centerX - p.x, p.y};
}

TSinglePoint TFloatKontur::MirrorXY(const TSinglePoint &p) const
{
    return {2.0f * m_centerX - p.x, 2.0f * m_centerY - p.y};
}

void TFloatKontur::CurveFunction(const CurveFunc &f, float t0, float t1)
{
    // An empty function or a non-finite bound appends nothing.
    if (!f || !std::isfinite(t0) || !std::isfinite(t1))
        return;
    m_depth = 0;
    Subdivide(f, t0, t1, f(t0), f(t1));
}

void TFloatKontur::Arc(float x1, float y1, float x2, float y2, float fromDegrees, float toDegrees)
{
    m_ellipseX = (x1 + x2) / 2.0f;
    m_ellipseY = (y1 + y2) / 2.0f;
    // Absolute radii make the corner order irrelevant; the direction of travel follows only from →
    // to, and it runs backwards when to < from.
    m_radiusX = std::fabs(x2 - x1) / 2.0f;
    m_radiusY = std::fabs(y2 - y1) / 2.0f;
    const float ex = m_ellipseX, ey = m_ellipseY, rx = m_radiusX, ry = m_radiusY;
    CurveFunction([=](float t) { return EllipsePoint(t, ex, ey, rx, ry); }, fromDegrees, toDegrees);
}

void TFloatKontur::ArcTo(float x1, float y1, float x2, float y2, float fromDegrees, float toDegrees)
{
    if (!std::isfinite(fromDegrees) || !std::isfinite(toDegrees))
        return;
    m_ellipseX = (x1 + x2) / 2.0f;
    m_ellipseY = (y1 + y2) / 2.0f;
    // Signed radii: a corner given right-to-left or bottom-to-top mirrors the ellipse and so
    // reverses the direction drawn on the device.
    m_radiusX = (x2 - x1) / 2.0f;
    m_radiusY = (y2 - y1) / 2.0f;
    // Whole turns at once instead of one at a time, so a huge angle from a
    // file cannot stall the loop.
    if (toDegrees < fromDegrees) {
        // Example: from 400, to 10 gives turns = ceil(390 / 360) = 2, so to = 730. A to already
        // above from is left alone and may span more than one turn.
        const double turns = std::ceil((double(fromDegrees) - toDegrees) / 360.0);
        double to = double(toDegrees) + 360.0 * turns;
        if (to < fromDegrees)
            to += 360.0;
        // If adding turns still leaves to below from, the arc collapses to zero length at from.
        toDegrees = to < fromDegrees ? fromDegrees : static_cast<float>(to);
    }
    const float ex = m_ellipseX, ey = m_ellipseY, rx = m_radiusX, ry = m_radiusY;
    CurveFunction([=](float t) { return EllipsePoint(t, ex, ey, rx, ry); }, fromDegrees, toDegrees);
}

void TFloatKontur::ToDevicePoints(std::span<QPoint> out, int &lastIndex, float degrees)
{
    if (out.size() != m_points.size())
        throw ERavelinError(OutlineMessages::PointArraySize());
    if (!std::isfinite(degrees))
        degrees = 0.0f;
    // The initial m_lastAngle of 0 matches m_cos 1 and m_sin 0, so angle 0 needs no trigonometry.
    if (degrees != m_lastAngle) {
        m_lastAngle = degrees;
        m_cos = std::cos(double(degrees) * kDegToRad);
        m_sin = std::sin(double(degrees) * kDegToRad);
    }
    const double cx = m_centerX, cy = m_centerY;
    for (size_t i = 0; i < m_points.size(); ++i) {
        const double dx = double(m_points[i].x) - cx;
        const double dy = double(m_points[i].y) - cy;
        // Half-even rounding: 2.5 becomes 2 and 3.5 becomes 4.
        out[i] = QPoint(Rounding::RoundHalfEven(cx + dx * m_cos - dy * m_sin),
                        Rounding::RoundHalfEven(cy + dx * m_sin + dy * m_cos));
    }
    // An empty builder gives -1.
    lastIndex = Count() - 1;
}

std::vector<QPoint> TFloatKontur::DevicePoints(float degrees)
{
    // Sized to Count(), so the size check in ToDevicePoints always passes.
    std::vector<QPoint> out(m_points.size());
    int last = 0;
    ToDevicePoints(out, last, degrees);
    return out;
}
