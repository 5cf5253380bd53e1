/*
 * Writes and reads the tagged fields. Each writer method puts its tag byte and then the
 * little-endian value into the shared TByteWriter. Each reader method checks the tag through
 * Expect before it reads the value. On a wrong tag a strict reader reports the problem and throws.
 * A lenient reader returns zero or empty after using up only the tag byte, so the value bytes are
 * read as whatever comes next.
 */
#include "core/TypedFields.h"

#include "core/Errors.h"
#include "core/UiServices.h"
#include "core/Win1252.h"

#include <cmath>

void TTypedFieldWriter::WriteBoolean(bool v)
{
    m_out.WriteU8(TypedFieldTag::Boolean);
    m_out.WriteU8(v ? 1 : 0);
}

void TTypedFieldWriter::WriteInteger(int32_t v)
{
    m_out.WriteU8(TypedFieldTag::Integer);
    m_out.WriteI32(v);
}

void TTypedFieldWriter::WriteLongint(int32_t v)
{
    m_out.WriteU8(TypedFieldTag::Longint);
    m_out.WriteI32(v);
}

void TTypedFieldWriter::WriteSingle(float v)
{
    m_out.WriteU8(TypedFieldTag::Single);
    m_out.WriteFloat(v);
}

void TTypedFieldWriter::WriteDouble(double v)
{
    m_out.WriteU8(TypedFieldTag::Double);
    m_out.WriteDouble(v);
}

void TTypedFieldWriter::WriteString(const QString &v)
{
    int bad = 0;
    const QByteArray bytes = Win1252::Encode(v, &bad);
    // Adds to a running count over every string this writer has written.
    m_unmappable += bad;
    m_out.WriteU8(TypedFieldTag::String);
    // The length counts encoded bytes, which match the characters except that a surrogate pair
    // becomes a single '?'.
    m_out.WriteI32(static_cast<int32_t>(bytes.size()));
    m_out.WriteBytes(bytes);
}

void TTypedFieldWriter::WriteBlock(const QByteArray &bytes)
{
    m_out.WriteU8(TypedFieldTag::Block);
    m_out.WriteBytes(bytes);
}

void TTypedFieldWriter::WriteSizedBlock(const QByteArray &bytes)
{
    // The size goes first as a tagged long integer, so the reader can pass it to ReadBlock.
    WriteLongint(static_cast<int32_t>(bytes.size()));
    WriteBlock(bytes);
}

bool TTypedFieldReader::Expect(uint8_t tag, const char *mismatchMessage)
{
    // The tag byte is used up whether or not it matches.
    const uint8_t found = m_in.ReadU8();
    if (found == tag)
        return true;
    if (m_mode == Mode::Lenient)
        return false;
    const QString text = QString::fromLatin1(mismatchMessage);
    UiServices().Message(text, IUiServices::MessageKind::Error);
    throw ETagMismatch(text);
}

bool TTypedFieldReader::ReadBoolean()
{
    if (!Expect(TypedFieldTag::Boolean, "No Boolean"))
        return false;
    return m_in.ReadU8() != 0;
}

int32_t TTypedFieldReader::ReadInteger()
{
    if (!Expect(TypedFieldTag::Integer, "no Integer Found"))
        return 0;
    // Older files store a 2-byte integer, which is sign-extended here to 32 bits.
    return m_oldFormat ? m_in.ReadI16() : m_in.ReadI32();
}

int32_t TTypedFieldReader::ReadLongint()
{
    if (!Expect(TypedFieldTag::Longint, "no Longint found"))
        return 0;
    return m_in.ReadI32();
}

float TTypedFieldReader::ReadSingle()
{
    if (!Expect(TypedFieldTag::Single, "no Single found"))
        return 0.0f;
    const float v = m_in.ReadFloat();
    if (!std::isfinite(v)) {
        if (m_mode == Mode::Lenient)
            return 0.0f;
        // Position minus 4 points back to the first byte of the bad value.
        throw EReadError(QStringLiteral("Ungültige Zahl an Position %1").arg(m_in.Position() - 4));
    }
    return v;
}

double TTypedFieldReader::ReadDouble()
{
    if (!Expect(TypedFieldTag::Double, "no Double found"))
        return 0.0;
    const double v = m_in.ReadDouble();
    if (!std::isfinite(v)) {
        if (m_mode == Mode::Lenient)
            return 0.0;
        throw EReadError(QStringLiteral("Ungültige Zahl an Position %1").arg(m_in.Position() - 8));
    }
    return v;
}

QString TTypedFieldReader::ReadString()
{
    if (!Expect(TypedFieldTag::String, "no String found"))
        return {};
    // Older files use one unsigned length byte, so a string holds at most 255 bytes.
    const qsizetype length = m_oldFormat ? m_in.ReadU8() : m_in.ReadI32();
    // A zero or negative length gives an empty string, and no bytes after it are read.
    if (length <= 0)
        return {};
    m_in.Require(length);
    const QByteArray bytes = m_in.ReadBytes(length);
    return Win1252::Decode(bytes);
}

QByteArray TTypedFieldReader::ReadBlock(qsizetype size)
{
    if (!Expect(TypedFieldTag::Block, "no Stream found"))
        return {};
    if (size < 0)
        throw EReadError(QStringLiteral("Ungültige Blockgröße %1").arg(size));
    return m_in.ReadBytes(size);
}

QByteArray TTypedFieldReader::ReadSizedBlock()
{
    // In lenient mode a missing size tag yields 0, and ReadBlock then still expects its own tag
    // byte.
    const int32_t size = ReadLongint();
    return ReadBlock(size);
}
