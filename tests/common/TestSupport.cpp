#include "TestSupport.h"

#include <QFont>
#include <QFontInfo>

QString ArialProblem()
{
    const QString family = QFontInfo(QFont(QStringLiteral("Arial"))).family();
    if (family == QLatin1String("Liberation Sans"))
        return {};
    return QStringLiteral("\"Arial\" resolves to \"%1\", not \"Liberation Sans\": install fonts-liberation2")
        .arg(family);
}
