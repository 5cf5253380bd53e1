/*
 * Builds the ellipse or pie outline from the two polar handles' angles. PieSpan turns the two
 * angles into a span; one degree or more gives a pie, anything else the full ellipse from four
 * rounded quarters.
 */
#include "shapes/TEllipseShape.h"

#include "geometry/GeometryUtils.h"
#include "geometry/TFloatKontur.h"

#include <cmath>

TEllipseShape::TEllipseShape()
{
    // Each handle's radius is fixed at 0.5, the ellipse edge, and its angle runs from 0 to 360;
    // both start at 0, so a new shape is the full ellipse.
    AddPolarHandle(0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 360.0f);
    AddPolarHandle(0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 360.0f);
}

double TEllipseShape::PieSpan(double a1, double a2)
{
    if (!std::isfinite(a1) || !std::isfinite(a2))
        return -1.0;
    double span = a2 - a1;
    if (!std::isfinite(span))
        return -1.0;
    // Example: 350 and 10 give -340; fmod keeps -340, and adding 360 gives 20. A span of exactly
    // 360 is kept, but 0 and 720 give 0, the full ellipse.
    if (span < 0.0 || span > 360.0) {
        // fmod, not a loop that adds 360 until the span is in range: for
        // angles such as 1e30 adding 360 changes nothing and the loop would
        // never end.
        span = std::fmod(span, 360.0);
        if (span < 0.0)
            span += 360.0;
    }
    return span;
}

void TEllipseShape::BuildOutline()
{
    const float cx = static_cast<float>(CenterX());
    const float cy = static_cast<float>(CenterY());
    TFloatKontur k(cx, cy, static_cast<float>(ShapeWidth()), static_cast<float>(ShapeHeight()));
    const double a1 = Handle(0).value2;
    const double span = PieSpan(a1, Handle(1).value2);
    if (span >= 1.0) {
        // Turn the start into [0, 360) so the cosines stay exact.
        const float start = static_cast<float>(std::fmod(a1, 360.0));
        const float end = static_cast<float>(double(start) + span);
        const float rx = ShapeWidth() / 2.0f;
        const float ry = ShapeHeight() / 2.0f;
        TSinglePoint first;
        k.PolarPoint(first, start, 0.5f);
        // The pie runs from the centre to the start point, along the ellipse to the end angle,
        // then back to the centre.
        k.MoveTo(cx, cy);
        k.LineTo(first.x, first.y);
        k.CurveFunction(
            [=](float t) {
                const double a = double(t) * kDegToRad;
                return TSinglePoint{cx + static_cast<float>(std::cos(a)) * rx,
                                    cy + static_cast<float>(std::sin(a)) * ry};
            },
            start, end);
        k.LineTo(cx, cy);
    } else {
        k.MoveTo(Left(), cy);
        k.RoundTo(Left(), Top(), cx, Top());
        k.RoundTo(Right(), Top(), Right(), cy);
        k.RoundTo(Right(), Bottom(), cx, Bottom());
        k.RoundTo(Left(), Bottom(), Left(), cy);
    }
    MutablePoints() = k.DevicePoints(ShapeAngle());
    TAbstractPolygonShape::BuildOutline();
}
