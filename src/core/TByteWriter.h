#pragma once
// Little-endian writing into memory; documents are built in memory and then
// written to disk in one go.
#include <QByteArray>
#include <cstdint>

class TByteWriter {
public:
    TByteWriter() = default;

    const QByteArray &Data() const { return m_data; }
    QByteArray TakeData() { return std::move(m_data); }
    qsizetype Size() const { return m_data.size(); }

    void WriteU8(uint8_t v) { m_data.append(static_cast<char>(v)); }
    void WriteI8(int8_t v) { WriteU8(static_cast<uint8_t>(v)); }
    void WriteU16(uint16_t v);
    void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
    void WriteU32(uint32_t v);
    void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
    void WriteI64(int64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    void WriteBytes(const QByteArray &bytes) { m_data.append(bytes); }
    void WriteBytes(const void *data, qsizetype size);
    // Overwrites 4 bytes at an earlier position (a length written afterwards).
    void PatchU32(qsizetype position, uint32_t v);

private:
    QByteArray m_data;
};
