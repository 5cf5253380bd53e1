/*
 * Checks TPolyPolygonData, which gathers points into polygons through AddPoint or AddPointF and
 * EndPolygon, then answers hit tests, reports points, counts and bounds, draws itself on a Surface
 * and builds Regions. Filled hit testing is compared with a Qt odd-even path over random points,
 * and outline hit testing with hand-made cases around a square. Drawing is checked twice: as
 * records on a RecordingSurface and as pixels on an image through a QPainterSurface. Region
 * building is checked in both its even-odd and its union form.
 */
#include "SurfaceTestSupport.h"
#include "geometry/QPainterSurface.h"
#include "geometry/RecordingSurface.h"
#include "geometry/TPolyPolygonData.h"

#include <QPainterPath>
#include <QPolygonF>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// A pentagram (its centre is outside with the even-odd rule), a square with
// a square hole, and a triangle overlapping the square.
TPolyPolygonData Sample()
{
    // Each EndPolygon closes the points added since the previous call into one polygon, so the
    // four loops below give four polygons.
    TPolyPolygonData d;
    const double kPi = 3.14159265358979323846;
    for (int i = 0; i < 5; ++i) {
        // Each vertex is 144 degrees on from the last, which visits the five points of a circle in
        // star order; for i = 1 the angle is 54 degrees, giving (209, 231) after rounding.
        const double a = (-90 + i * 144) * kPi / 180;
        d.AddPoint(int(std::lround(150 + 100 * std::cos(a))), int(std::lround(150 + 100 * std::sin(a))));
    }
    d.EndPolygon();
    // This square repeats its first point, so it has five points and its last edge, from (300, 50)
    // back to itself, has zero length.
    for (const QPoint &p :
         {QPoint(300, 50), QPoint(500, 50), QPoint(500, 250), QPoint(300, 250), QPoint(300, 50)})
        d.AddPoint(p.x(), p.y());
    d.EndPolygon();
    // Lies inside the outer square, so under the odd-even rule it cuts a hole.
    for (const QPoint &p : {QPoint(350, 100), QPoint(450, 100), QPoint(450, 200), QPoint(350, 200)})
        d.AddPoint(p.x(), p.y());
    d.EndPolygon();
    // Reaches past the square's lower right part, so some points lie in two polygons and drop out
    // under the odd-even rule.
    for (const QPoint &p : {QPoint(420, 150), QPoint(560, 280), QPoint(400, 290)})
        d.AddPoint(p.x(), p.y());
    d.EndPolygon();
    return d;
}

// The point is projected onto the line through a and b, and t is clamped to 0..1 so the foot stays
// on the segment; a zero-length segment uses t = 0, the distance to a. For (5, 5) and (0, 0)-(10,
// 0), t = 0.5, the foot is (5, 0) and the result is 5.
double SegmentDistance(double x, double y, const QPoint &a, const QPoint &b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((x - a.x()) * dx + (y - a.y()) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (a.x() + t * dx), y - (a.y() + t * dy));
}

} // namespace

TEST(PolyPolygon, HitTestAgreesWithOddEvenPath)
{
    const TPolyPolygonData d = Sample();
    // The reference answer is a Qt path with the odd-even rule, holding the same polygons.
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    size_t start = 0;
    // start walks through Points, since Counts gives the number of points of each polygon in
    // order.
    for (int n : d.Counts()) {
        QPolygonF poly;
        for (int i = 0; i < n; ++i)
            poly << QPointF(d.Points()[start + i]);
        // Each polygon is closed by repeating its first point, so the reference fill also uses the
        // edge back to the start.
        poly << QPointF(d.Points()[start]);
        path.addPolygon(poly);
        start += n;
    }

    // A fixed seed keeps the samples the same on every run, so a failure repeats at the reported
    // x, y.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> xs(0, 620), ys(0, 320);
    int tested = 0, inside = 0;
    while (tested < 10000) {
        const int x = xs(rng), y = ys(rng);
        // The closest distance to any edge, including each polygon's edge back to its start
        // through the modulo.
        double nearest = std::numeric_limits<double>::max();
        start = 0;
        for (int n : d.Counts()) {
            for (int i = 0; i < n; ++i)
                nearest = std::min(
                    nearest, SegmentDistance(x, y, d.Points()[start + i], d.Points()[start + (i + 1) % n]));
            start += n;
        }
        // Points within one pixel of an edge are skipped because the two methods may decide
        // boundary pixels differently; skipped points do not count toward the 10000.
        if (nearest <= 1.0)
            continue;
        ++tested;
        const bool expected = path.contains(QPointF(x, y));
        inside += expected;
        // ASSERT stops at the first disagreement instead of reporting thousands.
        ASSERT_EQ(d.HitTest(x, y, false, 0), expected) << x << "," << y;
    }
    // Both answers must have been exercised.
    EXPECT_GT(inside, 1000);
    EXPECT_LT(inside, 9000);
    // The pentagram's centre and the square's hole stay open.
    EXPECT_FALSE(d.HitTest(150, 160, false, 0));
    EXPECT_FALSE(d.HitTest(380, 150, false, 0));
    // (320, 150) lies between the square's outer edge at x = 300 and its hole at x = 350, so it is
    // filled.
    EXPECT_TRUE(d.HitTest(320, 150, false, 0));
}

TEST(PolyPolygon, HitTestNearTheOutline)
{
    // A square and a second polygon of two equal points, whose only edge has zero length.
    TPolyPolygonData d;
    for (const QPoint &p : {QPoint(0, 0), QPoint(100, 0), QPoint(100, 100), QPoint(0, 100)})
        d.AddPoint(p.x(), p.y());
    d.EndPolygon();
    d.AddPoint(200, 200); // a zero-length segment
    d.AddPoint(200, 200);
    d.EndPolygon();
    // Each case gives a point, the outline-only flag, the tolerance and the expected answer. A hit
    // needs a distance strictly below the tolerance, and outline mode leaves out each polygon's
    // closing edge. (103, -3) hitting shows the distance is taken to an edge's line (3) and not to
    // the corner (about 4.24), within the edge's box widened by the tolerance. (202, 197) is about
    // 3.6 from the zero-length segment; (204, 200) is exactly 4.
    const struct {
        int x, y;
        bool outlineOnly;
        int tolerance;
        bool hit;
    } cases[] = {
        {50, 3, true, 4, true},   // near the top edge
        {50, 4, true, 4, false},  // the distance must be below the tolerance
        {50, 50, true, 4, false}, // inside, but outline only
        {103, 50, true, 4, true},    {104, 50, true, 4, false},
        {-3, 50, true, 4, false},                              // the closing edge (0,100)-(0,0) is not tested
        {50, 103, true, 4, true},    {103, -3, true, 4, true}, // the corner's box widened by the tolerance
        {105, -3, true, 4, false},                             // on the top edge's line, but beyond its box
        {202, 197, true, 4, true},                             // the zero-length segment
        {204, 200, true, 4, false},  {50, 50, false, 0, true}, // filled: inside
        {102, 50, false, 4, true},                             // filled: outside, near the outline
        {102, 50, false, 1, false},  {-2, 50, false, 4, false}, // near only the closing edge
        {300, 300, false, 4, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(d.HitTest(c.x, c.y, c.outlineOnly, c.tolerance), c.hit)
            << c.x << "," << c.y << " outline " << c.outlineOnly << " tol " << c.tolerance;
    // Empty data hits nothing, even with a tolerance.
    EXPECT_FALSE(TPolyPolygonData().HitTest(0, 0, false, 10));
}

TEST(PolyPolygon, PointsCountsAndBounds)
{
    TPolyPolygonData d;
    // A fresh object has no points, so its bounds are empty.
    EXPECT_TRUE(d.Bounds().IsEmpty());
    d.AddPointF(1.5f, -2.5f); // halves to even: (2, -2)
    d.AddPointF(10.4f, 7.6f);
    d.EndPolygon();
    d.EndPolygon(); // nothing pending: no empty polygon
    // NaN becomes 0 and values beyond the int range saturate: 1e20 and +infinity to INT_MAX, -1e20
    // to INT_MIN, as the checks below expect.
    d.AddPointF(std::nanf(""), 1e20f);
    d.AddPointF(-1e20f, std::numeric_limits<float>::infinity());
    d.EndPolygon();
    ASSERT_EQ(d.PolygonCount(), 2);
    EXPECT_EQ(d.Counts()[0], 2);
    EXPECT_EQ(d.Counts()[1], 2);
    EXPECT_EQ(d.Points()[0], QPoint(2, -2));
    EXPECT_EQ(d.Points()[1], QPoint(10, 8));
    EXPECT_EQ(d.Points()[2], QPoint(0, std::numeric_limits<int>::max()));
    EXPECT_EQ(d.Points()[3], QPoint(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // Saturated points must not overflow the widened bounds of the hit test.
    EXPECT_FALSE(d.HitTest(1000, 1000, false, 10));

    // Clear drops the earlier polygons, so the saturated points no longer count toward the bounds.
    d.Clear();
    d.AddPoint(5, 7);
    d.AddPoint(-3, 9);
    d.AddPoint(4, 2);
    d.EndPolygon();
    d.AddPoint(100, 100); // not ended: not part of the bounds
    // Bounds take the smallest and largest coordinates of ended polygons: x from -3 to 5 and y
    // from 2 to 9, with no extra pixel on the right or bottom.
    EXPECT_EQ(d.Bounds(), TRect(-3, 2, 5, 9));
    // The point added after the last EndPolygon stays pending.
    EXPECT_EQ(d.PendingCount(), 1);
}

namespace {

// Two squares overlapping in (50, 50)-(100, 100).
TPolyPolygonData Overlapping()
{
    TPolyPolygonData d;
    for (const QPoint &p : {QPoint(0, 0), QPoint(100, 0), QPoint(100, 100), QPoint(0, 100)})
        d.AddPoint(p.x(), p.y());
    d.EndPolygon();
    for (const QPoint &p : {QPoint(50, 50), QPoint(150, 50), QPoint(150, 150), QPoint(50, 150)})
        d.AddPoint(p.x(), p.y());
    d.EndPolygon();
    return d;
}

} // namespace

TEST(PolyPolygon, FillAndOutlineDrawWithTheSurfacesTools)
{
    // Empty data must send nothing to the surface, through either Fill or Outline.
    RecordingSurface rec;
    TPolyPolygonData none;
    none.Fill(rec);
    none.Outline(rec);
    EXPECT_TRUE(rec.IsEmpty());

    TBrush brush;
    brush.color = TColor::FromRgb(10, 20, 30);
    // The brush is set before drawing so the record can be checked to carry it.
    rec.SetBrush(brush);
    TPolyPolygonData one;
    one.AddPoint(1, 1);
    one.AddPoint(9, 1);
    one.AddPoint(5, 8);
    one.EndPolygon();
    one.Fill(rec);
    const TPolyPolygonData two = Overlapping();
    two.Fill(rec);
    two.Outline(rec);
    // One Fill record for the triangle, one Fill record for both squares together and one Outline
    // record per square: 4 in all.
    ASSERT_EQ(rec.Records().size(), 4u);
    const SurfaceRecord &a = rec.Records()[0];
    EXPECT_EQ(a.kind, SurfaceRecord::Kind::PolyPolygon);
    EXPECT_EQ(a.counts, std::vector<int>{3});
    EXPECT_EQ(a.state.brush, brush);
    const SurfaceRecord &b = rec.Records()[1];
    EXPECT_EQ(b.kind, SurfaceRecord::Kind::PolyPolygon);
    EXPECT_EQ(b.counts, (std::vector<int>{4, 4}));
    EXPECT_EQ(b.points.size(), 8u);
    // Outline sends each polygon as its own four-point polyline, with no repeated first point;
    // record 2 starts at point 0 and record 3 at point 4.
    for (int i : {2, 3}) {
        const SurfaceRecord &r = rec.Records()[i];
        EXPECT_EQ(r.kind, SurfaceRecord::Kind::Polyline);
        EXPECT_EQ(r.points.size(), 4u);
        EXPECT_EQ(r.points[0], two.Points()[(i - 2) * 4]);
    }
}

TEST(PolyPolygon, RegionsEvenOddAndUnion)
{
    // The squares share a 50 by 50 block, which the even-odd region leaves out and the union
    // keeps.
    const TPolyPolygonData d = Overlapping();
    const Region evenOdd = d.CreateRegion();
    const Region unite = d.CreateUnionRegion();
    const struct {
        int x, y;
        bool evenOdd, unite;
    } cases[] = {
        {25, 25, true, true},
        {75, 75, false, true}, // where the squares overlap
        {125, 125, true, true},
        {125, 25, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(evenOdd.Contains(c.x, c.y), c.evenOdd) << c.x << "," << c.y;
        EXPECT_EQ(unite.Contains(c.x, c.y), c.unite) << c.x << "," << c.y;
    }
    // Right and bottom are exclusive, so the second square reaching 150 gives bounds up to 150.
    EXPECT_EQ(unite.Bounds(), TRect(0, 0, 150, 150));
    // Both builders give an empty region for empty data.
    EXPECT_TRUE(TPolyPolygonData().CreateRegion().IsEmpty());
    EXPECT_TRUE(TPolyPolygonData().CreateUnionRegion().IsEmpty());
}

TEST(PolyPolygon, FilledOnAnImageHolesStayOpen)
{
    TPolyPolygonData d;
    for (const QPoint &p : {QPoint(10, 10), QPoint(90, 10), QPoint(90, 90), QPoint(10, 90)})
        d.AddPoint(p.x(), p.y());
    d.EndPolygon();
    for (const QPoint &p : {QPoint(30, 30), QPoint(30, 70), QPoint(70, 70), QPoint(70, 30)})
        d.AddPoint(p.x(), p.y()); // the other way round: a hole for either rule of thumb
    d.EndPolygon();
    QImage img = surfacetest::WhiteImage(100, 100);
    {
        // The surface lives only inside this block and is gone before the pixels are read.
        QPainterSurface s(&img);
        TBrush black;
        black.color = TColor::FromRgb(0, 0, 0);
        s.SetBrush(black);
        TPen none;
        // With a null pen only the brush marks the image.
        none.style = PenStyle::Null;
        s.SetPen(none);
        d.Fill(s);
    }
    // (20, 50) and (50, 80) lie in the ring between the squares, (50, 50) in the hole and (5, 5)
    // outside both.
    EXPECT_TRUE(surfacetest::IsInk(img, 20, 50));
    EXPECT_TRUE(surfacetest::IsInk(img, 50, 80));
    EXPECT_TRUE(surfacetest::IsWhite(img, 50, 50));
    EXPECT_TRUE(surfacetest::IsWhite(img, 5, 5));
}
