// Region: pixel-centre containment, half-open like GDI, the set operations
// and the QRegion form.
#include "geometry/Region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// QRect's right and bottom are inclusive, so both ends of the area are visited.
int Count(const Region &r, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += r.Contains(x, y);
    return n;
}

// Contains and the QRegion form agree on every pixel of area.
void ExpectPixelFormAgrees(const Region &r, const QRect &area)
{
    const QRegion q = r.ToQRegion();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ASSERT_EQ(r.Contains(x, y), q.contains(QPoint(x, y))) << x << "," << y;
}

} // namespace

TEST(Region, RectangleIsHalfOpen)
{
    // Corners 2..10 by 3..7 cover 8 × 4 = 32 pixels, with the right and bottom ends outside.
    const Region r = Region::FromRect({2, 3, 10, 7});
    struct Case {
        int x, y;
        bool in;
    } cases[] = {
        {2, 3, true},  {9, 6, true},  {10, 6, false}, {9, 7, false},
        {1, 3, false}, {2, 2, false}, {5, 5, true},   {10, 7, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(r.Contains(c.x, c.y), c.in) << c.x << "," << c.y;
    EXPECT_EQ(r.Bounds(), TRect(2, 3, 10, 7));
    EXPECT_EQ(Count(r, QRect(0, 0, 20, 20)), 8 * 4);
    // QRegion takes width and height, hence 8 and 4.
    EXPECT_EQ(r.ToQRegion(), QRegion(2, 3, 8, 4));
    // Corners given the other way round mean the same rectangle.
    EXPECT_EQ(Region::FromRect({10, 7, 2, 3}).Bounds(), TRect(2, 3, 10, 7));
}

TEST(Region, EmptyRegions)
{
    EXPECT_TRUE(Region().IsEmpty());
    // A zero-width rectangle is empty, and so is a two-point polygon.
    EXPECT_TRUE(Region::FromRect({5, 5, 5, 10}).IsEmpty());
    EXPECT_FALSE(Region().Contains(0, 0));
    EXPECT_EQ(Region().Bounds(), TRect());
    EXPECT_TRUE(Region().ToQRegion().isEmpty());
    const QPoint two[] = {{0, 0}, {5, 5}};
    EXPECT_TRUE(Region::FromPolygon(two, FillRule::Alternate).IsEmpty());
}

TEST(Region, EllipseTouchesItsBoxAndLeavesOutTheCorners)
{
    // In a 20 by 10 box the ellipse touches all four sides but none of the corner pixels.
    const Region e = Region::FromEllipse({0, 0, 20, 10});
    EXPECT_EQ(e.Bounds(), TRect(0, 0, 20, 10));
    EXPECT_TRUE(e.Contains(10, 5));
    EXPECT_TRUE(e.Contains(0, 4));
    EXPECT_TRUE(e.Contains(19, 5));
    EXPECT_FALSE(e.Contains(20, 5));
    EXPECT_FALSE(e.Contains(0, 0));
    EXPECT_FALSE(e.Contains(19, 9));
    // Symmetric.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(e.Contains(x, y), e.Contains(19 - x, 9 - y)) << x << "," << y;
    ExpectPixelFormAgrees(e, QRect(-2, -2, 25, 15));
}

TEST(Region, PolygonEdgesFollowPixelCentres)
{
    // A right triangle whose hypotenuse runs through pixel centres: those
    // on it lie on the right end of their row's span, so outside.
    const QPoint tri[] = {{0, 0}, {10, 0}, {0, 10}};
    const Region r = Region::FromPolygon(tri, FillRule::Alternate);
    EXPECT_TRUE(r.Contains(0, 0));
    EXPECT_TRUE(r.Contains(8, 0));
    EXPECT_FALSE(r.Contains(9, 0)); // centre (9.5, 0.5) lies on the hypotenuse, a right edge: outside
    EXPECT_FALSE(r.Contains(10, 0));
    EXPECT_FALSE(r.Contains(5, 5)); // (5.5, 5.5) is beyond x + y = 10
    EXPECT_TRUE(r.Contains(4, 4));
    ExpectPixelFormAgrees(r, QRect(-1, -1, 13, 13));
}

TEST(Region, FillRules)
{
    // Two squares drawn the same way round, overlapping in the middle.
    const QPoint pts[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {10, 10}, {30, 10}, {30, 30}, {10, 30}};
    // Each square is 400 pixels and they share a 10 by 10 block: alternate drops that block from
    // both, 800 - 200, while winding counts it once, 800 - 100.
    const int counts[] = {4, 4};
    const Region alt = Region::FromPolyPolygon(pts, counts, FillRule::Alternate);
    const Region wind = Region::FromPolyPolygon(pts, counts, FillRule::Winding);
    EXPECT_FALSE(alt.Contains(15, 15));
    EXPECT_TRUE(wind.Contains(15, 15));
    EXPECT_TRUE(alt.Contains(5, 5));
    EXPECT_TRUE(alt.Contains(25, 25));
    EXPECT_EQ(Count(alt, QRect(0, 0, 40, 40)), 2 * 400 - 2 * 100);
    EXPECT_EQ(Count(wind, QRect(0, 0, 40, 40)), 2 * 400 - 100);
    ExpectPixelFormAgrees(alt, QRect(-1, -1, 35, 35));
    ExpectPixelFormAgrees(wind, QRect(-1, -1, 35, 35));
    // A five-pointed star: the alternate rule leaves the middle out.
    const QPoint star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    // The star's middle is wound twice, so the alternate rule leaves it out and winding keeps it.
    EXPECT_FALSE(Region::FromPolygon(star, FillRule::Alternate).Contains(50, 50));
    EXPECT_TRUE(Region::FromPolygon(star, FillRule::Winding).Contains(50, 50));
}

TEST(Region, SetOperations)
{
    const Region a = Region::FromRect({0, 0, 20, 20});
    const Region b = Region::FromRect({10, 10, 30, 30});
    const QRect area(-5, -5, 40, 40);
    // Each square has 400 pixels and they share 100: the intersection is 100, the union 700, the
    // symmetric difference 600 and a minus b 300.
    EXPECT_EQ(Count(a.And(b), area), 100);
    EXPECT_EQ(a.And(b).Bounds(), TRect(10, 10, 20, 20));
    EXPECT_EQ(Count(a.Or(b), area), 700);
    EXPECT_EQ(Count(a.Xor(b), area), 600);
    EXPECT_FALSE(a.Xor(b).Contains(15, 15));
    EXPECT_EQ(Count(a.Diff(b), area), 300);
    EXPECT_FALSE(a.Diff(b).Contains(10, 10));
    // b starts at (10, 10), so column 9 of a remains.
    EXPECT_TRUE(a.Diff(b).Contains(9, 10));
    // An empty operand leaves a unchanged for Or and Diff and empties And.
    EXPECT_TRUE(a.And(Region()).IsEmpty());
    EXPECT_EQ(Count(a.Or(Region()), area), 400);
    EXPECT_EQ(Count(a.Diff(Region()), area), 400);
    ExpectPixelFormAgrees(a.Xor(b), area);

    // A ring, the outer ellipse minus the inner one, so the centre is empty.
    const Region ring = Region::FromEllipse({0, 0, 40, 40}).Diff(Region::FromEllipse({10, 10, 30, 30}));
    EXPECT_FALSE(ring.Contains(20, 20));
    EXPECT_TRUE(ring.Contains(5, 20));
    ExpectPixelFormAgrees(ring, QRect(-1, -1, 42, 42));
}

// The union holds exactly the pixels of either side, also where curved
// outlines come near each other (the QM-5101 ring sheet's six areas, each
// 1 mm larger, at the resolutions the rings are printed at).
TEST(Region, UnionHoldsExactlyThePixelsOfEitherSide)
{
    struct Area {
        bool ellipse;
        double l, t, r, b; // mm
    };
    const Area rings[] = {{true, 5.5, 10.5, 118.5, 123.5},  {true, 89.5, 92.0, 202.5, 205.0},
                          {true, 5.5, 173.5, 118.5, 286.5}, {false, 132.5, 10.5, 202.5, 62.5},
                          {false, 5.5, 136.0, 75.5, 161.0}, {false, 132.5, 234.5, 202.5, 286.5}};
    // Turns each area into pixels: millimetres times ppi / 25.4, grown by 1 mm on each side, with
    // one added to right and bottom so the rounded far edge lies inside the half-open rectangle.
    // At 300 ppi the first area's left is (5.5 - 1) × 11.81 ≈ 53 and its right 1411 + 1 = 1412.
    auto ringSheet = [&](double ppi) {
        std::vector<Region> out;
        const double k = ppi / 25.4;
        for (const Area &a : rings) {
            const TRect r{int(std::lround((a.l - 1) * k)), int(std::lround((a.t - 1) * k)),
                          int(std::lround((a.r + 1) * k)) + 1, int(std::lround((a.b + 1) * k)) + 1};
            out.push_back(a.ellipse ? Region::FromEllipse(r) : Region::FromRect(r));
        }
        return out;
    };
    struct Case {
        const char *name;
        std::vector<Region> parts;
    };
    const std::vector<Case> cases = {
        {"overlapping ellipses",
         {Region::FromEllipse({0, 0, 1000, 800}), Region::FromEllipse({500, 300, 1500, 1100})}},
        {"ellipse inside an ellipse",
         {Region::FromEllipse({0, 0, 1000, 1000}), Region::FromEllipse({300, 300, 700, 700})}},
        {"rectangle and ellipse",
         {Region::FromRect({0, 0, 1000, 1000}), Region::FromEllipse({900, 300, 1700, 900})}},
        {"touching rectangles", {Region::FromRect({0, 0, 100, 100}), Region::FromRect({100, 0, 200, 100})}},
        {"ring sheet at 300 ppi", ringSheet(300)},
        {"ring sheet at 600 ppi", ringSheet(600)},
    };
    // The union is built step by step with Or; the expected pixels are the union of each part's
    // own QRegion.
    for (const Case &c : cases) {
        Region all;
        QRegion expected;
        for (const Region &part : c.parts) {
            all = all.Or(part);
            expected += part.ToQRegion();
        }
        // The XOR of the two pixel forms holds every pixel where they disagree; its area is summed
        // in long long, above the int range.
        const QRegion wrong = all.ToQRegion().xored(expected);
        long long pixels = 0;
        for (const QRect &r : wrong)
            pixels += static_cast<long long>(r.width()) * r.height();
        EXPECT_EQ(pixels, 0) << c.name;
        // Containment answers the same.
        const QRect box = expected.boundingRect();
        // 2000 samples are spread over the bounding box by stepping with two large multipliers
        // modulo its size; max(1, ...) avoids a modulo by zero for a zero-size box.
        for (int i = 0; i < 2000; ++i) {
            const int x = box.left() + (i * 7919) % std::max(1, box.width());
            const int y = box.top() + (i * 104729) % std::max(1, box.height());
            ASSERT_EQ(all.Contains(x, y), expected.contains(QPoint(x, y))) << c.name << " " << x << "," << y;
        }
    }
}

TEST(Region, Offset)
{
    Region r = Region::FromEllipse({0, 0, 10, 10});
    const QRegion before = r.ToQRegion();
    r.Offset(100, -5);
    EXPECT_EQ(r.Bounds(), TRect(100, -5, 110, 5));
    // The pixel form moves by the same amount.
    EXPECT_EQ(r.ToQRegion(), before.translated(100, -5));
    EXPECT_TRUE(r.Contains(105, 0));
    EXPECT_FALSE(r.Contains(5, 5));
    // A copy keeps its own place.
    Region copy = r;
    copy.Offset(1, 1);
    // The original keeps its place after the copy moves.
    EXPECT_EQ(r.Bounds(), TRect(100, -5, 110, 5));
}

TEST(Region, FromQRegionAndPath)
{
    QRegion q(QRect(0, 0, 5, 5));
    q += QRect(10, 0, 5, 5);
    // Two separate squares: the gap at x 5..9 stays outside while the bounds span both squares.
    const Region r = Region::FromQRegion(q);
    EXPECT_TRUE(r.Contains(4, 4));
    EXPECT_FALSE(r.Contains(7, 2));
    EXPECT_EQ(r.Bounds(), TRect(0, 0, 15, 5));
    QPainterPath p;
    p.addRect(QRectF(1.5, 1.5, 3, 3)); // centres 2 ... 4 inside on each axis
    // Three centres per axis give 3 × 3 = 9 pixels.
    EXPECT_EQ(Count(Region::FromPath(p), QRect(0, 0, 10, 10)), 9);
}

TEST(Region, LargeRegionsStayCheap)
{
    // A huge rectangle builds its pixel form band by band, not row by row.
    const Region big = Region::FromRect({-(1 << 27), -(1 << 27), 1 << 27, 1 << 27});
    EXPECT_TRUE(big.Contains(0, 0));
    EXPECT_EQ(big.ToQRegion().rectCount(), 1);
    EXPECT_EQ(big.Bounds().Width(), 1 << 28);
}
