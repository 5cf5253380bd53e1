#pragma once
// The messages of fills, gradients and gradient presets, in one place so the
// localisation service can take them over by key.
#include <QString>

namespace FillTexts {

// IDS_FILL1: a damaged fill record; %1 says what is wrong.
inline QString DamagedRecord(const QString &reason)
{
    return QStringLiteral("Die Füllung ist beschädigt: %1").arg(reason);
}
// IDS_FILL2
inline QString UnknownKind(int kind)
{
    return QStringLiteral("unbekannte Füllart %1").arg(kind);
}
// IDS_FILL3
inline QString UnknownGradientType(int type)
{
    return QStringLiteral("unbekannter Verlaufstyp %1").arg(type);
}
// IDS_FILL4
inline QString BadStopCount(qint64 count)
{
    return QStringLiteral("ungültige Anzahl von Farben (%1)").arg(count);
}
// IDS_FILL5
inline QString BadPictureLength(qint64 length)
{
    return QStringLiteral("ungültige Bildlänge (%1)").arg(length);
}
// IDS_FILL6
inline QString BadNumber()
{
    return QStringLiteral("ungültige Zahl im Farbverlauf");
}

// IDS_GRADIENT4 (the fill dialog's own text)
inline QString PresetNameEmpty()
{
    return QStringLiteral("Der Name muß mindestens ein Zeichen lang sein");
}
// IDS_GRADIENT6
inline QString PresetNameBadCharacter()
{
    return QStringLiteral("Der Name darf weder [ noch ] noch einen Zeilenumbruch enthalten");
}
// IDS_GRADIENT7
inline QString PresetNameReserved(const QString &name)
{
    return QStringLiteral("Der Name %1 ist reserviert").arg(name);
}
// IDS_GRADIENT8
inline QString PresetNameNotStorable()
{
    return QStringLiteral("Der Name enthält Zeichen, die nicht gespeichert werden können");
}

} // namespace FillTexts
