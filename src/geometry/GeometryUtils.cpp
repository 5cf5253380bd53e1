/*
 * Scalar and point helpers for the geometry code: angle normalisation, clamping of non-finite
 * values, rounded interpolation, clamping that accepts reversed bounds, and integer and float
 * rotation. Integer results go through Rounding's half-to-even rounding. RotatePointInt keeps the
 * sine and cosine of the last angle in function statics, so repeated calls with the same angle
 * skip the trigonometry.
 */
#include "geometry/GeometryUtils.h"

#include "core/Errors.h"
#include "core/Rounding.h"

#include <cmath>
#include <utility>

double NormalizeAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    // fmod keeps the sign of its argument, so -30 gives -30 and is shifted to 330, while 725 gives
    // 5.
    double a = std::fmod(degrees, 360.0);
    if (a < 0.0)
        a += 360.0;
    // fmod of a tiny negative value plus 360 can round up to 360 itself.
    if (a >= 360.0)
        a = 0.0;
    return a;
}

double FiniteLength(double value)
{
    return Rounding::FiniteOrZero(value);
}

int InterpolateInt(int a, int b, double t)
{
    // The difference is taken in double, so b - a cannot overflow int. Example: a = 0, b = 5, t =
    // 0.5 gives 2.5, which rounds half to even to 2.
    return Rounding::RoundHalfEven((double(b) - a) * t + a);
}

QPoint InterpolatePoint(const QPoint &p, const QPoint &q, double t)
{
    return {InterpolateInt(p.x(), q.x(), t), InterpolateInt(p.y(), q.y(), t)};
}

int ClampInt(int v, int lo, int hi)
{
    // Reversed bounds are swapped: ClampInt(12, 10, 0) returns 10 and ClampInt(5, 10, 0) returns
    // 5.
    if (hi < lo)
        std::swap(lo, hi);
    return v < lo ? lo : (v > hi ? hi : v);
}

double ClampFloat(double v, double lo, double hi)
{
    if (hi < lo)
        std::swap(lo, hi);
    return v < lo ? lo : (v > hi ? hi : v);
}

void OffsetPoints(std::span<QPoint> points, int lastIndex, int dx, int dy)
{
    // A negative lastIndex moves nothing, and indices past the span's end are skipped.
    for (int i = 0; i <= lastIndex && i < static_cast<int>(points.size()); ++i)
        points[i] += QPoint(dx, dy);
}

QPoint RotatePointInt(const QPoint &p, const QPoint &centre, double angle)
{
    // The cache is shared by every caller. Its starting values are the sine and cosine of 0, so a
    // first call with angle 0 needs no trigonometry.
    static double lastAngle = 0.0;
    static double cosA = 1.0;
    static double sinA = 0.0;
    // Non-finite angles become 0 before the comparison, so a NaN never stays in the cache.
    angle = Rounding::FiniteOrZero(angle);
    if (angle != lastAngle) {
        lastAngle = angle;
        cosA = std::cos(angle * kDegToRad);
        sinA = std::sin(angle * kDegToRad);
    }
    // Offsets are taken in double so that the subtraction cannot overflow. Example: p = (10, 0)
    // about (0, 0) at 90 degrees gives (0, 10): right turns to down, which is clockwise on a
    // y-down page.
    const double dx = double(p.x()) - centre.x();
    const double dy = double(p.y()) - centre.y();
    return {Rounding::RoundHalfEven(dx * cosA - dy * sinA) + centre.x(),
            Rounding::RoundHalfEven(dx * sinA + dy * cosA) + centre.y()};
}

void RectToArray(const TRect &rect, std::span<QPoint> points)
{
    if (points.size() < 4)
        throw ERavelinError(QStringLiteral("RectToArray mit weniger als 5 Pkt"));
    points[0] = {rect.left, rect.top};
    points[1] = {rect.right, rect.top};
    points[2] = {rect.right, rect.bottom};
    points[3] = {rect.left, rect.bottom};
    // With four points only the corners are written. With five or more, index 4 closes the ring
    // and any later points are left untouched.
    if (points.size() >= 5)
        points[4] = points[0];
}

TSinglePoint RotateVector(const TSinglePoint &v, double angle)
{
    // Into [-360, 360] first, then the nine-digit factor the stored geometry
    // was computed with.
    angle = std::isfinite(angle) ? std::fmod(angle, 360.0) : 0.0;
    const double a = angle * 0.017453292;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c)};
}

TSinglePoint RotateAroundFloat(const TSinglePoint &p, const TSinglePoint &centre, double angle)
{
    // The offset from the centre is turned and then added back, all in float.
    const TSinglePoint r = RotateVector({p.x - centre.x, p.y - centre.y}, angle);
    return {centre.x + r.x, centre.y + r.y};
}
