/*
 * Checks the pure scaler's mapping between millimetres and pixels: millimetres are multiplied by
 * pixels per mm and zoom, shifted by offsets in millimetres and by pixel origins, and saturated at
 * the int range.
 */
#include "geometry/TCustomScaler.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Scaler, ScreenAtZoom)
{
    TScaler s;
    s.SetPixelsPerMMX(96.0f / 25.4f);
    s.SetPixelsPerMMY(96.0f / 25.4f);
    EXPECT_EQ(s.MMToPixelX(25.4f), 96);
    EXPECT_NEAR(s.PixelToMMX(96), 25.4f, 1e-4);
    s.SetZoom(2.0f);
    EXPECT_EQ(s.MMToPixelX(25.4f), 192);
    EXPECT_NEAR(s.PixelToMMX(192), 25.4f, 1e-4);
    EXPECT_EQ(s.MMToPixelLength(25.4f), 192);
}

// The offset is added in millimetres, and the pixel origin, 20 + 30 = 50, is subtracted. So x = (1
// + 5) × 10 - 50 = 10 and y = (1 - 1) × 10 = 0, and the rectangle gets no extra pixel.
TEST(Scaler, OffsetsAndOrigin)
{
    TScaler s;
    s.SetPixelsPerMMX(10.0f);
    s.SetPixelsPerMMY(10.0f);
    s.SetOffsetX(5.0f);
    s.SetOriginX(20);
    s.SetDeviceOffsetX(30);
    s.SetOffsetY(-1.0f);
    EXPECT_EQ(s.PixelOriginX(), 50);
    EXPECT_EQ(s.MMToPixelX(1.0f), 60 - 50);
    EXPECT_EQ(s.MMToPixelY(1.0f), 0);
    EXPECT_FLOAT_EQ(s.PixelToMMX(10), 1.0f);
    EXPECT_EQ(s.MMToPixelRect(0, 0, 1, 2), TRect(0, -10, 10, 10));
}

// At 1000 pixels per mm, 1e30 mm lie far outside int, so the result clamps to INT_MAX or INT_MIN
// whatever the origin.
TEST(Scaler, HugeValuesSaturate)
{
    TScaler s;
    s.SetPixelsPerMMX(1000.0f);
    s.SetOriginX(-1000);
    EXPECT_EQ(s.MMToPixelX(1e30f), INT_MAX);
    s.SetOriginX(1000);
    EXPECT_EQ(s.MMToPixelX(-1e30f), INT_MIN);
}
