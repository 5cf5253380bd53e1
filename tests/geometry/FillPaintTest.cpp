// Fills drawn on a surface: solid colours with the brush, gradients and
// pictures clipped to the shape, the screen cache and the printer paths.
#include "geometry/QPainterSurface.h"
#include "geometry/RecordingSurface.h"
#include "geometry/Region.h"
#include "geometry/TFillData.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPdfWriter>
#include <QSet>
#include <gtest/gtest.h>

#include <vector>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);

// RGB32 makes every pixel opaque, so pixel() compares exactly with qRgb values, and kWhite stands
// for "not painted".
QImage WhiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

// The corners of the rectangle in the order top-left, top-right, bottom-right, bottom-left; every
// shape built this way turns the same way round, which the hole test below relies on.
std::vector<QPoint> RectPoints(int l, int t, int r, int b)
{
    return {{l, t}, {r, t}, {r, b}, {l, b}};
}

TFillData Solid(TColor c)
{
    TFillData f;
    f.SetKind(TFillKind::Solid);
    f.SetColor(c);
    return f;
}

TFillData Gradient(TGradienttyp type = TGradienttyp::gtLinear)
{
    TFillData f;
    f.SetKind(TFillKind::Gradient);
    f.SetGradientType(type);
    f.Palette().Stop(1)->SetColor(TColor::FromRgb(0, 0, 255)); // black to blue: never white
    return f;
}

// Encodes the image as BMP in memory, which is the form SetPictureData receives in these tests.
QByteArray PictureBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(image);
    return bytes;
}

// The StretchImage records of a recording surface; every gradient or picture fill checked through
// a recording ends in one or more of these.
std::vector<const SurfaceRecord *> Stretches(const RecordingSurface &s)
{
    std::vector<const SurfaceRecord *> out;
    for (const SurfaceRecord &r : s.Records())
        if (r.kind == SurfaceRecord::Kind::StretchImage)
            out.push_back(&r);
    return out;
}

} // namespace

// A solid fill must draw through the brush alone and leave the surface's own pen and brush as they
// were.
TEST(FillPaint, SolidFillUsesTheBrushAndRestoresPenAndBrush)
{
    QImage image = WhiteImage(80, 80);
    {
        QPainterSurface s(&image);
        TPen pen;
        pen.style = PenStyle::Dash;
        pen.width = 3;
        s.SetPen(pen);
        TBrush brush;
        brush.color = TColor::FromRgb(1, 2, 3);
        s.SetBrush(brush);

        TFillData fill = Solid(TColor::FromRgb(200, 0, 0));
        const auto pts = RectPoints(10, 10, 50, 50);
        fill.FillPolygon(s, pts);
        EXPECT_EQ(s.Pen(), pen);
        EXPECT_EQ(s.Brush(), brush);
        s.End();
    }
    EXPECT_EQ(image.pixel(30, 30), qRgb(200, 0, 0));
    // The corner (10, 10) is filled too, so the fill covers the polygon's top-left edge.
    EXPECT_EQ(image.pixel(10, 10), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(5, 30), kWhite);
    EXPECT_EQ(image.pixel(60, 30), kWhite);
    // No outline was drawn: the pen was off.
    EXPECT_EQ(image.pixel(51, 30), kWhite);
}

// A default TFillData has no fill kind, and none of the three fill calls may leave any record.
TEST(FillPaint, NoFillDrawsNothing)
{
    RecordingSurface s;
    TFillData none;
    const auto pts = RectPoints(0, 0, 10, 10);
    none.FillPolygon(s, pts);
    none.FillRegion(s, Region::FromRect(TRect(0, 0, 10, 10)));
    // One polygon made of all four points.
    const int counts[] = {4};
    none.FillPolyPolygon(s, pts, counts);
    EXPECT_TRUE(s.IsEmpty());
}

// Each fill path must clip the gradient to the intersection of the shape and the surface's clip,
// then give back the clip and the stretch mode that were set before.
TEST(FillPaint, GradientStaysInsideShapeAndClip)
{
    for (TFillPath path : {TFillPath::Screen, TFillPath::Printer, TFillPath::PrinterBanded}) {
        QImage image = WhiteImage(120, 120);
        QPainterSurface s(&image);
        s.IntersectClipRect(TRect(0, 0, 70, 120));
        const std::optional<Region> before = s.Clip();
        const int stretchBefore = s.GetStretchMode();

        TFillData fill = Gradient(TGradienttyp::gtRadial);
        const std::vector<QPoint> triangle = {{10, 10}, {110, 10}, {10, 110}};
        fill.FillPolygon(s, triangle, path);

        ASSERT_TRUE(s.Clip().has_value());
        EXPECT_EQ(s.Clip()->Bounds(), before->Bounds());
        EXPECT_EQ(s.GetStretchMode(), stretchBefore);
        s.End();

        SCOPED_TRACE(static_cast<int>(path));
        EXPECT_NE(image.pixel(20, 20), kWhite);
        EXPECT_NE(image.pixel(60, 40), kWhite);
        EXPECT_EQ(image.pixel(80, 20), kWhite); // in the triangle, outside the clip
        // The hypotenuse runs along x + y = 120, and 60 + 65 = 125 lies beyond it.
        EXPECT_EQ(image.pixel(60, 65), kWhite); // in the clip, outside the triangle
        EXPECT_EQ(image.pixel(5, 50), kWhite);
        // Inside triangle and clip every pixel is painted.
        for (int y = 12; y < 100; y += 3)
            for (int x = 12; x < std::min(69, 108 - y); x += 3)
                EXPECT_NE(image.pixel(x, y), kWhite) << x << "," << y;
    }
}

// A linear gradient is rendered once into a screen cache, which is then stretched into each shape;
// the cache is rendered again only after a change to the fill marks it dirty.
TEST(FillPaint, ScreenCacheIsReusedUntilTheFillChanges)
{
    RecordingSurface s;
    TFillData fill = Gradient();
    const auto small = RectPoints(0, 0, 200, 100);
    const auto moved = RectPoints(300, 300, 500, 400);
    fill.FillPolygon(s, small);
    EXPECT_FALSE(fill.Dirty());
    // Same size at another place: the cache is reused, so both stretches carry the same image.
    fill.FillPolygon(s, moved); // same size elsewhere
    fill.SetGradientAngle(90);
    EXPECT_TRUE(fill.Dirty());
    fill.FillPolygon(s, small);

    const auto st = Stretches(s);
    ASSERT_EQ(st.size(), 3u);
    // A 200 × 100 box keeps its shape in a cache whose longer side is 512, giving 512 × 256.
    EXPECT_EQ(st[0]->image.size(), QSize(512, 256));
    EXPECT_EQ(st[0]->image.cacheKey(), st[1]->image.cacheKey());
    EXPECT_NE(st[1]->image.cacheKey(), st[2]->image.cacheKey());
    EXPECT_EQ(st[0]->rect, TRect(0, 0, 200, 100));
    EXPECT_EQ(st[1]->rect, TRect(300, 300, 500, 400));
    EXPECT_EQ(st[0]->state.stretchMode, StretchMode::ColorOnColor);
    ASSERT_TRUE(st[0]->state.clip.has_value());
    // The stretch is clipped to the shape's region, here the same as its box.
    EXPECT_EQ(st[0]->state.clip->Bounds(), TRect(0, 0, 200, 100));
    // The shape's region follows it to each place (it is kept between
    // repaints at the same place only).
    ASSERT_TRUE(st[1]->state.clip.has_value() && st[2]->state.clip.has_value());
    EXPECT_EQ(st[1]->state.clip->Bounds(), TRect(300, 300, 500, 400));
    EXPECT_EQ(st[2]->state.clip->Bounds(), TRect(0, 0, 200, 100));
    // The clip is gone again afterwards (there was none).
    EXPECT_FALSE(s.Clip().has_value());

    // Radial and the other types cache at 256.
    TFillData radial = Gradient(TGradienttyp::gtRadial);
    radial.FillPolygon(s, RectPoints(0, 0, 100, 300));
    // Radial's longer side is 256, so a box of 100 × 300 gives 100 / 300 · 256 ≈ 85 by 256.
    EXPECT_EQ(Stretches(s).back()->image.size(), QSize(85, 256));
}

// Images take the screen cache stretched once to the shape's box; every
// paint and repaint must show what stretching the cache into the shape
// gives, under any clip. Boxes larger than the cache stretch it directly.
TEST(FillPaint, GradientRepaintsShowTheStretchedCache)
{
    const std::vector<std::vector<QPoint>> shapes = {
        {{10, 10}, {110, 30}, {40, 95}},                      // triangle
        {{-30, 20}, {60, -25}, {140, 60}, {50, 130}},         // leaving every edge
        {{5, 50}, {115, 52}, {115, 55}, {5, 53}},             // thin
        {{-400, -300}, {700, -300}, {700, 600}, {-400, 600}}, // larger than the cache
    };
    const std::vector<std::optional<Region>> clips = {std::nullopt, Region::FromRect({20, 15, 90, 100}),
                                                      Region::FromEllipse({0, 10, 120, 110})};
    // Every gradient type against every shape and clip; the fill outlives the inner loops, so a
    // later paint may reuse a cache made by an earlier one.
    for (int type = 0; type < kGradientTypeCount; ++type) {
        TFillData fill = Gradient(static_cast<TGradienttyp>(type));
        for (size_t k = 0; k < shapes.size(); ++k) {
            for (size_t c = 0; c < clips.size(); ++c) {
                SCOPED_TRACE(testing::Message() << "type " << type << ", shape " << k << ", clip " << c);
                // Each call paints a new image with the same fill, so the second call is a repaint
                // from the cache.
                const auto paint = [&]() {
                    QImage image = WhiteImage(120, 120);
                    QPainterSurface s(&image);
                    s.SelectClip(clips[c]);
                    fill.FillPolygon(s, shapes[k]);
                    s.End();
                    return image;
                };
                const QImage first = paint();
                const QImage repaint = paint();
                // The cache stretched by the surface under the shape and the clip.
                QImage expected = WhiteImage(120, 120);
                {
                    const Region shape = Region::FromPolygon(shapes[k], FillRule::Alternate);
                    QPainterSurface s(&expected);
                    s.SetStretchMode(StretchMode::ColorOnColor);
                    // The expected picture comes from stretching the whole cache into the shape's
                    // box under the clip combined with the shape, with ColorOnColor, the mode the
                    // fill sets.
                    s.SelectClip(clips[c] ? clips[c]->And(shape) : shape);
                    s.StretchImage(shape.Bounds(), fill.ScreenCache(), fill.ScreenCache().rect());
                }
                EXPECT_EQ(first, expected);
                EXPECT_EQ(repaint, expected);
            }
        }
    }
}

// The screen cache fits the box into 512 on its longer side and never goes below one pixel, so
// 2000 × 1 gives 512 × 1 and 4000 × 300 gives 512 × 38 (300 · 512 / 4000 = 38.4); the print size
// keeps small boxes as they are, at 100 × 100 and 1000 × 1000.
TEST(FillPaint, ThinShapesKeepAVisibleGradient)
{
    struct Case {
        int w, h;
        QSize screen;
        QSize print;
    };
    TFillData fill = Gradient();
    for (const Case c : {Case{2000, 1, {512, 1}, {843, 1}}, Case{1, 3000, {1, 512}, {1, 948}},
                         Case{1000, 1000, {512, 512}, {1000, 1000}}, Case{4000, 300, {512, 38}, {948, 70}},
                         Case{100, 100, {512, 512}, {100, 100}}}) {
        EXPECT_EQ(fill.ScreenCacheSize(c.w, c.h), c.screen) << c.w << "x" << c.h;
        EXPECT_EQ(TFillData::PrintSize(c.w, c.h), c.print) << c.w << "x" << c.h;
    }
    // A huge box must get the same width whether its height is huge or 5.
    EXPECT_EQ(TFillData::PrintSize(INT_MAX, INT_MAX).width(), TFillData::PrintSize(INT_MAX, 5).width());

    // A one-pixel strip on a 600-pixel image still shows the gradient.
    for (TFillPath path : {TFillPath::Screen, TFillPath::Printer}) {
        // The strip is row 1 only: row 0 must stay white, blue must grow from left to right and
        // red must stay 0, as it does in a gradient from black to blue.
        QImage image = WhiteImage(600, 3);
        QPainterSurface s(&image);
        fill.FillRegion(s, Region::FromRect(TRect(0, 1, 600, 2)), path);
        s.End();
        EXPECT_EQ(image.pixel(300, 0), kWhite);
        EXPECT_LT(qBlue(image.pixel(5, 1)), qBlue(image.pixel(590, 1)));
        EXPECT_EQ(qRed(image.pixel(590, 1)), 0);
    }
}

// On the printer path, 24 boxes of the same size at different places must share one rendered
// picture.
TEST(FillPaint, PrinterPathRendersOnceForEveryPositionOfTheSameSize)
{
    RecordingSurface s(600, 600);
    TFillData fill = Gradient(TGradienttyp::gtRect);
    for (int i = 0; i < 24; ++i) {
        // Three columns and eight rows, with a gap between the boxes.
        const int x = (i % 3) * 2000;
        const int y = (i / 3) * 800;
        fill.FillPolygon(s, RectPoints(x, y, x + 1800, y + 700), TFillPath::Printer);
    }
    const auto st = Stretches(s);
    ASSERT_EQ(st.size(), 24u);
    QSet<qint64> images;
    for (const SurfaceRecord *r : st) {
        images.insert(r->image.cacheKey());
        EXPECT_EQ(r->image.size(), QSize(759, 294));
    }
    EXPECT_EQ(images.size(), 1);
}

TEST(FillPaint, APdfHoldsTheGradientOfManyPositionsOnce)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        QPainterSurface s(&writer);
        ASSERT_TRUE(s.IsActive());
        TFillData fill = Gradient(TGradienttyp::gtRadial);
        for (TFillPath path : {TFillPath::Printer, TFillPath::Screen})
            for (int i = 0; i < 24; ++i) {
                // Three columns by eight rows of 700 × 350 boxes on an A4 page at 300 dpi.
                const int x = 50 + (i % 3) * 800;
                const int y = 50 + (i / 3) * 420;
                fill.FillPolygon(s, RectPoints(x, y, x + 700, y + 350), path);
            }
        s.End();
    }
    // One picture for the printer path and one for the screen cache.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 2);
    // 48 fills, yet the file stays small, because the pictures are not repeated for each box.
    EXPECT_LT(pdf.size(), 2 * 1024 * 1024);
}

// The banded path sets no clip: it copies each rectangle of the shape's region cut to the current
// clip, and gives the clip back afterwards.
TEST(FillPaint, BandedPrintingCopiesRectanglesWithoutAClip)
{
    RecordingSurface s(600, 600);
    s.IntersectClipRect(TRect(0, 0, 150, 1000));
    TFillData fill = Gradient();
    const std::vector<QPoint> diamond = {{100, 0}, {200, 100}, {100, 200}, {0, 100}};
    fill.FillPolygon(s, diamond, TFillPath::PrinterBanded);

    const auto st = Stretches(s);
    // The diamond's slanted edges split its region into many rectangles.
    ASSERT_GT(st.size(), 10u); // one copy per rectangle of the region
    for (const SurfaceRecord *r : st) {
        EXPECT_FALSE(r->state.clip.has_value());
        EXPECT_LE(r->rect.right, 150); // cut to the old clip
        // Rendered at the box's size, as it is smaller than 512 x 512.
        EXPECT_NEAR(r->image.width(), 200, 1);
        EXPECT_NEAR(r->image.height(), 200, 1);
        // Each copy takes its source from inside the rendered picture.
        EXPECT_TRUE(r->image.rect().contains(r->source));
    }
    ASSERT_TRUE(s.Clip().has_value());
    EXPECT_EQ(s.Clip()->Bounds(), TRect(0, 0, 150, 1000));

    // On an image the bands give the same picture as the unbanded path.
    QImage banded = WhiteImage(200, 200), plain = WhiteImage(200, 200);
    {
        // Both surfaces paint inside this scope, and the pixels are compared only after it closes.
        QPainterSurface a(&banded);
        fill.FillPolygon(a, diamond, TFillPath::PrinterBanded);
        QPainterSurface b(&plain);
        fill.FillPolygon(b, diamond, TFillPath::Printer);
    }
    int differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (std::abs(qBlue(banded.pixel(x, y)) - qBlue(plain.pixel(x, y))) > 4 ||
                (banded.pixel(x, y) == kWhite) != (plain.pixel(x, y) == kWhite))
                ++differing;
    // A pixel counts as different when its blue differs by more than 4 or only one image painted
    // it; fewer than 200 of the 40 000 pixels may differ.
    EXPECT_LT(differing, 200); // 0.5 %
}

// The 3 × 2 picture stretched over a 60 × 40 box gives each source pixel 20 × 20 pixels: (45, 25)
// lies 35 and 15 in from the box's corner, which is source (1, 0).
TEST(FillPaint, PictureFillsStretchAndTile)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixel(x, y, qRgb(x * 100, y * 100, 50));
    TFillData fill;
    fill.SetKind(TFillKind::Picture);
    fill.SetPictureData(PictureBytes(picture));

    QImage stretched = WhiteImage(70, 50);
    {
        QPainterSurface s(&stretched);
        fill.FillPolygon(s, RectPoints(10, 10, 70, 50));
    }
    EXPECT_EQ(stretched.pixel(5, 5), kWhite);
    EXPECT_EQ(stretched.pixel(15, 15), picture.pixel(0, 0));
    EXPECT_EQ(stretched.pixel(65, 45), picture.pixel(2, 1));
    EXPECT_EQ(stretched.pixel(45, 25), picture.pixel(1, 0));

    // Mode 1 tiles the picture from the shape's top-left corner (7, 5), so pixel (x, y) shows
    // source pixel ((x - 7) mod 3, (y - 5) mod 2).
    fill.SetPictureMode(1);
    QImage tiled = WhiteImage(700, 40);
    {
        QPainterSurface s(&tiled);
        fill.FillPolygon(s, RectPoints(7, 5, 690, 40));
    }
    EXPECT_EQ(tiled.pixel(3, 20), kWhite);
    for (int y = 5; y < 40; y += 3)
        for (int x = 7; x < 690; x += 11)
            ASSERT_EQ(tiled.pixel(x, y), picture.pixel((x - 7) % 3, (y - 5) % 2)) << x << "," << y;

    // A picture that does not decode draws nothing, and is kept.
    TFillData broken;
    broken.SetKind(TFillKind::Picture);
    // The data starts like a BMP but cannot be decoded; the fill must draw nothing and keep the
    // bytes unchanged.
    broken.SetPictureData("BM but nothing else");
    RecordingSurface r;
    broken.FillPolygon(r, RectPoints(0, 0, 50, 50));
    EXPECT_TRUE(Stretches(r).empty());
    EXPECT_EQ(broken.PictureData(), QByteArray("BM but nothing else"));
}

// Both rectangles come from RectPoints and so turn the same way round; under Winding the inner one
// would be filled, so the hole at (30, 30) shows that the Alternate rule was used, while the
// surface's own mode is left at Winding.
TEST(FillPaint, PolyPolygonAndRegionUseTheAlternateRule)
{
    const auto outer = RectPoints(0, 0, 60, 60);
    const auto inner = RectPoints(20, 20, 40, 40);
    std::vector<QPoint> pts(outer.begin(), outer.end());
    pts.insert(pts.end(), inner.begin(), inner.end());
    const int counts[] = {4, 4};
    for (TFillData fill : {Solid(TColor::FromRgb(0, 128, 0)), Gradient()}) {
        QImage image = WhiteImage(60, 60);
        {
            QPainterSurface s(&image);
            s.SetPolyFillMode(FillRule::Winding);
            fill.FillPolyPolygon(s, pts, counts);
            EXPECT_EQ(s.GetPolyFillMode(), FillRule::Winding);
        }
        EXPECT_NE(image.pixel(10, 10), kWhite);
        EXPECT_EQ(image.pixel(30, 30), kWhite); // the hole
        EXPECT_NE(image.pixel(50, 50), kWhite);
    }
    // Counts that do not fit the points draw nothing.
    RecordingSurface r;
    // The counts add up to 13 points, but only 8 are given.
    const int tooMany[] = {4, 9};
    Solid(TColor::FromRgb(0, 0, 0)).FillPolyPolygon(r, pts, tooMany);
    EXPECT_TRUE(r.IsEmpty());

    QImage image = WhiteImage(60, 60);
    {
        QPainterSurface s(&image);
        // A region fill follows the region's own shape: the corner (1, 1) lies outside the
        // ellipse.
        Gradient().FillRegion(s, Region::FromEllipse(TRect(0, 0, 60, 60)));
    }
    EXPECT_EQ(image.pixel(1, 1), kWhite);
    EXPECT_NE(image.pixel(30, 30), kWhite);
}

// The expected shades are fixed colours: no fill gives 192 grey and a picture 128 grey. A gradient
// whose first stop is blue gives 46, 46, 107 dark and 51, 51, 153 light, the red solid's 107, 46,
// 46 and 153, 51, 51 with red and blue swapped, so a gradient is shaded by its first stop's
// colour.
TEST(FillPaint, ShadesFollowTheFill)
{
    struct Case {
        const char *name;
        TFillData fill;
        QRgb dark;
        QRgb light;
    };
    TFillData picture;
    picture.SetKind(TFillKind::Picture);
    TFillData blueFirst = Gradient();
    blueFirst.Palette().Stop(0)->SetColor(TColor::FromRgb(0, 0, 255));
    const std::vector<Case> cases = {
        {"none", TFillData(), qRgb(192, 192, 192), qRgb(192, 192, 192)},
        {"picture", picture, qRgb(128, 128, 128), qRgb(128, 128, 128)},
        {"red", Solid(TColor::FromRgb(255, 0, 0)), qRgb(107, 46, 46), qRgb(153, 51, 51)},
        {"grey", Solid(TColor::FromRgb(200, 200, 200)), qRgb(76, 76, 76), qRgb(102, 102, 102)},
        {"gradient from blue", blueFirst, qRgb(46, 46, 107), qRgb(51, 51, 153)},
    };
    for (const Case &c : cases) {
        for (bool darker : {true, false}) {
            QImage image = WhiteImage(30, 30);
            {
                QPainterSurface s(&image);
                const TPen pen = s.Pen();
                c.fill.DrawShade(s, RectPoints(5, 5, 25, 25), darker);
                EXPECT_EQ(s.Pen(), pen);
            }
            EXPECT_EQ(image.pixel(15, 15), darker ? c.dark : c.light) << c.name << " " << darker;
            // (26, 15) lies just outside the shaded square, which reaches 25, so no outline was
            // drawn around it.
            EXPECT_EQ(image.pixel(26, 15), kWhite) << c.name; // no outline
        }
    }
}
