/*
 * Tests Rasten's global grid settings: snapping millimetre values to the spacing, the lower limits
 * that zero or NaN settings fall back to, and snapping pixels through a TScaler. The settings are
 * global, so each test holds a GridGuard whose destructor resets spacing and angle step to 5,
 * keeping one test's settings out of the next.
 */
#include "geometry/Rasten.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
struct GridGuard {
    ~GridGuard()
    {
        Rasten::SetGridSpacing(5.0);
        Rasten::SetAngleStep(5.0);
    }
};
} // namespace

TEST(Rasten, SnapToSpacing)
{
    GridGuard guard;
    Rasten::SetGridSpacing(5.0);
    EXPECT_DOUBLE_EQ(Rasten::SnapMM(12.4), 10.0);
    EXPECT_DOUBLE_EQ(Rasten::SnapMM(12.5), 10.0); // exact half to the even multiple
    EXPECT_DOUBLE_EQ(Rasten::SnapMM(12.6), 15.0);
    EXPECT_DOUBLE_EQ(Rasten::SnapMM(17.5), 20.0);
    EXPECT_DOUBLE_EQ(Rasten::SnapMM(-12.6), -15.0);
}

TEST(Rasten, ZeroAndBrokenValues)
{
    GridGuard guard;
    // Zero spacing falls back to 0.1 and a zero angle step to 0.2; NaN spacing also gives 0.1.
    Rasten::SetGridSpacing(0.0);
    EXPECT_DOUBLE_EQ(Rasten::GridSpacing(), 0.1);
    Rasten::SetAngleStep(0.0);
    EXPECT_DOUBLE_EQ(Rasten::AngleStep(), 0.2);
    Rasten::SetGridSpacing(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(Rasten::GridSpacing(), 0.1);
}

TEST(Rasten, PixelSnapThroughScaler)
{
    GridGuard guard;
    Rasten::SetGridSpacing(5.0);
    TScaler s;
    s.SetPixelsPerMMX(96.0f / 25.4f);
    s.SetPixelsPerMMY(96.0f / 25.4f);
    s.SetOriginX(10);
    // Pixel 40 is (40 + 10) / 3.78 = 13.2 mm -> 15 mm -> round(56.69) - 10 = 47.
    EXPECT_EQ(Rasten::SnapX(40, s), 47);
    EXPECT_EQ(Rasten::SnapY(40, s), 38); // 10.58 mm -> 10 mm -> 37.8 -> 38
    // A scaler that cannot map returns the input.
    TScaler broken;
    broken.SetZoom(0.0f);
    EXPECT_EQ(Rasten::SnapX(123, broken), 123);
}
