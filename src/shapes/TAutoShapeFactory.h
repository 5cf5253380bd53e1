#pragma once
// The registry of the auto-shape classes, by class name without regard to
// case. One instance for the program, made on first use; it registers the
// built-in shapes (TDefaultShape first) when it is made.
#include "shapes/TAutoShapeMapping.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TAbstractAutoShape;

class TAutoShapeFactory {
public:
    // The text keys of the registry's messages.
    static constexpr const char *kDuplicateKey = "IDS_AUTOSHAPE_DOPPELT";
    static constexpr const char *kNotRegisteredKey = "IDS_AUTOSHAPE_UNBEKANNT";

    TAutoShapeFactory();

    // Adds the class under its name; a name already there keeps its first
    // registration and the user is told ("Doppelter ShapeName registriert:
    // <name>"). Returns whether the class was added.
    bool RegisterShape(const QString &className, TAutoShapeMapping::Creator create);
    // A new shape of the named class; an unknown name tells the user
    // ("AutoShape ist nicht registriert: name") and gives a TDefaultShape.
    std::unique_ptr<TAbstractAutoShape> CreateShape(const QString &className) const;
    bool IsRegistered(const QString &className) const;
    // The registered names in registration order.
    QStringList ClassNames() const;

private:
    const TAutoShapeMapping *Find(const QString &className) const;

    std::vector<TAutoShapeMapping> m_mappings; // names upper-case
    std::vector<QString> m_names;              // as registered
};

// The program's single factory.
TAutoShapeFactory &AutoShapeFactory();
