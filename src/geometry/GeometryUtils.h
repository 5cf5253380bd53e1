#pragma once
// Point and rectangle helpers shared by all geometry code, and the angle
// conventions: degrees, positive turning clockwise on the page.
#include "geometry/GdiTypes.h"

#include <QPoint>
#include <QPointF>
#include <span>

constexpr double kDegToRad = 0.017453292519943295769;

// An angle brought into [0, 360); NaN and infinities count as 0.
double NormalizeAngle(double degrees);
// A length or coordinate: NaN and infinities count as 0.
double FiniteLength(double value);

int InterpolateInt(int a, int b, double t);
QPoint InterpolatePoint(const QPoint &p, const QPoint &q, double t);

int ClampInt(int v, int lo, int hi);
double ClampFloat(double v, double lo, double hi);

inline QPoint AddPoint(const QPoint &a, const QPoint &b)
{
    return a + b;
}
inline QPoint SubtractPoint(const QPoint &a, const QPoint &b)
{
    return a - b;
}
// Adds (dx, dy) to points 0 ... lastIndex (bounded by the span).
void OffsetPoints(std::span<QPoint> points, int lastIndex, int dx, int dy);

inline int RectWidth(const TRect &r)
{
    return r.right - r.left;
}
inline int RectHeight(const TRect &r)
{
    return r.bottom - r.top;
}

// Turns p about centre by angle degrees, rounding half to even. The sine and
// cosine of the last angle are cached.
QPoint RotatePointInt(const QPoint &p, const QPoint &centre, double angle);

// The corners left-top, right-top, right-bottom, left-bottom; a fifth point,
// when there is room, repeats the first. Fewer than four points: ERavelinError
// "RectToArray mit weniger als 5 Pkt".
void RectToArray(const TRect &rect, std::span<QPoint> points);

TSinglePoint RotateVector(const TSinglePoint &v, double angle);
TSinglePoint RotateAroundFloat(const TSinglePoint &p, const TSinglePoint &centre, double angle);
