/*
 * Builds the rectangle from the box's four corners in order, closes it back at the top-left, turns
 * it by the shape angle into device points, then marks it built.
 */
#include "shapes/TDefaultShape.h"

#include "geometry/TFloatKontur.h"

void TDefaultShape::BuildOutline()
{
    TFloatKontur k(static_cast<float>(CenterX()), static_cast<float>(CenterY()),
                   static_cast<float>(ShapeWidth()), static_cast<float>(ShapeHeight()));
    k.MoveTo(Left(), Top());
    k.LineTo(Right(), Top());
    k.LineTo(Right(), Bottom());
    k.LineTo(Left(), Bottom());
    k.LineTo(Left(), Top());
    MutablePoints() = k.DevicePoints(ShapeAngle());
    TAbstractPolygonShape::BuildOutline();
}
