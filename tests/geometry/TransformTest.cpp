#include "geometry/TTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Transform, QuarterTurnAboutCentre)
{
    TTransform t;
    t.SetCenter(10, 10);
    t.Rotate(90);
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
    EXPECT_EQ(t.InverseTransform(QPoint(5, 6)), QPoint(5, 6)) << "inf and nan turn by nothing";
}
