/*
 * Implements the shape registry as a list searched one entry at a time. Each name is stored
 * upper-cased for lookup and as given for listing. A duplicate registration is refused with an
 * information message. Creation falls back to a plain rectangle with a warning, so CreateShape
 * never returns null.
 */
#include "shapes/TAutoShapeFactory.h"

#include "core/UiServices.h"
#include "services/TLocalizer.h"
#include "shapes/TDefaultShape.h"
#include "shapes/TEllipseShape.h"

#include <QStringList>

TAutoShapeFactory::TAutoShapeFactory()
{
    RegisterShape(QString::fromLatin1(TDefaultShape::kClassName),
                  [] { return std::make_unique<TDefaultShape>(); });
    RegisterShape(QString::fromLatin1(TEllipseShape::kClassName),
                  [] { return std::make_unique<TEllipseShape>(); });
}

const TAutoShapeMapping *TAutoShapeFactory::Find(const QString &className) const
{
    // Because the stored keys are upper-cased too, "tellipseshape" finds "TEllipseShape".
    const QString key = className.toUpper();
    for (const TAutoShapeMapping &m : m_mappings) {
        if (m.className == key)
            return &m;
    }
    return nullptr;
}

bool TAutoShapeFactory::RegisterShape(const QString &className, TAutoShapeMapping::Creator create)
{
    if (Find(className)) {
        UiServices().Message(Localizer().FormatText(QString::fromLatin1(kDuplicateKey), {className}),
                             IUiServices::MessageKind::Information);
        return false;
    }
    m_mappings.push_back({className.toUpper(), std::move(create)});
    m_names.push_back(className);
    return true;
}

std::unique_ptr<TAbstractAutoShape> TAutoShapeFactory::CreateShape(const QString &className) const
{
    if (const TAutoShapeMapping *m = Find(className)) {
        if (m->create) {
            if (std::unique_ptr<TAbstractAutoShape> shape = m->create())
                return shape;
        }
    }
    // An unknown name, an empty creator and a creator that returns null all reach this warning and
    // a TDefaultShape.
    UiServices().Message(Localizer().FormatText(QString::fromLatin1(kNotRegisteredKey), {className}),
                         IUiServices::MessageKind::Warning);
    return std::make_unique<TDefaultShape>();
}

bool TAutoShapeFactory::IsRegistered(const QString &className) const
{
    return Find(className) != nullptr;
}

QStringList TAutoShapeFactory::ClassNames() const
{
    QStringList names;
    for (const QString &n : m_names)
        names << n;
    return names;
}

TAutoShapeFactory &AutoShapeFactory()
{
    // This is a function-local static, so it is made, and filled with the built-in shapes, on the
    // first call.
    static TAutoShapeFactory factory;
    return factory;
}
