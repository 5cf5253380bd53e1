/*
 * Checks FormatString, a printf-like formatter over TFormatArgs that yields an empty optional when
 * a format is bad. It also checks the exact decimal-digit helpers that FormatString exposes. Each
 * row of a tab-separated reference table sets the default QLocale, parses its argument column into
 * typed arguments and compares the formatted result. A hand-written list then covers the rules the
 * table lacks. Fmt turns a failure into the text "!ERROR", so every failure is written as an
 * ordinary expected string. Decimal and group separators are read from the default locale, so a
 * ScopedLocale must outlive each call.
 */
#include "services/FormatString.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Changes the process-wide default locale for one scope and puts the old one back on destruction,
// even when a failed ASSERT returns early.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_previous); }

private:
    // Default-constructed before the constructor body runs, so it captures the default that was in
    // force before setDefault.
    QLocale m_previous;
};

// Splits the argument column on "|" and drops the first two characters of each token: "i:" gives
// an integer, "f:" a double, any other prefix a string, so "i:42|f:1.5|s:ab" gives 42, 1.5 and
// "ab".
TFormatArgs ParseArgs(const QString &argText)
{
    TFormatArgs args;
    // Without this check, splitting an empty text would yield one empty token and so a bogus
    // string argument.
    if (argText.isEmpty())
        return args;
    for (const QString &token : argText.split('|')) {
        const QString value = token.mid(2);
        if (token.startsWith("i:"))
            args << TFormatArg(value.toLongLong());
        else if (token.startsWith("f:"))
            args << TFormatArg(value.toDouble());
        else
            args << TFormatArg(value);
    }
    return args;
}

// Any formatting failure becomes "!ERROR", which no valid row of the tests produces.
QString Fmt(const QString &format, const TFormatArgs &args)
{
    return FormatString(format, args).value_or("!ERROR");
}

} // namespace

// The expected strings come from Free Pascal's Format (fixtures/FormatReference.pas).
TEST(FormatString, MatchesFreePascal)
{
    QFile f(QDir::cleanPath(RAVELIN_TEST_DATA "/../services/fixtures/FormatReference.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    int rows = 0;
    while (!f.atEnd()) {
        QString line = QString::fromUtf8(f.readLine());
        // Text mode has already turned "\r\n" into "\n", and the last line may lack its newline.
        if (line.endsWith('\n'))
            line.chop(1);
        // Columns are locale, format, arguments and expected result.
        const QStringList parts = line.split('\t');
        ASSERT_EQ(parts.size(), 4) << qPrintable(line);
        // "de" selects German separators; any other value the C locale.
        ScopedLocale locale(parts[0] == "de" ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
        EXPECT_EQ(Fmt(parts[1], ParseArgs(parts[2])), parts[3])
            << qPrintable(parts[0]) << " " << qPrintable(parts[1]) << " " << qPrintable(parts[2]);
        ++rows;
    }
    // Guards against a missing or truncated table passing with only a few rows.
    EXPECT_GT(rows, 150);
}

// Where our rules are stricter than Free Pascal's, or it has no rule.
TEST(FormatString, Mismatches)
{
    // The C locale makes "." the decimal point in every expected string below.
    ScopedLocale c(QLocale::c());
    struct Case {
        const char *format;
        TFormatArgs args;
        const char *expected;
    };
    // Negative integers under %x and %u use their 64-bit two's complement: -4294967296 is -2^32,
    // so %x gives FFFFFFFF00000000 and %u gives 2^64 - 2^32 = 18446744069414584320.
    const Case cases[] = {
        {"%", {}, "!ERROR"}, // a lone "%" at the end
        {"abc %", {1}, "!ERROR"},
        {"%z", {1}, "!ERROR"}, // unknown type
        {"%p", {1}, "!ERROR"},
        {"%m", {1.0}, "!ERROR"},
        {"%*d", {5, 42}, "!ERROR"}, // "*" is not in our grammar
        {"%+d", {1}, "!ERROR"},
        {"%5-d", {1}, "!ERROR"},
        {"%1001d", {1}, "!ERROR"},    // width above 1000
        {"%.1001f", {1.0}, "!ERROR"}, // precision above 1000
        {"%99999999999999999999d", {1}, "!ERROR"},
        {"%1001:d", {1}, "!ERROR"},
        {"%1000d", {1}, nullptr}, // 1000 is still allowed
        {"%d", {qint64(-9223372036854775807LL - 1)}, "-9223372036854775808"},
        {"%x", {qint64(-4294967296LL)}, "FFFFFFFF00000000"},
        {"%u", {qint64(-4294967296LL)}, "18446744069414584320"},
        {"%e", {1.5}, "1.50000000000000E+000"}, // default 15 digits
        {"%g", {1.0 / 3.0}, "0.333333333333333"},
        {"%g", {0.1}, "0.1"},
        {"%g", {1e15}, "1E15"},
        {"%g", {1e-6}, "1E-6"},
        {"%g", {1e-5}, "0.00001"},
        {"%.2f", {1.005}, "1.00"},   // the double is 1.00499999...: below the half
        {"%.2f", {-0.0005}, "0.00"}, // no sign on a value that rounds to zero
        {"%.3f", {-0.0005}, "-0.001"},
        {"%.3f", {-0.0004}, "0.000"},
        {"%.30f", {0.1}, "0.100000000000000006"}, // at most 18 decimals
        {"%f", {std::numeric_limits<double>::quiet_NaN()}, "NAN"},
        {"%5f|", {std::numeric_limits<double>::infinity()}, "  INF|"},
        {"%f", {-std::numeric_limits<double>::infinity()}, "-INF"},
        {"%s", {"äöü€"}, "äöü€"},
        {"%5s|", {"äö"}, "   äö|"},
        {"%.1s", {"äö"}, "ä"},
        {"%s %s", {"a"}, "!ERROR"},
        {"%-3:s", {"a"}, "!ERROR"},
        {"%0:-4s|", {"a"}, "a   |"},
        {"%.f", {2.5}, "3"},
        {"kein Format", {}, "kein Format"},
        {"", {}, ""},
    };
    for (const Case &c : cases) {
        const QString got = Fmt(QString::fromUtf8(c.format), c.args);
        // A null expected text only requires that formatting succeeds.
        if (c.expected)
            EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.format;
        else
            EXPECT_NE(got, "!ERROR") << c.format;
    }
    // The value 1 is padded to exactly the width of 1000.
    EXPECT_EQ(Fmt("%1000d", {1}).size(), 1000);
    // 1e300 has 301 integer digits; the decimal point and 18 decimals add 19.
    EXPECT_EQ(Fmt("%.18f", {1e300}).size(), 301 + 19);
}

// 12.25 is exact in binary, so one decimal rounds the half up to 12,3. %n groups thousands and
// defaults to two decimals. The inner ScopedLocale is destroyed first, restoring German, then the
// outer one restores the original.
TEST(FormatString, SeparatorsComeFromTheLocale)
{
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Fmt("%.1f mm", {12.25}), "12,3 mm");
    EXPECT_EQ(Fmt("%n", {1234567.891}), "1.234.567,89");
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Fmt("%.1f mm", {12.25}), "12.3 mm");
}

// TDecimalDigits means 0.digits times 10^exponent: 0.1 is "1000…" with exponent 0. 9.96 rounded to
// two significant digits is 10, written "1" with exponent 2. 0.5 rounded to no decimals is 1,
// written "1" with exponent 1. Zero, and any value that rounds to zero, has empty digits.
TEST(FormatString, ExactDigits)
{
    const TDecimalDigits d = ExactDecimalDigits(0.1);
    EXPECT_EQ(d.exponent, 0);
    EXPECT_EQ(d.digits, "1000000000000000055511151231257827021181583404541015625");
    const TDecimalDigits r = RoundToSignificant(ExactDecimalDigits(9.96), 2);
    EXPECT_EQ(r.digits, "1");
    EXPECT_EQ(r.exponent, 2);
    EXPECT_TRUE(ExactDecimalDigits(0.0).digits.isEmpty());
    const TDecimalDigits half = RoundToDecimals(ExactDecimalDigits(0.5), 0);
    EXPECT_EQ(half.digits, "1");
    EXPECT_EQ(half.exponent, 1);
    EXPECT_TRUE(RoundToDecimals(ExactDecimalDigits(0.4), 0).digits.isEmpty());
    EXPECT_TRUE(RoundToDecimals(ExactDecimalDigits(1e-30), 18).digits.isEmpty());
}
