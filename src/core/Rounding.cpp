#include "core/Rounding.h"

#include <climits>
#include <cmath>

namespace Rounding {

int SaturateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

int RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless somebody changed it; std::remainder-based code avoids that
    // dependency.
    double r = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5)
        r = 2.0 * std::round(value / 2.0);
    return SaturateToInt(r);
}

int64_t RoundHalfEven64(double value)
{
    if (std::isnan(value))
        return 0;
    double r = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5)
        r = 2.0 * std::round(value / 2.0);
    if (r >= 9223372036854775807.0)
        return INT64_MAX;
    if (r <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(r);
}

int Trunc(double value)
{
    return SaturateToInt(std::trunc(value));
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const int64_t product = static_cast<int64_t>(number) * numerator;
    const int64_t d = denominator;
    // Round half away from zero: add half the divisor in the direction of the
    // result's sign.
    const bool negative = (product < 0) != (d < 0);
    const int64_t absProduct = product < 0 ? -product : product;
    const int64_t absD = d < 0 ? -d : d;
    const int64_t q = (absProduct + absD / 2) / absD;
    const int64_t result = negative ? -q : q;
    if (result > INT_MAX || result < INT_MIN)
        return -1;
    return static_cast<int>(result);
}

double FiniteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace Rounding
