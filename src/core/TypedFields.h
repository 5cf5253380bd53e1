#pragma once
// Typed fields of the document format and the private clipboard format: a
// one-byte tag, then the value, little-endian. Integers and strings have an
// older, narrower width that files of the older format use.
//
//   tag 0 boolean (1 byte)      tag 2 integer (4 bytes; older: 2)
//   tag 3 long integer (4)      tag 4 single     tag 5 double
//   tag 6 string (4-byte length; older: 1-byte length; Windows-1252 bytes)
//   tag 8 byte block (its size is written before it as a long integer)
//
// Untagged marker bytes and raw blocks sit between the fields; Raw() gives
// access to them.
#include "core/TByteReader.h"
#include "core/TByteWriter.h"

#include <QString>

namespace TypedFieldTag {
constexpr uint8_t Boolean = 0;
constexpr uint8_t Integer = 2;
constexpr uint8_t Longint = 3;
constexpr uint8_t Single = 4;
constexpr uint8_t Double = 5;
constexpr uint8_t String = 6;
constexpr uint8_t Block = 8;
} // namespace TypedFieldTag

class TTypedFieldWriter {
public:
    explicit TTypedFieldWriter(TByteWriter &out) : m_out(out) {}

    TByteWriter &Raw() { return m_out; }

    void WriteMarker(uint8_t marker) { m_out.WriteU8(marker); }
    void WriteBoolean(bool v);
    void WriteInteger(int32_t v);
    void WriteLongint(int32_t v);
    void WriteSingle(float v);
    void WriteDouble(double v);
    // Characters outside Windows-1252 are written as '?' and counted.
    void WriteString(const QString &v);
    // Tag 8 and the bytes; the caller has written the size with WriteLongint.
    void WriteBlock(const QByteArray &bytes);
    // The usual pair: the size as a long integer, then the block.
    void WriteSizedBlock(const QByteArray &bytes);

    // Characters replaced by '?' so far (the save warns once).
    int UnmappableCount() const { return m_unmappable; }

private:
    TByteWriter &m_out;
    int m_unmappable = 0;
};

class TTypedFieldReader {
public:
    // Strict readers report a wrong tag once through the UI services and throw
    // ETagMismatch, so a load fails instead of reading on with zeros. Lenient
    // readers (document previews) return zero silently and go on after the
    // tag byte.
    enum class Mode { Strict, Lenient };

    explicit TTypedFieldReader(TByteReader &in, bool oldFormat = false, Mode mode = Mode::Strict)
        : m_in(in), m_oldFormat(oldFormat), m_mode(mode)
    {
    }

    TByteReader &Raw() { return m_in; }
    bool OldFormat() const { return m_oldFormat; }
    void SetOldFormat(bool old) { m_oldFormat = old; }
    Mode ReadMode() const { return m_mode; }

    uint8_t ReadMarker() { return m_in.ReadU8(); }
    bool ReadBoolean();
    int32_t ReadInteger();
    int32_t ReadLongint();
    // Non-finite values are damaged data: an error in strict mode, 0 in
    // lenient mode.
    float ReadSingle();
    double ReadDouble();
    QString ReadString();
    // Tag 8 and exactly size bytes; a negative size or one beyond the bytes
    // left is an error.
    QByteArray ReadBlock(qsizetype size);
    // The usual pair: a long integer size, then the block.
    QByteArray ReadSizedBlock();

private:
    bool Expect(uint8_t tag, const char *mismatchMessage);

    TByteReader &m_in;
    bool m_oldFormat;
    Mode m_mode;
};
