// The scaled canvas: mapping, drawing in millimetres, the logical
// and device fonts, the paint rectangle, the region canvas and the measuring
// canvas.
#include "geometry/PrintContext.h"
#include "geometry/QPainterSurface.h"
#include "geometry/RecordingSurface.h"
#include "geometry/TRegionScaleCanvas.h"
#include "geometry/TScaleCanvas.h"
#include "geometry/uMMCalcScaleCanvas.h"

#include <QImage>
#include <gtest/gtest.h>

#include <climits>

namespace {

// Builds a logical font with only face and height set. The tests pass negative heights, which a
// canvas turns into device heights by its resolution and zoom.
LogFont Arial(int height)
{
    LogFont f;
    f.faceName = QStringLiteral("Arial");
    f.height = height;
    return f;
}

// Counts recorded calls of one kind, so a test can see whether text output reached the surface at
// all.
int CountRecords(const RecordingSurface &s, SurfaceRecord::Kind kind)
{
    int n = 0;
    for (const SurfaceRecord &r : s.Records())
        n += r.kind == kind ? 1 : 0;
    return n;
}

QImage WhiteImage(int w, int h, double dpi = 96.0)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    const int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

// Reports a printable area that starts 25 pixels right of and 40 below the paper corner. A canvas
// set up for a printer takes this as its device offset.
class FakePrinter : public PrintContext {
public:
    QPoint PrintableAreaOffset() const override { return {25, 40}; }
};

} // namespace

// With no real screen, a screen canvas uses 96 ppi. So 25.4 mm, one inch, map to 96 pixels, and at
// zoom 2 to 192; PixelToMMX divides the zoom out again.
TEST(ScaleCanvas, ScreenKindOffscreenIs96AndZoomDoubles)
{
    RecordingSurface s;
    TScaleCanvas c(&s);
    c.InitForDevice(TCustomScaler::kScreenDevice);
    EXPECT_EQ(TScaleCanvas::ScreenPpiY(), 96.0);
    EXPECT_EQ(c.MMToPixelX(25.4f), 96);
    EXPECT_NEAR(c.PixelToMMX(96), 25.4f, 1e-4);
    c.SetZoom(2.0f);
    EXPECT_EQ(c.MMToPixelX(25.4f), 192);
    EXPECT_NEAR(c.PixelToMMX(192), 25.4f, 1e-4);
}

// InitForDevice drops zoom, offset and origin and reads the resolution from the surface for each
// axis: 600 / 25.4 pixels per mm in x and 300 / 25.4 in y. The printable-area offset is then
// subtracted from each x, so one inch lands at 600 - 25 = 575. The unit kind sets one pixel per
// millimetre and clears the device offset again.
TEST(ScaleCanvas, InitForDeviceResetsAndTakesPrinterResolution)
{
    RecordingSurface s(600.0, 300.0);
    TScaleCanvas c(&s);
    c.SetZoom(3.0f);
    c.SetOffsetX(5.0f);
    c.SetOriginY(7);
    FakePrinter printer;
    c.SetPrinter(&printer);
    c.InitForDevice(TCustomScaler::kPrinterDevice);
    EXPECT_EQ(c.Zoom(), 1.0f);
    EXPECT_EQ(c.OffsetX(), 0.0f);
    EXPECT_EQ(c.OriginY(), 0);
    EXPECT_FLOAT_EQ(c.PixelsPerMMX(), 600.0f / 25.4f);
    EXPECT_FLOAT_EQ(c.PixelsPerMMY(), 300.0f / 25.4f);
    EXPECT_EQ(c.DeviceOffsetX(), 25);
    EXPECT_EQ(c.DeviceOffsetY(), 40);
    EXPECT_EQ(c.MMToPixelX(25.4f), 600 - 25);

    c.InitForDevice(TCustomScaler::kUnitDevice);
    EXPECT_EQ(c.PixelsPerMMX(), 1.0f);
    EXPECT_EQ(c.DeviceOffsetX(), 0);
}

// A scaler without a surface has no resolution to read, so InitForDevice gives it one pixel per
// millimetre and zoom 1 for whatever kind is asked for.
TEST(ScaleCanvas, PureScalerInitForDeviceIsUnit)
{
    TScaler s;
    s.SetPixelsPerMMX(5.0f);
    s.SetZoom(2.0f);
    s.InitForDevice(TCustomScaler::kScreenDevice);
    EXPECT_EQ(s.PixelsPerMMX(), 1.0f);
    EXPECT_EQ(s.Zoom(), 1.0f);
}

// With no scale set, 10 mm come out as 10 pixels, and the rectangle is recorded one pixel larger
// to the right and below, because the surface leaves out its right and bottom edge. On the image
// that makes an 11 by 11 square, 121 pixels, reaching x and y 10.
TEST(ScaleCanvas, RectangleIncludesRightAndBottomRows)
{
    RecordingSurface rec;
    TScaleCanvas c(&rec);
    c.Rectangle(0, 0, 10, 10);
    ASSERT_EQ(rec.Records().size(), 1u);
    EXPECT_EQ(rec.Records()[0].rect, TRect(0, 0, 11, 11));

    // On pixels: an 11-pixel square, outline and interior.
    QImage img = WhiteImage(20, 20);
    {
        QPainterSurface s(&img);
        TScaleCanvas canvas(&s);
        TBrush brush;
        brush.color = TColor::FromRgb(0, 0, 0);
        canvas.SetBrush(brush);
        canvas.Rectangle(0, 0, 10, 10);
    }
    int black = 0, maxX = -1, maxY = -1;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixel(x, y) == qRgb(0, 0, 0)) {
                ++black;
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
        }
    }
    EXPECT_EQ(black, 121);
    EXPECT_EQ(maxX, 10);
    EXPECT_EQ(maxY, 10);
}

// 1e30 mm saturate at INT_MAX, and adding the extra right and bottom pixel must not overflow into
// a negative value.
TEST(ScaleCanvas, RectangleAtTheEdgeDoesNotWrap)
{
    RecordingSurface rec;
    TScaleCanvas c(&rec);
    c.Rectangle(0, 0, 1e30f, 1e30f);
    ASSERT_EQ(rec.Records().size(), 1u);
    EXPECT_EQ(rec.Records()[0].rect.right, INT_MAX);
    EXPECT_EQ(rec.Records()[0].rect.bottom, INT_MAX);
}

// At 2 pixels per millimetre the ellipse box (1, 2, 3, 4) becomes (2, 4, 6, 8) and then gains the
// extra right and bottom pixel, giving (2, 4, 7, 9). The line's end point gets no such pixel and
// maps straight to (10, 10).
TEST(ScaleCanvas, EllipseAndLinesInPixels)
{
    RecordingSurface rec;
    TScaleCanvas c(&rec);
    c.SetPixelsPerMMX(2.0f);
    c.SetPixelsPerMMY(2.0f);
    c.Ellipse(1, 2, 3, 4);
    c.Line(0, 0, 5, 5);
    // MoveTo only moves the current position; the line is one record.
    ASSERT_EQ(rec.Records().size(), 2u);
    EXPECT_EQ(rec.Records()[0].kind, SurfaceRecord::Kind::Ellipse);
    EXPECT_EQ(rec.Records()[0].rect, TRect(2, 4, 7, 9));
    EXPECT_EQ(rec.Records()[1].kind, SurfaceRecord::Kind::Line);
    EXPECT_EQ(rec.Records()[1].points[0], QPoint(0, 0));
    EXPECT_EQ(rec.Records()[1].points[1], QPoint(10, 10));
}

// The screen scale is 96 / 25.4 = 3.78 pixels per mm, so 0.1 mm is 0.38 pixels and gives width 0.
// At zoom 4 it is 1.51 and gives 2, so the width is rounded, not cut. A negative length also gives
// 0.
TEST(ScaleCanvas, PenWidthFromMillimetres)
{
    RecordingSurface s;
    TScaleCanvas c(&s);
    c.InitForDevice(TCustomScaler::kScreenDevice);
    c.SetPenWidthMM(0.1f);
    EXPECT_EQ(c.Pen().width, 0);
    c.SetZoom(4.0f);
    c.SetPenWidthMM(0.1f);
    EXPECT_EQ(c.Pen().width, 2);
    c.SetPenWidthMM(-5.0f);
    EXPECT_EQ(c.Pen().width, 0);
}

// The rectangle is turned about its centre and closed by repeating the first point, five points in
// all. The opposite corner (4, 2) lies (2, 1) from the centre, turns to (-1, 2) and lands at (1,
// 3); at 10 pixels per mm that is (10, 30).
TEST(ScaleCanvas, PolygonRectIsAClosedTurnedRectangle)
{
    RecordingSurface rec;
    TScaleCanvas c(&rec);
    c.SetPixelsPerMMX(10.0f);
    c.SetPixelsPerMMY(10.0f);
    c.PolygonRect(0, 0, 4, 2, 90.0);
    ASSERT_EQ(rec.Records().size(), 1u);
    const std::vector<QPoint> &p = rec.Records()[0].points;
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p.front(), p.back());
    // Centre (2, 1); turned by 90 degrees clockwise on the page the top-left
    // corner (0, 0) goes to (3, -1).
    EXPECT_EQ(p[0], QPoint(30, -10));
    EXPECT_EQ(p[2], QPoint(10, 30));
}

// One point at 96 ppi is 1.33 pixels, stored as logical height -1. At zoom 0.2 the device height
// falls to 0, the canvas marks text suppressed and TextOut records nothing. Back at zoom 1 the
// same call records one ExtTextOut.
TEST(ScaleCanvas, TinyFontSuppressesTextUntilTheZoomGrows)
{
    RecordingSurface rec;
    TScaleCanvas c(&rec);
    c.InitForDevice(TCustomScaler::kScreenDevice);
    TFontDesc onePoint;
    onePoint.size = 1;
    c.SetFont(TScaleCanvas::LogFontFromDesc(onePoint));
    EXPECT_EQ(c.LogicalFont().height, -1);
    c.SetZoom(0.2f);
    EXPECT_TRUE(c.TextSuppressed());
    EXPECT_EQ(rec.Font().height, 0);
    c.TextOut(QStringLiteral("x"), 1, 1);
    EXPECT_EQ(CountRecords(rec, SurfaceRecord::Kind::ExtTextOut), 0);
    c.SetZoom(1.0f);
    EXPECT_FALSE(c.TextSuppressed());
    c.TextOut(QStringLiteral("x"), 1, 1);
    EXPECT_EQ(CountRecords(rec, SurfaceRecord::Kind::ExtTextOut), 1);
}

// The device height is the logical height scaled by the resolution over 96 and by the zoom, then
// cut toward zero: at 600 ppi, -13 × 6.25 = -81.25 gives -81. A logical 0 stays 0 and marks text
// suppressed, and a positive height keeps its sign.
TEST(ScaleCanvas, DeviceFontUsesTheCanvasOwnResolution)
{
    struct Case {
        double ppi;
        float zoom;
        int logical;
        int device;
    };
    // 10 points are 13 logical pixels at 96 ppi.
    const Case cases[] = {
        {96.0, 1.0f, -13, -13},  {96.0, 2.0f, -13, -26},    {300.0, 1.0f, -13, -40}, // trunc(-40.625)
        {600.0, 1.0f, -13, -81}, {2540.0, 1.0f, -13, -343}, {96.0, 0.7f, -10, -7},   // 0.7f is 0.69999998
        {96.0, 0.3f, -10, -3},   {96.0, 1.0f, 0, 0},        {96.0, 1.0f, 20, 20},
    };
    for (const Case &k : cases) {
        RecordingSurface s(k.ppi, k.ppi);
        TScaleCanvas c(&s);
        c.SetPixelsPerMMX(static_cast<float>(k.ppi / 25.4));
        c.SetPixelsPerMMY(static_cast<float>(k.ppi / 25.4));
        c.SetZoom(k.zoom);
        c.SetFont(Arial(k.logical));
        EXPECT_EQ(s.Font().height, k.device) << k.ppi << " ppi, zoom " << k.zoom << ", " << k.logical;
        EXPECT_EQ(c.LogicalFont().height, k.logical);
        EXPECT_EQ(c.TextSuppressed(), k.device == 0);
    }
}

// SetZoom rebuilds the device font from the logical one the canvas keeps, so -13 × 4 = -52 without
// a new SetFont.
TEST(ScaleCanvas, RecalcRescalesTheDeviceFont)
{
    RecordingSurface s;
    TScaleCanvas c(&s);
    c.InitForDevice(TCustomScaler::kScreenDevice);
    c.SetFont(Arial(-13));
    EXPECT_EQ(s.Font().height, -13);
    c.SetZoom(4.0f);
    EXPECT_EQ(s.Font().height, -52);
}

// The angle is stored negated in tenths of a degree, -900 for 90. It goes into escapement and
// orientation of both the logical and the device font, and the height stays. A repeated angle is
// skipped entirely. -45.5 degrees give 455, and a non-finite angle gives 0.
TEST(ScaleCanvas, FontAngleTurnsBothFontsOnce)
{
    RecordingSurface s;
    TScaleCanvas c(&s);
    c.InitForDevice(TCustomScaler::kScreenDevice);
    c.SetFont(Arial(-13));
    c.SetFontAngle(90.0);
    EXPECT_EQ(c.LogicalFont().escapement, -900);
    EXPECT_EQ(c.LogicalFont().orientation, -900);
    EXPECT_EQ(s.Font().escapement, -900);
    EXPECT_EQ(s.Font().orientation, -900);
    EXPECT_EQ(s.Font().height, -13);

    // A second call with the same angle changes nothing, not even a device
    // font someone turned meanwhile.
    LogFont device = s.Font();
    device.escapement = 123;
    s.SetFont(device);
    c.SetFontAngle(90.0);
    EXPECT_EQ(s.Font().escapement, 123);

    c.SetFontAngle(-45.5);
    EXPECT_EQ(c.LogicalFont().escapement, 455);
    c.SetFontAngle(std::numeric_limits<double>::infinity());
    EXPECT_EQ(c.LogicalFont().escapement, 0);
}

// The static overload writes only the escapement, rounded to whole tenths with halves going to the
// even neighbour: 0.15 degrees are 1.5 tenths and become -2.
TEST(ScaleCanvas, PlainFontAngleSetsOnlyTheEscapement)
{
    LogFont f = Arial(-10);
    f.orientation = 77;
    TScaleCanvas::SetFontAngle(f, 30.0);
    EXPECT_EQ(f.escapement, -300);
    EXPECT_EQ(f.orientation, 77);
    TScaleCanvas::SetFontAngle(f, 0.0);
    EXPECT_EQ(f.escapement, 0);
    TScaleCanvas::SetFontAngle(f, 0.05); // exact half: to the even neighbour
    EXPECT_EQ(f.escapement, 0);
    TScaleCanvas::SetFontAngle(f, 0.15);
    EXPECT_EQ(f.escapement, -2);
}

// When the device font no longer matches what the canvas set, GetFont rebuilds the logical font
// from it. Face, weight and italic are taken over, and the height is divided by the zoom, -40 / 2
// = -20. A SetFont afterwards puts both fonts in step again.
TEST(ScaleCanvas, GetFontFollowsADeviceFontChangedDirectly)
{
    RecordingSurface s;
    TScaleCanvas c(&s);
    c.InitForDevice(TCustomScaler::kScreenDevice);
    c.SetZoom(2.0f);
    c.SetFont(Arial(-13));
    ASSERT_EQ(s.Font().height, -26);

    LogFont device = s.Font();
    device.faceName = QStringLiteral("Times New Roman");
    device.weight = 700;
    device.italic = true;
    device.height = -40;
    s.SetFont(device);

    const LogFont &logical = c.GetFont();
    EXPECT_EQ(logical.faceName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(logical.weight, 700);
    EXPECT_TRUE(logical.italic);
    EXPECT_EQ(logical.height, -20);
    // The device font stays as the code set it.
    EXPECT_EQ(s.Font().height, -40);

    // In step already: nothing changes.
    c.SetFont(Arial(-13));
    EXPECT_EQ(c.GetFont().height, -13);
    EXPECT_EQ(c.GetFont().faceName, QStringLiteral("Arial"));
}

// The QFont's pixel size is the size of the device height: 13, and 26 at zoom 2. Going back to
// zoom 1 yields a QFont equal to the first one.
TEST(ScaleCanvas, DeviceQFontIsCachedPerDeviceFont)
{
    QImage img = WhiteImage(10, 10);
    QPainterSurface s(&img);
    TScaleCanvas c(&s);
    c.InitForDevice(TCustomScaler::kScreenDevice);
    c.SetFont(Arial(-13));
    const QFont a = c.DeviceQFont();
    EXPECT_EQ(a.pixelSize(), 13);
    c.SetZoom(2.0f);
    const QFont b = c.DeviceQFont();
    EXPECT_EQ(b.pixelSize(), 26);
    c.SetZoom(1.0f);
    EXPECT_EQ(c.DeviceQFont(), a);
}

// The surface's 254 dpi are 10 pixels per millimetre, like the canvas, so the millimetre width and
// height are the surface's pixel extent divided by 10.
TEST(ScaleCanvas, TextMeasuresInMillimetres)
{
    RecordingSurface s(254.0, 254.0);
    TScaleCanvas c(&s);
    c.SetPixelsPerMMX(10.0f);
    c.SetPixelsPerMMY(10.0f);
    c.SetFont(Arial(-36));
    const QSize px = s.TextExtent(QStringLiteral("Hallo"));
    ASSERT_GT(px.width(), 0);
    EXPECT_FLOAT_EQ(c.TextWidthMM(QStringLiteral("Hallo")), px.width() / 10.0f);
    EXPECT_FLOAT_EQ(c.TextHeightMM(QStringLiteral("Hallo")), px.height() / 10.0f);
}

// Without a paint rectangle every rectangle meets it, even a page lying past 32000 pixels: 297 mm
// at 3000 ppi are about 35079 pixels. Once a paint rectangle is set, corner order does not matter
// and a flat line crossing it counts. A rectangle starting at 101 misses one that ends at 100.
TEST(ScaleCanvas, PaintRectangleIsUnboundedUntilSet)
{
    RecordingSurface s;
    TScaleCanvas c(&s);
    EXPECT_FALSE(c.PaintRect().has_value());
    // An A4 page at 3000 ppi lies far beyond +-32000 pixels.
    c.SetPixelsPerMMX(3000.0f / 25.4f);
    c.SetPixelsPerMMY(3000.0f / 25.4f);
    const TRect page = c.MMToPixelRect(200, 290, 210, 297);
    EXPECT_GT(page.bottom, 32000);
    EXPECT_TRUE(c.MeetsPaintRect(page));

    c.SetPaintRect(TRect(0, 0, 100, 100));
    EXPECT_TRUE(c.MeetsPaintRect(TRect(50, 50, 60, 60)));
    EXPECT_TRUE(c.MeetsPaintRect(TRect(60, 60, 50, 50)));   // any corner order
    EXPECT_TRUE(c.MeetsPaintRect(TRect(-10, 40, 300, 40))); // a flat line through it
    EXPECT_FALSE(c.MeetsPaintRect(TRect(101, 0, 200, 50)));
    EXPECT_FALSE(c.MeetsPaintRect(page));
    c.SetPaintRectUnbounded();
    EXPECT_TRUE(c.MeetsPaintRect(page));
}

// A plain canvas has no rings. Every point passes the ring test, and SelectRingClip leaves the
// clip already selected.
TEST(ScaleCanvas, PlainCanvasHasNoRings)
{
    RecordingSurface s;
    TScaleCanvas c(&s);
    EXPECT_TRUE(c.RingTestAllows(-5, -5));
    s.SelectClip(Region::FromRect(TRect(0, 0, 5, 5)));
    c.SelectRingClip(100, 100);
    ASSERT_TRUE(s.Clip().has_value());
}

// Regions are numbered in the order they were added, and RegionIndexAt returns -1 where none
// contains the point. SelectRingClip selects the region under the point as the clip, or clears the
// clip where there is none. Suspensions nest, so the test stays off when the inner one ends. While
// it is off every point passes and the chosen clip stays. Disabling lets all points pass. With no
// regions left no point passes, unlike on the plain canvas.
TEST(RegionScaleCanvas, RingTestAndClip)
{
    RecordingSurface s;
    TRegionScaleCanvas c(&s);
    c.AddRegion(Region::FromEllipse(TRect(0, 0, 100, 100)));
    c.AddRegion(Region::FromRect(TRect(200, 0, 300, 100)));

    EXPECT_TRUE(c.RingTestAllows(50, 50));
    EXPECT_TRUE(c.RingTestAllows(250, 99));
    EXPECT_FALSE(c.RingTestAllows(250, 100)); // bottom edge lies outside
    EXPECT_FALSE(c.RingTestAllows(2, 2));     // corner outside the ring
    EXPECT_EQ(c.RegionIndexAt(250, 50), 1);
    EXPECT_EQ(c.RegionIndexAt(150, 50), -1);

    c.SelectRingClip(250, 50);
    ASSERT_TRUE(s.Clip().has_value());
    EXPECT_EQ(s.Clip()->Bounds(), TRect(200, 0, 300, 100));
    c.SelectRingClip(150, 50);
    EXPECT_FALSE(s.Clip().has_value());

    // Suppressed (a group drawing its members): everything passes, the clip
    // a group chose stays.
    c.SelectRingClip(50, 50);
    {
        TRingTestSuspension outer(c);
        {
            TRingTestSuspension inner(c);
            EXPECT_TRUE(c.RingTestSuppressed());
        }
        EXPECT_TRUE(c.RingTestSuppressed());
        EXPECT_TRUE(c.RingTestAllows(150, 50));
        c.SelectRingClip(250, 50);
        ASSERT_TRUE(s.Clip().has_value());
        EXPECT_EQ(s.Clip()->Bounds().left, 0);
    }
    EXPECT_FALSE(c.RingTestSuppressed());
    EXPECT_FALSE(c.RingTestAllows(150, 50));

    // A second canvas is not affected by the first one's suppression.
    RecordingSurface s2;
    TRegionScaleCanvas other(&s2);
    {
        TRingTestSuspension off(c);
        EXPECT_FALSE(other.RingTestAllows(5, 5));
    }

    c.SetRingTestEnabled(false);
    EXPECT_TRUE(c.RingTestAllows(150, 50));
    c.SetRingTestEnabled(true);
    c.ClearRegions();
    EXPECT_FALSE(c.RingTestAllows(50, 50));
}

// One shared canvas at exactly 100 pixels per millimetre, which is 2540 ppi for its fonts and its
// surface, so 0.01 mm make one pixel. The default description's 13 logical pixels become 13 × 2540
// / 96 = 343.96, cut to -343. A 96 ppi view zoomed by 2540 / 96 scales the font alike, so text
// widths in millimetres agree. After a release, the next call builds the canvas again at the same
// scale.
TEST(MMCalcScaleCanvas, ExactlyOneHundredPixelsPerMillimetre)
{
    TScaleCanvas &c = MMCalcScaleCanvas();
    EXPECT_EQ(&c, &MMCalcScaleCanvas());
    EXPECT_EQ(c.PixelsPerMMX(), 100.0f);
    EXPECT_EQ(c.PixelsPerMMY(), 100.0f);
    EXPECT_EQ(c.Zoom(), 1.0f);
    EXPECT_EQ(c.MMToPixelX(1.0f), 100);
    EXPECT_EQ(c.MMToPixelY(12.34f), 1234);
    EXPECT_EQ(c.MMToPixelLength(0.01f), 1);
    EXPECT_DOUBLE_EQ(c.DeviceFontPpi(), 2540.0);
    EXPECT_EQ(c.GetSurface()->Caps().dpiX, 2540.0);

    // A 10-point font: 13 logical pixels become 343 hundredths of a mm, and
    // a text measures the same in millimetres as on a 96 ppi canvas.
    TFontDesc desc;
    c.SetFont(TScaleCanvas::LogFontFromDesc(desc));
    EXPECT_EQ(c.GetSurface()->Font().height, -343);
    RecordingSurface screen;
    TScaleCanvas view(&screen);
    view.InitForDevice(TCustomScaler::kScreenDevice);
    view.SetZoom(2540.0f / 96.0f);
    view.SetFont(TScaleCanvas::LogFontFromDesc(desc));
    EXPECT_NEAR(c.TextWidthMM(QStringLiteral("Ravelin")), view.TextWidthMM(QStringLiteral("Ravelin")), 0.02);

    ReleaseMMCalcScaleCanvas();
    EXPECT_EQ(MMCalcScaleCanvas().PixelsPerMMX(), 100.0f);
}
