#pragma once
// The messages of the metafile decoders, kept together; the texts come from
// the localisation service by key.
#include "services/TLocalizer.h"

#include <QString>

namespace MetaFileMessages {

inline QString WrongWmf()
{
    return Localizer().GetText(QStringLiteral("IDS_ZKMETA_WMFFORMAT"));
}
inline QString WrongEmf()
{
    return Localizer().GetText(QStringLiteral("IDS_ZKMETA_EMFFORMAT"));
}
inline QString NoClipboardMetaFile()
{
    return Localizer().GetText(QStringLiteral("IDS_ZKMETA_KEINCLIPBOARD"));
}
inline QString WmfCopyMissing()
{
    return Localizer().GetText(QStringLiteral("IDS_ZKMETA_WMFCOPY"));
}
inline QString CannotRead(const QString &name)
{
    return Localizer().FormatText(QStringLiteral("IDS_CANNOTREADFILE"), {name});
}
inline QString CannotSave(const QString &name)
{
    return Localizer().FormatText(QStringLiteral("IDS_CANNOTSAVEFILE"), {name});
}

} // namespace MetaFileMessages
