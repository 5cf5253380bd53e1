/*
 * Tests the binary stream form of TKonturList and its list operations. WriteTo and ReadFrom go
 * through TByteWriter and TByteReader: a contour count, then for each contour a stroke count, and
 * for each stroke a kind and three points, unused points included, as the byte table shows.
 * Damaged input must throw EReadError and leave the list empty, and counts are checked against the
 * bytes left before anything is allocated. Bounds, Normalize, Assign and the delete operations are
 * checked on the two-contour Sample.
 */
#include "core/Errors.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "text/TKonturList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// Each int keeps its low eight bits as one byte, so the 0x80-and-up entries can be written as
// plain numbers.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QByteArray Written(const TKonturList &list)
{
    TByteWriter w;
    list.WriteTo(w);
    return w.Data();
}

// Two contours: four strokes (move, line, quadratic, line) and three (move, cubic, line), so every
// stroke kind appears.
TKonturList Sample()
{
    TKonturList list;
    TKontur &a = list.AddKontur();
    a.MoveTo(0, 0);
    a.LineTo(10, 0);
    a.QuadTo(20, -5, 10, 10);
    a.LineTo(0, 0);
    TKontur &b = list.AddKontur();
    b.MoveTo(2, 2);
    b.CubicTo(3, -1, 7, 12, 5, 5);
    b.LineTo(2, 2);
    return list;
}

// The list starts full, so the check also shows that a failed read empties it rather than keeping
// old or partly read contours.
void ExpectReadError(const QByteArray &data, const char *what)
{
    TKonturList list = Sample();
    TByteReader in(data);
    EXPECT_THROW(list.ReadFrom(in), EReadError) << what;
    EXPECT_EQ(list.KonturCount(), 0) << what;
}

} // namespace

TEST(KonturList, StreamFormatByteForByte)
{
    TKonturList list;
    TKontur &k = list.AddKontur();
    k.MoveTo(1.0f, 2.0f);
    k.QuadTo(3.0f, 4.0f, 5.0f, -6.0f);
    list.AddKontur(); // an empty contour is written as a count of 0

    const QByteArray expected = Bytes({
        2, 0, 0,    0,                                  // contours
        2, 0, 0,    0,                                  // strokes of the first
        0, 0, 0,    0,                                  // move
        0, 0, 0x80, 0x3F, 0, 0, 0,    0x40,             // 1.0 2.0
        0, 0, 0,    0,    0, 0, 0,    0,                // unused points, still written
        0, 0, 0,    0,    0, 0, 0,    0,    2, 0, 0, 0, // quadratic
        0, 0, 0x40, 0x40, 0, 0, 0x80, 0x40,             // 3.0 4.0
        0, 0, 0xA0, 0x40, 0, 0, 0xC0, 0xC0,             // 5.0 -6.0
        0, 0, 0,    0,    0, 0, 0,    0,    0, 0, 0, 0, // strokes of the second
    });
    EXPECT_EQ(Written(list), expected);

    // Reading into a non-empty list replaces its contents; AtEnd shows the reader used every byte.
    TKonturList back = Sample();
    TByteReader in(expected);
    back.ReadFrom(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back, list);
}

TEST(KonturList, RoundTripKeepsEveryByte)
{
    // Unused points with values (as older writers may have left them) survive
    // a round trip too.
    TKonturList list = Sample();
    // Stroke 1 of the first contour is a line, so p3 is unused; a fraction and a tiny negative
    // value show floats pass through bit for bit.
    list.Kontur(0).Stroke(1).p3 = {7.25f, -1e-30f};
    const QByteArray first = Written(list);
    TKonturList back;
    TByteReader in(first);
    back.ReadFrom(in);
    EXPECT_EQ(back, list);
    EXPECT_EQ(Written(back), first);
}

TEST(KonturList, DamagedStreamsAreReadErrors)
{
    const QByteArray good = Written(Sample());
    // Every prefix, from empty up to one byte short, must fail.
    for (qsizetype n = 0; n < good.size(); ++n)
        ExpectReadError(good.left(n), qPrintable(QStringLiteral("cut at %1").arg(n)));

    const auto patched = [&](qsizetype pos, std::initializer_list<int> bytes) {
        QByteArray b = good;
        int i = 0;
        for (int v : bytes)
            b[pos + i++] = char(v);
        return b;
    };
    // Offsets follow the layout above: 0 is the contour count, 4 the first contour's stroke count,
    // 8 the first stroke's kind, 12 and 16 its first point's x and y, and 28 its third point,
    // which a move leaves unused.
    ExpectReadError(patched(0, {0xFF, 0xFF, 0xFF, 0x7F}), "contour count 2^31-1");
    ExpectReadError(patched(0, {0xFF, 0xFF, 0xFF, 0xFF}), "contour count -1");
    ExpectReadError(patched(0, {0x00, 0x00, 0x00, 0x80}), "contour count -2^31");
    ExpectReadError(patched(4, {0xFF, 0xFF, 0xFF, 0x7F}), "stroke count 2^31-1");
    // A stroke takes 28 bytes (a 4-byte kind and three 8-byte points), so eight strokes cannot fit
    // in the 200 bytes that follow this count.
    ExpectReadError(patched(4, {0x08, 0x00, 0x00, 0x00}), "more strokes than bytes");
    ExpectReadError(patched(4, {0xFE, 0xFF, 0xFF, 0xFF}), "stroke count -2");
    ExpectReadError(patched(8, {9, 0, 0, 0}), "kind 9");
    ExpectReadError(patched(8, {4, 0, 0, 0}), "kind 4");
    ExpectReadError(patched(8, {0xFF, 0xFF, 0xFF, 0xFF}), "kind -1");
    ExpectReadError(patched(12, {0x00, 0x00, 0xC0, 0x7F}), "NaN");
    ExpectReadError(patched(16, {0x00, 0x00, 0x80, 0xFF}), "-infinity");
    ExpectReadError(patched(28, {0x00, 0x00, 0x80, 0x7F}), "infinity in an unused point");

    // The counts are checked against what remains before anything is
    // allocated: four bytes per contour.
    QByteArray tight = Bytes({3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Three contours with zero strokes need exactly the twelve bytes that follow the count.
    TKonturList list;
    TByteReader in(tight);
    list.ReadFrom(in);
    EXPECT_EQ(list.KonturCount(), 3);
    tight[0] = 4;
    ExpectReadError(tight, "four contours in twelve bytes");
}

TEST(KonturList, BoundsIncludeControlPoints)
{
    const TKonturList list = Sample();
    // Contour 0's points, control point (20, -5) included, span x 0 to 20 and y -5 to 10; an empty
    // contour or list gives the default rectangle.
    EXPECT_EQ(list.Kontur(0).Bounds(), (TFloatRect{0, -5, 20, 10}));
    EXPECT_EQ(list.Kontur(1).Bounds(), (TFloatRect{2, -1, 7, 12}));
    EXPECT_EQ(list.Bounds(), (TFloatRect{0, -5, 20, 12}));
    EXPECT_EQ(TKontur().Bounds(), (TFloatRect{}));
    EXPECT_EQ(TKonturList().Bounds(), (TFloatRect{}));

    // The unused points of a line do not count.
    TKontur k;
    k.MoveTo(5, 5);
    k.Stroke(0).p2 = {100, 100};
    EXPECT_EQ(k.Bounds(), (TFloatRect{5, 5, 5, 5}));
}

TEST(KonturList, NormalizeFillsTheUnitSquare)
{
    TKonturList list = Sample();
    // Sample spans 20 by 17 (y from -5 to 12), so each point maps to ((x - 0) / 20, (y + 5) / 17).
    list.Normalize();
    EXPECT_EQ(list.Bounds(), (TFloatRect{0, 0, 1, 1}));
    // (10, 10) of the first contour: ((10 - 0) / 20, (10 + 5) / 17).
    EXPECT_FLOAT_EQ(list.Kontur(0).Stroke(2).p2.x, 0.5f);
    EXPECT_FLOAT_EQ(list.Kontur(0).Stroke(2).p2.y, 15.0f / 17.0f);

    // A horizontal line has no height: the divisor is 1.
    TKonturList flat;
    TKontur &k = flat.AddKontur();
    k.MoveTo(3, 7);
    k.LineTo(11, 7);
    // x maps by (x - 3) / 8, and y by (7 - 7) / 1 = 0.
    flat.Normalize();
    EXPECT_EQ(flat.Kontur(0).Stroke(0).p1, (TSinglePoint{0, 0}));
    EXPECT_EQ(flat.Kontur(0).Stroke(1).p1, (TSinglePoint{1, 0}));
}

TEST(KonturList, ListOperations)
{
    TKonturList list = Sample();
    TKonturList copy;
    copy.Assign(list);
    copy.Kontur(0).Stroke(0).p1 = {99, 99};
    EXPECT_EQ(list.Kontur(0).Stroke(0).p1, (TSinglePoint{0, 0})); // a deep copy

    // The added empty contour is removed again, leaving Sample's two.
    list.AddKontur();
    list.RemoveEmpty();
    EXPECT_EQ(list.KonturCount(), 2);
    list.Delete(0);
    ASSERT_EQ(list.KonturCount(), 1);
    EXPECT_EQ(list.Kontur(0).StrokeCount(), 3);
    // Neither an index past the end nor DeleteLast on an emptied list may throw; the list ends
    // empty.
    list.Delete(5);
    list.DeleteLast();
    list.DeleteLast();
    EXPECT_EQ(list.KonturCount(), 0);
}
