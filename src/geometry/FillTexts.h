#pragma once
// The messages of fills, gradients and gradient presets, in one place; the
// texts come from the localisation service by key.
#include "services/TLocalizer.h"

#include <QString>

namespace FillTexts {

// A damaged fill record; the argument says what is wrong.
inline QString DamagedRecord(const QString &reason)
{
    return Localizer().FormatText(QStringLiteral("IDS_FILL1"), {reason});
}
inline QString UnknownKind(int kind)
{
    return Localizer().FormatText(QStringLiteral("IDS_FILL2"), {kind});
}
inline QString UnknownGradientType(int type)
{
    return Localizer().FormatText(QStringLiteral("IDS_FILL3"), {type});
}
inline QString BadStopCount(qint64 count)
{
    return Localizer().FormatText(QStringLiteral("IDS_FILL4"), {count});
}
inline QString BadPictureLength(qint64 length)
{
    return Localizer().FormatText(QStringLiteral("IDS_FILL5"), {length});
}
inline QString BadNumber()
{
    return Localizer().GetText(QStringLiteral("IDS_FILL6"));
}

// Checks of a preset name (the fill dialog shows them).
inline QString PresetNameEmpty()
{
    return Localizer().GetText(QStringLiteral("IDS_GRADIENT4"));
}
inline QString PresetNameBadCharacter()
{
    return Localizer().GetText(QStringLiteral("IDS_GRADIENT6"));
}
inline QString PresetNameReserved(const QString &name)
{
    return Localizer().FormatText(QStringLiteral("IDS_GRADIENT7"), {name});
}
inline QString PresetNameNotStorable()
{
    return Localizer().GetText(QStringLiteral("IDS_GRADIENT8"));
}

} // namespace FillTexts
