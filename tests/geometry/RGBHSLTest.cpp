// The RGB/HSL colour against reference values made with Python's colorsys.
#include "geometry/TRGBHSL.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The path is built from the RAVELIN_TEST_DATA string, and cleanPath resolves its '..' step.
QString FixturePath()
{
    return QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../geometry/data/rgbhsl_colorsys.txt"));
}

// Reads the whole fixture, splits it into lines and each line into space-separated fields, then
// keeps the six values after the tag on every line of exactly seven fields tagged kind. A file
// that fails to open is reported but not fatal; the result is then empty, and the caller's
// row-count assertion fails.
QList<QStringList> FixtureLines(const QString &kind)
{
    QFile f(FixturePath());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(FixturePath());
    QList<QStringList> out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QStringList parts = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 7 && parts[0] == kind)
            out << parts.mid(1);
    }
    return out;
}

// One 8-bit step as a fraction of 1, the tolerance for hue, saturation and lightness.
constexpr double kStep = 1.0 / 255.0;

} // namespace

TEST(RGBHSL, RgbToHslMatchesColorsys)
{
    const QList<QStringList> rows = FixtureLines(QStringLiteral("rgb"));
    ASSERT_GT(rows.size(), 300);
    for (const QStringList &r : rows) {
        const TRGBHSL c(TColor::FromRgb(r[0].toInt(), r[1].toInt(), r[2].toInt()));
        // colorsys gives H, L, S.
        const double h = r[3].toDouble(), l = r[4].toDouble(), s = r[5].toDouble();
        double dh = std::abs(c.Hue() - h);
        // Hue is a fraction of a turn, so 0.998 against 0.002 differs by 0.004, not by 0.996.
        dh = std::min(dh, 1.0 - dh); // hue wraps
        EXPECT_LE(dh, kStep) << qPrintable(r.join(' '));
        EXPECT_NEAR(c.Lightness(), l, kStep) << qPrintable(r.join(' '));
        EXPECT_NEAR(c.Saturation(), s, kStep) << qPrintable(r.join(' '));
        EXPECT_GE(c.Hue(), 0.0);
        EXPECT_LT(c.Hue(), 1.0);
    }
}

TEST(RGBHSL, HslToRgbMatchesColorsys)
{
    // Rows tagged hls hold H, L and S, then the expected red, green and blue.
    const QList<QStringList> rows = FixtureLines(QStringLiteral("hls"));
    ASSERT_GT(rows.size(), 300);
    for (const QStringList &r : rows) {
        TRGBHSL c;
        // Order of setting must not matter: each setter recomputes RGB from
        // all three.
        c.SetLightness(r[1].toDouble());
        c.SetSaturation(r[2].toDouble());
        c.SetHue(r[0].toDouble());
        // Each channel may differ by one from the reference's rounding.
        EXPECT_NEAR(c.Red(), r[3].toInt(), 1) << qPrintable(r.join(' '));
        EXPECT_NEAR(c.Green(), r[4].toInt(), 1) << qPrintable(r.join(' '));
        EXPECT_NEAR(c.Blue(), r[5].toInt(), 1) << qPrintable(r.join(' '));
    }
}

TEST(RGBHSL, RoundTripKeepsEveryColour)
{
    // RGB -> HSL -> RGB through the setters comes back within one step.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 51) {
                // The steps 15, 17 and 51 all divide 255, so each channel reaches both 0 and 255,
                // giving 18 × 16 × 6 = 1728 colours.
                const TRGBHSL a(TColor::FromRgb(r, g, b));
                TRGBHSL c;
                c.SetLightness(a.Lightness());
                c.SetSaturation(a.Saturation());
                c.SetHue(a.Hue());
                EXPECT_NEAR(c.Red(), r, 1);
                EXPECT_NEAR(c.Green(), g, 1);
                EXPECT_NEAR(c.Blue(), b, 1);
            }
}

TEST(RGBHSL, ByteSettersRecomputeHsl)
{
    // Each byte setter must recompute H, S and L, checked one channel at a time from black through
    // red and magenta to white.
    TRGBHSL c(TColor::FromRgb(0, 0, 0));
    EXPECT_EQ(c.Saturation(), 0.0);
    c.SetRed(255);
    EXPECT_DOUBLE_EQ(c.Hue(), 0.0);
    EXPECT_DOUBLE_EQ(c.Saturation(), 1.0);
    EXPECT_DOUBLE_EQ(c.Lightness(), 0.5);
    c.SetBlue(255); // magenta
    EXPECT_NEAR(c.Hue(), 5.0 / 6.0, 1e-12);
    c.SetGreen(255);
    EXPECT_EQ(c.Saturation(), 0.0);
    EXPECT_EQ(c.Color(), TColor::FromRgb(255, 255, 255));
    // Out-of-range and non-finite values are clamped, never wrapped.
    c.SetLightness(7.0);
    EXPECT_EQ(c.Color(), TColor::FromRgb(255, 255, 255));
    // A NaN lightness is expected to give black.
    c.SetLightness(std::nan(""));
    EXPECT_EQ(c.Color(), TColor::FromRgb(0, 0, 0));
}
