#pragma once
// One entry of the shape registry: a class name and how to make the class.
#include <QString>
#include <functional>
#include <memory>

class TAbstractAutoShape;

struct TAutoShapeMapping {
    using Creator = std::function<std::unique_ptr<TAbstractAutoShape>()>;
    QString className;
    Creator create;
};
