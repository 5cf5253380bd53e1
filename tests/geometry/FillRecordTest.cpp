// The fill record: written and read back byte for byte, and damaged records.
#include "core/Errors.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "geometry/TFillData.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Writes the fill through its own WriteRecord into a fresh TByteWriter and returns exactly the
// bytes it produced, so tests can compare whole records.
QByteArray Record(const TFillData &fill)
{
    TByteWriter w;
    fill.WriteRecord(w);
    return w.Data();
}

// Encodes one 32-bit integer as the writer stores it; the layout test shows this is little-endian
// (101 becomes 65000000), which lets hand-built records line up with real ones.
QByteArray Le32(int32_t v)
{
    TByteWriter w;
    w.WriteI32(v);
    return w.Data();
}

// Encodes one float through the writer, e.g. 0.5 becomes 0000003f, for hand-built gradient
// records.
QByteArray LeFloat(float v)
{
    TByteWriter w;
    w.WriteFloat(v);
    return w.Data();
}

// Builds a real BMP file in memory so picture fills carry bytes that decode.
QByteArray BmpBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Each pixel gets red x*40 and green y*40, so a decoded picture can be checked pixel by pixel;
    // widths and heights up to 5 keep these within 0..255.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 40, y * 40, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "bmp");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

TFillData SolidFill()
{
    TFillData f;
    f.SetKind(TFillKind::Solid);
    f.SetColor(TColor::FromRgb(12, 34, 56));
    return f;
}

TFillData GradientFill()
{
    TFillData f;
    f.SetKind(TFillKind::Gradient);
    f.SetGradientType(TGradienttyp::gtKegel);
    // Adds a third stop at position 30 next to the two default stops, so the record carries more
    // than the minimum palette.
    f.Palette().AddStop(30, TColor::FromRgb(255, 0, 0));
    f.Palette().SetColorCount(77);
    f.SetOffsetX(-0.25);
    f.SetOffsetY(0.125);
    f.SetGradientAngle(33.5);
    f.SetBorder(0.1);
    return f;
}

TFillData PictureFill(const QByteArray &data, int mode)
{
    TFillData f;
    f.SetKind(TFillKind::Picture);
    f.SetPictureMode(mode);
    f.SetPictureData(data);
    return f;
}

// Reads a record into a default fill and also requires that every byte was consumed, so a reader
// that stops early or needs more fails here.
TFillData ReadBack(const QByteArray &bytes)
{
    TFillData f;
    TByteReader r(bytes);
    f.ReadRecord(r);
    EXPECT_TRUE(r.AtEnd());
    return f;
}

} // namespace

TEST(FillRecord, EveryKindRoundTripsByteForByte)
{
    TFillData none;
    none.SetKind(TFillKind::None);
    // Covers every kind, including picture bytes that do not decode and an empty picture, which
    // must still be stored and written back unchanged.
    const std::vector<std::pair<const char *, TFillData>> cases = {
        {"none", none},
        {"solid", SolidFill()},
        {"gradient", GradientFill()},
        {"picture stretched", PictureFill(BmpBytes(3, 2), 0)},
        {"picture tiled", PictureFill(BmpBytes(5, 5), 1)},
        {"picture that does not decode", PictureFill(QByteArray("not a picture at all"), 0)},
        {"empty picture", PictureFill(QByteArray(), 1)},
    };
    for (const auto &[name, fill] : cases) {
        const QByteArray bytes = Record(fill);
        const TFillData back = ReadBack(bytes);
        EXPECT_TRUE(back.SameAs(fill)) << name;
        // Writing the read-back fill must give the very same bytes, not merely an equal fill.
        EXPECT_EQ(Record(back), bytes) << name;
        // A fill that has just been read reports itself as changed.
        EXPECT_TRUE(back.Dirty()) << name;
    }
}

TEST(FillRecord, GradientRecordLayout)
{
    TFillData f;
    f.SetKind(TFillKind::Gradient);
    f.SetGradientType(TGradienttyp::gtRadial);
    // A new fill has two stops, so Stop(1) is the end stop at position 100; only its colour
    // changes here.
    f.Palette().Stop(1)->SetColor(TColor::FromRgb(0x11, 0x22, 0x33));
    f.Palette().SetColorCount(200);
    f.SetOffsetX(0.5);
    f.SetOffsetY(-0.25);
    f.SetGradientAngle(90);
    f.SetBorder(0);

    // Thirteen 4-byte little-endian words, 52 bytes in all. Colours put red in the lowest byte,
    // and floats are IEEE singles, e.g. 90 becomes 0000b442.
    const QByteArray expected = QByteArray::fromHex("65000000"   // version 101
                                                    "02000000"   // kind 2
                                                    "01000000"   // radial
                                                    "02000000"   // two stops
                                                    "00000000"   // position 0
                                                    "00000000"   // black
                                                    "64000000"   // position 100
                                                    "11223300"   // red 0x11 in the lowest byte
                                                    "0000003f"   // offset x 0.5
                                                    "000080be"   // offset y -0.25
                                                    "0000b442"   // angle 90
                                                    "00000000"   // border 0
                                                    "c8000000"); // 200 colours
    EXPECT_EQ(Record(f).toHex(), expected.toHex());
    // The hand-written bytes must also read back to the same fill, not only match the writer's
    // output.
    EXPECT_TRUE(ReadBack(expected).SameAs(f));
}

TEST(FillRecord, OtherKindsLayout)
{
    // A solid record is version, kind 1 and the colour; 12, 34, 56 appear as 0c 22 38 followed by
    // a zero byte.
    EXPECT_EQ(Record(SolidFill()).toHex(), QByteArray("65000000"
                                                      "01000000"
                                                      "0c223800"));
    // A default fill is of kind None, and its record holds only the version and the kind.
    TFillData none;
    EXPECT_EQ(Record(none).toHex(), QByteArray("65000000"
                                               "00000000"));
    // A picture record is version, kind 3, mode, byte count, then the raw bytes ("abc" as 616263).
    EXPECT_EQ(Record(PictureFill("abc", 1)).toHex(), QByteArray("65000000"
                                                                "03000000"
                                                                "01000000"
                                                                "03000000"
                                                                "616263"));
}

TEST(FillRecord, Version100KeepsTheColourCount)
{
    // Gradient body without the trailing colour count: type 0, two stops (0 black, 100 white) and
    // four zero floats.
    const QByteArray body = Le32(2) + Le32(0) + Le32(2) + Le32(0) + Le32(0) + Le32(100) + Le32(0xFFFFFF) +
                            LeFloat(0) + LeFloat(0) + LeFloat(0) + LeFloat(0);
    // Versions below 101 end after the four floats, so the colour count the fill held before the
    // read (77) must survive.
    for (int version : {100, 99, 0}) {
        TFillData f;
        f.Palette().SetColorCount(77);
        TByteReader r(Le32(version) + body);
        f.ReadRecord(r);
        EXPECT_TRUE(r.AtEnd()) << version;
        EXPECT_EQ(f.Kind(), TFillKind::Gradient);
        EXPECT_EQ(f.Palette().ColorCount(), 77) << version;
    }
    // Version 101 carries it, clamped to 1 ... 256.
    for (auto [stored, expected] : {std::pair{0, 1}, {5, 5}, {300, 256}, {-7, 1}}) {
        TFillData f;
        TByteReader r(Le32(101) + body + Le32(stored));
        f.ReadRecord(r);
        EXPECT_TRUE(r.AtEnd());
        EXPECT_EQ(f.Palette().ColorCount(), expected) << stored;
    }
}

// Palettes read from a record are put in order: positions are clamped to 0..100, sorted stably,
// and the first and last stops are forced to 0 and 100.
TEST(FillRecord, PaletteRepairs)
{
    struct Case {
        const char *name;
        QByteArray stops;
        std::vector<int> positions;
        std::vector<uint32_t> colours;
    };
    const std::vector<Case> cases = {
        {"no stops", Le32(0), {0, 100}, {0, 0}},
        {"one stop", Le32(1) + Le32(40) + Le32(0x0000FF), {0, 100}, {0, 0x0000FF}},
        {"ends not at 0 and 100", Le32(2) + Le32(10) + Le32(1) + Le32(90) + Le32(2), {0, 100}, {1, 2}},
        {"stops out of range",
         Le32(4) + Le32(0) + Le32(1) + Le32(-50) + Le32(2) + Le32(150) + Le32(3) + Le32(100) + Le32(4),
         {0, 0, 100, 100},
         {1, 2, 3, 4}}, // stable: file order within a position
        {"unsorted",
         Le32(3) + Le32(100) + Le32(1) + Le32(0) + Le32(2) + Le32(50) + Le32(3),
         {0, 50, 100},
         {2, 3, 1}},
    };
    for (const Case &c : cases) {
        // Each case gets the same version 101 gradient record around it, with type 0, zero floats
        // and 256 colours; only the stop list differs.
        const QByteArray bytes = Le32(101) + Le32(2) + Le32(0) + c.stops + LeFloat(0) + LeFloat(0) +
                                 LeFloat(0) + LeFloat(0) + Le32(256);
        const TFillData f = ReadBack(bytes);
        // ASSERT so that the loop below never indexes past the expected vectors.
        ASSERT_EQ(f.Palette().StopCount(), static_cast<int>(c.positions.size())) << c.name;
        for (int i = 0; i < f.Palette().StopCount(); ++i) {
            EXPECT_EQ(f.Palette().Stop(i)->Position(), c.positions[i]) << c.name << " " << i;
            EXPECT_EQ(f.Palette().Stop(i)->Color().Ref(), c.colours[i]) << c.name << " " << i;
        }
        // The table builds from whatever was read.
        EXPECT_EQ(f.Palette().ColorAt(255), f.Palette().ColorAt(1000)) << c.name;
    }
}

// Each damaged record must throw EReadError rather than be read partly or clamped.
TEST(FillRecord, DamagedRecordsAreReadErrors)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const QByteArray gradientHead = Le32(101) + Le32(2) + Le32(0);
    // A valid two-stop list, so that later fields can be damaged one at a time.
    const QByteArray twoStops = Le32(2) + Le32(0) + Le32(0) + Le32(100) + Le32(0);
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"kind 7", Le32(101) + Le32(7)},
        {"kind -1", Le32(101) + Le32(-1)},
        {"gradient type 4", Le32(101) + Le32(2) + Le32(4) + twoStops},
        {"stop count 2^31-1", gradientHead + Le32(0x7FFFFFFF) + QByteArray(64, '\0')},
        {"stop count negative", gradientHead + Le32(-2) + QByteArray(64, '\0')},
        {"stop count past the end", gradientHead + Le32(3) + QByteArray(16, '\0')},
        {"NaN angle",
         gradientHead + twoStops + LeFloat(0) + LeFloat(0) + LeFloat(nan) + LeFloat(0) + Le32(256)},
        {"infinite offset",
         gradientHead + twoStops + LeFloat(inf) + LeFloat(0) + LeFloat(0) + LeFloat(0) + Le32(256)},
        {"NaN border",
         gradientHead + twoStops + LeFloat(0) + LeFloat(0) + LeFloat(0) + LeFloat(nan) + Le32(256)},
        {"picture length past the end", Le32(101) + Le32(3) + Le32(0) + Le32(10) + QByteArray(9, 'x')},
        {"picture length negative", Le32(101) + Le32(3) + Le32(0) + Le32(-1)},
        {"picture length 2^31-1", Le32(101) + Le32(3) + Le32(0) + Le32(0x7FFFFFFF) + QByteArray(100, 'x')},
    };
    for (const auto &[name, bytes] : cases) {
        // Starting from a solid fill rather than a default one shows that a failed read does not
        // reset it.
        TFillData f = SolidFill();
        TByteReader r(bytes);
        EXPECT_THROW(f.ReadRecord(r), EReadError) << name;
        // A failed read leaves the fill as it was.
        EXPECT_TRUE(f.SameAs(SolidFill())) << name;
    }
}

// Every proper prefix of a valid record, down to zero bytes, must throw, so no field may be
// treated as optional at the end.
TEST(FillRecord, TruncatedAtEveryByteIsAReadError)
{
    for (const TFillData &fill : {SolidFill(), GradientFill(), PictureFill(BmpBytes(2, 2), 1)}) {
        const QByteArray bytes = Record(fill);
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            TFillData f;
            TByteReader r(bytes.left(n));
            EXPECT_THROW(f.ReadRecord(r), EReadError) << "kind " << int(fill.Kind()) << " cut at " << n;
        }
    }
}

TEST(FillRecord, InsideTypedFieldsTheStreamContinuesBehindIt)
{
    // As a box figure stores it: marker, the untagged record, then more
    // fields.
    const TFillData fill = PictureFill(BmpBytes(4, 3), 0);
    // The fill's WriteRecord also accepts the typed field writer, so the same record is written
    // between tagged fields.
    TByteWriter out;
    TTypedFieldWriter w(out);
    w.WriteLongint(-100);
    fill.WriteRecord(w);
    w.WriteDouble(1.5);

    TByteReader in(out.Data());
    TTypedFieldReader r(in);
    EXPECT_EQ(r.ReadLongint(), -100);
    TFillData back;
    back.ReadRecord(r);
    // The double after the record only reads back correctly if ReadRecord consumed exactly the
    // record's bytes.
    EXPECT_EQ(r.ReadDouble(), 1.5);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back.PictureData(), fill.PictureData());
}

TEST(FillRecord, PicturesDecodeUnderALimitAndAreKeptWhenTheyDoNot)
{
    const TFillData good = PictureFill(BmpBytes(4, 3), 0);
    // Pixel (1, 2) is red 1*40 and green 2*40 with blue 200, per BmpBytes.
    EXPECT_EQ(good.Picture().size(), QSize(4, 3));
    EXPECT_EQ(good.Picture().pixel(1, 2), qRgb(40, 80, 200));

    // A bitmap header claiming 60000 x 60000 pixels is refused before any
    // allocation; the bytes stay for saving.
    QByteArray huge = BmpBytes(2, 2);
    TByteWriter dims;
    dims.WriteI32(60000);
    dims.WriteI32(60000);
    // In the BMP header, bytes 18 to 25 hold the width and height, so this overwrites both with
    // 60000.
    huge.replace(18, 8, dims.Data());
    const TFillData big = PictureFill(huge, 0);
    EXPECT_TRUE(big.Picture().isNull());
    EXPECT_EQ(big.PictureData(), huge);
    // A refused picture still round-trips, because the stored bytes are written back rather than
    // the decoded image.
    EXPECT_EQ(Record(ReadBack(Record(big))), Record(big));

    // One hundred identical bytes are not a recognised image, so Picture() is null.
    const TFillData garbage = PictureFill(QByteArray(100, '\x42'), 0);
    EXPECT_TRUE(garbage.Picture().isNull());
}

TEST(FillData, GradientAngleIsKeptWithin0To360)
{
    struct Case {
        double in;
        float out;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // -30 becomes 330 and 730 becomes 10. Positive whole turns such as 720 give 360, while
    // negative ones give 0. Infinities and NaN give 0.
    for (const Case c : {Case{-30, 330}, Case{360, 360}, Case{720, 360}, Case{730, 10}, Case{0, 0},
                         Case{-360, 0}, Case{-720, 0}, Case{45.5, 45.5}, Case{inf, 0}, Case{-inf, 0},
                         Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        TFillData f;
        f.SetGradientAngle(c.in);
        EXPECT_EQ(f.GradientAngle(), c.out) << c.in;
        // Results such as those for -360 must be +0, not -0.
        EXPECT_FALSE(std::signbit(f.GradientAngle())) << c.in;
    }
    // Huge angles come back at once, inside the range.
    TFillData f;
    // A value far beyond float precision must still end up inside 0..360.
    f.SetGradientAngle(1e30);
    EXPECT_GE(f.GradientAngle(), 0.0f);
    EXPECT_LE(f.GradientAngle(), 360.0f);
}

TEST(FillData, SettersAndAssign)
{
    TFillData f;
    EXPECT_EQ(f.Kind(), TFillKind::None);
    // A new fill is of kind None, coloured blue, with two palette stops.
    EXPECT_EQ(f.Color(), TColor::FromRgb(0, 0, 255));
    EXPECT_EQ(f.Palette().StopCount(), 2);

    // Palette changes through the fill mark it dirty.
    TFillData g = GradientFill();
    const QByteArray before = Record(g);
    TFillData copy;
    // Assign copies the whole fill, so its record matches the source byte for byte.
    copy.Assign(g);
    EXPECT_EQ(Record(copy), before);
    copy.Palette().Stop(0)->SetColor(TColor::FromRgb(1, 2, 3));
    EXPECT_TRUE(copy.Dirty());
    // Changing the copy's palette must leave the source's record unchanged.
    EXPECT_EQ(Record(g), before); // copies do not share their palette

    // Every kind but a picture lets go of the picture.
    TFillData p = PictureFill("xyz", 1);
    // Switching a picture fill to another kind drops its stored picture bytes.
    p.SetKind(TFillKind::Solid);
    EXPECT_TRUE(p.PictureData().isEmpty());
}
