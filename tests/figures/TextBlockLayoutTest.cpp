// The text block layout of the plain text figures on a recording surface
// with Liberation Sans: line breaking, alignment, justification on screen
// and on paper, vertical placement, the line limit and the edge cases
// (a word exactly as wide as the box, text that never fits, left-over text
// reported as not fitting).
#include "figures/TextBlockLayout.h"
#include "geometry/GeometryUtils.h"
#include "geometry/RecordingSurface.h"
#include "geometry/TScaleCanvas.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Line {
    QString text;
    QPoint at;
    const SurfaceRecord *record = nullptr;
};

class TextBlock : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString problem = ArialProblem();
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
        LogFont f;
        f.faceName = QStringLiteral("Arial");
        f.height = -20;
        s.SetFont(f);
        lineHeight = s.TextExtent(QStringLiteral("Xy")).height();
        ASSERT_GT(lineHeight, 0);
    }

    int Width(const QString &t) const { return s.TextExtent(t).width(); }

    std::vector<Line> Lines() const
    {
        std::vector<Line> out;
        for (const SurfaceRecord &r : s.Records())
            if (r.kind == SurfaceRecord::Kind::ExtTextOut)
                out.push_back({r.text, r.points[0], &r});
        return out;
    }

    // Where the record's text ends, as the surface lays it out under the
    // state it was drawn with (justification and advances included).
    int RightEdge(const Line &l) const
    {
        RecordingSurface probe;
        probe.SetFont(l.record->state.font);
        probe.SetTextJustification(l.record->state.justifyExtra, l.record->state.justifyBreaks);
        const TextRun run = probe.LayoutText(l.at.x(), l.at.y(), l.text, l.record->dx);
        return l.at.x() + run.startX + run.width;
    }

    RecordingSurface s;
    int lineHeight = 0;
};

QString Repeat(const QString &part, int n)
{
    QString out;
    for (int i = 0; i < n; ++i)
        out += part;
    return out;
}

} // namespace

TEST(TextBlockFlags, AlignmentsMapToFlags)
{
    EXPECT_EQ(TextBlockFlagsFor(0, 0), unsigned(tbLeft | tbTop));
    EXPECT_EQ(TextBlockFlagsFor(1, 1), unsigned(tbCenter | tbMiddle));
    EXPECT_EQ(TextBlockFlagsFor(2, 2), unsigned(tbRight | tbBottom));
    EXPECT_EQ(TextBlockFlagsFor(3, 0), unsigned(tbJustify | tbTop));
    EXPECT_EQ(TextBlockFlagsFor(7, -1), unsigned(tbLeft | tbTop));
}

// Full lines reach both edges, by the surface's justification on screen and
// by per-character advances on paper; the last line of a paragraph and the
// line before a hard break stay left.
TEST_F(TextBlock, JustifiedFullLinesSpanTheBox)
{
    const QString text = QStringLiteral("Die Hülle der Platte trägt den Titel und die Liste der Stücke\r\n"
                                        "Kurz\r\n"
                                        "Noch ein Absatz mit genug Wörtern für mehr als eine Zeile hier");
    const TRect box(10, 20, 210, 400);
    for (const bool paper : {false, true}) {
        SCOPED_TRACE(paper ? "paper" : "screen");
        s.Clear();
        const TTextBlockResult r =
            LayoutTextBlock(s, text, box, tbJustify | tbTop | (paper ? tbPrinter : 0u), 0.0);
        EXPECT_TRUE(r.Fits);
        const std::vector<Line> lines = Lines();
        ASSERT_GE(lines.size(), 5u);
        int justified = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Line &l = lines[i];
            EXPECT_EQ(l.at.x(), box.left) << qPrintable(l.text);
            EXPECT_LE(Width(l.text), box.Width());
            const bool paragraphEnd = l.text == QStringLiteral("Kurz") || i + 1 == lines.size() ||
                                      lines[i + 1].text == QStringLiteral("Kurz");
            if (paragraphEnd) {
                EXPECT_EQ(RightEdge(l), box.left + Width(l.text)) << qPrintable(l.text);
                EXPECT_EQ(l.record->state.justifyBreaks, 0);
                EXPECT_TRUE(l.record->dx.empty());
            } else {
                ++justified;
                EXPECT_EQ(RightEdge(l), box.right) << qPrintable(l.text);
                // Screen: the justification; paper: the advances, never both.
                EXPECT_EQ(l.record->dx.empty(), !paper);
                EXPECT_EQ(l.record->state.justifyBreaks > 0, !paper);
            }
        }
        EXPECT_GE(justified, 2);
        EXPECT_EQ(r.Extent.left, box.left);
        EXPECT_EQ(r.Extent.right, box.right);
        // The justification does not outlive the call.
        EXPECT_EQ(s.State().justifyBreaks, 0);
    }
}

TEST_F(TextBlock, WordWiderThanTheBoxIsBroken)
{
    const QString word = QStringLiteral("Donaudampfschifffahrtsgesellschaft");
    const TRect box(0, 0, Width(word) / 3, 1000);
    const TTextBlockResult r = LayoutTextBlock(s, QStringLiteral("ab ") + word, box, tbLeft | tbTop, 0.0);
    EXPECT_TRUE(r.Fits);
    const std::vector<Line> lines = Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, QStringLiteral("ab"));
    QString joined;
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_LE(Width(lines[i].text), box.Width());
        EXPECT_EQ(lines[i].at.y(), box.top + int(i) * lineHeight);
        // Each piece is as long as fits: one more character would not.
        if (i + 1 < lines.size()) {
            EXPECT_GT(Width(lines[i].text + lines[i + 1].text.left(1)), box.Width());
        }
        joined += lines[i].text;
    }
    EXPECT_EQ(joined, word);
}

TEST_F(TextBlock, LineBreaks)
{
    struct Case {
        const char *text;
        std::vector<int> rows; // line index of each drawn line
    } cases[] = {
        {"eins\r\nzwei", {0, 1}}, {"eins\r\n\r\nzwei", {0, 2}}, {"eins\r\n\r\n\r\nzwei", {0, 3}},
        {"\r\neins", {1}},        {"eins\nzwei", {0, 1}},
    };
    const TRect box(0, 0, 400, 400);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        s.Clear();
        const TTextBlockResult r = LayoutTextBlock(s, QString::fromUtf8(c.text), box, tbLeft | tbTop, 0.0);
        const std::vector<Line> lines = Lines();
        ASSERT_EQ(lines.size(), c.rows.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].at.y(), c.rows[i] * lineHeight);
        EXPECT_EQ(r.UsedHeight, (c.rows.back() + 1) * lineHeight);
        EXPECT_TRUE(r.Fits);
    }
}

// A line as wide as the box keeps a single word; with more words on it the
// last word moves on, and nothing is lost either way.
TEST_F(TextBlock, TextExactlyAsWideAsTheBox)
{
    struct Case {
        const char *text;
        const char *widthOf;
        QStringList lines;
    } cases[] = {
        {"Wort", "Wort", {QStringLiteral("Wort")}},
        {"Wort\r\nWort", "Wort", {QStringLiteral("Wort"), QStringLiteral("Wort")}},
        {"Wort Wort", "Wort", {QStringLiteral("Wort"), QStringLiteral("Wort")}},
        {"ab cd", "ab cd", {QStringLiteral("ab"), QStringLiteral("cd")}},
        {"ab cd ef", "ab cd", {QStringLiteral("ab cd"), QStringLiteral("ef")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        s.Clear();
        const TRect box(0, 0, Width(QString::fromUtf8(c.widthOf)), 400);
        const TTextBlockResult r = LayoutTextBlock(s, QString::fromUtf8(c.text), box, tbLeft | tbTop, 0.0);
        EXPECT_TRUE(r.Fits);
        QStringList drawn;
        for (const Line &l : Lines())
            drawn << l.text;
        EXPECT_EQ(drawn, c.lines);
        EXPECT_EQ(r.UsedHeight, int(c.lines.size()) * lineHeight);
    }
}

TEST_F(TextBlock, VerticalPlacement)
{
    const QString text = Repeat(QStringLiteral("Titel und Stücke "), 40);
    const TRect box(0, 100, 150, 100 + 7 * lineHeight + lineHeight / 2);

    // Too much text at the bottom: the block stays inside the box.
    const TTextBlockResult bottom = LayoutTextBlock(s, text, box, tbLeft | tbBottom, 0.0);
    EXPECT_FALSE(bottom.Fits);
    EXPECT_LE(bottom.UsedHeight, box.Height());
    EXPECT_EQ(bottom.UsedHeight, 7 * lineHeight);
    std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_GE(lines.front().at.y(), box.top);
    EXPECT_EQ(lines.back().at.y() + lineHeight, box.bottom);
    EXPECT_GE(bottom.Extent.top, box.top);

    // Middle: the free height split above and below (the smaller half on top).
    s.Clear();
    const TTextBlockResult middle =
        LayoutTextBlock(s, QStringLiteral("eins\r\nzwei"), box, tbCenter | tbMiddle, 0.0);
    EXPECT_TRUE(middle.Fits);
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].at.y(), box.top + (box.Height() - 2 * lineHeight) / 2);
    EXPECT_EQ(lines[0].at.x(), (box.left + box.right - Width(QStringLiteral("eins"))) / 2);

    // Measuring draws nothing and gives the same height.
    s.Clear();
    const TTextBlockResult measured = LayoutTextBlock(s, text, box, tbLeft | tbTop | tbMeasureOnly, 0.0);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(measured.UsedHeight, bottom.UsedHeight);
    EXPECT_FALSE(measured.Fits);
}

// At most 10001 lines are laid out; what is left is reported as not fitting.
TEST_F(TextBlock, LineLimit)
{
    const TRect box(0, 0, 100, 20000 * lineHeight);
    const TTextBlockResult r =
        LayoutTextBlock(s, Repeat(QStringLiteral("x\r\n"), 10005), box, tbLeft | tbTop, 0.0);
    EXPECT_EQ(Lines().size(), 10001u);
    EXPECT_FALSE(r.Fits);
    s.Clear();
    const TTextBlockResult all =
        LayoutTextBlock(s, Repeat(QStringLiteral("x\r\n"), 10001), box, tbLeft | tbTop, 0.0);
    EXPECT_EQ(Lines().size(), 10001u);
    EXPECT_TRUE(all.Fits);
}

// Lines turn about the box centre with the angle, clockwise on the page, and
// the font's escapement follows; the surface gets its state back.
TEST_F(TextBlock, TurnedLines)
{
    const TRect box(100, 100, 300, 200);
    const TBrush before = s.Brush();
    LayoutTextBlock(s, QStringLiteral("eins\r\nzwei"), box, tbLeft | tbTop, 90.0);
    const std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Turned clockwise by a quarter, the top-left corner goes to the top
    // right, the second line further left.
    EXPECT_EQ(lines[0].at, QPoint(250, 50));
    EXPECT_EQ(lines[1].at, QPoint(250 - lineHeight, 50));
    for (const Line &l : lines) {
        EXPECT_EQ(l.record->state.font.escapement, -900);
        EXPECT_EQ(l.record->state.textAlign, TextAlign::Left | TextAlign::Top);
        EXPECT_EQ(l.record->state.brush.style, BrushStyle::Clear);
    }
    EXPECT_EQ(s.Font().escapement, 0);
    EXPECT_EQ(s.Brush(), before);
}

// Boxes narrower than a character, boxes upside down or as large as the
// coordinates go, and angles that are no number neither hang nor overflow,
// and text that was not shown is reported as not fitting.
TEST_F(TextBlock, DegenerateInput)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        TRect box;
        double angle;
        bool fits;
    } cases[] = {
        {TRect(0, 0, 2, 400), 0.0, false},
        {TRect(0, 0, 0, 400), 0.0, false},
        {TRect(0, 0, -50, 400), 0.0, false},
        {TRect(0, 400, 200, 0), 0.0, true},
        {TRect(0, 0, 400, 400), nan, true},
        {TRect(0, 0, 400, 400), inf, true},
        {TRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 45.0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.box.left << "," << c.box.right << " angle " << c.angle);
        s.Clear();
        for (unsigned v : {tbTop, tbMiddle, tbBottom}) {
            const TTextBlockResult r =
                LayoutTextBlock(s, QStringLiteral("Wort Wort"), c.box, tbJustify | v, c.angle);
            EXPECT_EQ(r.Fits, c.fits);
        }
        for (const Line &l : Lines())
            EXPECT_EQ(l.record->state.font.escapement,
                      std::isfinite(c.angle) ? TScaleCanvas::EscapementOf(c.angle) : 0);
    }
}
