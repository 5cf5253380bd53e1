/*
 * Tests TRenderMan, which flattens TKonturList contours given in the unit square into integer
 * polygons of a TPolyPolygonData. Render places the square in a target box by centre, size and
 * angle, with an optional TUnitSquareMapper applied to unit-square points; RenderMatrix applies a
 * TFloatMatrix instead. ExpectFollows compares a polygon with a densely sampled true curve in both
 * directions. Bend checks that a mapping bends straight lines, and Broken checks that non-finite
 * points end subdivision quickly.
 */
#include "geometry/TFloatKontur.h"
#include "geometry/TPolyPolygonData.h"
#include "geometry/TUnitSquareMapper.h"
#include "text/TKonturList.h"
#include "text/TRenderMan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Bend : TUnitSquareMapper {
    // Lifts y by up to 0.3 in the middle of the square and leaves x = 0 and x = 1 unmoved, so a
    // horizontal line becomes an arch.
    void MapPoint(float &x, float &y) override { y += 0.3f * float(std::sin(kPi * x)); }
};

struct Broken : TUnitSquareMapper {
    int calls = 0;
    // Every call yields a NaN x, and calls records how often the renderer asks for a point.
    void MapPoint(float &x, float &y) override
    {
        ++calls;
        x = std::numeric_limits<float>::quiet_NaN();
    }
};

// The projection parameter is clamped to the segment's ends, and a zero-length segment measures to
// a.
double SegmentDistance(double x, double y, const QPoint &a, const QPoint &b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((x - a.x()) * dx + (y - a.y()) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (a.x() + t * dx), y - (a.y() + t * dy));
}

// Both ways: every polygon point near the curve, every curve point near the
// polygon. Rounding to whole pixels adds up to 0.71.
void ExpectFollows(const TPolyPolygonData &d, const std::function<QPointF(double)> &curve, const char *what)
{
    const auto pts = d.Points();
    std::vector<QPointF> dense;
    // 4001 samples, with t running from 0 to 1 in steps of 1/4000.
    for (int i = 0; i <= 4000; ++i)
        dense.push_back(curve(i / 4000.0));
    for (const QPoint &p : pts) {
        double best = 1e300;
        for (const QPointF &q : dense)
            best = std::min(best, std::hypot(q.x() - p.x(), q.y() - p.y()));
        // 0.71 is about half a pixel's diagonal, the most that rounding to whole pixels can move a
        // point.
        EXPECT_LE(best, 0.71) << what << " point " << p.x() << "," << p.y();
    }
    double worst = 0;
    for (const QPointF &q : dense) {
        double best = 1e300;
        // Only segments between consecutive points count; the closing edge from the last point
        // back to the first is not included.
        for (size_t i = 1; i < pts.size(); ++i)
            best = std::min(best, SegmentDistance(q.x(), q.y(), pts[i - 1], pts[i]));
        worst = std::max(worst, best);
    }
    EXPECT_LE(worst, 0.7 + 0.71) << what;
}

// The unit square as four lines back to the start: five points.
TKonturList Square()
{
    TKonturList list;
    TKontur &k = list.AddKontur();
    k.MoveTo(0, 0);
    k.LineTo(1, 0);
    k.LineTo(1, 1);
    k.LineTo(0, 1);
    k.LineTo(0, 0);
    return list;
}

} // namespace

TEST(RenderMan, RenderPlacesTheUnitSquare)
{
    const struct {
        float angle;
        QPoint corners[4];
    } cases[] = {
        {0, {{80, 40}, {120, 40}, {120, 60}, {80, 60}}},
        {90, {{110, 30}, {110, 70}, {90, 70}, {90, 30}}}, // clockwise on the screen
        {180, {{120, 60}, {80, 60}, {80, 40}, {120, 40}}},
    };
    for (const auto &c : cases) {
        // The 40 by 20 box centred at (100, 50) spans x 80 to 120 and y 40 to 60; at angle 0, unit
        // (0, 0) lands at (80, 40), so unit y runs down the screen.
        TRenderMan r;
        r.SetTargetCenterX(100);
        r.SetTargetCenterY(50);
        r.SetTargetWidth(40);
        r.SetTargetHeight(20);
        // At 90, corner (80, 40) sits at (-20, -10) from the centre; turned clockwise on the
        // screen it becomes (10, -20), which is (110, 30).
        r.SetTargetAngle(c.angle);
        TPolyPolygonData d;
        d.AddPoint(1, 1); // cleared by the rendering
        d.EndPolygon();
        r.Render(Square(), d, nullptr);
        ASSERT_EQ(d.PolygonCount(), 1);
        ASSERT_EQ(d.Counts()[0], 5); // lines are not subdivided without a mapping
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(d.Points()[i], c.corners[i]) << "angle " << c.angle << " corner " << i;
    }
}

TEST(RenderMan, CurvesFollowTheTrueCurve)
{
    TKonturList list;
    TKontur &k = list.AddKontur();
    k.MoveTo(0, 0);
    k.QuadTo(0.5f, 1.5f, 1, 0);
    TKontur &c = list.AddKontur();
    c.MoveTo(0, 0);
    c.CubicTo(0.1f, 0.9f, 1.2f, -0.7f, 0.4f, 0.3f);

    // Scale comes before Translate, so unit (x, y) lands at (20 + 700x, 30 + 500y) with no flip,
    // as the expected curves below assume.
    TFloatMatrix m = kIdentityMatrix;
    Scale(m, 700, 500);
    Translate(m, 20, 30);
    TPolyPolygonData d;
    TRenderMan().RenderMatrix(list, d, m);
    ASSERT_EQ(d.PolygonCount(), 2);

    TPolyPolygonData first, second;
    // The first Counts()[0] points are the quadratic's polygon, and the rest are the cubic's.
    for (int i = 0; i < d.Counts()[0]; ++i)
        first.AddPoint(d.Points()[i].x(), d.Points()[i].y());
    for (int i = d.Counts()[0]; i < int(d.Points().size()); ++i)
        second.AddPoint(d.Points()[i].x(), d.Points()[i].y());
    ExpectFollows(
        first,
        [](double t) {
            const double u = 1 - t;
            return QPointF(20 + 700 * (2 * u * t * 0.5 + t * t), 30 + 500 * (2 * u * t * 1.5));
        },
        "quadratic");
    ExpectFollows(
        second,
        [](double t) {
            const double u = 1 - t;
            return QPointF(20 + 700 * (3 * u * u * t * 0.1 + 3 * u * t * t * 1.2 + t * t * t * 0.4),
                           30 + 500 * (3 * u * u * t * 0.9 - 3 * u * t * t * 0.7 + t * t * t * 0.3));
        },
        "cubic");
}

TEST(RenderMan, SymmetricSCurveIsStillSubdivided)
{
    // Its middle point lies on the chord: a test at t = 0.5 would take the
    // chord; the renderer tests at 0.4 first.
    const TSinglePoint s[] = {{0, 0}, {250, 1000}, {750, -1000}, {1000, 0}};
    TKonturList list;
    TKontur &k = list.AddKontur();
    // At t = 0.5 the curve is at (0.375·250 + 0.375·750 + 0.125·1000, 0.375·1000 - 0.375·1000) =
    // (500, 0), exactly on the chord from (0, 0) to (1000, 0).
    k.MoveTo(s[0].x, s[0].y);
    k.CubicTo(s[1].x, s[1].y, s[2].x, s[2].y, s[3].x, s[3].y);
    TPolyPolygonData d;
    TRenderMan().RenderMatrix(list, d, kIdentityMatrix);
    EXPECT_GT(d.Points().size(), 20u);

    TFloatKontur halves(0, 0, 1, 1);
    halves.MoveTo(s[0].x, s[0].y);
    halves.CubicTo(s[1].x, s[1].y, s[2].x, s[2].y, s[3].x, s[3].y);
    EXPECT_EQ(halves.Count(), 2); // the builder's test at 0.5 takes the chord
}

TEST(RenderMan, AMappingBendsLines)
{
    TKonturList list;
    TKontur &k = list.AddKontur();
    // A horizontal line through the middle of the unit square; in the 1000 box it is y = 500, and
    // Bend lifts it to 500 + 300 sin(πt).
    k.MoveTo(0, 0.5f);
    k.LineTo(1, 0.5f);
    TRenderMan r;
    r.SetTargetCenterX(500);
    r.SetTargetCenterY(500);
    r.SetTargetWidth(1000);
    r.SetTargetHeight(1000);
    Bend bend;
    TPolyPolygonData d;
    r.Render(list, d, &bend);
    EXPECT_GT(d.Points().size(), 10u);
    ExpectFollows(
        d, [](double t) { return QPointF(1000 * t, 500 + 300 * std::sin(kPi * t)); }, "bent line");

    // Without a mapping, the same line stays two points.
    TPolyPolygonData straight;
    r.Render(list, straight, nullptr);
    EXPECT_EQ(straight.Points().size(), 2u);
}

TEST(RenderMan, ABrokenMappingEndsQuickly)
{
    TKonturList list;
    TKontur &k = list.AddKontur();
    k.MoveTo(0, 0);
    k.LineTo(1, 0);
    k.QuadTo(1, 1, 0, 1);
    k.CubicTo(0.3f, 0.3f, 0.6f, 0.6f, 0, 0);
    TRenderMan r;
    r.SetTargetWidth(1000);
    r.SetTargetHeight(1000);
    Broken broken;
    TPolyPolygonData d;
    r.Render(list, d, &broken);
    // One point per stroke, not 2^16: a non-finite point ends the
    // subdivision, and it lands on the device saturated, not undefined.
    EXPECT_EQ(d.Points().size(), 4u);
    EXPECT_LT(broken.calls, 100);
    // Four strokes give four points, and the test expects each NaN x to come out as 0.
    for (const QPoint &p : d.Points())
        EXPECT_EQ(p.x(), 0);
}

TEST(RenderMan, EveryContourBecomesAPolygon)
{
    TKonturList list = Square();
    // Empty contours give no polygon; the triangle's polygon has four points, its closing point
    // included.
    list.AddKontur(); // empty: no polygon
    TKontur &tri = list.AddKontur();
    tri.MoveTo(0.25f, 0.25f);
    tri.LineTo(0.75f, 0.25f);
    tri.LineTo(0.5f, 0.75f);
    tri.LineTo(0.25f, 0.25f);
    TFloatMatrix m = kIdentityMatrix;
    Scale(m, 100, 100);
    TPolyPolygonData d;
    TRenderMan().RenderMatrix(list, d, m);
    ASSERT_EQ(d.PolygonCount(), 2);
    EXPECT_EQ(d.Counts()[1], 4);
    EXPECT_TRUE(d.HitTest(10, 10, false, 0));
    // Both contours run the same way round, so a hole here shows that HitTest uses the even-odd
    // rule rather than non-zero winding.
    EXPECT_FALSE(d.HitTest(50, 40, false, 0)); // inside the triangle: a hole
}
