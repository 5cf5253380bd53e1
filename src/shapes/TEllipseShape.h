#pragma once
// The ellipse inscribed in the box, or a pie of it: two polar handles on the
// ellipse give the start and end angle (degrees, clockwise on the page). Equal
// angles give the full ellipse.
#include "shapes/TAbstractPolygonShape.h"

class TEllipseShape : public TAbstractPolygonShape {
public:
    static constexpr const char *kClassName = "TEllipseShape";

    TEllipseShape();
    QString ClassName() const override { return QString::fromLatin1(kClassName); }

    // The pie's span for the two handle angles: the second raised by whole
    // turns until it is not below the first, so the span lies in [0, 360]
    // for angles within the handles' range. Huge angles are brought into it
    // with fmod. Non-finite angles give -1 (the full ellipse).
    static double PieSpan(double a1, double a2);

protected:
    void BuildOutline() override;
};
