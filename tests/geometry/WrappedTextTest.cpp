// DrawWrappedText and the edge cases it guards against.
#include "geometry/DrawWrappedText.h"
#include "geometry/QPainterSurface.h"
#include "geometry/RecordingSurface.h"

#include "TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>

#include <numeric>

namespace {

// A recorder with a 20-pixel Arial.
std::unique_ptr<RecordingSurface> Recorder()
{
    auto s = std::make_unique<RecordingSurface>();
    LogFont f;
    f.faceName = QStringLiteral("Arial");
    f.height = -20;
    s->SetFont(f);
    return s;
}

// Keeps only the text-output calls, in drawing order, so each element stands for one drawn line.
std::vector<const SurfaceRecord *> TextRecords(const RecordingSurface &s)
{
    std::vector<const SurfaceRecord *> out;
    for (const SurfaceRecord &r : s.Records()) {
        if (r.kind == SurfaceRecord::Kind::ExtTextOut)
            out.push_back(&r);
    }
    return out;
}

QStringList Texts(const std::vector<TWrappedLine> &lines)
{
    QStringList out;
    for (const TWrappedLine &l : lines)
        out << l.text;
    return out;
}

} // namespace

TEST(WrappedText, EmptyTextIsOneEmptyParagraph)
{
    auto s = Recorder();
    // An empty string still yields one line, which is empty and closes its paragraph.
    const auto lines = WrapTextLines(*s, QString(), 100);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (TWrappedLine{QString(), true}));
}

TEST(WrappedText, EmptyJustifiedTextReturnsOneLineHeight)
{
    auto s = Recorder();
    // The height of "Yy", with its cap and descender, is the line height that DrawWrappedText is
    // expected to return for one line.
    const int lineHeight = s->TextExtent(QStringLiteral("Yy")).height();
    ASSERT_GT(lineHeight, 0);
    // Vertical 0 and horizontal 3, as in the justified tests below. The return value is the height
    // used, and the empty line is still sent out as one text call.
    EXPECT_EQ(DrawWrappedText(*s, QString(), TRect(0, 0, 200, 200), 0, 3), lineHeight);
    EXPECT_EQ(TextRecords(*s).size(), 1u);
    // A rectangle lower than one line: its own height.
    EXPECT_EQ(DrawWrappedText(*s, QString(), TRect(0, 0, 200, 5), 0, 3), 5);
}

TEST(WrappedText, NoPositiveSizeDrawsNothing)
{
    auto s = Recorder();
    // TRect takes left, top, right and bottom, so the first box is 0 wide and the second 0 high.
    // Neither draws or records anything.
    EXPECT_EQ(DrawWrappedText(*s, QStringLiteral("abc"), TRect(0, 0, 0, 100), 0, 0), 0);
    EXPECT_EQ(DrawWrappedText(*s, QStringLiteral("abc"), TRect(0, 10, 100, 10), 0, 0), 0);
    EXPECT_TRUE(s->Records().empty());
}

TEST(WrappedText, WordsWrapAtSpaces)
{
    auto s = Recorder();
    // The box is exactly as wide as "Hallo Welt", so "und" no longer fits. The space at the break
    // is dropped rather than starting the second line.
    const int w = s->TextExtent(QStringLiteral("Hallo Welt")).width();
    const auto lines = WrapTextLines(*s, QStringLiteral("Hallo Welt und mehr"), w);
    EXPECT_EQ(Texts(lines), (QStringList{QStringLiteral("Hallo Welt"), QStringLiteral("und mehr")}));
    // Only a paragraph's last line carries paragraphEnd; a line ended by wrapping does not.
    EXPECT_FALSE(lines[0].paragraphEnd);
    EXPECT_TRUE(lines[1].paragraphEnd);
}

TEST(WrappedText, WordWiderThanTheBoxIsBrokenInside)
{
    auto s = Recorder();
    // A box as wide as "Donau" forces this 16-letter word without spaces to break inside. Joining
    // the pieces gives the word back, so no character is lost or added.
    const int w = s->TextExtent(QStringLiteral("Donau")).width();
    const auto lines = WrapTextLines(*s, QStringLiteral("Donaudampfschiff"), w);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, QStringLiteral("Donau"));
    EXPECT_EQ(Texts(lines).join(QString()), QStringLiteral("Donaudampfschiff"));
    for (const TWrappedLine &l : lines)
        EXPECT_LE(s->TextExtent(l.text).width(), w);
    EXPECT_TRUE(lines.back().paragraphEnd);
    EXPECT_FALSE(lines.front().paragraphEnd);
}

TEST(WrappedText, BoxNarrowerThanOneCharacterStillEnds)
{
    auto s = Recorder();
    // A width of 1 is narrower than any letter, yet each line still takes one character, so the
    // wrap moves forward and ends.
    const auto lines = WrapTextLines(*s, QStringLiteral("Wagen"), 1);
    EXPECT_EQ(Texts(lines), (QStringList{"W", "a", "g", "e", "n"}));
    EXPECT_TRUE(lines.back().paragraphEnd);
    // And it draws: at most as many lines as fit.
    const int used = DrawWrappedText(*s, QStringLiteral("Wagen Rad"), TRect(0, 0, 1, 1000), 0, 3);
    EXPECT_GT(used, 0);
}

TEST(WrappedText, LineBreaksCrLfLoneCrAndLoneLf)
{
    auto s = Recorder();
    struct Case {
        QString text;
        QStringList lines;
    };
    // CR LF counts as one break, and a lone CR or lone LF as one each. "\r\r\n" is a lone CR
    // followed by a CR LF, which leaves an empty line between them, and a trailing CR LF leaves a
    // final empty line. Width 1000 keeps wrapping out of play, so every line ends a paragraph.
    const Case cases[] = {
        {QStringLiteral("ab\r\ncd"), {"ab", "cd"}},
        {QStringLiteral("ab\rcd"), {"ab", "cd"}}, // the "c" is no line feed and stays
        {QStringLiteral("ab\ncd"), {"ab", "cd"}},
        {QStringLiteral("ab\r\n\r\ncd"), {"ab", "", "cd"}},
        {QStringLiteral("ab\r\r\ncd"), {"ab", "", "cd"}},
        {QStringLiteral("ab\r\n"), {"ab", ""}},
    };
    for (const Case &c : cases) {
        const auto lines = WrapTextLines(*s, c.text, 1000);
        EXPECT_EQ(Texts(lines), c.lines) << c.text.toStdString();
        for (const TWrappedLine &l : lines)
            EXPECT_TRUE(l.paragraphEnd);
    }
}

TEST(WrappedText, JustifiedLinesEndAtTheBoxEdge)
{
    auto s = Recorder();
    // The box is 300 pixels wide, from x 10 to 310.
    const TRect box(10, 0, 310, 400);
    const QString text =
        QStringLiteral("Der Zug fährt um acht Uhr von Gleis drei ab und hält in jeder Stadt");
    DrawWrappedText(*s, text, box, 0, 3);
    const auto records = TextRecords(*s);
    ASSERT_GE(records.size(), 3u);
    // Every line except the paragraph's last is justified.
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        const SurfaceRecord &r = *records[i];
        // Justified lines go out with one advance per character. The advances sum to exactly the
        // box width, 300 here, so no remainder is lost to rounding.
        ASSERT_EQ(r.dx.size(), static_cast<std::size_t>(r.text.size())) << i;
        EXPECT_EQ(r.points[0].x(), box.left);
        EXPECT_EQ(std::accumulate(r.dx.begin(), r.dx.end(), 0), box.Width()) << r.text.toStdString();
        EXPECT_EQ(r.options & TextOutOption::Clipped, TextOutOption::Clipped);
    }
    // The paragraph's last line is left-aligned, without advances.
    EXPECT_TRUE(records.back()->dx.empty());
}

TEST(WrappedText, JustifiedLineWithOneSpaceEndsExactly)
{
    auto s = Recorder();
    const int wa = s->TextExtent(QStringLiteral("Eins zwei")).width();
    // The box is seven pixels wider than "Eins zwei", so "drei" moves to the next line and the
    // single gap has to absorb all seven spare pixels.
    const TRect box(0, 0, wa + 7, 200);
    DrawWrappedText(*s, QStringLiteral("Eins zwei drei"), box, 0, 3);
    const auto records = TextRecords(*s);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->text, QStringLiteral("Eins zwei"));
    EXPECT_EQ(std::accumulate(records[0]->dx.begin(), records[0]->dx.end(), 0), box.Width());
}

TEST(WrappedText, JustifiedLineWithoutSpacesIsLeftAligned)
{
    auto s = Recorder();
    const int w = s->TextExtent(QStringLiteral("Donau")).width();
    // The pieces of the broken word hold no space to widen. Even under justification they are
    // drawn at the left edge, 5, without advances.
    DrawWrappedText(*s, QStringLiteral("Donaudampfschiff"), TRect(5, 0, 5 + w + 3, 500), 0, 3);
    const auto records = TextRecords(*s);
    ASSERT_GE(records.size(), 2u);
    for (const SurfaceRecord *r : records) {
        EXPECT_EQ(r->points[0].x(), 5);
        EXPECT_TRUE(r->dx.empty());
    }
}

TEST(WrappedText, HorizontalAndVerticalAlignment)
{
    auto s = Recorder();
    const int lh = s->TextExtent(QStringLiteral("Yy")).height();
    const int tw = s->TextExtent(QStringLiteral("Rad")).width();
    const TRect box(100, 50, 300, 250);
    struct Case {
        // v and h pick top, middle, bottom and left, centre, right as 0, 1 and 2; x and y are
        // where the text should start. Centred, x is (400 - tw) / 2 with integer division.
        int v, h, x, y;
    };
    const Case cases[] = {
        {0, 0, 100, 50},
        {1, 1, (100 + 300 - tw) / 2, (50 + 250 - lh) / 2},
        {2, 2, 300 - tw, 250 - lh},
    };
    for (const Case &c : cases) {
        s->Clear();
        const int used = DrawWrappedText(*s, QStringLiteral("Rad"), box, c.v, c.h);
        const auto records = TextRecords(*s);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]->points[0], QPoint(c.x, c.y)) << c.v << c.h;
        // The return value reaches from the box top to the bottom of the last line. At the bottom
        // alignment that is 250 - lh - 50 + lh = 200, the whole box.
        EXPECT_EQ(used, c.y - box.top + lh);
    }
    // Too many lines for a middle alignment: never above the top.
    s->Clear();
    // Thirteen lines go into a box three lines high, centred. The block is taller than the box, so
    // its top is held at the box top and the height used is cut to the box.
    const int used = DrawWrappedText(*s, QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm"),
                                     TRect(0, 0, 100, 3 * lh), 1, 0);
    const auto records = TextRecords(*s);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0]->points[0].y(), 0);
    EXPECT_EQ(used, 3 * lh);
    // Drawing stopped once the next top lay below the bottom.
    EXPECT_LE(records.size(), 4u);
}

TEST(WrappedText, SurfaceStateIsGivenBack)
{
    auto s = Recorder();
    // A non-default alignment, so the test can see it restored afterwards.
    s->SetTextAlign(TextAlign::Right | TextAlign::Bottom);
    const TBrush before = s->Brush();
    DrawWrappedText(*s, QStringLiteral("eins zwei drei"), TRect(0, 0, 50, 100), 0, 3);
    EXPECT_EQ(s->GetTextAlign(), TextAlign::Right | TextAlign::Bottom);
    EXPECT_EQ(s->Brush(), before);
    // Justification's extra spacing must be back at 0 after drawing.
    EXPECT_EQ(s->State().justifyExtra, 0);
    // Text went out with a clear brush, top-left aligned, transparent.
    const auto records = TextRecords(*s);
    ASSERT_FALSE(records.empty());
    // Each record keeps the surface state at the moment of its text call. That lets the test check
    // the state used during drawing even after it has been restored.
    EXPECT_EQ(records[0]->state.brush.style, BrushStyle::Clear);
    EXPECT_EQ(records[0]->state.textAlign, TextAlign::Left | TextAlign::Top);
    EXPECT_EQ(records[0]->state.bkMode, BkMode::Transparent);
}

TEST(WrappedText, JustifiedPixelsReachTheRightEdge)
{
    RAVELIN_REQUIRE_PACKAGE(ArialProblem().isEmpty(), "fonts-liberation2", "Liberation Sans as \"Arial\"");
    QImage img(320, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    const TRect box(10, 10, 310, 110);
    {
        // The surface lives only inside this block, so its painting is over before the pixels are
        // read.
        QPainterSurface s(&img);
        LogFont f;
        f.height = -18;
        s.SetFont(f);
        DrawWrappedText(s,
                        QStringLiteral("Ein langer Satz, der sich über mehrere Zeilen erstreckt und "
                                       "dabei im Blocksatz gesetzt wird."),
                        box, 0, 3);
    }
    // The first line's ink ends within a few pixels of the box's right edge
    // and never beyond it.
    int rightmost = -1;
    // Rows 10 to 29 hold the first line, which starts at the box top with an 18-pixel font. A grey
    // value below 128 counts as ink.
    for (int y = 10; y < 30; ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (qGray(img.pixel(x, y)) < 128)
                rightmost = std::max(rightmost, x);
        }
    }
    // box.right is 310. The ink must stop left of it yet come within 4 pixels, which leaves room
    // for whatever space the last glyph keeps after its ink.
    EXPECT_LT(rightmost, box.right);
    EXPECT_GE(rightmost, box.right - 4);
}
