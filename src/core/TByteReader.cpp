/*
 * Every read goes through Require, which compares the request with the bytes left and throws
 * before m_pos moves, so a failed read leaves the position unchanged. Multi-byte values are built
 * from single bytes, low byte first, so results never depend on the host's byte order.
 */
#include "core/TByteReader.h"

#include "core/Errors.h"

#include <cstring>

// m_keep is declared after m_data and so is initialised later; m_data must be pointed into it in
// the body, which keeps the bytes alive for the reader's lifetime.
TByteReader::TByteReader(const QByteArray &data) : m_data(nullptr), m_size(data.size()), m_keep(data)
{
    m_data = m_keep.constData();
}

// These bytes are not owned and must outlive the reader; a negative size becomes 0.
TByteReader::TByteReader(const char *data, qsizetype size) : m_data(data), m_size(size < 0 ? 0 : size) {}

void TByteReader::Require(qsizetype count) const
{
    // Compared as m_size - m_pos so a large count cannot overflow the sum.
    if (count < 0 || count > m_size - m_pos)
        throw EReadError(
            QStringLiteral("Unerwartetes Dateiende bei Position %1 (%2 Byte verlangt, %3 vorhanden)")
                .arg(m_pos)
                .arg(count)
                .arg(m_size - m_pos));
}

void TByteReader::Seek(qsizetype position)
{
    // Seeking to exactly m_size is allowed and leaves the reader at its end.
    if (position < 0 || position > m_size)
        throw EReadError(QStringLiteral("Ungültige Position %1").arg(position));
    m_pos = position;
}

void TByteReader::Skip(qsizetype count)
{
    Require(count);
    m_pos += count;
}

void TByteReader::ReadInto(void *target, qsizetype count)
{
    Require(count);
    if (count > 0)
        std::memcpy(target, m_data + m_pos, static_cast<size_t>(count));
    m_pos += count;
}

uint8_t TByteReader::ReadU8()
{
    Require(1);
    return static_cast<uint8_t>(m_data[m_pos++]);
}

uint16_t TByteReader::ReadU16()
{
    unsigned char b[2];
    ReadInto(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t TByteReader::ReadU32()
{
    unsigned char b[4];
    ReadInto(b, 4);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

int64_t TByteReader::ReadI64()
{
    const uint64_t lo = ReadU32();
    const uint64_t hi = ReadU32();
    // Low word first, so the eight bytes form one little-endian value.
    return static_cast<int64_t>(lo | (hi << 32));
}

float TByteReader::ReadFloat()
{
    const uint32_t bits = ReadU32();
    float f;
    // memcpy carries the bits over unchanged without breaking aliasing rules.
    std::memcpy(&f, &bits, 4);
    return f;
}

double TByteReader::ReadDouble()
{
    const uint64_t bits = static_cast<uint64_t>(ReadI64());
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

QByteArray TByteReader::ReadBytes(qsizetype count)
{
    Require(count);
    QByteArray out(m_data + m_pos, count);
    m_pos += count;
    return out;
}
