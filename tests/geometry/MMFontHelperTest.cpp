#include "TestSupport.h"
#include "geometry/FontService.h"
#include "geometry/TMMFontHelper.h"

#include <gtest/gtest.h>

class MMFontHelper : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString problem = ArialProblem();
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
    }
    TFontDesc arial{QStringLiteral("Arial"), 10};
    TMMFontHelper &helper = TMMFontHelper::Instance();
};

TEST_F(MMFontHelper, MeasuresInMillimetres)
{
    // Liberation Sans: "M" advances 1706/2048 em; at 10 pt (100 units of
    // 1/720 inch) that is 83 units = 2.93 mm; ascent + descent 2288/2048 em.
    EXPECT_NEAR(helper.TextWidthMM(arial, QStringLiteral("M")), 83 * 25.4 / 720, 1e-9);
    EXPECT_NEAR(helper.TextHeightMM(arial, QStringLiteral("M")), 112 * 25.4 / 720, 0.04);
    const double one = helper.TextWidthMM(arial, QStringLiteral("Ravelin"));
    TFontDesc bigger = arial;
    bigger.size = 20;
    EXPECT_NEAR(helper.TextWidthMM(bigger, QStringLiteral("Ravelin")), 2 * one,
                7 * 25.4 / 720); // each advance rounds on its own
}

TEST_F(MMFontHelper, FitText)
{
    const QString text = QStringLiteral("Ein langer Titel für die Hülle");
    const double full = helper.TextWidthMM(arial, text);
    EXPECT_EQ(helper.FitTextMM(arial, text, full + 1), text);
    EXPECT_EQ(helper.FitTextMM(arial, text, full), text);

    const QString cut = helper.FitTextMM(arial, text, full / 2);
    ASSERT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_TRUE(text.startsWith(cut.chopped(3)));
    EXPECT_GT(cut.size(), 4);
    EXPECT_LE(helper.TextWidthMM(arial, cut), full / 2);

    // Room for "E..." only: one character with dots is not shown.
    const double eDots = helper.TextWidthMM(arial, QStringLiteral("E..."));
    EXPECT_EQ(helper.FitTextMM(arial, text, eDots + 0.01), QString());
    // Not even the dots fit, or no room at all: empty, and no endless loop.
    EXPECT_EQ(helper.FitTextMM(arial, text, 0.5), QString());
    EXPECT_EQ(helper.FitTextMM(arial, text, 0.0), QString());
    EXPECT_EQ(helper.FitTextMM(arial, text, -3.0), QString());
    EXPECT_EQ(helper.FitTextMM(arial, text, std::numeric_limits<double>::quiet_NaN()), QString());
}

TEST_F(MMFontHelper, WideBoxesUseHalvedResolution)
{
    // 2 m is far beyond 32000 units at 720 per inch; the text simply fits.
    EXPECT_EQ(helper.FitTextMM(arial, QStringLiteral("kurz"), 2000.0), QStringLiteral("kurz"));
}

TEST(FontService, FitCountAndPartialExtents)
{
    FontService &fs = FontService::Instance();
    const QFont f = fs.MakeFont(QStringLiteral("Arial"), 100, false, false, false, false);
    EXPECT_FALSE(f.kerning());
    QVector<int> partial;
    const QString text = QStringLiteral("AVAV");
    const int total = fs.TextWidth(f, text);
    EXPECT_EQ(fs.FitCount(f, text, total, &partial), 4);
    ASSERT_EQ(partial.size(), 4);
    EXPECT_EQ(partial.last(), total);
    EXPECT_EQ(fs.FitCount(f, text, partial[1], nullptr), 2);
    EXPECT_EQ(fs.FitCount(f, text, partial[1] - 1, nullptr), 1);
    EXPECT_EQ(fs.FitCount(f, text, 0, nullptr), 0);
    // Kerning off: the extent is the sum of the single advances.
    EXPECT_EQ(total, 2 * fs.TextWidth(f, QStringLiteral("A")) + 2 * fs.TextWidth(f, QStringLiteral("V")));
}
