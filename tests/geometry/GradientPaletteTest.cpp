// The colour table of a gradient palette and the palette's bookkeeping.
#include "geometry/TGradientpalette.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const TColor kBlack = TColor::FromRgb(0, 0, 0);
const TColor kWhite = TColor::FromRgb(255, 255, 255);
const TColor kRed = TColor::FromRgb(255, 0, 0);
const TColor kBlue = TColor::FromRgb(0, 0, 255);

int Grey(TColor c)
{
    EXPECT_EQ(c.Red(), c.Green());
    EXPECT_EQ(c.Red(), c.Blue());
    return c.Red();
}

} // namespace

TEST(GradientPalette, DefaultTableEasesFromBlackToWhite)
{
    TGradientpalette p; // black at 0, white at 100, 256 colours
    ASSERT_EQ(p.ColorCount(), 256);
    EXPECT_EQ(p.ColorAt(0), kBlack);
    EXPECT_EQ(p.ColorAt(255), kWhite);
    EXPECT_EQ(Grey(p.ColorAt(128)), 128);
    // The smooth ease: darker than a straight line in the first quarter,
    // lighter in the last, and never going backwards.
    EXPECT_LT(Grey(p.ColorAt(64)), 64);
    EXPECT_GT(Grey(p.ColorAt(192)), 192);
    for (int j = 1; j < 256; ++j)
        EXPECT_GE(Grey(p.ColorAt(j)), Grey(p.ColorAt(j - 1))) << j;
    // Indices outside the table are clamped.
    EXPECT_EQ(p.ColorAt(-5), kBlack);
    EXPECT_EQ(p.ColorAt(1000), kWhite);
}

TEST(GradientPalette, SmallColorCountsTakeTheEnds)
{
    TGradientpalette p(0, kRed, 100, kBlue);
    // A count of 1 must not divide by zero: it takes the first entry.
    EXPECT_EQ(p.ColorTable(1, 0.0), std::vector<TColor>{kRed});
    EXPECT_EQ(p.ColorTable(2, 0.0), (std::vector<TColor>{kRed, kBlue}));
    p.SetColorCount(1);
    EXPECT_EQ(p.ColorAt(0), kRed);
    // Counts are kept within 1 ... 256.
    p.SetColorCount(0);
    EXPECT_EQ(p.ColorCount(), 1);
    p.SetColorCount(100000);
    EXPECT_EQ(p.ColorCount(), 256);
}

TEST(GradientPalette, BorderKeepsTheEndColours)
{
    TGradientpalette p(0, kRed, 100, kBlue);
    // With 255 colours the table is the intermediate table itself.
    const std::vector<TColor> t = p.ColorTable(255, 0.25);
    ASSERT_EQ(t.size(), 255u);
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(t[k], kRed) << k;
    EXPECT_NE(t[75], kRed);
    EXPECT_NE(t[180], kBlue);
    for (int k = 192; k < 255; ++k)
        EXPECT_EQ(t[k], kBlue) << k;
    // The border is clamped to 0.49.
    EXPECT_EQ(p.ColorTable(255, 5.0), p.ColorTable(255, 0.49));
}

TEST(GradientPalette, StopsAtOnePositionGiveOneEntryHalfway)
{
    struct Case {
        double border;
        int entry;
    };
    for (const Case c : {Case{0.25, 192}, Case{0.0, 254}}) {
        TGradientpalette p(0, kBlack, 100, kBlack);
        p.AddStop(100, kWhite);
        const std::vector<TColor> t = p.ColorTable(255, c.border);
        EXPECT_EQ(t[c.entry - 1], kBlack) << c.border;
        EXPECT_EQ(Grey(t[c.entry]), 128) << c.border;
        if (c.entry < 254) {
            EXPECT_EQ(t[c.entry + 1], kWhite) << c.border;
        }
    }
}

TEST(GradientPalette, InnerStopSplitsTheRange)
{
    TGradientpalette p(0, kBlack, 100, kBlack);
    p.AddStop(50, kWhite);
    const std::vector<TColor> t = p.ColorTable(255, 0.0);
    // 255 * 50 / 100 rounds to 128: the white peak.
    EXPECT_EQ(t[128], kWhite);
    EXPECT_EQ(t[0], kBlack);
    EXPECT_EQ(t[254], kBlack);
}

TEST(GradientPalette, PositionsStayWithinTheTable)
{
    TGradientpalette p(0, kBlack, 100, kWhite);
    TGradientEntry *below = p.AddStop(-50, kRed);
    TGradientEntry *above = p.AddStop(150, kBlue);
    EXPECT_EQ(below->Position(), 0);
    EXPECT_EQ(above->Position(), 100);
    below->SetPosition(-1000000);
    EXPECT_EQ(below->Position(), 0);
    // Any combination builds without touching memory outside the table.
    for (int count : {1, 2, 3, 255, 256})
        for (double border : {0.0, 0.1, 0.49})
            EXPECT_EQ(p.ColorTable(count, border).size(), static_cast<size_t>(count));
}

TEST(GradientPalette, StopsStaySortedAndChangesNotify)
{
    TGradientpalette p;
    int notified = 0;
    p.SetOnChange([&] { ++notified; });

    TGradientEntry *e = p.AddStop(70, kRed);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(p.Stop(1), e);
    e->SetPosition(20);
    EXPECT_EQ(notified, 2);
    e->SetPosition(20); // unchanged
    EXPECT_EQ(notified, 2);
    e->SetColor(kBlue);
    EXPECT_EQ(notified, 3);

    p.AddStop(10, kWhite);
    ASSERT_EQ(p.StopCount(), 4);
    for (int i = 1; i < p.StopCount(); ++i)
        EXPECT_LE(p.Stop(i - 1)->Position(), p.Stop(i)->Position());

    notified = 0;
    p.SetColorCount(p.ColorCount());
    p.SetBorder(p.Border());
    EXPECT_EQ(notified, 0);
    p.SetBorder(0.1);
    EXPECT_EQ(notified, 1);

    // Assign notifies once, however many stops it copies.
    notified = 0;
    TGradientpalette other(0, kRed, 100, kBlue);
    for (int i = 1; i < 10; ++i)
        other.AddStop(i * 10, kWhite);
    p.Assign(other);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(p.StopCount(), other.StopCount());
    EXPECT_EQ(p.ColorAt(0), kRed);

    p.RemoveStop(p.Stop(3));
    EXPECT_EQ(notified, 2);
    p.RemoveStop(other.Stop(0)); // not ours
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(p.StopCount(), other.StopCount() - 1);
}

TEST(GradientPalette, TableFollowsChanges)
{
    TGradientpalette p;
    EXPECT_EQ(p.ColorAt(255), kWhite);
    p.Stop(1)->SetColor(kRed);
    EXPECT_EQ(p.ColorAt(255), kRed);
    p.SetColorCount(3);
    EXPECT_EQ(p.ColorAt(2), kRed);
    EXPECT_EQ(p.ColorAt(0), kBlack);
}
