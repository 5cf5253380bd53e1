// The four gradient renderers on a QImage.
#include "geometry/GradientRender.h"
#include "geometry/TGradientpalette.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QRgb kMarker = qRgb(255, 0, 255); // never produced by a grey palette

QImage Canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kMarker);
    return image;
}

int Level(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

int MarkerPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == kMarker;
    return n;
}

// Grey levels along a row or a column.
std::vector<int> Profile(const QImage &image, bool alongX, int at)
{
    std::vector<int> v;
    const int n = alongX ? image.width() : image.height();
    for (int i = 0; i < n; ++i)
        v.push_back(alongX ? Level(image, i, at) : Level(image, at, i));
    return v;
}

bool NonDecreasing(const std::vector<int> &v)
{
    return std::is_sorted(v.begin(), v.end());
}

} // namespace

TEST(GradientRender, LinearRunsAlongItsAngle)
{
    struct Case {
        double angle;
        bool alongX;   // the direction the colours change in
        bool reversed; // colour 0 on the right or bottom
    };
    const TGradientpalette palette; // black to white
    for (const Case c : {Case{0, true, false}, Case{90, false, false}, Case{180, true, true},
                         Case{270, false, true}, Case{360, true, false}}) {
        for (int s : {1, 2}) {
            QImage image = Canvas(200, 120);
            GradientRender::RenderLinear(image, TRect(0, 0, 200, 120), palette, c.angle, 0.0, s);
            SCOPED_TRACE(testing::Message() << "angle " << c.angle << " s " << s);
            EXPECT_EQ(MarkerPixels(image), 0);
            // Uniform across, monotonic along.
            const int across = c.alongX ? image.height() : image.width();
            for (int i = 0; i < across; i += 7) {
                std::vector<int> along = Profile(image, c.alongX, i);
                if (c.reversed)
                    std::reverse(along.begin(), along.end());
                EXPECT_TRUE(NonDecreasing(along)) << i;
                EXPECT_LT(along.front(), 12);
                EXPECT_GT(along.back(), 243);
                EXPECT_EQ(Profile(image, c.alongX, i), Profile(image, c.alongX, 0));
            }
        }
    }
}

TEST(GradientRender, LinearDiagonalAndOffsetRectangle)
{
    const TGradientpalette palette;
    QImage image = Canvas(300, 200);
    // The rectangle need not start at the image origin; the rest is untouched.
    const TRect r(50, 40, 250, 160);
    GradientRender::RenderLinear(image, r, palette, 45.0, 0.0, 1);
    EXPECT_EQ(image.pixel(49, 100), kMarker);
    EXPECT_EQ(image.pixel(250, 100), kMarker);
    EXPECT_EQ(image.pixel(100, 39), kMarker);
    EXPECT_EQ(image.pixel(100, 160), kMarker);
    EXPECT_LT(Level(image, 50, 40), Level(image, 150, 100));
    EXPECT_LT(Level(image, 150, 100), Level(image, 249, 159));
    // 45 degrees: the colour is constant along the other diagonal.
    EXPECT_NEAR(Level(image, 100, 130), Level(image, 130, 100), 3);
}

TEST(GradientRender, LinearBandCountAndBorder)
{
    // Twelve colours: at most twelve bands, however wide the rectangle.
    TGradientpalette palette;
    palette.SetColorCount(12);
    QImage image = Canvas(400, 10);
    GradientRender::RenderLinear(image, TRect(0, 0, 400, 10), palette, 0.0, 0.0, 1);
    QSet<QRgb> colours;
    for (int x = 0; x < 400; ++x)
        colours.insert(image.pixel(x, 5));
    EXPECT_LE(colours.size(), 12);
    EXPECT_GE(colours.size(), 10);

    // A border keeps the end colours over a fraction of the range.
    const TGradientpalette full;
    QImage bordered = Canvas(400, 10);
    GradientRender::RenderLinear(bordered, TRect(0, 0, 400, 10), full, 0.0, 0.3, 1);
    EXPECT_EQ(Level(bordered, 60, 5), 0);
    EXPECT_EQ(Level(bordered, 340, 5), 255);
    EXPECT_GT(Level(bordered, 200, 5), 50);
    EXPECT_LT(Level(bordered, 200, 5), 205);
}

TEST(GradientRender, RadialCentreFollowsTheOffsets)
{
    // Offsets are fractions of the width, on both axes.
    EXPECT_EQ(GradientRender::GradientCentre(TRect(0, 0, 100, 50), 0.5, 0.0), QPoint(100, 25));
    EXPECT_EQ(GradientRender::GradientCentre(TRect(0, 0, 100, 50), 0.0, 0.5), QPoint(50, 75));
    EXPECT_EQ(GradientRender::GradientCentre(TRect(0, 0, 100, 50), -0.5, -0.5), QPoint(0, -25));
    // Used clamped to -0.5 ... 0.5.
    EXPECT_EQ(GradientRender::GradientCentre(TRect(0, 0, 100, 50), 3.0, -7.0), QPoint(100, -25));

    const TGradientpalette palette; // black outside, white in the centre
    QImage right = Canvas(100, 50);
    GradientRender::RenderRadial(right, TRect(0, 0, 100, 50), palette, 0.5, 0.0, 0.0, 1);
    EXPECT_EQ(MarkerPixels(right), 0);
    EXPECT_TRUE(NonDecreasing(Profile(right, true, 25)));
    EXPECT_GT(Level(right, 99, 25), 230);
    EXPECT_LT(Level(right, 0, 0), 25);                     // the far corner is on the left
    EXPECT_EQ(Level(right, 99, 10), Level(right, 99, 40)); // symmetric about the centre row

    QImage below = Canvas(100, 50);
    GradientRender::RenderRadial(below, TRect(0, 0, 100, 50), palette, 0.0, 0.5, 0.0, 1);
    EXPECT_EQ(MarkerPixels(below), 0);
    EXPECT_TRUE(NonDecreasing(Profile(below, false, 50)));
    EXPECT_LT(Level(below, 0, 0), 25);
    // The centre lies 25 pixels below the box: even the bottom edge is some
    // way out from it.
    EXPECT_LT(Level(below, 50, 49), 230);
    EXPECT_GT(Level(below, 50, 49), Level(below, 50, 0));
}

TEST(GradientRender, TooSmallForOneBandDrawsNothing)
{
    const TGradientpalette palette;
    QImage image = Canvas(4, 4);
    GradientRender::RenderRadial(image, TRect(0, 0, 1, 1), palette, 0.0, 0.0, 0.0, 2);
    GradientRender::RenderSquare(image, TRect(0, 0, 1, 1), palette, 0.0, 0.0, 0.0, 0.0, 4);
    GradientRender::RenderLinear(image, TRect(0, 0, 0, 3), palette, 0.0, 0.0, 1);
    EXPECT_EQ(MarkerPixels(image), 16);
}

TEST(GradientRender, ConicalUsesAtMost91Colours)
{
    TGradientpalette palette(0, TColor::FromRgb(255, 0, 0), 100, TColor::FromRgb(0, 0, 255));
    palette.AddStop(50, TColor::FromRgb(0, 255, 0));
    for (double angle : {0.0, 90.0, 33.0}) {
        QImage image = Canvas(301, 301);
        GradientRender::RenderConical(image, TRect(0, 0, 301, 301), palette, 0.0, 0.0, angle);
        EXPECT_EQ(MarkerPixels(image), 0);
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        EXPECT_LE(colours.size(), 91) << angle;
        EXPECT_GT(colours.size(), 80) << angle;
    }
    // Colour 0 lies in the direction of the angle, the last colour opposite.
    QImage image = Canvas(301, 301);
    GradientRender::RenderConical(image, TRect(0, 0, 301, 301), palette, 0.0, 0.0, 90.0);
    EXPECT_EQ(image.pixel(150, 290), qRgb(255, 0, 0)); // 90 degrees: downwards
    EXPECT_EQ(image.pixel(150, 10), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(290, 150), image.pixel(10, 150)); // mirrored halves
}

TEST(GradientRender, SquareBandsAreSymmetric)
{
    const TGradientpalette palette;
    for (int s : {1, 2}) {
        QImage image = Canvas(160, 160);
        GradientRender::RenderSquare(image, TRect(0, 0, 160, 160), palette, 0.0, 0.0, 0.0, 0.0, s);
        EXPECT_EQ(MarkerPixels(image), 0);
        EXPECT_EQ(image, image.mirrored(true, false)) << s;
        EXPECT_EQ(image, image.mirrored(false, true)) << s;
        int asymmetric = 0; // about the diagonal
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < y; ++x)
                asymmetric += image.pixel(x, y) != image.pixel(y, x);
        EXPECT_EQ(asymmetric, 0) << s;
        EXPECT_LT(Level(image, 0, 0), 12);
        EXPECT_GT(Level(image, 79, 80), Level(image, 40, 80));
        // Colour is constant along a square ring.
        EXPECT_EQ(image.pixel(50, 30), image.pixel(30, 50));
    }
    // Turned by 45 degrees the outermost ring still covers the box.
    QImage turned = Canvas(160, 100);
    GradientRender::RenderSquare(turned, TRect(0, 0, 160, 100), palette, 0.2, -0.1, 45.0, 0.0, 1);
    EXPECT_EQ(MarkerPixels(turned), 0);
}
