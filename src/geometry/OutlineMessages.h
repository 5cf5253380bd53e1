#pragma once
// The messages of the outline builders, the glyph converter and the contour
// reader, kept together so the localisation can take them over by key.
#include <QString>

namespace OutlineMessages {

// IDS_PUNKTARRAY_DIM
inline QString PointArraySize() { return QStringLiteral("Punktarray ist nicht richtig dimensioniert"); }
// IDS_DC_UNGUELTIG
inline QString InvalidDC() { return QStringLiteral("DC ist ungültig"); }
// IDS_KONTUR_DEFEKT, %1 the reason
inline QString DamagedContours(const QString &reason)
{
    return QStringLiteral("Die Konturdaten sind beschädigt: %1").arg(reason);
}

} // namespace OutlineMessages
