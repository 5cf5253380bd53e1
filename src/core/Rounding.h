#pragma once
// Integer conversions as the program uses them everywhere: round half to even,
// truncation and a Windows-style MulDiv. Conversions saturate instead of
// overflowing, and a NaN becomes 0, so no double ever reaches a cast that is
// undefined for it.
#include <cstdint>

namespace Rounding {

// Saturating conversion of an already integral-valued double to int.
int SaturateToInt(double value);

// Nearest integer, exact halves to the even neighbour (banker's rounding).
int RoundHalfEven(double value);
int64_t RoundHalfEven64(double value);

// Drops the fraction towards zero.
int Trunc(double value);

// number * numerator / denominator with a 64-bit intermediate, rounded half
// away from zero; -1 when the denominator is 0 or the result does not fit
// into 32 bits, as Windows' MulDiv does.
int MulDiv(int number, int numerator, int denominator);

// A finite value, or 0 for NaN and infinities.
double FiniteOrZero(double value);

} // namespace Rounding
