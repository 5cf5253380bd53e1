/*
 * Implements FormatString as one left-to-right scan: literal text is copied, each specifier is
 * parsed into index, alignment, width, precision and type, and the next argument is turned into
 * text by its type. Floating values go through ExactDecimalDigits, then RoundToSignificant or
 * RoundToDecimals, which both round the exact digit string through RoundToDigitCount; FormatE,
 * FormatG and FormatF lay the rounded digits out. Any mismatch gives nullopt for the whole result,
 * never a partial text.
 */
#include "services/FormatString.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr int MaxWidth = 1000;        // width, precision and index above this fail
constexpr int MaxFloatPrecision = 18; // as Object Pascal's Format
constexpr int DefaultSignificant = 15;
constexpr int DefaultDecimals = 2;

// Keeps the first keep digits and rounds on the next one. Example: digits "1995", exponent 1
// (1.995), keep 3: '5' rounds up, "199" carries to "200", the zeros are trimmed, leaving "2" with
// exponent 1, which is 2. An all-nines carry prepends '1' and raises the exponent. keep 0 rounds
// on the first digit, so 0.6 becomes 1; a negative keep gives zero.
TDecimalDigits RoundToDigitCount(TDecimalDigits d, qsizetype keep)
{
    if (keep >= d.digits.size())
        return d;
    if (keep < 0) {
        d.digits.clear();
        d.exponent = 0;
        return d;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.truncate(keep);
    if (up) {
        qsizetype i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.prepend('1');
            ++d.exponent;
        } else {
            ++d.digits[i];
        }
    }
    // Trimming keeps the no-trailing-zeros form; nothing left means zero, whose exponent is reset
    // to 0.
    while (!d.digits.isEmpty() && d.digits.endsWith('0'))
        d.digits.chop(1);
    if (d.digits.isEmpty())
        d.exponent = 0;
    return d;
}

QString Zeros(qsizetype n)
{
    return n > 0 ? QString(n, QLatin1Char('0')) : QString();
}

// Positions outside the digit string read as '0'. Example: 0.05 (digits "5", exponent -1) with
// from -1 and count 2 gives "05".
QString DigitsMid(const QByteArray &digits, qsizetype from, qsizetype count)
{
    QString out;
    for (qsizetype i = from; i < from + count; ++i)
        out += (i >= 0 && i < digits.size()) ? QLatin1Char(digits[i]) : QLatin1Char('0');
    return out;
}

// A separator goes before each position where the remaining count is a multiple of three:
// "1234567" becomes "1,234,567".
QString GroupThousands(const QString &integer, const QString &separator)
{
    QString out;
    const qsizetype n = integer.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += integer[i];
    }
    return out;
}

QString Signed(const TDecimalDigits &d, const QString &body)
{
    // A value that rounded to zero loses its sign: -0.001 with two decimals rounds to empty digits
    // and prints "0.00", not "-0.00".
    return (d.negative && !d.digits.isEmpty()) ? QLatin1Char('-') + body : body;
}

QString FixedText(const TDecimalDigits &rounded, int decimals, const QString &point, const QString *group)
{
    // The integer part is the first exponent digits, or "0" below one; the decimals start at index
    // exponent. Example: 1.25 (digits "125", exponent 1) rounded to one decimal is "13", giving
    // "1" and "3", so "1.3".
    QString integer =
        rounded.exponent <= 0 ? QStringLiteral("0") : DigitsMid(rounded.digits, 0, rounded.exponent);
    if (group)
        integer = GroupThousands(integer, *group);
    QString out = integer;
    if (decimals > 0)
        out += point + DigitsMid(rounded.digits, rounded.exponent, decimals);
    return Signed(rounded, out);
}

// Exponent 2 with a forced sign and three digits gives "E+002"; -5 with one digit gives "E-5".
QString ExponentText(int exponent, bool alwaysSign, int minDigits)
{
    QString digits = QString::number(std::abs(exponent));
    if (digits.size() < minDigits)
        digits.prepend(Zeros(minDigits - digits.size()));
    QString sign;
    if (exponent < 0)
        sign = QStringLiteral("-");
    else if (alwaysSign)
        sign = QStringLiteral("+");
    return QLatin1Char('E') + sign + digits;
}

QString NonFinite(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Shows exactly p significant digits, padding with zeros: 1.5 at precision 3 is "1.50E+000". The
// shown exponent is one less than d.exponent because TDecimalDigits puts the point before the
// first digit. Precision 0 or none means 15.
QString FormatE(double v, int precision, const QString &point)
{
    const int p = precision <= 0 ? DefaultSignificant : std::min(precision, MaxFloatPrecision);
    const TDecimalDigits d = RoundToSignificant(ExactDecimalDigits(v), p);
    const QString m = DigitsMid(d.digits, 0, p);
    QString body = m.left(1);
    if (p > 1)
        body += point + m.mid(1);
    body += ExponentText(d.digits.isEmpty() ? 0 : d.exponent - 1, true, 3);
    return Signed(d, body);
}

QString FormatG(double v, int precision, const QString &point)
{
    const int p = precision <= 0 ? DefaultSignificant : std::min(precision, MaxFloatPrecision);
    const TDecimalDigits d = RoundToSignificant(ExactDecimalDigits(v), p);
    if (d.digits.isEmpty())
        return QStringLiteral("0");
    QString body;
    // Scientific when the rounded value has more integer digits than p, or the unrounded magnitude
    // is below 1e-5. Example: 123456 at precision 3 rounds to "123" with exponent 6 > 3, giving
    // "1.23E5". Unlike e, no zeros are padded.
    if (d.exponent > p || std::fabs(v) < 1e-5) {
        body = QLatin1Char(d.digits[0]);
        if (d.digits.size() > 1)
            body += point + QString::fromLatin1(d.digits.mid(1));
        body += ExponentText(d.exponent - 1, false, 1);
    } else if (d.exponent <= 0) {
        // Example: 0.00123 has exponent -2, giving "0." plus "00" plus "123".
        body = QLatin1Char('0') + point + Zeros(-d.exponent) + QString::fromLatin1(d.digits);
    } else {
        body = DigitsMid(d.digits, 0, d.exponent);
        if (d.digits.size() > d.exponent)
            body += point + QString::fromLatin1(d.digits.mid(d.exponent));
    }
    return Signed(d, body);
}

QString FormatF(double v, int precision, bool hasPrecision, const QString &point, const QString *group)
{
    // An explicit ".0" gives no decimals and no point; unlike e and g, 0 here does not mean the
    // default.
    const int decimals = hasPrecision ? std::min(precision, MaxFloatPrecision) : DefaultDecimals;
    return FixedText(RoundToDecimals(ExactDecimalDigits(v), decimals), decimals, point, group);
}

// d, u, x: digits of the value with at least precision digits.
QString FormatInteger(QChar type, qint64 v, int precision, bool hasPrecision)
{
    QString digits;
    bool negative = false;
    if (type == QLatin1Char('d')) {
        negative = v < 0;
        // Negating in unsigned arithmetic keeps the most negative qint64 from overflowing.
        const quint64 magnitude = negative ? quint64(0) - quint64(v) : quint64(v);
        digits = QString::number(magnitude);
    } else {
        quint64 u = quint64(v);
        // Example: -1 for u gives 4294967295 and for x gives "FFFFFFFF".
        if (v < 0 && v >= INT32_MIN)
            u = quint64(quint32(qint32(v)));
        digits = type == QLatin1Char('x') ? QString::number(u, 16).toUpper() : QString::number(u);
    }
    // Only the digits are padded and the sign goes in front afterwards: -5 with precision 3 is
    // "-005".
    if (hasPrecision && digits.size() < precision)
        digits.prepend(Zeros(precision - digits.size()));
    return negative ? QLatin1Char('-') + digits : digits;
}

// Reads up to the first non-digit; false when the number passes MaxWidth.
bool ReadNumber(const QString &f, qsizetype &pos, int &value, bool &present)
{
    value = 0;
    present = false;
    // Only ASCII digits count, since QChar::isDigit also accepts digits of other scripts. Stopping
    // past MaxWidth keeps long digit runs from overflowing int.
    while (pos < f.size() && f[pos].isDigit() && f[pos].unicode() < 128) {
        present = true;
        value = value * 10 + (f[pos].unicode() - '0');
        if (value > MaxWidth)
            return false;
        ++pos;
    }
    return true;
}

} // namespace

TDecimalDigits ExactDecimalDigits(double value)
{
    TDecimalDigits d;
    // Zero and non-finite values give empty digits; FormatString handles non-finite values before
    // they reach this.
    if (value == 0.0 || !std::isfinite(value))
        return d;
    d.negative = value < 0;
    // A double's exact decimal expansion has at most 767 significant digits.
    char buffer[1024];
    // With 800 decimals the expansion is exact and the zeros after its last digit are trimmed
    // below. Example: 0.5 gives "5.000…e-01", so the digits are "5" and the exponent is -1 + 1 =
    // 0, which reads as 0.5 x 10^0.
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 800);
    if (r.ec != std::errc())
        return d;
    const char *p = buffer;
    const char *end = r.ptr;
    QByteArray digits;
    while (p < end && *p != 'e') {
        if (*p != '.')
            digits += *p;
        ++p;
    }
    int exponent = 0;
    if (p < end)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    while (digits.endsWith('0'))
        digits.chop(1);
    d.digits = digits;
    d.exponent = exponent + 1;
    return d;
}

TDecimalDigits RoundToSignificant(TDecimalDigits d, int significant)
{
    return RoundToDigitCount(std::move(d), significant);
}

TDecimalDigits RoundToDecimals(TDecimalDigits d, int decimals)
{
    if (d.digits.isEmpty())
        return d;
    // The count to keep starts at the first significant digit. Example: 0.0123 (digits "123",
    // exponent -1) with 2 decimals keeps 1 digit, giving 0.01; 0.0004 gives keep -1 and rounds to
    // zero.
    const qsizetype keep = qsizetype(d.exponent) + decimals;
    return RoundToDigitCount(std::move(d), keep);
}

std::optional<QString> FormatString(const QString &format, const TFormatArgs &args,
                                    const QString &decimalPoint)
{
    const QLocale locale;
    const QString point = decimalPoint.isEmpty() ? locale.decimalPoint() : decimalPoint;
    // The thousands separator always comes from the system locale, even when a decimal point is
    // passed in.
    const QString group = locale.groupSeparator();
    QString out;
    qsizetype argIndex = 0;
    qsizetype pos = 0;
    const qsizetype n = format.size();
    while (pos < n) {
        const qsizetype percent = format.indexOf(QLatin1Char('%'), pos);
        if (percent < 0) {
            out += QStringView(format).mid(pos);
            break;
        }
        out += QStringView(format).mid(pos, percent - pos);
        pos = percent + 1;
        // A '%' as the last character fails the whole format.
        if (pos >= n)
            return std::nullopt;
        if (format[pos] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++pos;
            continue;
        }

        int number = 0, width = 0, precision = 0;
        bool hasNumber = false, hasWidth = false, hasPrecision = false, left = false;
        if (!ReadNumber(format, pos, number, hasNumber))
            return std::nullopt;
        // A number followed by ':' is an argument index, not a width. It resets argIndex, so later
        // specifiers without an index continue after it: "%1:s %s" takes arguments 1 and then 2.
        if (hasNumber && pos < n && format[pos] == QLatin1Char(':')) {
            argIndex = number;
            ++pos;
            hasNumber = false;
        }
        // When a number was read and no ':' follows, it is the width and a '-' can no longer come:
        // "%-5d" aligns left, but "%5-d" fails on the unknown type '-'.
        if (hasNumber) {
            width = number;
            hasWidth = true;
        } else {
            if (pos < n && format[pos] == QLatin1Char('-')) {
                left = true;
                ++pos;
            }
            if (!ReadNumber(format, pos, width, hasWidth))
                return std::nullopt;
        }
        if (pos < n && format[pos] == QLatin1Char('.')) {
            ++pos;
            if (!ReadNumber(format, pos, precision, hasPrecision))
                return std::nullopt;
            // A '.' without digits still counts as precision 0, so "%.s" yields an empty string
            // and "%.f" no decimals.
            hasPrecision = true;
        }
        if (pos >= n)
            return std::nullopt;
        // Type letters are read case-insensitively; output case does not follow them, x is always
        // upper-case.
        const QChar type = format[pos].toLower();
        ++pos;
        // An explicit index past the last argument fails as well as running out of arguments.
        if (argIndex >= args.size())
            return std::nullopt;
        const TFormatArg &arg = args[argIndex++];

        QString text;
        switch (type.unicode()) {
        case 'd':
        case 'u':
        case 'x':
            // Arguments are never converted between kinds: a float for %d or an integer for %f
            // fails.
            if (arg.kind() != TFormatArg::Kind::Integer)
                return std::nullopt;
            text = FormatInteger(type, arg.integer(), precision, hasPrecision);
            break;
        case 'e':
        case 'f':
        case 'g':
        case 'n': {
            if (arg.kind() != TFormatArg::Kind::Float)
                return std::nullopt;
            const double v = arg.floating();
            // NaN and infinities print as NAN, INF or -INF for every floating type, whatever the
            // precision; width still pads them.
            if (!std::isfinite(v))
                text = NonFinite(v);
            else if (type == QLatin1Char('e'))
                text = FormatE(v, hasPrecision ? precision : 0, point);
            else if (type == QLatin1Char('g'))
                text = FormatG(v, hasPrecision ? precision : 0, point);
            else
                text =
                    FormatF(v, precision, hasPrecision, point, type == QLatin1Char('n') ? &group : nullptr);
            break;
        }
        case 's':
            if (arg.kind() != TFormatArg::Kind::String)
                return std::nullopt;
            text = hasPrecision ? arg.string().left(precision) : arg.string();
            break;
        default:
            return std::nullopt;
        }
        // Width only pads and never cuts a longer text; for strings only precision shortens them.
        if (hasWidth && text.size() < width) {
            const QString pad(width - text.size(), QLatin1Char(' '));
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}
