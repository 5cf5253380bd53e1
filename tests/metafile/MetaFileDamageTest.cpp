// Damaged metafiles: whatever the bytes say, playback neither crashes nor
// hangs; it draws up to the first bad record and stops there. Zero extents,
// zero divisors and non-finite transforms are skipped; restores without a
// save and objects outside the table are ignored.
#include "MetaTestSupport.h"
#include "core/Errors.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace metatest;

namespace {

QByteArray WmfRect(int l, int t, int r, int b)
{
    // WMF rectangle parameters run bottom, right, top, left; this helper takes them in reading
    // order.
    return WmfRec(wmf::META_RECTANGLE, {b, r, t, l});
}

WmfWriter Wmf()
{
    // A 100 by 100 picture whose window matches it, so one unit is one pixel in a 100 by 100 box.
    // Pen and brush are set so that rectangles leave ink inside, which the checks at (20, 20) rely
    // on.
    WmfWriter w(0, 0, 100, 100);
    w.Window(0, 0, 100, 100).BlackPen().Brush(0);
    return w;
}

EmfWriter Emf()
{
    // The EMF counterpart, with a pen and one further record, set up so that later rectangles also
    // show ink inside.
    EmfWriter e(0, 0, 100, 100);
    e.BlackPen().Rec(37, {int32_t(0x80000004u)});
    return e;
}

// A raw 16-bit record with a size field of its own.
QByteArray RawWmfRecord(uint32_t sizeWords, uint16_t function, const QByteArray &params = {})
{
    // A 32-bit size in 16-bit words, then a 16-bit function number, both little-endian. The size
    // is written as given, never worked out from params, so the tests can make it lie.
    QByteArray r(6, '\0');
    qToLittleEndian<quint32>(sizeWords, r.data());
    qToLittleEndian<quint16>(function, r.data() + 4);
    return r + params;
}

QByteArray RawEmfRecord(uint32_t type, uint32_t size, const QByteArray &payload = {})
{
    // Type, then size in bytes, both 32-bit. As above, the size is taken as given.
    QByteArray r;
    PutU32(r, type);
    PutU32(r, size);
    return r + payload;
}

// Appends the 32-bit mode only when mode is 0 or more; the world-change case below passes 2.
QByteArray Floats(std::initializer_list<float> values, int mode = -1)
{
    QByteArray p;
    for (float f : values)
        PutF32(p, f);
    if (mode >= 0)
        PutU32(p, uint32_t(mode));
    return p;
}

bool Ink(const QImage &img, int x, int y)
{
    return surfacetest::IsInk(img, x, y);
}

// Loads (a load error is fine) and plays at 0 and 30 degrees.
void LoadAndPlay(const QByteArray &bytes)
{
    // A load that throws must leave the file empty. Otherwise the file is played at 0 and at 30
    // degrees, so both the upright and the turned paths run over the damaged data.
    TZKMetaFile mf;
    try {
        mf.LoadFromBytes(bytes);
    } catch (const ERavelinError &) {
        EXPECT_TRUE(mf.IsEmpty());
        return;
    }
    QImage img = surfacetest::WhiteImage(64, 64);
    QPainterSurface surface(&img);
    mf.PlayOn(surface, TRect(0, 0, 64, 64), 0.0f);
    mf.PlayOn(surface, TRect(0, 0, 64, 64), 30.0f);
}

} // namespace

TEST(MetaFileDamage, PlaybackStopsAtTheFirstBadRecordAndKeepsWhatWasDrawn)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // Each picture: a rectangle at the top left, the damage, a rectangle at
    // the bottom right that must not be drawn.
    const QByteArray before = WmfRect(10, 10, 30, 30);
    const QByteArray after = WmfRect(60, 60, 90, 90);
    // Claims 1000 points but carries only two, (1, 1) and (5, 5).
    QByteArray polygonCount =
        wmf::RecordBuilder(wmf::META_POLYGON).i16(1000).i16(1).i16(1).i16(5).i16(5).Finish();
    // Two polygons of 3 and 200 points, but only (1, 1), (5, 5) and (9, 1) follow.
    QByteArray polyPolygonCounts = wmf::RecordBuilder(wmf::META_POLYPOLYGON)
                                       .i16(2)
                                       .i16(3)
                                       .i16(200)
                                       .i16(1)
                                       .i16(1)
                                       .i16(5)
                                       .i16(5)
                                       .i16(9)
                                       .i16(1)
                                       .Finish();
    // A length of 400 with only the 2 bytes of "Hi" behind it.
    QByteArray textLength = wmf::RecordBuilder(wmf::META_TEXTOUT).i16(400).bytes("Hi").i16(0).i16(0).Finish();
    // A count of 300 for the two characters of "Hi".
    QByteArray extTextLength =
        wmf::RecordBuilder(wmf::META_EXTTEXTOUT).i16(0).i16(0).i16(300).i16(0).bytes("Hi").Finish();
    // Count 2 and options 2, then only one more word, so the record ends where the rectangle
    // should be.
    QByteArray extTextRect =
        wmf::RecordBuilder(wmf::META_EXTTEXTOUT).i16(0).i16(0).i16(2).i16(2).i16(0).Finish();
    // The first three cases lie about the record's length: size 0, size 2 (below the 3-word record
    // header), and 0x7FFFFFFF words, far more than follow.
    const std::vector<Case> wmfCases = {
        {"size 0", RawWmfRecord(0, wmf::META_RECTANGLE)},
        {"size below the record header", RawWmfRecord(2, wmf::META_RECTANGLE, QByteArray(2, '\0'))},
        {"size beyond the data", RawWmfRecord(0x7FFFFFFF, wmf::META_RECTANGLE, QByteArray(8, '\0'))},
        {"rectangle without its corners", WmfRec(wmf::META_RECTANGLE, {60, 60})},
        {"point count past the record", polygonCount},
        {"polygon counts past the record", polyPolygonCounts},
        {"text length past the record", textLength},
        {"extended text length past the record", extTextLength},
        {"extended text rectangle missing", extTextRect},
        {"pen without its colour", WmfRec(wmf::META_CREATEPENINDIRECT, {0, 1})},
        {"font without its fields", WmfRec(wmf::META_CREATEFONTINDIRECT, {-12, 0, 0})},
        {"bitmap record without its fields", WmfRec(wmf::META_STRETCHDIB, {0x20, 0xCC, 0})},
    };
    for (const Case &c : wmfCases) {
        SCOPED_TRACE(c.name);
        // The damage sits between the two rectangles. Ink at (20, 20) shows the first was drawn,
        // and no ink at (75, 75) shows that playback stopped before the second.
        const QImage img =
            Play(Wmf().Add(before).Add(c.bytes).Add(after).Bytes(), TRect(0, 0, 100, 100), 0.0f);
        EXPECT_TRUE(Ink(img, 20, 20));
        EXPECT_FALSE(Ink(img, 75, 75));
    }

    const QByteArray emfBefore = EmfRec(43, {10, 10, 30, 30});
    const QByteArray emfAfter = EmfRec(43, {60, 60, 90, 90});
    // Bounds, then a count of 5000 points with only 8 bytes after it.
    QByteArray polyCount;
    for (int v : {0, 0, 10, 10, 5000})
        PutU32(polyCount, uint32_t(v));
    polyCount.append(QByteArray(8, '\0'));
    // After the bounds come 2 and 3, then the counts 2 and 50. That is far more points than the 12
    // bytes that follow can hold.
    QByteArray polyPolyCounts;
    for (int v : {0, 0, 10, 10, 2, 3, 2, 50})
        PutU32(polyPolyCounts, uint32_t(v));
    polyPolyCounts.append(QByteArray(12, '\0'));
    // Bounds, a mode of 1 and two scale floats, then the text fields. These are a reference point,
    // a count of 1000 characters, an offset of 76 and zeros, with no string bytes at all.
    QByteArray textString;
    for (int v : {0, 0, 10, 10, 1})
        PutU32(textString, uint32_t(v));
    textString += Floats({1, 1});
    for (int v : {0, 0, 1000, 76, 0, 0, 0, 0, 0, 0})
        PutU32(textString, uint32_t(v));
    // Offsets here count from the record start, hence minus the 8-byte header. The count becomes 2
    // and the advance offset 4000, far past the end. The string lands at offset 76, 8 header bytes
    // plus the 68 bytes above.
    QByteArray textDx = textString;
    qToLittleEndian<quint32>(2u, textDx.data() + 44 - 8);
    qToLittleEndian<quint32>(4000u, textDx.data() + 72 - 8);
    textDx.append("H\0i\0", 4);
    // Eighteen words, 72 bytes, among which the bitmap offset 100000 points far past the end.
    QByteArray dibOffset;
    for (int v : {0, 0, 10, 10, 0, 0, 0, 0, 2, 2, 80, 40, 100000, 16, 0, int(0x00CC0020), 10, 10})
        PutU32(dibOffset, uint32_t(v));
    const std::vector<Case> emfCases = {
        {"size 0", RawEmfRecord(43, 0, QByteArray(16, '\0'))},
        {"size below the record header", RawEmfRecord(43, 4, QByteArray(16, '\0'))},
        {"size beyond the data", RawEmfRecord(43, 0x7FFFFFF0u, QByteArray(16, '\0'))},
        {"rectangle without its corners", EmfRec(43, {60, 60})},
        {"point count past the record", EmfRec(86, polyCount)},
        {"polygon counts past the points", EmfRec(91, polyPolyCounts)},
        {"text string past the record", EmfRec(84, textString)},
        {"advances past the record", EmfRec(84, textDx)},
        {"bitmap offset past the record", EmfRec(81, dibOffset)},
    };
    for (const Case &c : emfCases) {
        SCOPED_TRACE(c.name);
        const QImage img =
            Play(Emf().Add(emfBefore).Add(c.bytes).Add(emfAfter).Bytes(), TRect(0, 0, 100, 100), 0.0f);
        EXPECT_TRUE(Ink(img, 20, 20));
        EXPECT_FALSE(Ink(img, 75, 75));
    }
}

TEST(MetaFileDamage, ZeroDivisorsAndNonFiniteTransformsAreSkipped)
{
    // After each skipped record the rectangle lands where the identity
    // mapping puts it.
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // Each WMF case ends with this rectangle from (10, 10) to (30, 30), as the EMF cases end with
    // their own.
    const QByteArray rect = WmfRect(10, 10, 30, 30);
    // Each record before the rectangle must be skipped. The cases are zero extents or scale
    // denominators, a NaN or infinite world transform, and a world of 3e38 (near the float maximum
    // of about 3.4e38) whose mapping overflows. The rest are objects at indices outside the table
    // and restores to -1, -5, 3 or 7 without a save.
    const std::vector<Case> cases = {
        {"WMF window extent 0", Wmf().Rec(wmf::META_SETWINDOWEXT, {0, 50}).Add(rect).Bytes()},
        {"WMF window extent 0 in y", Wmf().Rec(wmf::META_SETWINDOWEXT, {50, 0}).Add(rect).Bytes()},
        {"WMF scale denominator 0", Wmf().Rec(wmf::META_SCALEWINDOWEXT, {0, 1, 1, 2}).Add(rect).Bytes()},
        {"WMF viewport scale denominator 0",
         Wmf().Rec(wmf::META_SCALEVIEWPORTEXT, {1, 2, 0, 1}).Add(rect).Bytes()},
        {"WMF object outside the table",
         Wmf().Rec(wmf::META_SELECTOBJECT, {5000}).Rec(wmf::META_DELETEOBJECT, {5000}).Add(rect).Bytes()},
        {"WMF restore without a save",
         Wmf().Rec(wmf::META_RESTOREDC, {-1}).Rec(wmf::META_RESTOREDC, {3}).Add(rect).Bytes()},
        {"EMF window extent 0", Emf().Rec(9, {0, 0}).Rec(43, {10, 10, 30, 30}).Bytes()},
        {"EMF scale denominator 0", Emf().Rec(32, {1, 0, 1, 1}).Rec(43, {10, 10, 30, 30}).Bytes()},
        {"EMF NaN world transform",
         Emf()
             .Add(EmfRec(35, Floats({std::numeric_limits<float>::quiet_NaN(), 0, 0, 1, 0, 0})))
             .Rec(43, {10, 10, 30, 30})
             .Bytes()},
        {"EMF infinite world change",
         Emf()
             .Add(EmfRec(36, Floats({1, 0, 0, 1, std::numeric_limits<float>::infinity(), 0}, 2)))
             .Rec(43, {10, 10, 30, 30})
             .Bytes()},
        {"EMF world so large the mapping overflows", Emf()
                                                         .Rec(11, {1000, 1000})
                                                         .Add(EmfRec(35, Floats({3e38f, 0, 0, 3e38f, 0, 0})))
                                                         .Rec(11, {1, 1})
                                                         .Rec(43, {10, 10, 30, 30})
                                                         .Bytes()},
        {"EMF object outside the table", Emf()
                                             .Rec(38, {1000, 5, 0, 0, 0})
                                             .Rec(37, {1000})
                                             .Rec(40, {1000})
                                             .Rec(37, {0x7FFFFFFF})
                                             .Rec(43, {10, 10, 30, 30})
                                             .Bytes()},
        {"EMF restore without a save",
         Emf().Rec(34, {-1}).Rec(34, {-5}).Rec(34, {7}).Rec(43, {10, 10, 30, 30}).Bytes()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage img = Play(c.bytes, TRect(0, 0, 100, 100), 0.0f);
        // Corner (10, 10) and inside (20, 20) carry ink, while (31, 31) and (9, 9) do not, so the
        // rectangle was neither moved nor scaled. A doubled mapping, for example, would put it at
        // (20, 20) to (60, 60) and leave (10, 10) blank.
        EXPECT_TRUE(Ink(img, 10, 10));
        EXPECT_TRUE(Ink(img, 20, 20));
        EXPECT_FALSE(Ink(img, 31, 31));
        EXPECT_FALSE(Ink(img, 9, 9));
    }
}

TEST(MetaFileDamage, TruncatedAtEveryByteNeitherCrashesNorHangs)
{
    // A face name padded with zero bytes to 32.
    QByteArray font("Arial");
    font.append(QByteArray(32 - font.size(), '\0'));
    // Mixes shapes, a font created and selected, an extended text with advances and a polygon, so
    // the cuts fall inside many kinds of record.
    const QByteArray wmf = Wmf()
                               .Add(WmfRect(10, 10, 30, 30))
                               .Rec(wmf::META_ELLIPSE, {50, 50, 5, 5})
                               .Rec(wmf::META_ROUNDRECT, {5, 5, 60, 60, 40, 40})
                               .Rec(wmf::META_PIE, {0, 50, 50, 100, 91, 91, 10, 10})
                               .Add(wmf::RecordBuilder(wmf::META_CREATEFONTINDIRECT)
                                        .i16(-12)
                                        .i16(0)
                                        .i16(0)
                                        .i16(0)
                                        .i16(400)
                                        .bytes(QByteArray(8, '\0'))
                                        .bytes(font)
                                        .Finish())
                               .Rec(wmf::META_SELECTOBJECT, {2})
                               .Add(wmf::RecordBuilder(wmf::META_EXTTEXTOUT)
                                        .i16(40)
                                        .i16(5)
                                        .i16(3)
                                        .i16(0)
                                        .bytes("abc")
                                        .i16(5)
                                        .i16(5)
                                        .i16(5)
                                        .Finish())
                               .Rec(wmf::META_POLYGON, {3, 1, 1, 50, 1, 25, 40})
                               .Bytes();
    // A well-formed text record: count 2, string offset 76 and advance offset 80, with "Hi" in
    // UTF-16 at 76 and the advances 7 and 7 at 80.
    QByteArray textW;
    for (int v : {0, 0, 10, 10, 1})
        PutU32(textW, uint32_t(v));
    textW += Floats({1, 1});
    for (int v : {5, 40, 2, 76, 0, 0, 0, 0, 0, 80})
        PutU32(textW, uint32_t(v));
    textW.append("H\0i\0", 4);
    for (int v : {7, 7})
        PutU32(textW, uint32_t(v));
    const QByteArray emf = Emf()
                               .Rec(43, {10, 10, 30, 30})
                               .Rec(42, {40, 40, 60, 50})
                               .Rec(47, {10, 10, 91, 91, 100, 50, 50, 0})
                               .Rec(86, {0, 0, 10, 10, 3, 1 | (1 << 16), 20 | (2 << 16), 5 | (30 << 16)})
                               .Add(EmfRec(84, textW))
                               .Rec(30, {0, 0, 50, 50})
                               .Bytes();
    // Every prefix, from 0 bytes to the whole file, is loaded and played, so a cut at each point
    // inside every header and record is tried.
    for (const QByteArray &bytes : {wmf, emf})
        for (qsizetype n = 0; n <= bytes.size(); ++n)
            LoadAndPlay(bytes.left(n));
}

TEST(MetaFileDamage, RegionsFarBeyondTheDeviceAreCutToIt)
{
    // Region records whose rectangles reach billions of units out (found by
    // the fuzzer: turning such a region into pixels took endless time).
    auto regionData = [](std::initializer_list<TRect> rects) {
        QByteArray d;
        for (int v : {32, 1, int(rects.size()), int(16 * rects.size()), 0, 0, 0, 0})
            PutU32(d, uint32_t(v));
        for (const TRect &r : rects)
            for (int v : {r.left, r.top, r.right, r.bottom})
                PutU32(d, uint32_t(v));
        return d;
    };
    // Left lies near the 32-bit minimum, and top 28 lies below bottom 0.
    const QByteArray huge = regionData({TRect(-2147417349, 28, 65537, 0)});
    // Two billion units out on every side.
    const QByteArray everywhere = regionData({TRect(-2000000000, -2000000000, 2000000000, 2000000000)});
    auto fill = [](const QByteArray &data, uint32_t brush) {
        QByteArray p;
        for (int v : {0, 0, 100, 100, int(data.size()), int(brush)})
            PutU32(p, uint32_t(v));
        return EmfRec(71, p + data);
    };
    auto frame = [](const QByteArray &data, int width) {
        QByteArray p;
        for (int v : {0, 0, 100, 100, int(data.size()), int(0x80000004u), width, width})
            PutU32(p, uint32_t(v));
        return EmfRec(72, p + data);
    };
    QByteArray clip;
    PutU32(clip, uint32_t(everywhere.size()));
    PutU32(clip, 5);
    // Filled everywhere in grey, then a huge band framed, then the clip set
    // to everything and a black rectangle drawn.
    const QByteArray bytes = Emf()
                                 .Add(fill(everywhere, 0x80000002u))
                                 .Add(fill(huge, 0x80000004u))
                                 .Add(frame(everywhere, 2000000000))
                                 .Add(EmfRec(75, clip + everywhere))
                                 .Rec(43, {60, 60, 90, 90})
                                 .Bytes();
    // At 0 degrees, (75, 75) lies inside the black rectangle from (60, 60) to (90, 90). Turned by
    // 30 degrees the rectangle moves, so (59, 84) is sampled instead.
    for (float angle : {0.0f, 30.0f}) {
        SCOPED_TRACE(angle);
        const QImage img = Play(bytes, TRect(0, 0, 100, 100), angle);
        // Every pixel of the device took the grey fill (or the black on top).
        EXPECT_EQ(surfacetest::InkBox(img), QRect(0, 0, 100, 100));
        EXPECT_EQ(qGray(img.pixel(angle == 0.0f ? 75 : 59, angle == 0.0f ? 75 : 84)), 0);
    }
}

TEST(MetaFileDamage, BitmapSourceRowsFarOutsideTheBitmap)
{
    // Found by the fuzzer: a bottom-up bitmap's first source row counted
    // from the bottom overflowed with a source y and height near the 32-bit
    // limits. A one-pixel bitmap is drawn from a source that misses it; the
    // rectangle after it is drawn.
    QByteArray p;
    // Eighteen 32-bit fields. -1919942654 and 1936025972 are the values near the 32-bit limits;
    // their sum, about 16 million, lies far beyond a bitmap one pixel high.
    for (int v :
         {0, 0, 100, 100, 10, 10, 0, -1919942654, 1, 1936025972, 80, 40, 120, 4, 0, int(0x00CC0020), 20, 20})
        PutU32(p, uint32_t(v));
    // A 40-byte bitmap header for 1 by 1 pixel, one plane and 24 bits per pixel in a single word,
    // then compression 0 and an image size of 4.
    for (int v : {40, 1, 1})
        PutU32(p, uint32_t(v));
    PutU32(p, 1u | (24u << 16));
    for (int v : {0, 4, 0, 0, 0, 0})
        PutU32(p, uint32_t(v));
    // The pixel itself: 3 bytes padded to a 4-byte row.
    p.append(QByteArray(4, '\0'));
    const QByteArray bytes = Emf().Add(EmfRec(81, p)).Rec(43, {60, 60, 90, 90}).Bytes();
    for (float angle : {0.0f, 30.0f})
        EXPECT_GT(surfacetest::InkCount(Play(bytes, TRect(0, 0, 100, 100), angle), QRect(50, 50, 50, 50)), 0);
}
