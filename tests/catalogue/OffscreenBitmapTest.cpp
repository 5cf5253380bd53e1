// The off-screen bitmap: drawn through its surface, copied to a target with
// the part above the page cut in proportion, never read outside its pixels.
#include "PictureTestSupport.h"

#include "catalogue/OffscreenBitmap.h"
#include "geometry/QPainterSurface.h"

#include <QPainter>

// ClipCopy trims both rectangles in place. The destination is cut at the page top (y = 0) and the
// source is cut by the same share. The source is also cut to the bitmap's 2000 pixels, and the
// destination by the same share. For example, 100 of the 400 destination rows lie above the page,
// so 50 of the 200 source rows go and the source starts at 50. A source of 1900..2100 loses its
// last half, so a 400-high destination keeps 200.
TEST(OffscreenBitmap, CopiesAreCutToThePageAndToTheBitmap)
{
    // The copies field is what ClipCopy must return; the two wanted rectangles are checked only
    // when it copies.
    struct Case {
        const char *what;
        TRect dest, source;
        bool copies;
        TRect wantDest, wantSource;
    } cases[] = {
        {"plain", {10, 20, 210, 420}, {0, 0, 100, 200}, true, {10, 20, 210, 420}, {0, 0, 100, 200}},
        {"100 pixels above the page",
         {0, -100, 200, 300},
         {0, 0, 100, 200},
         true,
         {0, 0, 200, 300},
         {0, 50, 100, 200}},
        {"bottom on the page edge", {0, -400, 200, 0}, {0, 0, 100, 200}, false, {}, {}},
        {"wholly above", {0, -400, 200, -10}, {0, 0, 100, 200}, false, {}, {}},
        {"last band past the bitmap",
         {0, 0, 100, 400},
         {0, 1900, 100, 2100},
         true,
         {0, 0, 100, 200},
         {0, 1900, 100, 2000}},
        {"past the right edge",
         {0, 0, 400, 100},
         {1800, 0, 2200, 100},
         true,
         {0, 0, 200, 100},
         {1800, 0, 2000, 100}},
        {"empty source", {0, 0, 100, 100}, {0, 0, 0, 100}, false, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // These are copies, because ClipCopy changes the rectangles it is given.
        TRect d = c.dest, s = c.source;
        EXPECT_EQ(TOffscreenBitmap::ClipCopy(d, s), c.copies);
        if (c.copies) {
            EXPECT_EQ(d, c.wantDest);
            EXPECT_EQ(s, c.wantSource);
        }
    }
}

TEST(OffscreenBitmap, DrawsAndCopiesInMemory)
{
    NoQtWarnings quiet;
    // Each call gives the same object.
    TOffscreenBitmap &bitmap = OffscreenBitmap();
    EXPECT_EQ(&bitmap, &OffscreenBitmap());
    ASSERT_EQ(bitmap.Image().size(), QSize(2000, 2000));
    EXPECT_EQ(bitmap.Image().format(), QImage::Format_RGB32);

    QPainterSurface &canvas = bitmap.Canvas();
    TBrush red;
    red.color = TColor::FromRgb(255, 0, 0);
    // The upper half gets the default brush and the lower half red, so a copy shows which source
    // rows it took.
    canvas.FillRect({0, 0, 100, 200}, TBrush{});
    canvas.FillRect({0, 100, 100, 200}, red);

    // Half the destination above the page: only the lower (red) half lands.
    QImage target(100, 200, QImage::Format_RGB32);
    target.fill(Qt::blue);
    {
        QPainterSurface surface(&target);
        // The destination is 400 high against 200 source rows. Its upper half lies above the page,
        // so only source rows 100..200 (red) land, stretched over all 200 target rows. The inner
        // block ends the surface before the target is read.
        EXPECT_TRUE(bitmap.CopyToCanvas(surface, {0, -200, 100, 200}, {0, 0, 100, 200}));
    }
    EXPECT_EQ(target.pixel(50, 10), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(50, 190), qRgb(255, 0, 0));

    QImage second(100, 100, QImage::Format_RGB32);
    second.fill(Qt::blue);
    QPainter painter(&second);
    // Its bottom is on the page edge, so nothing is copied.
    EXPECT_FALSE(bitmap.CopyToCanvas(painter, {0, -100, 100, 0}, {0, 0, 100, 200}));
    EXPECT_TRUE(bitmap.CopyToCanvas(painter, {0, 0, 100, 100}, {0, 100, 100, 200}));
    // The painter is ended before second's pixels are read.
    painter.end();
    EXPECT_EQ(second.pixel(50, 50), qRgb(255, 0, 0));
    ReleaseOffscreenBitmap();
}
