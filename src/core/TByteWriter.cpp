/*
 * Appends little-endian integers, float bit patterns and raw bytes to one growing QByteArray;
 * PatchU32 then overwrites four bytes already written, so a length can be filled in once the data
 * it counts is written.
 */
#include "core/TByteWriter.h"

#include "core/Errors.h"

#include <cstring>

void TByteWriter::WriteU16(uint16_t v)
{
    // Low byte first: 0x1234 gives the bytes 34 12.
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    m_data.append(b, 2);
}

void TByteWriter::WriteU32(uint32_t v)
{
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    m_data.append(b, 4);
}

void TByteWriter::WriteI64(int64_t v)
{
    // The cast keeps the two's-complement bits, and the low half goes first, so all eight bytes
    // are little-endian.
    const uint64_t u = static_cast<uint64_t>(v);
    WriteU32(static_cast<uint32_t>(u & 0xFFFFFFFFu));
    WriteU32(static_cast<uint32_t>(u >> 32));
}

void TByteWriter::WriteFloat(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    WriteU32(bits);
}

void TByteWriter::WriteDouble(double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    WriteI64(static_cast<int64_t>(bits));
}

void TByteWriter::WriteBytes(const void *data, qsizetype size)
{
    if (size > 0)
        m_data.append(static_cast<const char *>(data), size);
}

void TByteWriter::PatchU32(qsizetype position, uint32_t v)
{
    if (position < 0 || position + 4 > m_data.size())
        throw EWriteError(QStringLiteral("Ungültige Schreibposition %1").arg(position));
    for (int i = 0; i < 4; ++i)
        m_data[position + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
