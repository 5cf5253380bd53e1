/*
 * Tests the tagged field format, where each value but the marker follows a one-byte tag that the
 * reader checks before it reads the value. A hand-written byte string pins the writer's output,
 * and the reader must take the fields back in the order they were written. The tests also cover
 * reading the older widths, the strict mode that reports and throws on a wrong tag, and the
 * lenient mode that returns zero and goes on. Damaged lengths, non-finite numbers and input cut
 * off at every byte are covered too.
 */
#include "core/TypedFields.h"
#include "TestSupport.h"
#include "core/Errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Writes one field of each kind, in the order that kAllFields spells out and ReadAllFields reads
// back.
QByteArray WriteAllFields()
{
    TByteWriter out;
    TTypedFieldWriter w(out);
    w.WriteMarker(3);
    w.WriteBoolean(true);
    w.WriteInteger(-2);
    w.WriteLongint(0x01020304);
    w.WriteSingle(1.5f);
    w.WriteDouble(2.0);
    w.WriteString(QStringLiteral("Ä€"));
    // A sized block is written as a tagged long integer size (03 with value 3), then tag 08 and
    // the raw bytes, as kAllFields shows.
    w.WriteSizedBlock(QByteArray("xyz"));
    w.WriteString(QString());
    return out.Data();
}

// The same fields as bytes, written out by hand.
const QByteArray kAllFields = QByteArray::fromHex("03"                 // marker
                                                  "0001"               // boolean true
                                                  "02feffffff"         // integer -2
                                                  "0304030201"         // long integer
                                                  "040000c03f"         // single 1.5
                                                  "050000000000000040" // double 2.0
                                                  "0602000000c480"     // string "Ä€" in Windows-1252
                                                  "0303000000"
                                                  "0878797a"     // block size, block
                                                  "0600000000"); // empty string

// The reads must follow the write order exactly, since each one expects the tag of its own field
// at the current position.
void ReadAllFields(TTypedFieldReader &r)
{
    EXPECT_EQ(r.ReadMarker(), 3);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadInteger(), -2);
    EXPECT_EQ(r.ReadLongint(), 0x01020304);
    EXPECT_EQ(r.ReadSingle(), 1.5f);
    EXPECT_EQ(r.ReadDouble(), 2.0);
    EXPECT_EQ(r.ReadString(), QStringLiteral("Ä€"));
    EXPECT_EQ(r.ReadSizedBlock(), QByteArray("xyz"));
    EXPECT_EQ(r.ReadString(), QString());
}

} // namespace

TEST(TypedFields, CurrentFormatBytes)
{
    EXPECT_EQ(WriteAllFields(), kAllFields);
    TByteReader in(kAllFields);
    TTypedFieldReader r(in);
    ReadAllFields(r);
    EXPECT_TRUE(in.AtEnd());
}

TEST(TypedFields, OlderWidths)
{
    // Integers with two bytes (0xFFFF is -1), strings with a one-byte length;
    // the other tags are as in the current format.
    const QByteArray old = QByteArray::fromHex("02ffff"
                                               "020100"
                                               "0603616263"
                                               "0600"
                                               "03ffffffff"
                                               "0001");
    TByteReader in(old);
    // The second argument switches the reader to the older widths. The long integer keeps four
    // bytes and the boolean its one byte, as the last two fields show.
    TTypedFieldReader r(in, true);
    // The two bytes are taken as signed: 0xFFFF gives -1, and 0100 is the little-endian 1.
    EXPECT_EQ(r.ReadInteger(), -1);
    EXPECT_EQ(r.ReadInteger(), 1);
    EXPECT_EQ(r.ReadString(), QStringLiteral("abc"));
    EXPECT_EQ(r.ReadString(), QString());
    EXPECT_EQ(r.ReadLongint(), -1);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_TRUE(in.AtEnd());
}

TEST(TypedFields, NegativeStringLengthReadsEmpty)
{
    const QByteArray data = QByteArray::fromHex("06ffffffff"
                                                "0001");
    TByteReader in(data);
    TTypedFieldReader r(in);
    // A negative length reads as an empty string without an error. Only the length is consumed, so
    // the boolean after it still reads.
    EXPECT_EQ(r.ReadString(), QString());
    EXPECT_TRUE(r.ReadBoolean());
}

TEST(TypedFields, HugeLengthsAreReadErrors)
{
    // A string length or block size beyond the bytes left must not allocate.
    const QByteArray string = QByteArray::fromHex("06ffffff7f61");
    TByteReader in1(string);
    TTypedFieldReader r1(in1);
    // The string length is 0x7FFFFFFF with only one byte behind it.
    EXPECT_THROW(r1.ReadString(), EReadError);

    const QByteArray block = QByteArray::fromHex("03ffffff7f"
                                                 "0861");
    // The block size arrives as the tagged long integer 0x7FFFFFFF, followed by tag 08 and a
    // single byte.
    TByteReader in2(block);
    TTypedFieldReader r2(in2);
    EXPECT_THROW(r2.ReadSizedBlock(), EReadError);

    const QByteArray negative = QByteArray::fromHex("03feffffff"
                                                    "08");
    TByteReader in3(negative);
    TTypedFieldReader r3(in3);
    // Unlike a negative string length, a negative block size (-2) is an error.
    EXPECT_THROW(r3.ReadSizedBlock(), EReadError);
}

TEST(TypedFields, WrongTagStrictReportsOnceAndFails)
{
    ScopedScriptedUi scripted;
    // A single where a double is expected.
    const QByteArray data = QByteArray::fromHex("040000803f");
    TByteReader in(data);
    TTypedFieldReader r(in);
    // Strict mode throws ETagMismatch, and the recorded messages show exactly one report for it.
    EXPECT_THROW(r.ReadDouble(), ETagMismatch);
    ASSERT_EQ(scripted.ui.Messages(), QStringList{QStringLiteral("no Double found")});
    // Only the tag byte was consumed; the four bytes of the single are left unread.
    EXPECT_EQ(in.Position(), 1);
}

TEST(TypedFields, WrongTagLenientReadsZeroAndGoesOn)
{
    ScopedScriptedUi scripted;
    // Each reader meets a tag it does not expect: it returns zero, shows
    // nothing and the next read starts right after the tag byte.
    const QByteArray data = QByteArray::fromHex("04"
                                                "05"
                                                "06"
                                                "00"
                                                "02"
                                                "03"
                                                "00");
    TByteReader in(data);
    // The third argument selects lenient mode. Each tag byte here belongs to a different field
    // than the one read next.
    TTypedFieldReader r(in, false, TTypedFieldReader::Mode::Lenient);
    EXPECT_EQ(r.ReadDouble(), 0.0);
    EXPECT_EQ(r.ReadSingle(), 0.0f);
    EXPECT_EQ(r.ReadBoolean(), false);
    EXPECT_EQ(r.ReadString(), QString());
    EXPECT_EQ(r.ReadLongint(), 0);
    EXPECT_EQ(r.ReadInteger(), 0);
    EXPECT_EQ(r.ReadBlock(1), QByteArray());
    // Seven reads took one byte each, so no payload was read after any wrong tag.
    EXPECT_EQ(in.Position(), 7);
    // Lenient mode puts nothing to the user at all, not even a message.
    EXPECT_TRUE(scripted.ui.Asked().isEmpty());
}

TEST(TypedFields, MismatchMessages)
{
    ScopedScriptedUi scripted;
    const struct {
        std::function<void(TTypedFieldReader &)> read;
        const char *message;
    } cases[] = {
        {[](TTypedFieldReader &r) { r.ReadBoolean(); }, "No Boolean"},
        {[](TTypedFieldReader &r) { r.ReadInteger(); }, "no Integer Found"},
        {[](TTypedFieldReader &r) { r.ReadLongint(); }, "no Longint found"},
        {[](TTypedFieldReader &r) { r.ReadSingle(); }, "no Single found"},
        {[](TTypedFieldReader &r) { r.ReadDouble(); }, "no Double found"},
        {[](TTypedFieldReader &r) { r.ReadString(); }, "no String found"},
        {[](TTypedFieldReader &r) { r.ReadBlock(0); }, "no Stream found"},
    };
    // Tag 07 matches none of the readers below, so each one fails on it.
    const QByteArray data = QByteArray::fromHex("07");
    for (const auto &c : cases) {
        scripted.ui.ClearRecords();
        TByteReader in(data);
        TTypedFieldReader r(in);
        EXPECT_THROW(c.read(r), ETagMismatch);
        // The texts differ in capitals and wording from reader to reader, so each one is compared
        // exactly as given.
        EXPECT_EQ(scripted.ui.Messages(), QStringList{QString::fromLatin1(c.message)});
    }
}

TEST(TypedFields, NonFiniteNumbersAreDamage)
{
    TByteWriter out;
    TTypedFieldWriter w(out);
    w.WriteDouble(std::numeric_limits<double>::quiet_NaN());
    w.WriteSingle(std::numeric_limits<float>::infinity());
    {
        TByteReader in(out.Data());
        TTypedFieldReader r(in);
        // In strict mode a NaN is damage, reported as EReadError rather than as a tag mismatch.
        EXPECT_THROW(r.ReadDouble(), EReadError);
    }
    TByteReader in(out.Data());
    TTypedFieldReader r(in, false, TTypedFieldReader::Mode::Lenient);
    // A fresh lenient reader turns the NaN into 0.0 and then the infinity into 0.0f, moving past
    // each one.
    EXPECT_EQ(r.ReadDouble(), 0.0);
    EXPECT_EQ(r.ReadSingle(), 0.0f);
}

TEST(TypedFields, TruncatedInputAtEveryPositionFails)
{
    // Every prefix shorter than kAllFields, from zero bytes up to one byte short, must fail
    // somewhere along the reads.
    for (int cut = 0; cut < kAllFields.size(); ++cut) {
        // A copy of exactly cut bytes: reading past it would show in ASan.
        const QByteArray part = kAllFields.left(cut);
        TByteReader in(part.constData(), part.size());
        TTypedFieldReader r(in);
        bool failed = false;
        try {
            r.ReadMarker();
            r.ReadBoolean();
            r.ReadInteger();
            r.ReadLongint();
            r.ReadSingle();
            r.ReadDouble();
            r.ReadString();
            r.ReadSizedBlock();
            r.ReadString();
        } catch (const EReadError &) {
            failed = true;
        }
        EXPECT_TRUE(failed) << "cut at " << cut;
        // Even a failed read must not leave the position past the end of the bytes it was given.
        EXPECT_LE(in.Position(), part.size());
    }
}

TEST(TypedFields, UnmappableCharactersBecomeQuestionMarks)
{
    TByteWriter out;
    TTypedFieldWriter w(out);
    w.WriteString(QStringLiteral("a\u03B1\u03B2"));
    // The writer counts both Greek letters, and each becomes one '?' byte (3f) after a length of
    // 3.
    EXPECT_EQ(w.UnmappableCount(), 2);
    EXPECT_EQ(out.Data(), QByteArray::fromHex("0603000000613f3f"));
}
