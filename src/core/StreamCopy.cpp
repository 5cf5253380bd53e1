/*
 * Reads and writes the stream-copy values on TByteReader and TByteWriter, turning bad string
 * lengths and non-finite numbers into EReadError messages that carry the byte position.
 */
#include "core/StreamCopy.h"

#include "core/Errors.h"
#include "core/Win1252.h"

#include <cmath>

namespace StreamCopy {

void WriteString(TByteWriter &out, const QString &text, int *unmappable)
{
    const QByteArray bytes = Win1252::Encode(text, unmappable);
    // The length counts encoded Windows-1252 bytes, not characters.
    out.WriteI32(static_cast<int32_t>(bytes.size()));
    out.WriteBytes(bytes);
}

QString ReadString(TByteReader &in)
{
    // Taken before the length is read, so the message points at the length field itself.
    const qsizetype start = in.Position();
    const int32_t length = in.ReadI32();
    // Checked against the bytes left before ReadBytes, so a huge length is refused before anything
    // is allocated.
    if (length < 0 || length > in.Remaining())
        throw EReadError(QStringLiteral("Ungültige Textlänge %1 an Position %2").arg(length).arg(start));
    return Win1252::Decode(in.ReadBytes(length));
}

void WriteBoolean(TByteWriter &out, bool v)
{
    out.WriteU8(v ? 1 : 0);
}

bool ReadBoolean(TByteReader &in)
{
    return in.ReadU8() != 0;
}

double ReadFiniteDouble(TByteReader &in)
{
    // Taken before the read, so the error names where the number starts.
    const qsizetype start = in.Position();
    const double v = in.ReadDouble();
    if (!std::isfinite(v))
        throw EReadError(QStringLiteral("Ungültige Zahl an Position %1").arg(start));
    return v;
}

float ReadFiniteSingle(TByteReader &in)
{
    const qsizetype start = in.Position();
    const float v = in.ReadFloat();
    if (!std::isfinite(v))
        throw EReadError(QStringLiteral("Ungültige Zahl an Position %1").arg(start));
    return v;
}

} // namespace StreamCopy
