/*
 * Tests the small geometry helpers: angles folded into [0, 360), corner lists from a rectangle,
 * rounding interpolation, clamping, offsetting and rotation, and that TMMPos and TPixPos raise
 * their changed flag only when a setter alters a value.
 */
#include "geometry/GeometryUtils.h"
#include "core/Errors.h"
#include "geometry/TMMPos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(GeometryUtils, NormalizeAngle)
{
    // -1e-18 is the hard case: adding 360 to it rounds to exactly 360.0 in double, yet the result
    // must still be 0 and stay below 360.
    const struct {
        double in, out;
    } cases[] = {
        {0, 0},
        {359.5, 359.5},
        {360, 0},
        {-90, 270},
        {725, 5},
        {-720, 0},
        {1e300, std::fmod(1e300, 360.0)},
        {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {std::nan(""), 0},
        {-1e-18, 0},
    };
    for (const auto &c : cases) {
        const double a = NormalizeAngle(c.in);
        EXPECT_DOUBLE_EQ(a, c.out) << c.in;
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 360.0);
    }
}

TEST(GeometryUtils, RectToArray)
{
    const TRect r(1, 2, 11, 22);
    QPoint four[4];
    RectToArray(r, four);
    EXPECT_EQ(four[0], QPoint(1, 2));
    EXPECT_EQ(four[1], QPoint(11, 2));
    EXPECT_EQ(four[2], QPoint(11, 22));
    EXPECT_EQ(four[3], QPoint(1, 22));

    // The sixth slot keeps (99, 99): RectToArray writes five points, the fifth repeating the first
    // to close the outline, and leaves the rest alone.
    QPoint six[6] = {{}, {}, {}, {}, {}, QPoint(99, 99)};
    RectToArray(r, six);
    EXPECT_EQ(six[4], QPoint(1, 2));
    EXPECT_EQ(six[5], QPoint(99, 99));

    // Three slots are fewer than the five it writes, so the call must throw ERavelinError instead.
    QPoint three[3];
    try {
        RectToArray(r, three);
        FAIL() << "no error";
    } catch (const ERavelinError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("RectToArray mit weniger als 5 Pkt"));
    }
}

TEST(GeometryUtils, PointHelpers)
{
    EXPECT_EQ(InterpolateInt(0, 10, 0.25), 2); // 2.5 to even
    EXPECT_EQ(InterpolateInt(0, 10, 0.35), 4); // 3.5 to even
    EXPECT_EQ(InterpolatePoint({0, 0}, {10, -10}, 0.5), QPoint(5, -5));
    EXPECT_EQ(ClampInt(5, 10, 0), 5);
    EXPECT_EQ(ClampInt(-5, 10, 0), 0);
    EXPECT_EQ(ClampFloat(11.0, 0.0, 10.0), 10.0);
    QPoint pts[3] = {{0, 0}, {1, 1}, {2, 2}};
    OffsetPoints(pts, 1, 5, -5);
    EXPECT_EQ(pts[0], QPoint(5, -5));
    EXPECT_EQ(pts[1], QPoint(6, -4));
    EXPECT_EQ(pts[2], QPoint(2, 2));
    // A count beyond the array shifts only its three points, so pts[2] moves from (2, 2) to (3,
    // 3).
    OffsetPoints(pts, 100, 1, 1); // bounded by the array
    EXPECT_EQ(pts[2], QPoint(3, 3));
}

TEST(GeometryUtils, Rotations)
{
    EXPECT_EQ(RotatePointInt({11, 10}, {10, 10}, 90), QPoint(10, 11));
    EXPECT_EQ(RotatePointInt({20, 10}, {10, 10}, 180), QPoint(0, 10));
    EXPECT_EQ(RotatePointInt({20, 10}, {10, 10}, 0), QPoint(20, 10));
    const TSinglePoint v = RotateVector({1.0f, 0.0f}, 450.0);
    EXPECT_NEAR(v.x, 0.0f, 1e-6);
    EXPECT_NEAR(v.y, 1.0f, 1e-6);
    const TSinglePoint p = RotateAroundFloat({2.0f, 1.0f}, {1.0f, 1.0f}, -90.0);
    EXPECT_NEAR(p.x, 1.0f, 1e-6);
    EXPECT_NEAR(p.y, 0.0f, 1e-6);
}

TEST(MMPos, ChangedOnlyOnRealChange)
{
    TMMPos pos;
    pos.SetWidth(0.0f);
    EXPECT_FALSE(pos.Changed());
    pos.SetWidth(10.0f);
    pos.SetCenterX(20.0f);
    EXPECT_TRUE(pos.Changed());
    EXPECT_EQ(pos.Left(), 15.0f);
    EXPECT_EQ(pos.Right(), 25.0f);
    // With the flag cleared, setting the width to its current 10 must not raise it again.
    pos.SetChanged(false);
    pos.SetWidth(10.0f);
    EXPECT_FALSE(pos.Changed());

    TPixPos pix;
    pix.SetAngle(0.0f);
    EXPECT_FALSE(pix.Changed());
    pix.SetAngle(90.0f);
    EXPECT_TRUE(pix.Changed());
}
