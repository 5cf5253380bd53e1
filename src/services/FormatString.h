#pragma once
// The printf-like formatting of texts from language files (
// FormatText). A language file is outside input, so its formats never reach
// a C printf: this formatter takes typed arguments and knows exactly
//
//     %[index:][-][width][.precision]type      and %%
//
// with type d, u, x (integers), e, f, g, n (floating point), s (strings),
// upper or lower case, as Object Pascal's Format has them:
// - index is zero-based; the arguments after it continue from index + 1;
// - "-" aligns left inside width; width pads with blanks;
// - d, u, x: precision is the least number of digits (zeros in front);
//   u and x show a negative value as its 32-bit two's complement (64-bit
//   when it does not fit 32 bits); x is upper-case hex;
// - e: precision significant digits (default 15, at most 18), exponent
//   "E+000"; f: precision decimals (default 2, at most 18); g: the shortest
//   of fixed and scientific form with precision significant digits (default
//   15), scientific when the integer part has more digits than precision or
//   the value is below 0.00001; n: like f with thousands separators;
//   halves round away from zero, the value's exact binary digits decide;
// - s: precision is the most characters taken.
// The decimal and thousands separators are QLocale()'s. A wrong argument
// type, a missing argument, an unknown specifier, a lone "%" at the end or a
// width, precision or index above 1000 fails: the result is empty.
#include <QList>
#include <QString>
#include <concepts>
#include <optional>

class TFormatArg {
public:
    enum class Kind { Integer, Float, String };

    template <std::integral T>
    requires(!std::same_as<T, bool>) TFormatArg(T value) : m_kind(Kind::Integer), m_int(qint64(value)) {}
    template <std::floating_point T> TFormatArg(T value) : m_kind(Kind::Float), m_float(double(value)) {}
    TFormatArg(const QString &value) : m_kind(Kind::String), m_string(value) {}
    TFormatArg(const char *utf8) : m_kind(Kind::String), m_string(QString::fromUtf8(utf8)) {}

    Kind kind() const { return m_kind; }
    qint64 integer() const { return m_int; }
    double floating() const { return m_float; }
    const QString &string() const { return m_string; }

private:
    Kind m_kind;
    qint64 m_int = 0;
    double m_float = 0.0;
    QString m_string;
};

using TFormatArgs = QList<TFormatArg>;

// The formatted text, or nothing when the format does not fit the arguments.
// Numbers take the decimal point given, or the system locale's when it is
// empty (the program's texts pass the active language's).
std::optional<QString> FormatString(const QString &format, const TFormatArgs &args,
                                    const QString &decimalPoint = QString());

// Decimal digits of a finite value, rounded half away from zero: used by the
// formatter, public for its tests. The result is "0.d1d2d3... x 10^exponent"
// with no trailing zeros (digits is empty for zero).
struct TDecimalDigits {
    QByteArray digits;
    int exponent = 0;
    bool negative = false;
};
TDecimalDigits ExactDecimalDigits(double value);
// Keeps significant digits; more than there are leaves the value unchanged.
TDecimalDigits RoundToSignificant(TDecimalDigits d, int significant);
// Keeps decimals digits after the decimal point.
TDecimalDigits RoundToDecimals(TDecimalDigits d, int decimals);
