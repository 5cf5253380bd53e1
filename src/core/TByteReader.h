#pragma once
// Bounded little-endian reading from memory. Every read checks the bytes that
// remain and throws EReadError instead of reading past the end, so a damaged
// file can never make a reader run off its buffer.
#include <QByteArray>
#include <cstdint>

class TByteReader {
public:
    explicit TByteReader(const QByteArray &data);
    TByteReader(const char *data, qsizetype size);

    qsizetype Position() const { return m_pos; }
    qsizetype Size() const { return m_size; }
    qsizetype Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos >= m_size; }
    void Seek(qsizetype position);
    void Skip(qsizetype count);

    uint8_t ReadU8();
    int8_t ReadI8() { return static_cast<int8_t>(ReadU8()); }
    uint16_t ReadU16();
    int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
    uint32_t ReadU32();
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    int64_t ReadI64();
    float ReadFloat();
    double ReadDouble();
    // count bytes; a negative count or one beyond what remains is an error.
    QByteArray ReadBytes(qsizetype count);
    void ReadInto(void *target, qsizetype count);
    // Throws unless count bytes remain.
    void Require(qsizetype count) const;

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    QByteArray m_keep; // holds the data alive when constructed from a QByteArray
};
