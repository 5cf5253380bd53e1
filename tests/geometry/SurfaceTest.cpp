// QPainterSurface on images: GDI's pixel rules, raster operations, text
// placement and measuring, clipping and the state stack.
#include "SurfaceTestSupport.h"
#include "TestSupport.h"
#include "geometry/QPainterSurface.h"
#include "geometry/SpanFill.h"
#include "geometry/TFillData.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace surfacetest;

namespace {

// Plain colours for the ink checks and for the red pen and background tests.
const TColor kBlack = TColor::FromRgb(0, 0, 0);
const TColor kWhite = TColor::FromRgb(255, 255, 255);
const TColor kRed = TColor::FromRgb(255, 0, 0);

// A solid brush of the given colour, used for fills and rectangle interiors.
TBrush Solid(TColor c)
{
    TBrush b;
    b.style = BrushStyle::Solid;
    b.color = c;
    return b;
}

// A brush of style Clear, so shapes get only their outline.
TBrush Clear()
{
    TBrush b;
    b.style = BrushStyle::Clear;
    return b;
}

// Width 0 asks for the one-pixel pen whose size does not follow the resolution, as the pen tests
// check.
TPen PenOf(int width, PenStyle style = PenStyle::Solid, TColor c = TColor::FromRgb(0, 0, 0))
{
    TPen p;
    p.width = width;
    p.style = style;
    p.color = c;
    return p;
}

// Puts the same angle, in tenths of a degree, into escapement and orientation, so the baseline and
// the characters turn together.
LogFont Arial(int height, int escapement = 0)
{
    LogFont f;
    f.faceName = QStringLiteral("Arial");
    f.height = height;
    f.escapement = escapement;
    f.orientation = escapement;
    return f;
}

// Stops every test with ArialProblem's text when it reports one, since the pixel and metric
// expectations rely on that face's metrics.
class SurfaceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString problem = ArialProblem();
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    }
};

// A scene with every kind of shape, for the raster-operation tests.
void DrawShapes(Surface &s)
{
    // Draws filled rectangle, ellipse and polygon, a dashed polyline, a wide red line, a wide
    // dash-dot line, a dotted unfilled ellipse and a Bézier curve, so each drawing path meets the
    // raster operation or the comparison under test.
    s.SetBrush(Solid(TColor::FromRgb(40, 120, 200)));
    s.SetPen(PenOf(0));
    s.Rectangle({5, 5, 40, 30});
    s.Ellipse({20, 10, 70, 50});
    const QPoint poly[] = {{10, 60}, {60, 45}, {75, 90}, {30, 70}, {12, 95}};
    s.Polygon(poly);
    s.SetPen(PenOf(0, PenStyle::Dash));
    const QPoint line[] = {{2, 2}, {90, 20}, {50, 95}, {3, 40}};
    s.Polyline(line);
    s.SetPen(PenOf(4, PenStyle::Solid, kRed));
    s.MoveTo(10, 80);
    s.LineTo(90, 60);
    s.SetPen(PenOf(3, PenStyle::DashDot));
    s.MoveTo(5, 50);
    s.LineTo(95, 52);
    s.SetBrush(Clear());
    s.SetPen(PenOf(0, PenStyle::Dot));
    s.Ellipse({50, 50, 99, 99});
    const QPoint bez[] = {{5, 95}, {30, 10}, {70, 10}, {95, 95}};
    s.SetPen(PenOf(0));
    s.PolyBezier(bez);
}

} // namespace

// The 600 dpi are stored as whole dots per metre, so the reported value is checked only to half a
// dot. Without a clip, the clip box is the whole image.
TEST_F(SurfaceFixture, CapsOfAnImage)
{
    QImage img = WhiteImage(50, 40, 600);
    QPainterSurface s(&img);
    ASSERT_TRUE(s.IsActive());
    const SurfaceCaps caps = s.Caps();
    EXPECT_EQ(caps.target, SurfaceTarget::Image);
    EXPECT_FALSE(caps.vector);
    EXPECT_NEAR(caps.dpiX, 600, 0.5);
    EXPECT_NEAR(caps.dpiY, 600, 0.5);
    EXPECT_EQ(caps.size, QSize(50, 40));
    EXPECT_EQ(s.ClipBox(), TRect(0, 0, 50, 40));
}

// A PDF writer is a vector target, and its resolution is the one given to setResolution.
TEST_F(SurfaceFixture, CapsOfAPdfWriter)
{
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath(QStringLiteral("caps.pdf")));
    pdf.setResolution(300);
    QPainterSurface s(&pdf);
    ASSERT_TRUE(s.IsActive());
    EXPECT_EQ(s.Caps().target, SurfaceTarget::Pdf);
    EXPECT_TRUE(s.Caps().vector);
    EXPECT_EQ(s.Caps().dpiY, 300);
}

// The box (2, 3, 12, 9) inks columns 2 to 11 and rows 3 to 8, one short of its right and bottom
// values.
TEST_F(SurfaceFixture, RectangleLeavesOutRightAndBottomEdge)
{
    QImage img = WhiteImage(30, 30);
    {
        QPainterSurface s(&img);
        s.SetPen(PenOf(0));
        s.SetBrush(Solid(kWhite));
        s.Rectangle({2, 3, 12, 9});
    }
    EXPECT_EQ(InkBox(img), QRect(QPoint(2, 3), QPoint(11, 8)))
        << qPrintable(Picture(img, QRect(0, 0, 15, 12)));
    // The outline is one pixel, the inside the brush.
    EXPECT_TRUE(IsInk(img, 2, 5));
    EXPECT_TRUE(IsInk(img, 11, 5));
    EXPECT_TRUE(IsWhite(img, 3, 5));
    EXPECT_TRUE(IsWhite(img, 10, 7));

    // Without a pen GDI fills one pixel less to the right and below.
    QImage img2 = WhiteImage(30, 30);
    {
        QPainterSurface s(&img2);
        TPen none;
        none.style = PenStyle::Null;
        s.SetPen(none);
        s.SetBrush(Solid(kBlack));
        s.Rectangle({2, 3, 12, 9});
    }
    // Columns 2 to 10 and rows 3 to 7 give 9 × 5 = 45 pixels.
    EXPECT_EQ(InkBox(img2), QRect(QPoint(2, 3), QPoint(10, 7)));
    EXPECT_EQ(InkCount(img2, img2.rect()), 9 * 5);
}

// The box (4, 6, 24, 20) inks columns 4 to 23 and rows 6 to 19, so the mirror of x is 4 + 23 - x
// and the mirror of y is 6 + 19 - y. The clear brush leaves the centre white, and row 12 meets the
// outline exactly twice.
TEST_F(SurfaceFixture, EllipseLeavesOutRightAndBottomEdge)
{
    QImage img = WhiteImage(40, 40);
    {
        QPainterSurface s(&img);
        s.SetPen(PenOf(0));
        s.SetBrush(Clear());
        s.Ellipse({4, 6, 24, 20});
    }
    EXPECT_EQ(InkBox(img), QRect(QPoint(4, 6), QPoint(23, 19)))
        << qPrintable(Picture(img, QRect(0, 0, 30, 24)));
    // Symmetric about the box's middle, and a thin outline.
    for (int y = 6; y < 20; ++y)
        for (int x = 4; x < 24; ++x)
            EXPECT_EQ(IsInk(img, x, y), IsInk(img, 4 + 23 - x, y)) << x << "," << y;
    for (int y = 6; y < 20; ++y)
        for (int x = 4; x < 24; ++x)
            EXPECT_EQ(IsInk(img, x, y), IsInk(img, x, 6 + 19 - y)) << x << "," << y;
    EXPECT_TRUE(IsWhite(img, 14, 13));
    int row = 0;
    for (int x = 0; x < 40; ++x)
        row += IsInk(img, x, 12);
    EXPECT_EQ(row, 2);
}

// Each LineTo leaves out its end point whatever the direction: the line from 10 to 2 on row 8 inks
// 10 down to 3, and the upward one inks 9 up to 3. The current position still ends on the end
// point, not on the last inked pixel.
TEST_F(SurfaceFixture, LineToLeavesOutItsEndPixel)
{
    QImage img = WhiteImage(30, 30);
    {
        QPainterSurface s(&img);
        s.SetPen(PenOf(0));
        s.MoveTo(2, 5);
        s.LineTo(10, 5); // right
        EXPECT_EQ(s.CurrentPosition(), QPoint(10, 5));
        s.MoveTo(10, 8);
        s.LineTo(2, 8); // left
        s.MoveTo(20, 2);
        s.LineTo(20, 9); // down
        s.MoveTo(24, 9);
        s.LineTo(24, 2); // up
    }
    for (int x = 0; x < 15; ++x) {
        EXPECT_EQ(IsInk(img, x, 5), x >= 2 && x <= 9) << x;
        EXPECT_EQ(IsInk(img, x, 8), x >= 3 && x <= 10) << x;
    }
    for (int y = 0; y < 12; ++y) {
        EXPECT_EQ(IsInk(img, 20, y), y >= 2 && y <= 8) << y;
        EXPECT_EQ(IsInk(img, 24, y), y >= 3 && y <= 9) << y;
    }
}

// A width-0 pen stays one pixel wide at 600 dpi too. The shallow line covers the 180 columns from
// 10 to 189. The steep one, drawn upwards from row 190, inks rows 190 down to 11 but not its end
// row 10.
TEST_F(SurfaceFixture, WidthZeroPenIsOnePixelAtAnyResolution)
{
    for (double dpi : {96.0, 600.0}) {
        QImage shallow = WhiteImage(200, 200, dpi);
        QImage steep = WhiteImage(200, 200, dpi);
        {
            QPainterSurface s(&shallow);
            s.SetPen(PenOf(0));
            s.MoveTo(10, 20);
            s.LineTo(190, 97);
        }
        {
            QPainterSurface s(&steep);
            s.SetPen(PenOf(0));
            s.MoveTo(30, 190);
            s.LineTo(60, 10);
        }
        // One pixel in each column of the shallow line, in each row of the
        // steep one, and nothing beyond the ends.
        for (int x = 0; x < 200; ++x) {
            int n = 0;
            for (int y = 0; y < 200; ++y)
                n += IsInk(shallow, x, y);
            EXPECT_EQ(n, x >= 10 && x < 190 ? 1 : 0) << "dpi " << dpi << " column " << x;
        }
        for (int y = 0; y < 200; ++y) {
            int n = 0;
            for (int x = 0; x < 200; ++x)
                n += IsInk(steep, x, y);
            EXPECT_EQ(n, y > 10 && y <= 190 ? 1 : 0) << "dpi " << dpi << " row " << y;
        }
        EXPECT_TRUE(IsInk(shallow, 10, 20));
        EXPECT_TRUE(IsInk(steep, 30, 190));
    }
}

// A width-7 line at y 20 covers rows 17 to 23. Its ends reach at least 2 pixels beyond 15 and 45,
// yet the corners of the ink box stay white, which a square cap would fill.
TEST_F(SurfaceFixture, WidePensHaveRoundEndsAndTheirWidth)
{
    QImage img = WhiteImage(60, 40);
    {
        QPainterSurface s(&img);
        s.SetPen(PenOf(7));
        s.MoveTo(15, 20);
        s.LineTo(45, 20);
    }
    const QRect box = InkBox(img);
    EXPECT_EQ(box.height(), 7) << qPrintable(Picture(img, QRect(0, 10, 60, 20)));
    EXPECT_EQ(box.top(), 17);
    // Round caps: the end pixels reach past the line by half the width,
    // but the corners of the cap stay white.
    EXPECT_LE(box.left(), 13);
    EXPECT_GE(box.right(), 47);
    EXPECT_TRUE(IsWhite(img, box.left(), box.top()));
    EXPECT_TRUE(IsWhite(img, box.right(), box.bottom()));
}

// A transparent background keeps the gaps white. At width 0 the dash period is 24 pixels, so a
// pixel is on where x % 24 < 18.
TEST_F(SurfaceFixture, StyledPensKeepGdiPatternScaledByWidth)
{
    QImage img = WhiteImage(200, 40);
    {
        QPainterSurface s(&img);
        s.SetBkMode(BkMode::Transparent);
        s.SetPen(PenOf(0, PenStyle::Dash));
        s.MoveTo(0, 5);
        s.LineTo(200, 5);
        s.SetPen(PenOf(3, PenStyle::Dot));
        s.MoveTo(0, 20);
        s.LineTo(200, 20);
    }
    // PS_DASH: 18 on, 6 off.
    for (int x = 0; x < 48; ++x)
        EXPECT_EQ(IsInk(img, x, 5), (x % 24) < 18) << x;
    // PS_DOT at width 3: 9 on, 9 off (the wide line runs through the pixel
    // centres, so its dashes may start half a pixel either way).
    QString runs;
    for (int x = 0; x < 60; ++x)
        runs += IsInk(img, x, 20) ? QLatin1Char('#') : QLatin1Char('.');
    EXPECT_TRUE(runs.mid(1, 54) == QStringLiteral("#########.........#########.........#########.........") ||
                runs.mid(0, 54) == QStringLiteral("#########.........#########.........#########........."))
        << qPrintable(runs);
}

// Opaque mode paints the gaps in the background colour. x 3 lies in the first dash, 0 to 17, and x
// 20 lies in the first gap, 18 to 23.
TEST_F(SurfaceFixture, StyledPenGapsTakeTheBackgroundWhenOpaque)
{
    QImage img = WhiteImage(60, 10);
    {
        QPainterSurface s(&img);
        s.SetBkMode(BkMode::Opaque);
        s.SetBkColor(kRed);
        s.SetPen(PenOf(0, PenStyle::Dash));
        s.MoveTo(0, 5);
        s.LineTo(60, 5);
    }
    EXPECT_EQ(img.pixel(3, 5) & 0xffffff, 0x000000u);
    EXPECT_EQ(img.pixel(20, 5) & 0xffffff, 0xff0000u);
}

// NotXorPen turns d into ~(d ^ p), and twice gives ~(~(d ^ p) ^ p) = d. Drawing the same scene
// twice must therefore give back every pixel, overlaps included, provided both passes ink exactly
// the same pixels the same number of times.
TEST_F(SurfaceFixture, NotXorTwiceRestoresThePictureBitForBit)
{
    QImage img = WhiteImage(100, 100);
    {
        // Something to draw over.
        QPainter p(&img);
        QLinearGradient g(0, 0, 100, 100);
        g.setColorAt(0, Qt::yellow);
        g.setColorAt(1, Qt::darkBlue);
        p.fillRect(img.rect(), g);
        p.fillRect(QRect(30, 30, 20, 60), Qt::black);
    }
    const QImage before = img.copy();
    {
        QPainterSurface s(&img);
        s.SetRop2(Rop2::NotXorPen);
        DrawShapes(s);
    }
    EXPECT_NE(img, before);
    {
        QPainterSurface s(&img);
        s.SetRop2(Rop2::NotXorPen);
        DrawShapes(s);
    }
    EXPECT_EQ(img, before);
}

// XorPen on white gives 0xffffff ^ 0xf00fff = 0x0ff000. Not inverts whatever lies below and
// ignores the pen, Nop leaves the pixel alone, and MaskPen ANDs the pen into it. Rows 6 to 9 lie
// on the 0x123456 band filled from row 5.
TEST_F(SurfaceFixture, RasterOperations)
{
    QImage img = WhiteImage(20, 10);
    {
        QPainter p(&img);
        p.fillRect(QRect(0, 5, 20, 5), QColor(0x12, 0x34, 0x56));
    }
    {
        QPainterSurface s(&img);
        s.SetPen(PenOf(0, PenStyle::Solid, TColor::FromRgb(0xf0, 0x0f, 0xff)));
        s.SetRop2(Rop2::XorPen);
        s.MoveTo(0, 1);
        s.LineTo(20, 1);
        s.MoveTo(0, 6);
        s.LineTo(20, 6);
        s.SetRop2(Rop2::Not);
        s.MoveTo(0, 7);
        s.LineTo(20, 7);
        s.SetRop2(Rop2::Nop);
        s.MoveTo(0, 8);
        s.LineTo(20, 8);
        s.SetRop2(Rop2::MaskPen);
        s.MoveTo(0, 9);
        s.LineTo(20, 9);
    }
    EXPECT_EQ(img.pixel(4, 1) & 0xffffff, 0x0ff000u);               // white ^ pen
    EXPECT_EQ(img.pixel(4, 6) & 0xffffff, (0x123456u ^ 0xf00fffu)); // colour ^ pen
    EXPECT_EQ(img.pixel(4, 7) & 0xffffff, (~0x123456u) & 0xffffff); // inverted
    EXPECT_EQ(img.pixel(4, 8) & 0xffffff, 0x123456u);               // untouched
    EXPECT_EQ(img.pixel(4, 9) & 0xffffff, (0x123456u & 0xf00fffu)); // and
}

// The clip (10, 10, 20, 25) lets through columns 10 to 19 and rows 10 to 24, 10 × 15 = 150 pixels.
// Excluding (12, 12, 14, 14) cuts a 2 × 2 hole. Selecting no clip makes the whole image drawable
// and sets ClipBox back to the image bounds.
TEST_F(SurfaceFixture, ClipAndNoClip)
{
    QImage img = WhiteImage(40, 40);
    {
        QPainterSurface s(&img);
        s.IntersectClipRect({10, 10, 20, 25});
        ASSERT_TRUE(s.Clip().has_value());
        EXPECT_EQ(s.ClipBox(), TRect(10, 10, 20, 25));
        s.FillRect({0, 0, 40, 40}, Solid(kBlack));
    }
    EXPECT_EQ(InkBox(img), QRect(QPoint(10, 10), QPoint(19, 24)));
    EXPECT_EQ(InkCount(img, img.rect()), 10 * 15);

    QImage img2 = WhiteImage(40, 40);
    {
        QPainterSurface s(&img2);
        s.IntersectClipRect({10, 10, 20, 25});
        s.ExcludeClipRect({12, 12, 14, 14});
        s.FillRect({0, 0, 40, 40}, Solid(kBlack));
        EXPECT_TRUE(IsWhite(img2, 12, 12));
        EXPECT_TRUE(IsInk(img2, 14, 14));
        s.SelectClip(std::nullopt);
        EXPECT_FALSE(s.Clip().has_value());
        EXPECT_EQ(s.ClipBox(), TRect(0, 0, 40, 40));
        s.FillRect({0, 0, 40, 40}, Solid(kBlack));
    }
    EXPECT_EQ(InkCount(img2, img2.rect()), 40 * 40);
}

// Drawing through an elliptic clip inks exactly the pixels Region::Contains accepts, so the
// region's own test and the surface's clipping agree on every edge pixel.
TEST_F(SurfaceFixture, EllipticClipFollowsRegionContains)
{
    QImage img = WhiteImage(50, 50);
    const Region clip = Region::FromEllipse({5, 8, 45, 40});
    {
        QPainterSurface s(&img);
        s.SelectClip(clip);
        s.FillRect({0, 0, 50, 50}, Solid(kBlack));
    }
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(IsInk(img, x, y), clip.Contains(x, y)) << x << "," << y;
}

// SaveState returns the new depth: 1, 2 and 3. RestoreState(-1) pops the latest save. A positive
// level restores that save and drops it and every later one, so level 2 is gone afterwards and 0
// is refused. The last pop returns to the state at the first save: dotted red pen, CopyPen,
// baseline-centre alignment, no clip and the default font. Popping an empty stack fails.
TEST_F(SurfaceFixture, SaveAndRestoreTheState)
{
    QImage img = WhiteImage(20, 20);
    QPainterSurface s(&img);
    s.SetPen(PenOf(3, PenStyle::Dot, kRed));
    s.SetTextAlign(TextAlign::Baseline | TextAlign::Center);
    EXPECT_EQ(s.SaveState(), 1);
    s.SetPen(PenOf(0));
    s.SetRop2(Rop2::XorPen);
    s.SetFont(Arial(-30));
    s.IntersectClipRect({0, 0, 5, 5});
    s.MoveTo(7, 8);
    EXPECT_EQ(s.SaveState(), 2);
    s.SetBkMode(BkMode::Transparent);
    s.SelectClip(std::nullopt);
    EXPECT_EQ(s.SaveState(), 3);
    s.SetTextCharacterExtra(4);

    EXPECT_TRUE(s.RestoreState(-1)); // back to the third save
    EXPECT_EQ(s.State().charExtra, 0);
    EXPECT_EQ(s.GetBkMode(), BkMode::Transparent);
    EXPECT_TRUE(s.RestoreState(2)); // the second save, by level
    EXPECT_EQ(s.GetBkMode(), BkMode::Opaque);
    ASSERT_TRUE(s.Clip().has_value());
    EXPECT_EQ(s.ClipBox(), TRect(0, 0, 5, 5));
    EXPECT_EQ(s.CurrentPosition(), QPoint(7, 8));
    EXPECT_EQ(s.GetRop2(), Rop2::XorPen);
    EXPECT_FALSE(s.RestoreState(2)); // gone with the restore
    EXPECT_FALSE(s.RestoreState(0));
    EXPECT_TRUE(s.RestoreState(-1));
    EXPECT_EQ(s.Pen(), PenOf(3, PenStyle::Dot, kRed));
    EXPECT_EQ(s.GetRop2(), Rop2::CopyPen);
    EXPECT_EQ(s.GetTextAlign(), TextAlign::Baseline | TextAlign::Center);
    EXPECT_FALSE(s.Clip().has_value());
    EXPECT_EQ(s.Font(), LogFont());
    EXPECT_FALSE(s.RestoreState(-1));

    // The restored clip is the one drawing uses.
    s.IntersectClipRect({0, 0, 5, 5});
    s.SaveState();
    s.SelectClip(std::nullopt);
    s.RestoreState(-1);
    s.FillRect({0, 0, 20, 20}, Solid(kBlack));
    // The 5 × 5 clip lets 25 pixels through; filling without it would ink all 400.
    EXPECT_EQ(InkCount(img, img.rect()), 25);
}

TEST_F(SurfaceFixture, GdiMetricsFromTheOs2Table)
{
    QImage img = WhiteImage(10, 10);
    QPainterSurface s(&img);
    // Liberation Sans: 2048 units per em, usWinAscent 1854, usWinDescent 434.
    s.SetFont(Arial(-100));
    TTextMetrics tm = s.TextMetrics();
    EXPECT_EQ(s.FontEm(), 100);
    // At em 100 the ascent is 1854 × 100 / 2048 = 90.5, rounded to 91, and the descent is 434 ×
    // 100 / 2048 = 21.2, rounded to 21. The height is 91 + 21 = 112, and the internal leading is
    // 112 - 100 = 12.
    EXPECT_EQ(tm.ascent, 91);
    EXPECT_EQ(tm.descent, 21);
    EXPECT_EQ(tm.height, 112);
    EXPECT_EQ(tm.internalLeading, 12);
    EXPECT_GE(tm.externalLeading, 0);
    EXPECT_GT(tm.aveCharWidth, 30);
    EXPECT_GT(tm.maxCharWidth, tm.aveCharWidth);
    // Extents use the cell height, so any text, here "Hg", is 112 tall.
    EXPECT_EQ(s.TextExtent(QStringLiteral("Hg")).height(), 112);
    EXPECT_EQ(s.DeviceFont().pixelSize(), 100);

    // A positive height is the cell height: ascent plus descent.
    s.SetFont(Arial(112));
    // Asking for a cell of 112 gives back the em of 100 it was derived from.
    EXPECT_EQ(s.FontEm(), 100);
    EXPECT_EQ(s.TextMetrics().height, 112);
    s.SetFont(Arial(16));
    EXPECT_EQ(s.TextMetrics().height, 16);

    // 0 is a default size: 12 points at the surface's resolution.
    s.SetFont(Arial(0));
    // 12 points at 96 dpi are 12 × 96 / 72 = 16 pixels.
    EXPECT_EQ(s.FontEm(), 16);
}

// Character extra adds 3 pixels to each of the 8 characters, 24 in all, while justification leaves
// the extent alone. TextFit returns how many characters fit the width and fills partial with the
// running widths. So partial[2], the end of the third character, fits exactly 3 characters, and
// one pixel less fits only 2.
TEST_F(SurfaceFixture, ExtentsCountCharacterExtraButNotJustification)
{
    QImage img = WhiteImage(10, 10);
    QPainterSurface s(&img);
    s.SetFont(Arial(-40));
    const QString text = QStringLiteral("Ein Text");
    const int plain = s.TextExtent(text).width();
    EXPECT_GT(plain, 100);
    s.SetTextJustification(50, 1);
    EXPECT_EQ(s.TextExtent(text).width(), plain);
    s.SetTextCharacterExtra(3);
    EXPECT_EQ(s.TextExtent(text).width(), plain + 3 * text.size());
    QVector<int> partial;
    EXPECT_EQ(s.TextFit(text, plain + 3 * text.size(), &partial), text.size());
    ASSERT_EQ(partial.size(), text.size());
    EXPECT_EQ(partial.last(), plain + 3 * text.size());
    EXPECT_EQ(s.TextFit(text, partial[2], nullptr), 3);
    EXPECT_EQ(s.TextFit(text, partial[2] - 1, nullptr), 2);
    const QVector<int> adv = s.CharAdvances(text);
    EXPECT_EQ(adv[1], partial[1] - partial[0]);
}

TEST_F(SurfaceFixture, TextKeepsItsPhysicalSizeAcrossResolutions)
{
    // The em comes from the caller in device pixels; the same text at 96
    // and at 600 ppi, with the em scaled by the resolution, covers the same
    // share of the picture.
    int heights[2] = {};
    int widths[2] = {};
    int i = 0;
    for (double dpi : {96.0, 600.0}) {
        // 600 / 96 = 6.25
        QImage img = dpi == 96.0 ? WhiteImage(200, 60, dpi) : WhiteImage(1250, 375, dpi);
        {
            QPainterSurface s(&img);
            // The caller scales the em by the resolution: -32 × 6.25 = -200. After dividing by
            // 6.25, the ink height and measured width must land within 1 and 1.5 pixels of the 96
            // ppi results.
            s.SetFont(Arial(dpi == 96.0 ? -32 : -200));
            s.SetBkMode(BkMode::Transparent);
            s.TextOut(0, 0, QStringLiteral("HHH"));
            widths[i] = s.TextExtent(QStringLiteral("HHH")).width();
        }
        heights[i] = InkBox(img, 128).height();
        ++i;
    }
    EXPECT_NEAR(heights[1] / 6.25, heights[0], 1.0);
    EXPECT_NEAR(widths[1] / 6.25, widths[0], 1.5);
}

// Escapement 900 turns the baseline a quarter turn counter-clockwise, so the text runs up from
// (40, 250), and its ink box is more than twice as tall as it is wide.
TEST_F(SurfaceFixture, EscapementNineHundredRunsUpwards)
{
    QImage img = WhiteImage(120, 300);
    {
        QPainterSurface s(&img);
        s.SetFont(Arial(-30, 900));
        s.SetBkMode(BkMode::Transparent);
        s.SetTextAlign(TextAlign::Top | TextAlign::Left);
        s.TextOut(40, 250, QStringLiteral("Ravelin"));
    }
    const QRect box = InkBox(img, 128);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GT(box.height(), 2 * box.width());
    EXPECT_LE(box.bottom(), 250);
    EXPECT_GE(box.left(), 40); // the top of the letters faces left, they lie right of the point
    EXPECT_LE(box.right(), 40 + 35);
    // "R" is at the bottom: it starts at the reference point.
    EXPECT_GE(box.bottom(), 240);
}

// With UpdateCP the 0, 0 given to TextOut play no part. The text starts at the current position,
// and left alignment moves that position on by the width. Right alignment makes the text end at
// the current position and moves it back by the width, to 10 again. LayoutText gives start and
// baseline relative to the reference point. Centring shifts by half the width, and bottom
// alignment puts the baseline the descent above the point.
TEST_F(SurfaceFixture, AlignmentAndCurrentPosition)
{
    QImage img = WhiteImage(300, 100);
    QPainterSurface s(&img);
    s.SetFont(Arial(-20));
    const int w = s.TextExtent(QStringLiteral("abc")).width();
    s.SetTextAlign(TextAlign::UpdateCP);
    s.MoveTo(10, 10);
    s.TextOut(0, 0, QStringLiteral("abc"));
    EXPECT_EQ(s.CurrentPosition(), QPoint(10 + w, 10));
    s.SetTextAlign(TextAlign::UpdateCP | TextAlign::Right);
    s.TextOut(0, 0, QStringLiteral("abc"));
    EXPECT_EQ(s.CurrentPosition(), QPoint(10, 10));

    const TTextMetrics tm = s.TextMetrics();
    s.SetTextAlign(TextAlign::Baseline | TextAlign::Center);
    TextRun run = s.LayoutText(100, 50, QStringLiteral("abc"), {});
    EXPECT_EQ(run.startX, -(w / 2));
    EXPECT_EQ(run.baselineY, 0);
    s.SetTextAlign(TextAlign::Bottom | TextAlign::Right);
    run = s.LayoutText(100, 50, QStringLiteral("abc"), {});
    EXPECT_EQ(run.startX, -w);
    EXPECT_EQ(run.baselineY, -tm.descent);
}

// "Ein  Satz mit l" holds four spaces, which share 61 extra pixels. Since 61 = 4 × 15 + 1, the
// spare pixel must be spent too for the laid-out width to equal natural + 61. The second picture
// draws the last letter alone so that it ends at the box edge, and from one pixel left of that
// letter both pictures must match exactly.
TEST_F(SurfaceFixture, JustificationEndsAtTheBoxEdge)
{
    const QString text = QStringLiteral("Ein  Satz mit l");
    QImage a = WhiteImage(400, 60);
    QImage b = WhiteImage(400, 60);
    int box = 0;
    {
        QPainterSurface s(&a);
        s.SetFont(Arial(-24));
        s.SetBkMode(BkMode::Transparent);
        const int natural = s.TextExtent(text).width();
        box = natural + 61;
        s.SetTextJustification(61, 4); // four spaces
        EXPECT_EQ(s.LayoutText(10, 10, text, {}).width, box);
        s.TextOut(10, 10, text);
    }
    {
        // The last letter drawn alone where the box ends.
        QPainterSurface s(&b);
        s.SetFont(Arial(-24));
        s.SetBkMode(BkMode::Transparent);
        const int last = s.TextExtent(QStringLiteral("l")).width();
        s.TextOut(10 + box - last, 10, QStringLiteral("l"));
    }
    const QRect lastBox = InkBox(b);
    ASSERT_FALSE(lastBox.isEmpty());
    EXPECT_LE(lastBox.right(), 10 + box);
    for (int y = 0; y < 60; ++y)
        for (int x = lastBox.left() - 1; x < 400; ++x)
            ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << x << "," << y;
}

// The advances 40, 25 and 60 put A at 10, W at 10 + 40 = 50 and i at 50 + 25 = 75, exactly where
// the three single TextOut calls draw them. The last advance places nothing.
TEST_F(SurfaceFixture, ExtTextOutPlacesEachCharacterByItsAdvance)
{
    QImage a = WhiteImage(200, 50);
    QImage b = WhiteImage(200, 50);
    {
        QPainterSurface s(&a);
        s.SetFont(Arial(-20));
        s.SetBkMode(BkMode::Transparent);
        const int dx[] = {40, 25, 60};
        s.ExtTextOut(10, 10, 0, nullptr, QStringLiteral("AWi"), dx);
    }
    {
        QPainterSurface s(&b);
        s.SetFont(Arial(-20));
        s.SetBkMode(BkMode::Transparent);
        s.TextOut(10, 10, QStringLiteral("A"));
        s.TextOut(50, 10, QStringLiteral("W"));
        s.TextOut(75, 10, QStringLiteral("i"));
    }
    EXPECT_EQ(a, b);
}

// Opaque fills the rectangle in the background colour even though the mode is transparent. Clipped
// keeps the four W glyphs, which start at x 10, inside columns 20 to 59, and x 100 outside the
// rectangle stays white.
TEST_F(SurfaceFixture, ExtTextOutOpaqueAndClipRectangles)
{
    QImage img = WhiteImage(200, 60);
    {
        QPainterSurface s(&img);
        s.SetFont(Arial(-40));
        s.SetBkMode(BkMode::Transparent);
        s.SetBkColor(kRed);
        const TRect r(20, 5, 60, 50);
        s.ExtTextOut(10, 5, TextOutOption::Opaque | TextOutOption::Clipped, &r, QStringLiteral("WWWW"), {});
    }
    EXPECT_EQ(img.pixel(58, 48) & 0xffffff, 0xff0000u) << "opaque rectangle";
    const QRect ink = InkBox(img, 100);
    EXPECT_GE(ink.left(), 20);
    EXPECT_LE(ink.right(), 59);
    EXPECT_TRUE(IsWhite(img, 100, 30));
}

// In opaque mode the background fills the text cell: the extent width by the cell height. At em 20
// the cell is 18 + 4 = 22 rows (1854 and 434 of 2048 units, rounded), so the fill ends at row 10 +
// 21.
TEST_F(SurfaceFixture, OpaqueBackgroundFillsTheTextCell)
{
    QImage img = WhiteImage(200, 60);
    int w = 0;
    {
        QPainterSurface s(&img);
        s.SetFont(Arial(-20));
        s.SetBkMode(BkMode::Opaque);
        s.SetBkColor(kRed);
        w = s.TextExtent(QStringLiteral("ab")).width();
        s.TextOut(10, 10, QStringLiteral("ab"));
    }
    EXPECT_EQ(img.pixel(10, 10) & 0xffffff, 0xff0000u);
    EXPECT_EQ(img.pixel(10 + w - 1, 10 + 22 - 1) & 0xffffff, 0xff0000u);
    EXPECT_TRUE(IsWhite(img, 10 + w, 10));
    EXPECT_TRUE(IsWhite(img, 10, 10 + 23));
}

// The hatch pattern repeats every 8 pixels and is tied to device coordinates, not to the
// rectangle. The horizontal hatch inks rows where y % 8 is 4. The forward diagonal in the right
// half continues as x % 8 == y % 8 from x 16, just as if it had started at 0.
TEST_F(SurfaceFixture, HatchBrushesUseGdiPatterns)
{
    QImage img = WhiteImage(32, 16);
    {
        QPainterSurface s(&img);
        TBrush hatch;
        hatch.style = BrushStyle::Hatch;
        hatch.color = kBlack;
        hatch.hatch = HatchStyle::Horizontal;
        s.SetBkMode(BkMode::Transparent);
        s.FillRect({0, 0, 16, 16}, hatch);
        hatch.hatch = HatchStyle::FDiagonal;
        s.FillRect({16, 0, 32, 16}, hatch);
    }
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(IsInk(img, 3, y), y % 8 == 4) << y;
        // "\" from the top left, aligned to the device.
        for (int x = 16; x < 32; ++x)
            EXPECT_EQ(IsInk(img, x, y), (x % 8) == (y % 8)) << x << "," << y;
    }
}

// Each of the 2 × 2 source pixels covers 4 × 4 target pixels of the box (2, 2, 10, 10), so pixel x
// reads source column (x - 2) / 4, and column 10 is left out. The box (18, 12, 14, 16) has width
// -4 and is drawn flipped over columns 14 to 17, so column 14 takes source column 1 and column 17
// takes column 0.
TEST_F(SurfaceFixture, StretchImageTakesTheNearestPixel)
{
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 255, 0));
    src.setPixel(0, 1, qRgb(0, 0, 255));
    src.setPixel(1, 1, qRgb(0, 0, 0));
    QImage img = WhiteImage(20, 20);
    {
        QPainterSurface s(&img);
        s.SetStretchMode(StretchMode::ColorOnColor);
        s.StretchImage({2, 2, 10, 10}, src, QRect(0, 0, 2, 2));
        // Mirrored by a negative width.
        s.StretchImage({18, 12, 14, 16}, src, QRect(0, 0, 2, 2));
    }
    for (int y = 2; y < 10; ++y)
        for (int x = 2; x < 10; ++x)
            ASSERT_EQ(img.pixel(x, y), src.pixel((x - 2) / 4, (y - 2) / 4)) << x << "," << y;
    EXPECT_TRUE(IsWhite(img, 10, 5));
    EXPECT_EQ(img.pixel(14, 12), src.pixel(1, 0));
    EXPECT_EQ(img.pixel(17, 12), src.pixel(0, 0));
}

// Opaque lines and stretches into an RGB32 image are written straight into
// its pixels; other formats go through the painter. Both must give the same
// picture, clipped and unclipped. (Odd source sizes keep every target
// pixel's centre off a source pixel's edge, where the painter's fixed-point
// steps may round the other way.)
TEST_F(SurfaceFixture, DirectPixelWritesMatchThePainter)
{
    // Each pixel gets its own colour from its position, so sampling a wrong source pixel shows up
    // as a different value.
    QImage gradient(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x * 7, y * 11, (x * y) % 256));
    // End finishes the surface's drawing before the image is read, and both images are converted
    // to RGB32 so their pixels compare as equal values.
    const auto scene = [&](QImage::Format format) {
        QImage img = WhiteImage(120, 100).convertToFormat(format);
        QPainterSurface s(&img);
        DrawShapes(s);
        // The stretches enlarge the whole 37 × 23 picture and part of it by uneven factors, and
        // under each clip the whole picture is stretched again.
        s.StretchImage({60, 5, 117, 40}, gradient, gradient.rect());
        s.StretchImage({3, 60, 20, 97}, gradient, QRect(5, 4, 21, 9));
        for (const Region &clip :
             {Region::FromRect({10, 10, 70, 60}), Region::FromEllipse({20, 15, 110, 95})}) {
            s.SelectClip(clip);
            s.StretchImage({0, 0, 119, 99}, gradient, gradient.rect());
            DrawShapes(s);
        }
        s.SelectClip(std::nullopt);
        s.End();
        return img.convertToFormat(QImage::Format_RGB32);
    };
    const QImage direct = scene(QImage::Format_RGB32);
    const QImage painted = scene(QImage::Format_RGB888);
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x)
            ASSERT_EQ(direct.pixel(x, y), painted.pixel(x, y)) << x << "," << y;
}

// Every direct path case by case: solid polygon fills (the raster engine's
// spans), one-pixel outlines written as they are worked out, one-to-one
// stretches and gradient fills, each without a clip, under a rectangle and
// under an ellipse, against the painter on an RGB888 copy of the scene.
TEST_F(SurfaceFixture, DirectPathsMatchThePainterCaseByCase)
{
    constexpr int W = 90, H = 70;
    // The five corners form a star that crosses itself, so the alternate and winding rules treat
    // its centre differently.
    const QPoint star[] = {{45, 2}, {60, 66}, {5, 22}, {86, 24}, {28, 67}};
    // Two squares overlapping from (20, 20) to (40, 40), each also reaching past the image edges.
    const QPoint twoSquares[] = {{-5, -5}, {40, -5}, {40, 40}, {-5, 40},
                                 {20, 20}, {95, 20}, {95, 75}, {20, 75}};
    const int twoCounts[] = {4, 4};
    const QPoint turned[] = {{-20, 30}, {30, -25}, {110, 50}, {60, 105}}; // leaves every edge
    const QPoint touching[] = {{40, 0}, {W, 35}, {40, H}, {0, 35}};       // touches every edge
    const QPoint onePixel[] = {{7, 7}, {8, 7}, {8, 8}, {7, 8}};
    // Three equal points: the polygon has no area.
    const QPoint zeroSize[] = {{30, 30}, {30, 30}, {30, 30}};
    const QPoint flat[] = {{5, 40}, {80, 40}};
    const QPoint far[] = {{-3000000, -2000000}, {3000000, 35}, {-2500000, 3100000}}; // scanned exactly
    const QPoint huge[] = {{INT_MIN / 2, 10}, {INT_MAX / 2, 20}, {0, INT_MAX / 2}};  // left to the painter
    std::vector<QPoint> ellipse;
    // 48 corners around (45, 35) with radii 50 and 28, so the sides run past the left and right
    // edges of the 90-pixel-wide image.
    for (int i = 0; i < 48; ++i)
        ellipse.emplace_back(45 + static_cast<int>(std::lround(50 * std::cos(i * M_PI / 24))),
                             35 + static_cast<int>(std::lround(28 * std::sin(i * M_PI / 24))));
    QImage picture(31, 17, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 8, y * 15, 90));
    TFillData gradient;
    gradient.SetKind(TFillKind::Gradient);
    gradient.SetGradientType(TGradienttyp::gtRadial);

    struct Case {
        const char *name;
        std::function<void(Surface &)> draw;
    };
    // Returns a drawing function that captures the points, the rule and the pen by value, so each
    // case keeps its own setup when it is run later.
    const auto polygon = [](std::span<const QPoint> pts, FillRule rule, TPen pen) {
        return [=](Surface &s) {
            s.SetPolyFillMode(rule);
            s.SetPen(pen);
            s.SetBrush(Solid(TColor::FromRgb(30, 140, 90)));
            s.Polygon(pts);
        };
    };
    TPen dashed = PenOf(0, PenStyle::DashDot, kRed);
    const std::vector<Case> cases = {
        {"star alternate", polygon(star, FillRule::Alternate, PenOf(0))},
        {"star winding", polygon(star, FillRule::Winding, PenOf(0))},
        {"two squares",
         [&](Surface &s) {
             s.SetBrush(Solid(kRed));
             s.SetPen(PenOf(0, PenStyle::Null));
             s.PolyPolygon(twoSquares, twoCounts);
         }},
        {"turned over the edges", polygon(turned, FillRule::Alternate, PenOf(0))},
        {"touching the edges", polygon(touching, FillRule::Alternate, dashed)},
        {"ellipse outline dashed", polygon(ellipse, FillRule::Alternate, dashed)},
        {"one pixel", polygon(onePixel, FillRule::Alternate, PenOf(0, PenStyle::Null))},
        {"zero size", polygon(zeroSize, FillRule::Winding, PenOf(0))},
        {"flat", polygon(flat, FillRule::Alternate, PenOf(0))},
        {"far coordinates", polygon(far, FillRule::Alternate, PenOf(0))},
        {"huge coordinates", polygon(huge, FillRule::Winding, PenOf(0))},
        {"stretch one to one",
         [&](Surface &s) {
             // A target of 31 × 17 matches the picture one to one and lies partly left of the
             // image.
             s.StretchImage({-10, 50, 21, 67}, picture, picture.rect());
         }},
        {"stretch one to one inside",
         [&](Surface &s) {
             // A 10 × 10 part of the picture into a 10 × 10 box.
             s.StretchImage({70, 3, 80, 13}, picture, QRect(4, 2, 10, 10));
         }},
        {"gradient fill",
         [&](Surface &s) {
             s.SetPen(PenOf(0));
             // The gradient is filled first, then the one-pixel outline is drawn over its edge.
             gradient.FillPolygon(s, ellipse);
             s.Polyline(ellipse);
         }},
    };
    // Every case runs with no clip, under a rectangle and under an ellipse.
    const std::vector<std::pair<const char *, std::optional<Region>>> clips = {
        {"no clip", std::nullopt},
        {"rectangle", Region::FromRect({12, 9, 71, 52})},
        {"ellipse", Region::FromEllipse({3, 4, 86, 66})},
    };
    for (const Case &c : cases) {
        for (const auto &[clipName, clip] : clips) {
            const auto scene = [&](QImage::Format format) {
                QImage img = WhiteImage(W, H).convertToFormat(format);
                QPainterSurface s(&img);
                s.SelectClip(clip);
                s.SetBkMode(BkMode::Transparent);
                c.draw(s);
                s.End();
                return img.convertToFormat(QImage::Format_RGB32);
            };
            const QImage direct = scene(QImage::Format_RGB32);
            const QImage painted = scene(QImage::Format_RGB888);
            // Differences are counted rather than asserted one by one, so a failing case reports
            // both pictures once.
            int differing = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    differing += direct.pixel(x, y) != painted.pixel(x, y);
            EXPECT_EQ(differing, 0) << c.name << ", " << clipName
                                    << qPrintable(Picture(direct, direct.rect()))
                                    << qPrintable(Picture(painted, painted.rect()));
            // Every case paints something there (a zero-size polygon its
            // outline's dot), so a comparison of two blank images proves
            // nothing.
            EXPECT_FALSE(InkBox(direct, 256).isEmpty()) << c.name << ", " << clipName;
        }
    }
}

// The scanner's spans against the raster engine's own fill, on polygons
// made at random (a fixed seed): integer corners put many pixel centres
// exactly on edges, where a rule of its own would differ; partly outside
// the image, with both fill rules, several polygons at once and more than
// the engine's 32 edges, under no clip, a rectangle and an ellipse.
TEST_F(SurfaceFixture, PolygonSpansAreTheRasterEnginesSpans)
{
    constexpr int W = 70, H = 50;
    // A fixed seed makes every run build the same 600 polygons, so a failure can be reproduced.
    std::mt19937 rng(4711);
    // Corners run from -30 to 100, beyond the 70 × 50 image on every side.
    std::uniform_int_distribution<int> coord(-30, 100);
    const QRegion clips[] = {QRegion(0, 0, W, H), QRegion(8, 5, 50, 37),
                             Region::FromEllipse({2, 1, 66, 48}).ToQRegion()};
    PolygonScanner scanner;
    int differing = 0, painted = 0;
    for (int i = 0; i < 600; ++i) {
        std::vector<QPoint> points;
        std::vector<int> counts;
        // Odd i puts two polygons into one path, even i one.
        for (int k = 0; k < 1 + i % 2; ++k) {
            const size_t before = points.size();
            // Every third polygon takes 3 to 7 random corners, which may cross themselves.
            if (i % 3 == 0) {
                for (int n = 0; n < 3 + i % 5; ++n)
                    points.emplace_back(coord(rng), coord(rng));
            } else {
                // A turned ellipse of 8 or 40 corners.
                const double cx = coord(rng), cy = coord(rng), rx = 1 + rng() % 60, ry = 1 + rng() % 40;
                const double a = (rng() % 360) * M_PI / 180;
                // i % 3 == 1 gives 8 corners and i % 3 == 2 gives 40, more than the 32 edges named
                // above.
                const int n = i % 3 == 1 ? 8 : 40;
                for (int j = 0; j < n; ++j) {
                    const double x = rx * std::cos(2 * M_PI * j / n), y = ry * std::sin(2 * M_PI * j / n);
                    points.emplace_back(
                        static_cast<int>(std::lround(cx + x * std::cos(a) - y * std::sin(a))),
                        static_cast<int>(std::lround(cy + x * std::sin(a) + y * std::cos(a))));
                }
            }
            counts.push_back(static_cast<int>(points.size() - before));
        }
        // The winding rule is used where i % 4 is 0 or 1. With the clip chosen by i % 3 and the
        // polygon count by i % 2, every combination recurs every 12 polygons.
        const bool winding = i % 4 < 2;
        const QRegion &clip = clips[i % 3];
        QImage engine(W, H, QImage::Format_RGB32);
        engine.fill(Qt::white);
        // An identical white copy for the spans to be written into.
        QImage spans = engine;
        {
            QPainter p(&engine);
            p.setClipRegion(clip);
            QPainterPath path;
            path.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
            size_t at = 0;
            for (int n : counts) {
                path.moveTo(points[at]);
                for (int j = 1; j < n; ++j)
                    path.lineTo(points[at + static_cast<size_t>(j)]);
                path.closeSubpath();
                at += static_cast<size_t>(n);
            }
            p.fillPath(path, Qt::black);
        }
        // The scanner gets only the clip's bounding box. FillSpans then writes opaque black inside
        // the clip region itself, the same value the engine's black fill leaves.
        ASSERT_TRUE(scanner.Scan(points, counts, winding, clip.boundingRect()));
        FillSpans(PixelTarget{spans.bits(), spans.bytesPerLine()}, scanner.Spans(), clip, 0xff000000u);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                differing += engine.pixel(x, y) != spans.pixel(x, y);
                painted += IsInk(engine, x, y);
            }
    }
    EXPECT_EQ(differing, 0);
    // Over all 600 polygons the engine must paint more than 100000 pixels, so the comparison is
    // not made between mostly blank images.
    EXPECT_GT(painted, 100000);
    // Beyond the coordinates it follows exactly the scanner declines.
    const QPoint far[] = {{0, 0}, {kScanCoordinateLimit + 1, 5}, {3, 9}};
    const int farCount[] = {3};
    EXPECT_FALSE(scanner.Scan(far, farCount, false, QRect(0, 0, W, H)));
    EXPECT_TRUE(scanner.Spans().empty());
}

// Frame widths of 2 across and 3 down inside the 20 × 15 region leave a 16 × 9 white centre, so
// the frame inks 300 - 144 = 156 pixels. Inverting then turns the frame white and the centre
// black. Filling a region and then inverting it leaves white inside it, whatever was there before.
TEST_F(SurfaceFixture, RegionsFillFrameAndInvert)
{
    QImage img = WhiteImage(40, 40);
    const Region r = Region::FromRect({5, 5, 25, 20});
    {
        QPainterSurface s(&img);
        s.FrameRegion(r, Solid(kBlack), 2, 3);
    }
    EXPECT_EQ(InkBox(img), QRect(QPoint(5, 5), QPoint(24, 19)));
    EXPECT_EQ(InkCount(img, img.rect()), 20 * 15 - 16 * 9);
    {
        QPainterSurface s(&img);
        s.InvertRegion(r);
    }
    EXPECT_EQ(InkCount(img, img.rect()), 16 * 9);
    {
        QPainterSurface s(&img);
        s.FillRegion(Region::FromEllipse({0, 0, 40, 40}), Solid(kBlack));
        s.InvertRegion(Region::FromEllipse({0, 0, 40, 40}));
    }
    EXPECT_TRUE(IsWhite(img, 20, 20));
    EXPECT_TRUE(IsWhite(img, 6, 6));
}

TEST_F(SurfaceFixture, PathsFillWithEitherRule)
{
    // Two overlapping squares drawn the same way round: the winding rule
    // fills the overlap, the alternate rule leaves it out.
    const QPoint pts[] = {{2, 2}, {22, 2}, {22, 22}, {2, 22}, {12, 12}, {32, 12}, {32, 32}, {12, 32}};
    const int counts[] = {4, 4};
    for (FillRule rule : {FillRule::Alternate, FillRule::Winding}) {
        QImage img = WhiteImage(40, 40);
        QImage viaRegion = WhiteImage(40, 40);
        {
            QPainterSurface s(&img);
            s.SetPolyFillMode(rule);
            s.SetBrush(Solid(kBlack));
            s.BeginPath();
            s.PolyPolygon(pts, counts);
            s.EndPath();
            s.FillPath();
        }
        {
            QPainterSurface s(&viaRegion);
            s.SetPolyFillMode(rule);
            s.BeginPath();
            s.PolyPolygon(pts, counts);
            s.EndPath();
            // Filling the region made from the path must give the same image as FillPath, under
            // either rule.
            s.FillRegion(s.PathToRegion(), Solid(kBlack));
        }
        EXPECT_EQ(IsInk(img, 17, 17), rule == FillRule::Winding);
        EXPECT_TRUE(IsInk(img, 5, 5));
        EXPECT_TRUE(IsWhite(img, 22, 5)); // right edge outside
        EXPECT_EQ(img, viaRegion);
    }
}

// A polygon with a clear brush and a stroked closed path through the same three points must give
// identical images.
TEST_F(SurfaceFixture, StrokePathAndPolygonOutline)
{
    QImage a = WhiteImage(30, 30);
    QImage b = WhiteImage(30, 30);
    const QPoint pts[] = {{3, 3}, {20, 5}, {15, 25}};
    {
        QPainterSurface s(&a);
        s.SetBrush(Clear());
        s.Polygon(pts);
    }
    {
        QPainterSurface s(&b);
        s.BeginPath();
        s.MoveTo(3, 3);
        s.LineTo(20, 5);
        s.LineTo(15, 25);
        s.CloseFigure();
        s.EndPath();
        s.StrokePath();
    }
    EXPECT_EQ(a, b) << qPrintable(Picture(a, QRect(0, 0, 25, 28)))
                    << qPrintable(Picture(b, QRect(0, 0, 25, 28)));
    // Every vertex pixel is part of the closed outline.
    EXPECT_TRUE(IsInk(a, 3, 3));
    EXPECT_TRUE(IsInk(a, 20, 5));
    EXPECT_TRUE(IsInk(a, 15, 25));
}

// Coordinates at the int limits, pens of width 0, dotted and 4, and fonts with INT_MIN and INT_MAX
// height or width must all return. Beyond that, only a positive text extent and the fill of the
// image are checked.
TEST_F(SurfaceFixture, HugeCoordinatesNeitherHangNorCrash)
{
    QImage img = WhiteImage(50, 50);
    {
        QPainterSurface s(&img);
        s.SetBrush(Solid(kBlack));
        s.SetPen(PenOf(0));
        s.MoveTo(INT_MIN, INT_MIN);
        s.LineTo(INT_MAX, INT_MAX);
        s.MoveTo(-2000000000, 25);
        s.LineTo(2000000000, 25);
        s.Rectangle({INT_MIN, INT_MIN, INT_MAX, INT_MAX});
        s.Ellipse({-1000000000, -1000000000, 1000000000, 1000000000});
        s.SetPen(PenOf(0, PenStyle::Dot));
        s.Ellipse({-100000000, 10, 100000000, 40});
        s.SetPen(PenOf(4));
        s.MoveTo(-1000000000, 10);
        s.LineTo(1000000000, 12);
        LogFont f;
        f.height = INT_MIN;
        f.width = INT_MIN;
        s.SetFont(f);
        s.TextOut(INT_MAX, INT_MIN, QStringLiteral("x"));
        f.height = INT_MAX;
        f.width = 0;
        s.SetFont(f);
        EXPECT_GT(s.TextExtent(QStringLiteral("x")).width(), 0);
    }
    // The middle of the huge rectangle is its brush.
    EXPECT_TRUE(IsInk(img, 5, 45));
}

TEST_F(SurfaceFixture, DrawsWithAPainterTheCallerOwns)
{
    QImage img = WhiteImage(40, 40);
    QPainter p(&img);
    p.translate(7, 7); // the surface works in device pixels all the same
    {
        QPainterSurface s(&p);
        EXPECT_EQ(s.Caps().target, SurfaceTarget::Image);
        s.FillRect({0, 0, 10, 10}, Solid(kBlack));
    }
    EXPECT_EQ(p.transform(), QTransform::fromTranslate(7, 7)); // given back
    p.end();
    // FillRect (0, 0, 10, 10) inks columns and rows 0 to 9, the QRect(0, 0, 10, 10), as it would
    // on an image of its own.
    EXPECT_EQ(InkBox(img), QRect(0, 0, 10, 10));
}

// The width is set to twice the average character width. The reported average then doubles to
// within 1, "MMMM" doubles to within 6, and the height stays the same.
TEST_F(SurfaceFixture, FontWidthStretchesTheCharacters)
{
    QImage img = WhiteImage(10, 10);
    QPainterSurface s(&img);
    LogFont f = Arial(-40);
    s.SetFont(f);
    const int natural = s.TextExtent(QStringLiteral("MMMM")).width();
    const int average = s.TextMetrics().aveCharWidth;
    const int height = s.TextMetrics().height;
    f.width = average * 2;
    s.SetFont(f);
    EXPECT_NEAR(s.TextMetrics().aveCharWidth, 2 * average, 1);
    EXPECT_NEAR(s.TextExtent(QStringLiteral("MMMM")).width(), 2 * natural, 6);
    EXPECT_EQ(s.TextMetrics().height, height); // the height stays
}

// Mixes characters the face may lack, a summation sign and an emoji stored as a surrogate pair,
// with a tab. The text must still ink more than 50 pixels.
TEST_F(SurfaceFixture, CharactersTheFaceLacksStillDraw)
{
    QImage img = WhiteImage(200, 60);
    {
        QPainterSurface s(&img);
        s.SetFont(Arial(-30));
        s.SetBkMode(BkMode::Transparent);
        s.TextOut(5, 5, QStringLiteral("a\u2211\U0001F600b\tc"));
    }
    EXPECT_GT(InkCount(img, img.rect()), 50);
}

// An SVG generator is a vector target of kind Image, with the resolution set on it. A printer in
// PDF mode reports kind Printer and its own resolution. A target given to the constructor
// overrides the one the surface finds, and Screen is not a vector target.
TEST_F(SurfaceFixture, CapsOfSvgAndPrinterTargets)
{
    QTemporaryDir dir;
    QSvgGenerator svg;
    svg.setFileName(dir.filePath(QStringLiteral("caps.svg")));
    svg.setSize(QSize(100, 80));
    svg.setResolution(300);
    {
        QPainterSurface s(&svg);
        ASSERT_TRUE(s.IsActive());
        EXPECT_TRUE(s.Caps().vector);
        EXPECT_EQ(s.Caps().target, SurfaceTarget::Image);
        EXPECT_EQ(s.Caps().dpiX, 300);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("caps.pdf")));
    {
        QPainterSurface s(&printer);
        ASSERT_TRUE(s.IsActive());
        EXPECT_TRUE(s.Caps().vector);
        EXPECT_EQ(s.Caps().target, SurfaceTarget::Printer);
        EXPECT_EQ(s.Caps().dpiY, printer.resolution());
    }
    // A target given by the caller wins.
    QImage img = WhiteImage(4, 4);
    QPainterSurface screen(&img, SurfaceTarget::Screen);
    EXPECT_EQ(screen.Caps().target, SurfaceTarget::Screen);
    EXPECT_FALSE(screen.Caps().vector);
}
