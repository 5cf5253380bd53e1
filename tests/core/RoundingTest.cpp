/*
 * Tests the Rounding helpers against fixed tables: round-half-to-even to int and to 64 bits,
 * truncation, and a MulDiv that rounds half away from zero. Out-of-range values and infinities
 * saturate to the limits of the result type, and NaN gives 0. MulDiv gives -1 for a zero divisor
 * or a result that overflows.
 */
#include "core/Rounding.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace Rounding;

TEST(Rounding, RoundHalfEvenTable)
{
    struct Case {
        double in;
        int out;
    };
    // Exact halves go to the even neighbour (2.5 to 2, 3.5 to 4), while values off the half round
    // normally (2.5001 to 3). 2147483648.0 is one past INT_MAX and saturates instead of wrapping;
    // -2147483648.0 is INT_MIN itself and fits.
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {-2.5001, -3},
        {0.0, 0},
        {7.0, 7},
        {-7.0, -7},
        {2147483647.0, INT_MAX},
        {2147483648.0, INT_MAX},
        {1e300, INT_MAX},
        {-1e300, INT_MIN},
        {-2147483648.0, INT_MIN},
        {-2147483649.5, INT_MIN},
        {std::numeric_limits<double>::infinity(), INT_MAX},
        {-std::numeric_limits<double>::infinity(), INT_MIN},
        {std::nan(""), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << "input " << c.in;
}

TEST(Rounding, TruncAndSaturate)
{
    // Trunc drops the fraction toward zero for both signs.
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Trunc(1e20), INT_MAX);
    EXPECT_EQ(Trunc(-1e20), INT_MIN);
    EXPECT_EQ(Trunc(std::nan("")), 0);
    // 5e9 + 0.5 is exactly representable, so it is a true half and goes to the even 5000000000.
    EXPECT_EQ(RoundHalfEven64(5e9 + 0.5), 5000000000LL);
    EXPECT_EQ(RoundHalfEven64(1e30), INT64_MAX);
}

// 64-bit rounding saturates on both sides, halves go to the even neighbour
// on the negative side too, and nothing undefined happens at the ends.
TEST(Rounding, RoundHalfEven64SaturatesBothWays)
{
    struct Case {
        double in;
        int64_t out;
    };
    // -2^63 is representable and equals INT64_MIN. The next double above it lies 1024 higher,
    // inside the range, and must come back unchanged rather than saturated. -5e9 - 0.5 is a true
    // half and goes to the even -5000000000.
    const Case cases[] = {
        {-1e30, INT64_MIN},
        {-std::numeric_limits<double>::infinity(), INT64_MIN},
        {std::numeric_limits<double>::infinity(), INT64_MAX},
        {-9223372036854775808.0, INT64_MIN}, // exactly the smallest
        {-9.3e18, INT64_MIN},
        {-9223372036854774784.0, -9223372036854774784LL}, // the largest double inside
        {-5e9 - 0.5, -5000000000LL},
        {-2.5, -2},
        {-3.5, -4},
        {-0.5, 0},
        {std::nan(""), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RoundHalfEven64(c.in), c.out) << "input " << c.in;
}

// Results as Windows' MulDiv gives them: half away from zero, -1 for a zero
// divisor or an overflow.
TEST(Rounding, MulDivLikeWindows)
{
    struct Case {
        int a, b, c, out;
    };
    // Examples: 300*96/72 is 28800/72 = 400 exactly; 7*1/-2 is -3.5, which goes away from zero to
    // -4; and 1*1/3 is about 0.33, which goes to 0. INT_MAX*2/2 must give INT_MAX, although the
    // product alone exceeds int. INT_MAX*INT_MAX/1 overflows and gives -1.
    const Case cases[] = {
        {10, 720, 72, 100},
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {1, -1, 2, -1},
        {-1, -1, 2, 1},
        {1, 1, 3, 0},
        {2, 1, 3, 1},
        {-2, 1, 3, -1},
        {5, 3, 0, -1},
        {0, 5, 0, -1},
        {INT_MAX, 2, 2, INT_MAX},
        {INT_MAX, INT_MAX, 1, -1},
        {INT_MIN, 1, 1, INT_MIN},
        {300, 96, 72, 400},
        {7, 1, -2, -4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.out) << c.a << "*" << c.b << "/" << c.c;
}
