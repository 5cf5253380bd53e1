/*
 * Tests the little-endian byte writer and reader together. Values that TByteWriter writes are read
 * back in the same order by TByteReader. Reads, seeks, skips and patches outside the data throw
 * EReadError or EWriteError.
 */
#include "core/Errors.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ByteReaderWriter, LittleEndianRoundTrip)
{
    TByteWriter w;
    w.WriteU8(0xAB);
    w.WriteI16(-2);
    w.WriteU32(0x01020304u);
    w.WriteI64(-5);
    w.WriteFloat(1.5f);
    w.WriteDouble(-0.25);
    // Only the first seven bytes are compared: U8 0xAB, then I16 -2 as fe ff, then U32 0x01020304
    // low byte first as 04 03 02 01.
    EXPECT_EQ(w.Data().left(7), QByteArray::fromHex("abfeff04030201"));

    TByteReader r(w.Data());
    EXPECT_EQ(r.ReadU8(), 0xAB);
    EXPECT_EQ(r.ReadI16(), -2);
    EXPECT_EQ(r.ReadU32(), 0x01020304u);
    EXPECT_EQ(r.ReadI64(), -5);
    EXPECT_EQ(r.ReadFloat(), 1.5f);
    EXPECT_EQ(r.ReadDouble(), -0.25);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_THROW(r.ReadU8(), EReadError);
}

TEST(ByteReaderWriter, BoundsAreChecked)
{
    const QByteArray data = QByteArray::fromHex("010203");
    TByteReader r(data);
    EXPECT_THROW(r.ReadU32(), EReadError);
    EXPECT_EQ(r.Position(), 0); // a failed read consumes nothing
    EXPECT_THROW(r.ReadBytes(-1), EReadError);
    EXPECT_THROW(r.ReadBytes(4), EReadError);
    // The largest qsizetype must also throw, so the bound check holds at the very top of the
    // range.
    EXPECT_THROW(r.ReadBytes(std::numeric_limits<qsizetype>::max()), EReadError);
    EXPECT_THROW(r.Seek(4), EReadError);
    EXPECT_THROW(r.Skip(-1), EReadError);
    // After every failed call the position is still 0, so the whole buffer remains readable.
    EXPECT_EQ(r.ReadBytes(3), data);
}

TEST(ByteReaderWriter, PatchOutsideIsAnError)
{
    TByteWriter w;
    w.WriteU32(0);
    w.PatchU32(0, 0x11223344u);
    EXPECT_EQ(w.Data(), QByteArray::fromHex("44332211"));
    // Offset 1 would need bytes 1 to 4 of a four-byte buffer, which is one byte past its end.
    EXPECT_THROW(w.PatchU32(1, 0), EWriteError);
}
