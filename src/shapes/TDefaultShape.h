#pragma once
// The plain rectangle; also what an unknown shape name gives.
#include "shapes/TAbstractPolygonShape.h"

class TDefaultShape : public TAbstractPolygonShape {
public:
    static constexpr const char *kClassName = "TDefaultShape";
    QString ClassName() const override { return QString::fromLatin1(kClassName); }

protected:
    void BuildOutline() override;
};
