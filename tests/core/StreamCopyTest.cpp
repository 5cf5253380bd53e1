// Values of the untagged stream copies: strings with a 32-bit length in
// Windows-1252, and the checks a hostile stream needs.
#include "core/StreamCopy.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

#include <limits>

TEST(StreamCopy, StringRoundTripInWindows1252)
{
    TByteWriter out;
    StreamCopy::WriteString(out, QStringLiteral("Größe €"));
    // The length comes first as four little-endian bytes, 07000000 for seven characters, then one
    // byte per character; the euro sign takes a single byte, so the string is 11 bytes in all.
    EXPECT_EQ(out.Data().toHex(), QByteArray("07000000") + QByteArray("4772f6df652080"));
    TByteReader in(out.Data());
    EXPECT_EQ(StreamCopy::ReadString(in), QStringLiteral("Größe €"));
    // Nothing may be left over: the reader must consume exactly the length it read.
    EXPECT_TRUE(in.AtEnd());
}

TEST(StreamCopy, UnmappableCharactersAreCounted)
{
    TByteWriter out;
    int unmappable = 0;
    // The CJK character has no Windows-1252 byte, so it is written as '?' and counted, and the
    // read gives the question mark back.
    StreamCopy::WriteString(out, QStringLiteral("a\u4e2db"), &unmappable);
    EXPECT_EQ(unmappable, 1);
    TByteReader in(out.Data());
    EXPECT_EQ(StreamCopy::ReadString(in), QStringLiteral("a?b"));
}

TEST(StreamCopy, DamagedStringsAreReadErrors)
{
    const QByteArray cases[] = {
        QByteArray::fromHex("050000006162"), // longer than the bytes left
        QByteArray::fromHex("ffffffff"),     // negative
        QByteArray::fromHex("ffffff7f41"),   // 2 GiB
        QByteArray::fromHex("0500"),         // the length itself cut off
        QByteArray(),
    };
    for (const QByteArray &bytes : cases) {
        TByteReader in(bytes);
        EXPECT_THROW(StreamCopy::ReadString(in), EReadError) << bytes.toHex().toStdString();
    }
    // A zero length is a valid empty string, not damage.
    TByteReader empty(QByteArray::fromHex("00000000"));
    EXPECT_EQ(StreamCopy::ReadString(empty), QString());
}

TEST(StreamCopy, NonFiniteNumbersAreReadErrors)
{
    TByteWriter out;
    out.WriteDouble(std::numeric_limits<double>::quiet_NaN());
    out.WriteDouble(1.5);
    out.WriteFloat(std::numeric_limits<float>::infinity());
    out.WriteFloat(2.5f);
    TByteReader in(out.Data());
    EXPECT_THROW(StreamCopy::ReadFiniteDouble(in), EReadError);
    // The failed read consumed the NaN's eight bytes, so the next double starts at 1.5.
    EXPECT_EQ(StreamCopy::ReadFiniteDouble(in), 1.5);
    EXPECT_THROW(StreamCopy::ReadFiniteSingle(in), EReadError);
    EXPECT_EQ(StreamCopy::ReadFiniteSingle(in), 2.5f);
    EXPECT_THROW(StreamCopy::ReadFiniteSingle(in), EReadError); // nothing left
}

TEST(StreamCopy, Booleans)
{
    TByteWriter out;
    StreamCopy::WriteBoolean(out, true);
    StreamCopy::WriteBoolean(out, false);
    out.WriteU8(7);
    TByteReader in(out.Data());
    EXPECT_TRUE(StreamCopy::ReadBoolean(in));
    EXPECT_FALSE(StreamCopy::ReadBoolean(in));
    // The byte 7 was written raw and is neither of the two boolean values, yet it still reads as
    // true; only the missing byte at the end is an error.
    EXPECT_TRUE(StreamCopy::ReadBoolean(in));
    EXPECT_THROW(StreamCopy::ReadBoolean(in), EReadError);
}
