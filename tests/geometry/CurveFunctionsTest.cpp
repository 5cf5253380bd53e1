/*
 * Checks the curve helpers against cases worked out by hand: the flatness test that ends a
 * subdivision, PointAt along a polyline by a parameter, Resample into steps of equal length,
 * Bézier evaluation and UnionRect. Most tests are tables that pair an input with its expected
 * result and run every row through the same assertion, printing the input when a row fails. Broken
 * input is part of each table: NaN, infinity, a parameter outside 0 to 1, empty or repeated points
 * and a chord of almost no length. For these the expected result is a definite, finite point or
 * count.
 */
#include "geometry/CurveFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(CurveFunctions, FlatEnough)
{
    const TSinglePoint a{0, 0}, b{10, 0};
    const struct {
        TSinglePoint a, b, m;
        bool flat;
    } cases[] = {
        {a, b, {5, 0.69f}, true},
        {a, b, {5, -0.71f}, false},
        {a, b, {50, -0.5f}, true},               // beyond the chord's end: distance to the line
        {a, {10, 10}, {0, 0.98f}, true},         // 0.693 from the diagonal
        {a, {10, 10}, {0, 1.0f}, false},         // 0.707
        {a, {0.00005f, 0}, {0.7f, -0.7f}, true}, // degenerate chord: box test
        {a, {0.00005f, 0}, {0.71f, 0}, false},
        {a, b, {std::nanf(""), 0}, true}, // a broken point ends the subdivision
        {a, b, {std::numeric_limits<float>::infinity(), 0}, true},
    };
    // Every row uses the same tolerance, 0.7; the midpoint is printed when a row fails.
    for (const auto &c : cases)
        EXPECT_EQ(FlatEnough(0.7f, c.a, c.b, c.m), c.flat) << c.m.x << "," << c.m.y;
}

// With five points there are four segments, so t picks a position n·t = 4t segments along the
// line: t = 0.125 gives 0.5, halfway along the first segment at (5, 0), and t = 0.875 gives 3.5,
// halfway from (20, 10) to (20, 20), at (20, 15). Values outside 0 to 1 clamp to the ends, and NaN
// gives the first point.
TEST(CurveFunctions, PointAt)
{
    const std::vector<TSinglePoint> line = {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}};
    const struct {
        float t;
        TSinglePoint p;
    } cases[] = {
        {0.0f, {0, 0}},
        {0.5f, {10, 10}}, // four segments: point 2
        {0.125f, {5, 0}},
        {0.875f, {20, 15}},
        {1.0f, {20, 20}},
        {std::nextafter(1.0f, 2.0f), {20, 20}}, // a hair above 1
        {std::nextafter(1.0f, 0.0f), {20, 20}}, // n t rounds to n
        {-0.5f, {0, 0}},
        {7.0f, {20, 20}},
        {std::nanf(""), {0, 0}},
    };
    for (const auto &c : cases) {
        const TSinglePoint p = PointAt(line, c.t);
        EXPECT_NEAR(p.x, c.p.x, 1e-4f) << c.t;
        EXPECT_NEAR(p.y, c.p.y, 1e-4f) << c.t;
    }
    const std::vector<TSinglePoint> one = {{3, 4}};
    // A single point is returned whatever t is, and an empty line gives a default-constructed
    // point.
    EXPECT_EQ(PointAt(one, 0.5f), (TSinglePoint{3, 4}));
    EXPECT_EQ(PointAt({}, 0.5f), (TSinglePoint{}));
}

// Ten steps over a length of 10 give 11 points, 1 apart; out[4] is 4 along the line, which is 1
// along the first segment plus 3 up the second, so it lands on the corner (1, 3).
TEST(CurveFunctions, ResampleSpacesPointsEvenly)
{
    // Segments of 1, 3 and 6: length 10, steps of 1.
    const std::vector<TSinglePoint> line = {{0, 0}, {1, 0}, {1, 3}, {7, 3}};
    const std::vector<TSinglePoint> out = Resample(line, 10);
    ASSERT_EQ(out.size(), 11u);
    EXPECT_EQ(out.front(), line.front());
    EXPECT_EQ(out.back(), line.back());
    for (size_t i = 1; i < out.size(); ++i)
        EXPECT_NEAR(PointDistance(out[i - 1], out[i]), 1.0f, 1e-3f) << i;
    EXPECT_NEAR(out[4].x, 1.0f, 2e-4f);
    EXPECT_NEAR(out[4].y, 3.0f, 2e-4f);
}

TEST(CurveFunctions, ResampleSurvivesDegenerateInput)
{
    // Repeated points (empty segments) must not divide by zero.
    const std::vector<TSinglePoint> line = {{0, 0}, {0, 0}, {4, 0}, {4, 0}, {4, 0}, {8, 0}};
    const std::vector<TSinglePoint> out = Resample(line, 4);
    ASSERT_EQ(out.size(), 5u);
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_NEAR(out[i].x, 2.0f * float(i), 2e-4f);
        EXPECT_TRUE(std::isfinite(out[i].y));
    }

    // No length at all: every point is the first.
    const std::vector<TSinglePoint> still = {{1, 1}, {1, 1}};
    // Both points are the same, so every resampled point equals the first one.
    for (const TSinglePoint &p : Resample(still, 5))
        EXPECT_EQ(p, (TSinglePoint{1, 1}));

    // Many tiny steps: rounding must never write more than m + 1 points.
    std::vector<TSinglePoint> zigzag;
    // 999 segments, each about 0.141 long, so the step boundaries fall at many fractional
    // positions.
    for (int i = 0; i < 1000; ++i)
        zigzag.push_back({float(i) * 0.1f, (i % 2) ? 0.1f : 0.0f});
    // Every count gives exactly m + 1 points, even 5000, which is more than the 1000 input points;
    // m = 0 leaves only the start.
    for (int m : {1, 3, 7, 999, 5000})
        EXPECT_EQ(Resample(zigzag, m).size(), size_t(m) + 1);
    EXPECT_EQ(Resample(zigzag, 0).size(), 1u);
}

// Quadratic weights at t = 0.25 are 0.5625, 0.375 and 0.0625, so x = 0.375·1 + 0.0625·2 = 0.5 and
// y = 0.375·2 = 0.75; at t = 0.5 the weights 0.25, 0.5 and 0.25 give the apex (1, 1).
TEST(CurveFunctions, BezierEvaluation)
{
    // A quadratic from (0, 0) over (1, 2) to (2, 0): apex (1, 1).
    const TSinglePoint quad[] = {{0, 0}, {1, 2}, {2, 0}};
    const TBezierCurve q(quad);
    EXPECT_EQ(q.Degree(), 2);
    EXPECT_EQ(q.PointAt(0.0f), quad[0]);
    EXPECT_EQ(q.PointAt(1.0f), quad[2]);
    EXPECT_NEAR(q.PointAt(0.5f).y, 1.0f, 1e-6f);
    EXPECT_NEAR(q.PointAt(0.25f).x, 0.5f, 1e-6f);
    EXPECT_NEAR(q.PointAt(0.25f).y, 0.75f, 1e-6f);

    // A cubic against de Casteljau.
    const TSinglePoint cubic[] = {{0, 0}, {1, 3}, {4, -1}, {5, 2}};
    const TBezierCurve c(cubic);
    for (float t : {0.1f, 0.4f, 0.77f}) {
        // The reference value is de Casteljau's: three levels of pairwise lerps at t leave the
        // point on the curve in p[0].
        TSinglePoint p[4] = {cubic[0], cubic[1], cubic[2], cubic[3]};
        for (int level = 3; level > 0; --level)
            for (int i = 0; i < level; ++i)
                p[i] = Lerp(p[i], p[i + 1], t);
        EXPECT_NEAR(c.PointAt(t).x, p[0].x, 1e-5f);
        EXPECT_NEAR(c.PointAt(t).y, p[0].y, 1e-5f);
    }

    // The result takes the smaller of the two rectangles' first two coordinates and the larger of
    // their last two.
    EXPECT_EQ(UnionRect({0, 1, 2, 3}, {-1, 2, 1, 5}), (TFloatRect{-1, 1, 2, 5}));
}
