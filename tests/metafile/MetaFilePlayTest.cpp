// Playing metafiles onto a 100 x 100 white image through the one surface:
// each case draws a small picture and names pixels that must and must not
// carry ink. The picture frames are 0..100 with a window of the same size,
// so a logical unit is a pixel unless the case changes the mapping.
#include "MetaTestSupport.h"
#include "geometry/RecordingSurface.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

using namespace metatest;

namespace {

// Ink within one pixel of (x, y): outlines of turned shapes are rounded.
bool InkNear(const QImage &img, int x, int y)
{
    // Checks the 3 x 3 block around (x, y) and stops at the first pixel with ink.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (surfacetest::IsInk(img, x + dx, y + dy))
                return true;
    return false;
}

// One row of the playback table. The picture is played into `box` on a white image of size
// `image`, and each point list is checked in turn. Only the case with the box twice as wide
// overrides the 100 x 100 defaults.
struct PlayCase {
    const char *name;
    QByteArray bytes;
    float angle;
    std::vector<QPoint> ink;   // exact pixels
    std::vector<QPoint> near;  // ink within one pixel
    std::vector<QPoint> clear; // no ink
    TRect box = TRect(0, 0, 100, 100);
    QSize image = QSize(100, 100);
};

WmfWriter Wmf()
{
    // Placeable frame and window are both 0..100, so a logical unit is one pixel. Every table case
    // built on this writer expects shape interiors to stay clear, so with Brush(1) only outlines
    // get drawn.
    WmfWriter w(0, 0, 100, 100);
    w.Window(0, 0, 100, 100).BlackPen().Brush(1);
    return w;
}

// bottom, right, top, left: GDI's order.
QByteArray WmfRect(int l, int t, int r, int b)
{
    // GDI stores a rectangle's parameters in reverse. WmfRect(10, 10, 50, 40) becomes {40, 50, 10,
    // 10}, the same record that SmallWmf builds by hand.
    return WmfRec(wmf::META_RECTANGLE, {b, r, t, l});
}

EmfWriter Emf()
{
    // The same 0..100 frame as the WMF writer, with a null brush so that EMF rectangles also draw
    // only their outline.
    EmfWriter e(0, 0, 100, 100);
    e.BlackPen().NullBrush();
    return e;
}

QByteArray EmfWorld(uint32_t type, float m11, float m12, float m21, float m22, float dx, float dy,
                    int mode = -1)
{
    // Writes a matrix record: m11, m12, m21, m22, dx, dy as floats, then the mode word only when
    // mode is 0 or more. The set record (35) is used without a mode and the modify record (36)
    // with mode 2. In the "multiplies" case, scaling by 2 followed by the earlier shift of 20 maps
    // x 5..15 to 30..50 and y to 10..30. Ink is expected at (30, 10) and (49, 29).
    QByteArray p;
    for (float f : {m11, m12, m21, m22, dx, dy})
        PutF32(p, f);
    if (mode >= 0)
        PutU32(p, uint32_t(mode));
    return EmfRec(type, p);
}

// Arc, pie or chord in the box (10, 10)-(91, 91) from the right-hand point
// to the top one: GDI runs counter-clockwise, through the upper right.
QByteArray WmfArc(uint16_t function)
{
    // The values are reversed: yEnd 0, xEnd 50, yStart 50, xStart 100, then bottom 91, right 91,
    // top 10, left 10. That gives a start at (100, 50) and an end at (50, 0), and the curve runs
    // between them through the upper right of the box.
    return WmfRec(function, {0, 50, 50, 100, 91, 91, 10, 10});
}

// A 2 x 2 24-bit DIB: bottom row red, green; top row blue, white (blue,
// green, red bytes, rows padded to 4 bytes).
QByteArray Dib2x2()
{
    // A 40-byte BITMAPINFOHEADER: size 40, width 2, height 2, one plane, 24 bits, then six zero
    // dwords. A zero compression means the bitmap is uncompressed.
    QByteArray d;
    for (int v : {40, 2, 2})
        PutU32(d, uint32_t(v));
    d.append(char(1)).append('\0').append(char(24)).append('\0');
    for (int i = 0; i < 6; ++i)
        PutU32(d, 0);
    // Rows run bottom-up, three bytes per pixel plus two bytes of padding. The first row is red
    // (0, 0, 255) then green, and the second row is blue then white: 16 bytes in all.
    const unsigned char bits[] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    d.append(reinterpret_cast<const char *>(bits), sizeof bits);
    return d;
}

} // namespace

TEST(MetaFilePlay, PlaybackTable)
{
    // The mapping cases can be traced through their numbers. A viewport extent of {200, 100} is
    // 100 wide and 200 high, so y 10..40 lands on rows 20..79. A window of 200 halves every
    // coordinate under the default mode. After META_SETMAPMODE 1 the extents no longer scale, so
    // 20..100 stays at pixels 20..99.
    const std::vector<PlayCase> cases = {
        {"WMF rectangle leaves out the right and bottom edge",
         Wmf().Add(WmfRect(10, 10, 50, 40)).Bytes(),
         0.0f,
         {{10, 10}, {49, 10}, {49, 39}, {10, 39}, {30, 10}, {10, 25}},
         {},
         {{50, 25}, {30, 40}, {30, 25}}},
        {"EMF rectangle the same",
         Emf().Rec(43, {10, 10, 50, 40}).Bytes(),
         0.0f,
         {{10, 10}, {49, 10}, {49, 39}, {10, 39}},
         {},
         {{50, 25}, {30, 40}, {30, 25}}},
        {"rectangle at 90 degrees is the turned polygon of the same pixels",
         Wmf().Add(WmfRect(10, 10, 50, 40)).Bytes(),
         90.0f,
         {{90, 10}, {61, 49}, {75, 10}, {90, 30}},
         {},
         {{75, 30}, {60, 30}, {91, 10}, {61, 50}}},
        {"window records keep y before x",
         WmfWriter(0, 0, 100, 100)
             .Window(100, 200, 100, 100)
             .BlackPen()
             .Brush(1)
             .Add(WmfRect(110, 210, 150, 240))
             .Bytes(),
         0.0f,
         {{10, 10}, {49, 39}},
         {},
         {{50, 40}}},
        {"viewport extent keeps y before x",
         Wmf().Rec(wmf::META_SETVIEWPORTEXT, {200, 100}).Add(WmfRect(10, 10, 50, 40)).Bytes(),
         0.0f,
         {{10, 20}, {49, 20}, {49, 79}},
         {},
         {{10, 10}, {30, 40}, {49, 80}}},
        {"anisotropic mode scales by the extents",
         WmfWriter(0, 0, 100, 100)
             .Window(0, 0, 200, 200)
             .BlackPen()
             .Brush(1)
             .Add(WmfRect(20, 20, 100, 100))
             .Bytes(),
         0.0f,
         {{10, 10}, {49, 49}},
         {},
         {{50, 50}, {99, 99}}},
        {"other mapping modes do not",
         WmfWriter(0, 0, 100, 100)
             .Window(0, 0, 200, 200)
             .Rec(wmf::META_SETMAPMODE, {1})
             .BlackPen()
             .Brush(1)
             .Add(WmfRect(20, 20, 100, 100))
             .Bytes(),
         0.0f,
         {{20, 20}, {99, 99}},
         {},
         {{10, 10}, {49, 49}}},
        {"arc runs counter-clockwise from the start to the end point",
         Wmf().Add(WmfArc(wmf::META_ARC)).Bytes(),
         0.0f,
         {},
         {{90, 50}, {50, 10}, {78, 22}},
         {{22, 78}, {22, 22}, {78, 78}, {50, 50}}},
        {"pie adds both radii",
         Wmf().Add(WmfArc(wmf::META_PIE)).Bytes(),
         0.0f,
         {},
         {{90, 50}, {50, 10}, {70, 50}, {50, 30}, {78, 22}},
         {{22, 78}, {30, 70}, {60, 40}}},
        {"chord closes straight",
         Wmf().Add(WmfArc(wmf::META_CHORD)).Bytes(),
         0.0f,
         {},
         {{90, 50}, {50, 10}, {70, 30}, {78, 22}},
         {{50, 50}, {22, 78}, {70, 50}}},
        {"arc at 90 degrees turns its end points",
         Wmf().Add(WmfArc(wmf::META_ARC)).Bytes(),
         90.0f,
         {},
         {{50, 90}, {90, 50}, {78, 78}},
         {{22, 22}, {78, 22}}},
        {"ellipse at 30 degrees is a turned outline",
         Wmf().Rec(wmf::META_ELLIPSE, {61, 91, 40, 10}).Bytes(),
         30.0f,
         {},
         {{84, 70}, {16, 30}},
         {{89, 50}, {10, 50}}},
        {"rounded rectangle keeps its straight edges and rounds the corners",
         Wmf().Rec(wmf::META_ROUNDRECT, {20, 20, 91, 91, 10, 10}).Bytes(),
         0.0f,
         {},
         {{50, 10}, {10, 50}, {90, 50}, {50, 90}},
         {{10, 10}, {90, 90}, {11, 11}}},
        {"a box twice as wide stretches the picture",
         WmfWriter(0, 0, 100, 100)
             .Window(0, 0, 100, 100)
             .BlackPen()
             .Brush(0)
             .Add(WmfRect(0, 0, 50, 50))
             .Bytes(),
         0.0f,
         {{0, 0}, {99, 49}, {50, 25}},
         {},
         {{100, 25}, {50, 50}},
         TRect(0, 0, 200, 100),
         QSize(200, 100)},
        {"an EMF of 32-bit polygons draws nothing",
         Emf().Rec(3, {0, 0, 100, 100, 3, 10, 10, 90, 10, 50, 90}).Bytes(),
         0.0f,
         {},
         {},
         {{10, 10}, {50, 10}, {50, 50}}},
        {"flood fill is skipped",
         Wmf().Brush(0).Rec(wmf::META_FLOODFILL, {0, 0, 50, 50}).Bytes(),
         0.0f,
         {},
         {},
         {{50, 50}, {0, 0}}},
        {"the world transform moves EMF shapes",
         Emf().Add(EmfWorld(35, 1, 0, 0, 1, 20, 0)).Rec(43, {10, 10, 30, 30}).Bytes(),
         0.0f,
         {{30, 10}, {49, 29}},
         {},
         {{10, 10}, {29, 20}}},
        {"modifying the world transform multiplies",
         Emf()
             .Add(EmfWorld(35, 1, 0, 0, 1, 20, 0))
             .Add(EmfWorld(36, 2, 0, 0, 2, 0, 0, 2))
             .Rec(43, {5, 5, 15, 15})
             .Bytes(),
         0.0f,
         {{30, 10}, {49, 29}},
         {},
         {{10, 10}, {51, 29}}},
        {"the viewport origin is added, as GDI maps it",
         Emf().Rec(12, {20, 0}).Rec(43, {10, 10, 30, 30}).Bytes(),
         0.0f,
         {{30, 10}, {49, 29}},
         {},
         {{10, 10}}},
        {"a zero frame draws nothing",
         WmfWriter(0, 0, 0, 100).Window(0, 0, 100, 100).BlackPen().Add(WmfRect(10, 10, 50, 40)).Bytes(),
         0.0f,
         {},
         {},
         {{10, 10}, {0, 0}, {50, 50}}},
        {"zero reference millimetres draw nothing",
         EmfWriter(0, 0, 100, 100).SetMillimetres(0, 100).BlackPen().Rec(43, {10, 10, 50, 40}).Bytes(),
         0.0f,
         {},
         {},
         {{10, 10}, {0, 0}}},
    };
    // Each case is loaded and played on its own image, so no state carries over from one case to
    // the next.
    for (const PlayCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage img = Play(c.bytes, c.box, c.angle, c.image.width(), c.image.height());
        // Exact pixels apply to straight edges; turned or curved outlines are checked with InkNear
        // instead.
        for (const QPoint &p : c.ink)
            EXPECT_TRUE(surfacetest::IsInk(img, p.x(), p.y())) << "no ink at " << p.x() << "," << p.y();
        for (const QPoint &p : c.near)
            EXPECT_TRUE(InkNear(img, p.x(), p.y())) << "no ink near " << p.x() << "," << p.y();
        for (const QPoint &p : c.clear)
            EXPECT_FALSE(surfacetest::IsInk(img, p.x(), p.y())) << "ink at " << p.x() << "," << p.y();
    }
}

TEST(MetaFilePlay, BitmapColoursLandInTheirQuadrants)
{
    // META_STRETCHDIB with SRCCOPY. After the raster operation the parameters are reversed: usage
    // 0, source 2 x 2 at (0, 0), destination 40 x 40 at (20, 20). Each source pixel therefore
    // covers a 20-pixel square.
    const QByteArray wmf = Wmf()
                               .Add(wmf::RecordBuilder(wmf::META_STRETCHDIB)
                                        .u32(0x00CC0020u)
                                        .u16(0)
                                        .i16(2)
                                        .i16(2)
                                        .i16(0)
                                        .i16(0)
                                        .i16(40)
                                        .i16(40)
                                        .i16(20)
                                        .i16(20)
                                        .bytes(Dib2x2())
                                        .Finish())
                               .Bytes();
    // The same bitmap as an EMF STRETCHDIBITS record.
    QByteArray p;
    // EMR_STRETCHDIBITS fields: bounds, destination (20, 20), source (0, 0) of 2 x 2, header at
    // 80, header size 40, bits at 120, 16 bytes of bits, usage, raster operation, destination 40 x
    // 40. The 80 is the 8-byte record header plus 18 dwords, and the bits follow the 40-byte
    // header.
    for (int v : {20, 20, 60, 60, 20, 20, 0, 0, 2, 2, 80, 40, 120, 16, 0, int(0x00CC0020), 40, 40})
        PutU32(p, uint32_t(v));
    const QByteArray emf = Emf().Add(EmfRec(81, p + Dib2x2())).Bytes();
    for (const QByteArray &bytes : {wmf, emf}) {
        const QImage img = Play(bytes, TRect(0, 0, 100, 100), 0.0f);
        EXPECT_EQ(img.pixel(30, 30) & 0xFFFFFF, 0x0000FFu); // blue, top left
        EXPECT_EQ(img.pixel(50, 30) & 0xFFFFFF, 0xFFFFFFu); // white
        EXPECT_EQ(img.pixel(30, 50) & 0xFFFFFF, 0xFF0000u); // red, bottom left
        EXPECT_EQ(img.pixel(50, 50) & 0xFFFFFF, 0x00FF00u); // green
        // (19, 19) lies just outside the 20..60 destination and must stay white.
        EXPECT_EQ(img.pixel(19, 19) & 0xFFFFFF, 0xFFFFFFu);
    }
}

namespace {

QByteArray WmfFont(int height, int escapement)
{
    // Unlike the mutation test's font, the width is 0 and the weight 400. Escapement and
    // orientation get the same value.
    QByteArray name("Arial");
    name.append(QByteArray(32 - name.size(), '\0'));
    return wmf::RecordBuilder(wmf::META_CREATEFONTINDIRECT)
        .i16(height)
        .i16(0)
        .i16(escapement)
        .i16(escapement)
        .i16(400)
        .bytes(QByteArray(8, '\0'))
        .bytes(name)
        .Finish();
}

// Returns the first text record the surface captured, or nullptr when the picture drew no text.
const SurfaceRecord *TextRecord(const RecordingSurface &s)
{
    for (const SurfaceRecord &r : s.Records())
        if (r.kind == SurfaceRecord::Kind::ExtTextOut)
            return &r;
    return nullptr;
}

// EXTTEXTOUTW with "Hi" at (x, y) in the given graphics mode.
QByteArray EmfText(int mode, int x, int y)
{
    // Bounds, graphics mode, and the x and y scales come before the text fields.
    QByteArray p;
    for (int v : {0, 0, 100, 100, mode})
        PutU32(p, uint32_t(v));
    PutF32(p, 1.0f);
    PutF32(p, 1.0f);
    // Reference (x, y), two characters, string at offset 76, no options, an empty rectangle and no
    // advances. The 76 is 8 header bytes, 36 bytes of bounds, mode and scales, then 32 bytes of
    // text fields.
    for (int v : {x, y, 2, 76, 0, 0, 0, 0, 0, 0})
        PutU32(p, uint32_t(v));
    // "Hi" in little-endian UTF-16.
    p.append("H\0i\0", 4);
    return EmfRec(84, p);
}

} // namespace

TEST(MetaFilePlay, TextTurnsWithThePictureAndTheAdvancedWorld)
{
    // The font's escapement is the record's minus ten times the angle; the
    // reference point turns with the picture.
    const QByteArray wmf =
        WmfWriter(0, 0, 100, 100)
            .Window(0, 0, 100, 100)
            .Add(WmfFont(-20, 100))
            .Rec(wmf::META_SELECTOBJECT, {0})
            .Add(wmf::RecordBuilder(wmf::META_TEXTOUT).i16(2).bytes("Hi").i16(50).i16(90).Finish())
            .Bytes();
    // The TEXTOUT parameters hold y before x, so the text stands at (90, 50). The picture creates
    // only one object, which is selected as index 0.
    RecordingSurface rec;
    TZKMetaFile mf;
    mf.LoadFromBytes(wmf);
    mf.PlayOn(rec, TRect(0, 0, 100, 100), 30.0f);
    const SurfaceRecord *text = TextRecord(rec);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, QStringLiteral("Hi"));
    // The escapement is in tenths of a degree: 100 - 10 * 30.
    EXPECT_EQ(text->state.font.escapement, 100 - 300);
    EXPECT_EQ(text->state.font.orientation, 100 - 300);
    EXPECT_EQ(text->state.font.height, -20);
    // 50 + 40·cos 30° ≈ 84.6 rounds to 85, and 50 + 40·sin 30° = 70. The y axis points down, so
    // the turn runs clockwise on screen.
    EXPECT_EQ(text->points[0], QPoint(85, 70)); // (90, 50) turned 30 degrees about (50, 50)

    // Enhanced text in the advanced mode turns with a world rotation of 90
    // degrees; in the compatible mode the world leaves it alone.
    for (int mode : {2, 1}) {
        // The matrix (0, 1, -1, 0) with dx 100 maps (x, y) to (100 - y, x), so (10, 20) goes to
        // (80, 10).
        const QByteArray emf = EmfWriter(0, 0, 100, 100)
                                   .Add(EmfWorld(35, 0, 1, -1, 0, 100, 0))
                                   .Add(EmfText(mode, 10, 20))
                                   .Bytes();
        RecordingSurface s;
        TZKMetaFile e;
        e.LoadFromBytes(emf);
        e.PlayOn(s, TRect(0, 0, 100, 100), 0.0f);
        text = TextRecord(s);
        ASSERT_NE(text, nullptr);
        if (mode == 2) {
            EXPECT_EQ(text->state.font.escapement, -900);
            EXPECT_EQ(text->points[0], QPoint(80, 10));
        } else {
            EXPECT_EQ(text->state.font.escapement, 0);
            EXPECT_EQ(text->points[0], QPoint(10, 20));
        }
        // The font the picture selected for the text must be gone from the surface once playback
        // returns.
        EXPECT_EQ(s.Font().escapement, 0) << "the font is given back after the text";
    }
}

TEST(MetaFilePlay, PlaybackGivesTheSurfaceBackAndStaysInsideItsClip)
{
    QImage img = surfacetest::WhiteImage(100, 100);
    QPainterSurface surface(&img);
    TPen red;
    red.color = TColor::FromRgb(255, 0, 0);
    surface.SetPen(red);
    surface.SelectClip(Region::FromRect(TRect(0, 0, 50, 100)));
    // A save immediately followed by a restore reads off the caller's stack depth without changing
    // the state.
    const int depth = surface.SaveState();
    surface.RestoreState();

    // The picture selects its own pen, saves, restores more often than it
    // saved, removes every clip and fills the whole frame.
    const QByteArray bytes = Emf()
                                 .Rec(34, {-1})
                                 .Rec(33, {})
                                 .Add(EmfRec(75, {0, 5}))
                                 .Rec(37, {int32_t(0x80000004u)})
                                 .Rec(43, {0, 0, 100, 100})
                                 .Rec(34, {-1})
                                 .Rec(34, {-1})
                                 .Bytes();
    // The picture restores once before its first save and twice at the end, so playback must not
    // unwind states the caller saved.
    TZKMetaFile mf;
    mf.LoadFromBytes(bytes);
    mf.PlayOn(surface, TRect(0, 0, 100, 100), 0.0f);
    // The picture selected its own pen, yet the caller's red pen must be back on the surface after
    // playback.
    EXPECT_EQ(surface.Pen(), red);
    ASSERT_TRUE(surface.Clip().has_value());
    EXPECT_EQ(surface.Clip()->Bounds(), TRect(0, 0, 50, 100));
    EXPECT_EQ(surface.SaveState(), depth) << "the saved states of the caller are untouched";
    surface.RestoreState();
    surface.End();
    // The picture fills the whole frame, but ink may appear only inside the caller's left-half
    // clip.
    EXPECT_TRUE(surfacetest::IsInk(img, 25, 50));
    EXPECT_FALSE(surfacetest::IsInk(img, 75, 50));
}
