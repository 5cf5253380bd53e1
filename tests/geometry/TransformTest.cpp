/*
 * Checks TTransform, a turn by degrees about a settable centre. The tests cover where Transform
 * sends a point, how successive Rotate calls add up, that Reset drops the turn, how
 * InverseTransform rounds back to whole pixels, and that non-finite angles turn nothing. Each test
 * builds a fresh TTransform and calls SetCenter before Rotate. It then compares Transform's
 * QPointF or InverseTransform's QPoint against values worked out by hand or, in the rounding test,
 * in long double.
 */
#include "geometry/TTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Transform, QuarterTurnAboutCentre)
{
    TTransform t;
    t.SetCenter(10, 10);
    t.Rotate(90);
    // (11, 10) lies one unit right of the centre. A 90-degree turn puts it one unit below, at (10,
    // 11), so a positive angle turns +x towards +y.
    const QPointF p = t.Transform(11, 10);
    EXPECT_NEAR(p.x(), 10.0, 1e-12);
    EXPECT_NEAR(p.y(), 11.0, 1e-12);
}

TEST(Transform, RotationsCompose)
{
    TTransform twice, once;
    twice.Rotate(90);
    twice.Rotate(90);
    once.Rotate(180);
    // All nine matrix entries must match, so a second Rotate adds to the current turn instead of
    // replacing it. The tolerance allows for cos 90 not being exactly zero in double.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(twice.Matrix(r, c), once.Matrix(r, c), 1e-12);
    // Reset keeps the centre.
    twice.SetCenter(3, 4);
    twice.Reset();
    EXPECT_EQ(twice.Transform(7, 8), QPointF(7, 8));
}

TEST(Transform, InverseWithinOnePixel)
{
    for (double angle : {0.0, 17.0, 45.0, 90.0, 133.3, 271.0, -30.0}) {
        TTransform t;
        t.SetCenter(200, 150);
        t.Rotate(angle);
        for (const QPoint start : {QPoint(0, 0), QPoint(250, 90), QPoint(-40, 400)}) {
            const QPointF f = t.Transform(start.x(), start.y());
            // Rounding the forward result moves it by up to half a pixel per axis, and turned back
            // that offset can reach about 0.7 in one axis. After InverseTransform's own rounding,
            // the start is therefore only met within one pixel.
            const QPoint rounded(qRound(f.x()), qRound(f.y()));
            const QPoint back = t.InverseTransform(rounded);
            EXPECT_LE(std::abs(back.x() - start.x()), 1) << angle;
            EXPECT_LE(std::abs(back.y() - start.y()), 1) << angle;
        }
    }
}

TEST(Transform, NonFiniteAngleCountsAsZero)
{
    TTransform t;
    t.Rotate(std::numeric_limits<double>::infinity());
    t.Rotate(std::nan(""));
    t.Rotate(1e300);
    const QPointF p = t.Transform(5, 6);
    EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
    // The inverse of (5, 6) is (5, 6) itself only if the three calls together leave no turn at
    // all.
    EXPECT_EQ(t.InverseTransform(QPoint(5, 6)), QPoint(5, 6)) << "inf and nan turn by nothing";
}

// The centre stays where it is whatever the turn, also when it lies between
// pixels.
TEST(Transform, CentreMapsToItself)
{
    for (const QPointF centre : {QPointF(0, 0), QPointF(200, 150), QPointF(10.25, -3.5), QPointF(-1e4, 7e3)})
        for (double angle : {0.0, 17.0, 90.0, 180.0, 271.0, -30.0, 359.9}) {
            TTransform t;
            t.SetCenter(centre.x(), centre.y());
            t.Rotate(angle);
            const QPointF p = t.Transform(centre.x(), centre.y());
            // Exact equality: no rounding drift is allowed, even at 359.9 degrees or with a centre
            // ten thousand units out.
            EXPECT_EQ(p, centre) << angle;
        }
}

// The inverse is the exact turn back, rounded half to even: computed here
// independently in long double, for points whose exact inverse is not
// within a hair of a half.
TEST(Transform, InverseRoundsTheExactTurnBack)
{
    const long double pi = 3.14159265358979323846264338327950288L;
    int compared = 0;
    for (double angle : {0.0, 17.0, 45.0, 90.0, 133.3, 180.0, 271.0, -30.0}) {
        for (const QPointF centre : {QPointF(200, 150), QPointF(10.5, 20.25)}) {
            TTransform t;
            t.SetCenter(centre.x(), centre.y());
            t.Rotate(angle);
            // Negated because InverseTransform turns points back by the angle.
            const long double a = -(long double)angle * pi / 180.0L; // turned back
            for (int y = -60; y <= 400; y += 23)
                for (int x = -40; x <= 400; x += 19) {
                    const long double dx = x - (long double)centre.x(), dy = y - (long double)centre.y();
                    const long double bx = centre.x() + dx * cosl(a) - dy * sinl(a);
                    const long double by = centre.y() + dx * sinl(a) + dy * cosl(a);
                    // Results within 1e-6 of a half are skipped. TTransform works in double and
                    // may land on either side of such a tie, and llroundl rounds a half away from
                    // zero.
                    auto nearHalf = [](long double v) {
                        const long double f = v - floorl(v);
                        return fabsl(f - 0.5L) < 1e-6L;
                    };
                    if (nearHalf(bx) || nearHalf(by))
                        continue;
                    const QPoint want(int(llroundl(bx)), int(llroundl(by)));
                    EXPECT_EQ(t.InverseTransform(QPoint(x, y)), want) << angle << " at " << x << "," << y;
                    ++compared;
                }
        }
    }
    // The grid holds 21 rows by 24 columns, 504 points for each of the 16 angle and centre pairs,
    // 8064 in all. Requiring more than 3000 stops the near-half skip from quietly emptying the
    // test.
    EXPECT_GT(compared, 3000);

    // No turn, centre between pixels: exact, nothing to round.
    TTransform none;
    none.SetCenter(0.5, 0.25);
    EXPECT_EQ(none.InverseTransform(QPoint(3, -4)), QPoint(3, -4));
}
