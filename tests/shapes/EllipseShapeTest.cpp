// The ellipse shape: its outline against the true ellipse (also turned), the
// pie of two handle angles, hit testing, degenerate boxes, and angles from
// damaged files.
#include "shapes/TEllipseShape.h"

#include "geometry/QPainterSurface.h"
#include "geometry/TFillData.h"
#include "geometry/TScaleCanvas.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Puts a shape's box at centre (cx, cy) with width w, height h and a turn in degrees; every
// ellipse test builds its shapes this way.
void Place(TAbstractAutoShape &s, int cx, int cy, int w, int h, float angle = 0)
{
    s.SetCenterX(cx);
    s.SetCenterY(cy);
    s.SetShapeWidth(w);
    s.SetShapeHeight(h);
    s.SetShapeAngle(angle);
}

// Distance of p from the ellipse with semi-axes a, b centred at the origin
// and turned by angle degrees (clockwise on the screen), found by sampling.
double DistanceToEllipse(double px, double py, double a, double b, double angle)
{
    // Turning the point by the opposite angle brings it into the ellipse's own axes, where the
    // axis-aligned parametric form below applies.
    const double r = angle * M_PI / 180.0;
    // Turn the point back.
    const double x = px * std::cos(r) + py * std::sin(r);
    const double y = -px * std::sin(r) + py * std::cos(r);
    // Starts above any real distance, so the first sample always replaces it.
    double best = 1e300;
    // For the largest semi-axis used here, 500, neighbouring samples lie about 0.16 apart
    // (2π·500/20000), small against the tolerances of the tests.
    for (int i = 0; i < 20000; ++i) {
        const double t = 2 * M_PI * i / 20000;
        best = std::min(best, std::hypot(x - a * std::cos(t), y - b * std::sin(t)));
    }
    return best;
}

// Writes the start and end angles of the pie into value2 of handles 0 and 1; each handle is read,
// changed and written back, so its other fields keep their values.
void SetAngles(TEllipseShape &s, float a1, float a2)
{
    TAdjustHandle h = s.Handle(0);
    h.value2 = a1;
    s.SetHandle(0, h);
    h = s.Handle(1);
    h.value2 = a2;
    s.SetHandle(1, h);
}

} // namespace

// A new ellipse has exactly two polar handles, whose radius value1 is pinned at 0.5 (min and max
// equal) and whose angle value2 may range from 0 to 360, starting at 0.
TEST(EllipseShape, TwoPolarHandlesOnTheEllipse)
{
    TEllipseShape s;
    const TAdjustHandleBlock &b = s.GetHandleBlock();
    ASSERT_EQ(b.count, 2);
    for (int i = 0; i < 2; ++i) {
        const TAdjustHandle &h = b.handles[i];
        EXPECT_EQ(h.kind, AdjustHandleKind::Polar);
        EXPECT_EQ(h.value1, 0.5f);
        EXPECT_EQ(h.min1, 0.5f);
        EXPECT_EQ(h.max1, 0.5f);
        EXPECT_EQ(h.value2, 0.0f);
        EXPECT_EQ(h.min2, 0.0f);
        EXPECT_EQ(h.max2, 360.0f);
    }
    // The slot after the last handle must hold a default-constructed handle.
    EXPECT_EQ(b.handles[2], TAdjustHandle{});
    EXPECT_FALSE(s.Dirty());
}

TEST(EllipseShape, OutlineFollowsTheTrueEllipse)
{
    for (float angle : {0.0f, 30.0f}) {
        for (auto [w, h] : {std::pair{400, 240}, std::pair{1000, 1000}, std::pair{61, 17}}) {
            TEllipseShape s;
            Place(s, 500, 400, w, h, angle);
            const std::vector<QPoint> &pts = s.Points();
            ASSERT_GT(pts.size(), 12u);
            // The first and last points coincide, so the polygon is closed.
            EXPECT_EQ(pts.front(), pts.back()); // closed
            for (const QPoint &p : pts) {
                // 0.7 for the flattening, 0.71 for rounding to whole pixels,
                // and the cubic quarter's own 0.03 % of the radius.
                const double tol = 0.7 + 0.71 + 0.0003 * std::max(w, h) / 2;
                // For 1000 by 1000 the tolerance is 0.7 + 0.71 + 0.0003·500 = 1.56, and for 61 by
                // 17 it is about 1.42; points are taken relative to the centre (500, 400).
                EXPECT_LE(DistanceToEllipse(p.x() - 500, p.y() - 400, w / 2.0, h / 2.0, angle), tol)
                    << w << "x" << h << " at " << angle << ": " << p.x() << "," << p.y();
            }
        }
    }
}

TEST(EllipseShape, AnglesZeroAndNinetyGiveTheLowerRightQuarter)
{
    TEllipseShape s;
    Place(s, 100, 100, 100, 60);
    SetAngles(s, 0, 90);
    // With semi-axes 50 and 30, the quarter reaches x 150 and y 130; the expected right and bottom
    // lie one past these.
    const TRect b = s.GetBounds();
    EXPECT_EQ(b, TRect(100, 100, 151, 131));
    // The pie starts and ends at the centre, running out along one radius and back along the
    // other.
    EXPECT_EQ(s.Points().front(), QPoint(100, 100));
    EXPECT_EQ(s.Points().back(), QPoint(100, 100));
    // (120, 110) lies right of and below the centre, inside the quarter; the other two lie left of
    // or above it, outside even with a tolerance of 5.
    EXPECT_TRUE(s.HitTest(120, 110, false, 5));
    EXPECT_FALSE(s.HitTest(80, 110, false, 5));
    EXPECT_FALSE(s.HitTest(120, 90, false, 5));
}

TEST(EllipseShape, PieSpanOfTheHandleAngles)
{
    const struct {
        double a1, a2, span;
    } cases[] = {
        {0, 90, 90}, {90, 0, 270},  {0, 360, 360}, {10, 10, 0},   {10, 10.5, 0.5},
        {360, 0, 0}, {-30, 30, 60}, {1e30, 0, -2}, {0, 1e30, -2},
    };
    for (const auto &k : cases) {
        // 90 to 0 wraps to 270, 0 to 360 keeps the full turn, and equal angles or 360 to 0 give 0;
        // -2 marks huge inputs whose exact span is not checked.
        const double span = TEllipseShape::PieSpan(k.a1, k.a2);
        if (k.span == -2) {
            // Huge angles end in range (a loop adding 360 would never end).
            EXPECT_GE(span, 0.0) << k.a1 << " " << k.a2;
            EXPECT_LT(span, 360.0) << k.a1 << " " << k.a2;
        } else {
            EXPECT_DOUBLE_EQ(span, k.span) << k.a1 << " " << k.a2;
        }
    }
    const double inf = std::numeric_limits<double>::infinity();
    // A NaN or infinite angle gives a negative span.
    EXPECT_LT(TEllipseShape::PieSpan(std::nan(""), 0), 0);
    EXPECT_LT(TEllipseShape::PieSpan(0, inf), 0);
}

TEST(EllipseShape, DamagedAnglesStillBuildAnOutline)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    TEllipseShape full;
    Place(full, 50, 50, 80, 40);
    const std::vector<QPoint> fullPoints = full.Points();
    // Unusable angles (NaN, infinity) and an equal pair, even a huge one, give the same outline as
    // the default shape, whose angles are both 0.
    for (auto [a1, a2] : {std::pair{nan, 0.0f}, std::pair{0.0f, inf}, std::pair{1e30f, 1e30f}}) {
        TEllipseShape s;
        Place(s, 50, 50, 80, 40);
        SetAngles(s, a1, a2);
        EXPECT_EQ(s.Points(), fullPoints) << a1 << " " << a2;
    }
    TEllipseShape huge;
    Place(huge, 50, 50, 80, 40);
    // A huge start with end 0 leaves the span somewhere in [0, 360), so the test asks only for a
    // non-empty, bounded outline.
    SetAngles(huge, 1e30f, 0.0f);
    EXPECT_FALSE(huge.Points().empty());
    EXPECT_LT(huge.Points().size(), 100000u);
}

TEST(EllipseShape, HitInsideWhenFilledNearOutlineOtherwise)
{
    TEllipseShape s;
    Place(s, 200, 150, 200, 100, 30);
    // With false as the third argument a point inside the ellipse hits; with true only points
    // within the tolerance of the outline hit.
    EXPECT_TRUE(s.HitTest(200, 150, false, 5));
    EXPECT_FALSE(s.HitTest(200, 150, true, 5));
    // The right end of the long axis, turned by 30 degrees.
    const int ex = 200 + static_cast<int>(std::lround(100 * std::cos(M_PI / 6)));
    const int ey = 150 + static_cast<int>(std::lround(100 * std::sin(M_PI / 6)));
    // The axis end lies at about (287, 200); a point about 3.2 from it still hits, while one about
    // 13.9 away misses in both modes.
    EXPECT_TRUE(s.HitTest(ex, ey, true, 5));
    EXPECT_TRUE(s.HitTest(ex + 3, ey + 1, true, 5));
    EXPECT_FALSE(s.HitTest(ex + 12, ey + 7, true, 5));
    EXPECT_FALSE(s.HitTest(ex + 12, ey + 7, false, 5));
    // Above the centre, inside the turned box but outside the ellipse.
    EXPECT_FALSE(s.HitTest(200, 80, false, 5));
    EXPECT_FALSE(s.HitTest(200, 80, true, 5));
}

// Turned by 45 degrees, a zero width, height or both must still give a non-empty outline, bounds
// at least 1 each way, and a hit at the centre in outline mode.
TEST(EllipseShape, DegenerateBoxesBuild)
{
    for (auto [w, h] : {std::pair{0, 50}, std::pair{50, 0}, std::pair{0, 0}}) {
        TEllipseShape s;
        Place(s, 20, 30, w, h, 45);
        EXPECT_FALSE(s.Points().empty());
        const TRect b = s.GetBounds();
        EXPECT_GE(b.Width(), 1);
        EXPECT_GE(b.Height(), 1);
        EXPECT_TRUE(s.HitTest(20, 30, true, 5));
    }
}

TEST(EllipseShape, DrawsFillAndOutline)
{
    QImage img(100, 80, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The surface lives in its own block, so it is gone before the pixels are read; the
        // ellipse spans x 10 to 90 and y 10 to 70.
        QPainterSurface surface(&img);
        TScaleCanvas canvas(&surface);
        TPen pen;
        pen.color = TColor::FromRgb(255, 0, 0);
        canvas.SetPen(pen);
        TFillData fill;
        fill.SetKind(TFillKind::Solid);
        fill.SetColor(TColor::FromRgb(0, 0, 255));
        TEllipseShape s;
        Place(s, 50, 40, 80, 60);
        s.DrawShape(canvas, fill);
    }
    // The centre takes the blue fill, (10, 40) is the left end of the long axis and takes the red
    // pen, and (12, 12) lies in the box corner outside the ellipse and stays white.
    EXPECT_EQ(img.pixel(50, 40), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(10, 40), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(12, 12), qRgb(255, 255, 255));
}
