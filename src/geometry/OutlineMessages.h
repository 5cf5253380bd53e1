#pragma once
// The messages of the outline builders, the glyph converter and the contour
// reader, kept together; the texts come from the localisation service by key.
#include "services/TLocalizer.h"

#include <QString>

namespace OutlineMessages {

inline QString PointArraySize()
{
    return Localizer().GetText(QStringLiteral("IDS_PUNKTARRAY_DIM"));
}
inline QString InvalidDC()
{
    return Localizer().GetText(QStringLiteral("IDS_DC_UNGUELTIG"));
}
// The argument says what is wrong.
inline QString DamagedContours(const QString &reason)
{
    return Localizer().FormatText(QStringLiteral("IDS_KONTUR_DEFEKT"), {reason});
}

} // namespace OutlineMessages
