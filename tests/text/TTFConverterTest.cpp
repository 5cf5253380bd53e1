/*
 * Tests for TTTFConverter, which turns characters of a font file into outline contours and lays
 * lines of text out in a block. Most tests use the TTFConverter fixture, whose SetUp stops a test
 * unless "Arial" resolves to Liberation Sans Regular, because the expected numbers come from that
 * font. Outlines are checked three ways: stroke by stroke against a text fixture, by hit tests
 * after TRenderMan renders them, and by rasterising them against Qt's own drawing of the same
 * word. Layout tests map contours from the unit square back to block units to compare positions.
 * The TTFConverterFiles tests load small fonts from the test data directory.
 */
#include "TestSupport.h"
#include "core/Errors.h"
#include "geometry/FontService.h"
#include "geometry/TPolyPolygonData.h"
#include "text/TKonturList.h"
#include "text/TRenderMan.h"
#include "text/TTTFConverter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Metrics and outlines below are those of Liberation Sans, which fontconfig
// gives for "Arial" when fonts-liberation2 is installed.
class TTFConverter : public ::testing::Test {
protected:
    // An ASSERT failing here ends the test before its body runs, so no test below runs against
    // another font's metrics.
    void SetUp() override
    {
        const QString problem = ArialProblem();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        TTTFConverter c;
        const QString file = c.MatchedFontFile();
        ASSERT_TRUE(file.endsWith(QLatin1String("LiberationSans-Regular.ttf")))
            << "fontconfig gives \"" << file.toStdString() << "\" for Arial, not Liberation Sans";
    }
};

// A negative height asks for an em of that many units, so ArialEm(384) sets height -384;
// HeightsInUnits checks this against a positive cell height.
LogFont ArialEm(int em)
{
    LogFont f;
    f.faceName = QStringLiteral("Arial");
    f.height = -em;
    return f;
}

// Contours of a list grouped by line: each contour's bounds, in block units.
struct Box {
    float left, top, right, bottom;
};

// Contour bounds are fractions of the block, so each edge is mapped back as block origin plus
// fraction times block size; with block left 0 and width 2000, a fraction of 0.5 gives x = 1000.
std::vector<Box> ContourBoxes(const TKonturList &list, const TFloatRect &block)
{
    const float w = block.right - block.left, h = block.bottom - block.top;
    std::vector<Box> out;
    for (const TKontur &k : list.Konturen()) {
        const TFloatRect b = k.Bounds();
        out.push_back({block.left + b.left * w, block.top + b.top * h, block.left + b.right * w,
                       block.top + b.bottom * h});
    }
    return out;
}

// The ink of the contours whose top lies in [y0, y1).
Box InkOfLine(const std::vector<Box> &boxes, float y0, float y1)
{
    // The box starts inverted so the first matching contour sets all four edges; when no contour
    // matches, left stays above right, which the ASSERT_LT checks in AlignmentOfLines catch.
    Box ink{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Box &b : boxes)
        if (b.top >= y0 && b.top < y1) {
            ink.left = std::min(ink.left, b.left);
            ink.top = std::min(ink.top, b.top);
            ink.right = std::max(ink.right, b.right);
            ink.bottom = std::max(ink.bottom, b.bottom);
        }
    return ink;
}

QImage Blank(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Counts holds each polygon's point count, and those points lie one after another in Points, so
// start advances by n per polygon. The odd-even rule makes inner contours such as the counter of
// an O into holes.
void FillPolygons(QImage &img, const TPolyPolygonData &d)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    size_t start = 0;
    for (int n : d.Counts()) {
        QPolygonF poly;
        for (int i = 0; i < n; ++i)
            poly << QPointF(d.Points()[start + i]);
        path.addPolygon(poly);
        path.closeSubpath();
        start += n;
    }
    QPainter p(&img);
    // Without antialiasing every pixel is either black or white, so the threshold in
    // PolygonsCoverWhatTheFontDraws counts each pixel exactly once.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(path, Qt::black);
}

// The two lines of a block: contours whose top lies above or below the
// first top plus half a line.
std::pair<Box, Box> InkOfTwoLines(const std::vector<Box> &boxes, float lineHeight)
{
    float first = 1e9f;
    for (const Box &b : boxes)
        first = std::min(first, b.top);
    // With the topmost contour at 10 and a line height of 440, split is 230: contours whose top is
    // above 230 belong to line one, the rest to line two.
    const float split = first + lineHeight / 2;
    return {InkOfLine(boxes, -1e9f, split), InkOfLine(boxes, split, 1e9f)};
}

} // namespace

TEST_F(TTFConverter, GlyphsMatchTheFontsOwnPoints)
{
    // The fixture is line based: "font" with the SHA-256 of the font, "glyph" with a hex code
    // point, "contour", then M, L and Q with coordinates, and "end" to compare the glyph collected
    // so far.
    QFile fixture(
        QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../text/data/glyf_liberation_sans.txt")));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines =
        QString::fromUtf8(fixture.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    TTTFConverter conv;
    conv.SetFont(ArialEm(384));
    QFile font(conv.MatchedFontFile());
    ASSERT_TRUE(font.open(QIODevice::ReadOnly));
    // Comparing this digest with the fixture's "font" line turns a different installed font into
    // one clear failure instead of many stroke mismatches.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(font.readAll(), QCryptographicHash::Sha256).toHex());

    int glyphs = 0;
    TKonturList expected;
    TKontur *current = nullptr;
    char32_t code = 0;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f[0] == QLatin1String("font")) {
            ASSERT_EQ(f[1], digest)
                << "the installed Liberation Sans is not the one the fixture was made from; "
                   "run tests/text/data/make_glyf_fixture.py again";
        } else if (f[0] == QLatin1String("glyph")) {
            code = f[1].toUInt(nullptr, 16);
            // Each glyph starts from an empty expected list; current then points into that list
            // until the next "contour" line.
            expected.Clear();
        } else if (f[0] == QLatin1String("contour")) {
            current = &expected.AddKontur();
        } else if (f[0] == QLatin1String("M")) {
            current->MoveTo(f[1].toFloat(), f[2].toFloat());
        } else if (f[0] == QLatin1String("L")) {
            current->LineTo(f[1].toFloat(), f[2].toFloat());
        } else if (f[0] == QLatin1String("Q")) {
            current->QuadTo(f[1].toFloat(), f[2].toFloat(), f[3].toFloat(), f[4].toFloat());
        } else if (f[0] == QLatin1String("end")) {
            TKonturList got;
            conv.ConvertChar(got, code);
            ++glyphs;
            // The count checks are ASSERTs because the indexing that follows assumes equal counts;
            // the stroke checks are EXPECTs so every differing stroke is reported.
            ASSERT_EQ(got.KonturCount(), expected.KonturCount()) << "U+" << std::hex << unsigned(code);
            for (int k = 0; k < got.KonturCount(); ++k) {
                ASSERT_EQ(got.Kontur(k).StrokeCount(), expected.Kontur(k).StrokeCount())
                    << "U+" << std::hex << unsigned(code) << " contour " << k;
                for (int s = 0; s < got.Kontur(k).StrokeCount(); ++s)
                    EXPECT_EQ(got.Kontur(k).Stroke(s), expected.Kontur(k).Stroke(s))
                        << "U+" << std::hex << unsigned(code) << " contour " << k << " stroke " << s;
            }
        }
    }
    // Without this check an empty or cut-off fixture would pass with no glyph compared.
    EXPECT_GE(glyphs, 10);
}

TEST_F(TTFConverter, OHasAHoleAndASpaceHasNothing)
{
    TTTFConverter conv;
    TKonturList list;
    // No font is set here, so the converter's default is used; an O gives an outer contour and its
    // counter.
    conv.ConvertLines(list, {QStringLiteral("O")});
    ASSERT_EQ(list.KonturCount(), 2);

    TRenderMan r;
    r.SetTargetCenterX(200);
    r.SetTargetCenterY(200);
    r.SetTargetWidth(300);
    r.SetTargetHeight(300);
    TPolyPolygonData d;
    // Rendered into a 300 by 300 target around (200, 200). The centre of the bounds lies in the
    // counter, which must be empty, while 5 units inside the left edge lies on the stroke, which
    // must be filled.
    r.Render(list, d, nullptr);
    ASSERT_EQ(d.PolygonCount(), 2);
    const TRect b = d.Bounds();
    const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    EXPECT_FALSE(d.HitTest(cx, cy, false, 0)) << "the counter of the O is filled";
    EXPECT_TRUE(d.HitTest(b.left + 5, cy, false, 0)) << "the stroke of the O is empty";

    TKonturList space;
    conv.ConvertChar(space, U' ');
    EXPECT_EQ(space.KonturCount(), 0);
    conv.ConvertLines(space, {QStringLiteral("   "), QStringLiteral(" ")});
    EXPECT_EQ(space.KonturCount(), 0);
    // d still holds the O's two polygons, so this requires Render to replace what d held, not to
    // add to it.
    r.Render(space, d, nullptr);
    EXPECT_EQ(d.PolygonCount(), 0);
    EXPECT_TRUE(d.Points().empty());
}

TEST_F(TTFConverter, BlockSpansTheFullAdvanceWidth)
{
    TTTFConverter conv;
    TKonturList list;
    conv.ConvertLines(list, {QStringLiteral("ill"), QStringLiteral("Ravelin")});
    const QFont font =
        FontService::Instance().MakeFont(QStringLiteral("Arial"), 384, false, false, false, false);
    // Measured with the same face and size as the converter, so the block's right edge must equal
    // the widest line's width exactly.
    const int widest = FontService::Instance().TextWidth(font, QStringLiteral("Ravelin"));
    EXPECT_EQ(conv.BlockBounds().left, 0.0f);
    EXPECT_EQ(conv.BlockBounds().right, float(widest));
    // The square starts at the pen, not at the ink: the "i" and "n" keep
    // their side bearings inside it.
    EXPECT_GT(list.Bounds().left, 0.01f);
    EXPECT_LT(list.Bounds().right, 0.99f);
}

TEST_F(TTFConverter, AlignmentOfLines)
{
    const QFont font =
        FontService::Instance().MakeFont(QStringLiteral("Arial"), 384, false, false, false, false);
    const int lineHeight = FontService::Instance().TextHeight(font);
    // "l" alone and three of them: the same glyph ends and centres both lines.
    for (uint8_t align : {TTTFConverter::Left, TTTFConverter::Right, TTTFConverter::Centered}) {
        TTTFConverter conv;
        conv.SetAlignment(align);
        TKonturList list;
        // Both lines start with "H" and end with "l": left alignment compares the H's left edges,
        // right alignment the last l's right edges.
        conv.ConvertLines(list, {QStringLiteral("Hl"), QStringLiteral("Hlll")});
        const std::vector<Box> boxes = ContourBoxes(list, conv.BlockBounds());
        const auto [one, two] = InkOfTwoLines(boxes, float(lineHeight));
        ASSERT_LT(one.left, one.right);
        ASSERT_LT(two.left, two.right);
        switch (align) {
        case TTTFConverter::Left:
            EXPECT_NEAR(one.left, two.left, 0.05);
            break;
        case TTTFConverter::Right:
            EXPECT_NEAR(one.right, two.right, 0.05);
            break;
        default:
            // left plus right is twice a line's centre, so a tolerance of 1.05 allows the centres
            // to differ by about half a unit, as when an odd width difference is halved.
            EXPECT_NEAR(one.left + one.right, two.left + two.right, 1.05);
            break;
        }
        // Both lines hold the same glyphs, so their topmost ink sits at the same height above the
        // baseline and the tops differ by exactly one line step in every alignment.
        EXPECT_NEAR(two.top - one.top, float(lineHeight), 0.05) << int(align);
    }
}

TEST_F(TTFConverter, LineSpacingAndVerticalText)
{
    const QFont font =
        FontService::Instance().MakeFont(QStringLiteral("Arial"), 384, false, false, false, false);
    const int lineHeight = FontService::Instance().TextHeight(font);

    TTTFConverter spaced;
    spaced.SetLineSpacing(1.5f);
    TKonturList list;
    spaced.ConvertLines(list, {QStringLiteral("H"), QStringLiteral("H")});
    std::vector<Box> boxes = ContourBoxes(list, spaced.BlockBounds());
    ASSERT_EQ(boxes.size(), 2u);
    // The expected step is rounded, so the spaced line height is taken in whole units: a line
    // height of 442 gives 663.
    EXPECT_NEAR(boxes[1].top - boxes[0].top, std::round(lineHeight * 1.5), 0.05);

    // Vertical: each line a column, each character a row, one row height
    // apart both ways.
    TTTFConverter vertical;
    vertical.SetVertical(true);
    // list still holds the spaced result, yet only three boxes are expected, so ConvertLines
    // replaces the list's contours.
    vertical.ConvertLines(list, {QStringLiteral("HH"), QStringLiteral("H")});
    boxes = ContourBoxes(list, vertical.BlockBounds());
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NEAR(boxes[1].top - boxes[0].top, float(lineHeight), 0.05);
    EXPECT_NEAR(boxes[1].left, boxes[0].left, 0.05);
    EXPECT_NEAR(boxes[2].left - boxes[0].left, float(lineHeight), 0.05);
    EXPECT_NEAR(boxes[2].top, boxes[0].top, 0.05);
    // In this vertical block the contours must fill the unit square exactly.
    EXPECT_EQ(list.Bounds(), (TFloatRect{0, 0, 1, 1}));
}

TEST_F(TTFConverter, PolygonsCoverWhatTheFontDraws)
{
    const QString word = QStringLiteral("Ravelin Quagmire 1984");
    TTTFConverter conv;
    TKonturList list;
    conv.ConvertLines(list, {word});
    const TFloatRect block = conv.BlockBounds();

    // Back from the unit square to where the glyphs were read, baseline at
    // (x0, y0).
    const int x0 = 40, y0 = 420;
    TFloatMatrix m = kIdentityMatrix;
    Scale(m, block.right - block.left, block.bottom - block.top);
    // Scaling before translating gives x = fraction × width + block.left + x0, the mapping
    // ContourBoxes uses, with the baseline moved to (x0, y0).
    Translate(m, block.left + x0, block.top + y0);
    TPolyPolygonData d;
    TRenderMan().RenderMatrix(list, d, m);

    const QFont font =
        FontService::Instance().MakeFont(QStringLiteral("Arial"), 384, false, false, false, false);
    // A margin of x0 on both sides keeps the reference text and the outlines inside the image.
    const int width = FontService::Instance().TextWidth(font, word) + 2 * x0;
    QImage mine = Blank(width, 560);
    FillPolygons(mine, d);
    // The program sets text at the font service's advances (whole units,
    // as GDI measures), so the reference puts each character there too;
    // Qt's own layout of the word runs up to a few units longer.
    QImage theirs = Blank(width, 560);
    {
        QPainter p(&theirs);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(font);
        p.setPen(Qt::black);
        const QVector<int> advances = FontService::Instance().Advances(font, word);
        int x = x0;
        for (qsizetype i = 0; i < word.size(); ++i) {
            p.drawText(QPointF(x, y0), word.mid(i, 1));
            x += advances[i];
        }
    }
    // both counts pixels dark in both images and either counts pixels dark in at least one, so
    // both / either is intersection over union and must reach 0.98.
    long long both = 0, either = 0;
    for (int y = 0; y < mine.height(); ++y)
        for (int x = 0; x < mine.width(); ++x) {
            const bool a = qRed(mine.pixel(x, y)) < 128;
            const bool b = qRed(theirs.pixel(x, y)) < 128;
            both += a && b;
            either += a || b;
        }
    // Setting RAVELIN_DUMP keeps both rasters so a failing comparison can be inspected.
    if (qEnvironmentVariableIsSet("RAVELIN_DUMP")) {
        mine.save(QStringLiteral("/tmp/outline_mine.png"));
        theirs.save(QStringLiteral("/tmp/outline_theirs.png"));
    }
    // Guards the ratio: two nearly empty images would give a meaningless or undefined quotient.
    ASSERT_GT(either, 10000);
    EXPECT_GE(double(both) / double(either), 0.98);
}

TEST_F(TTFConverter, WeightAndSlantReachTheOutlines)
{
    // A fresh converter for each font, so one setting cannot leak into the next; only the bounds
    // of the "l" outline are compared.
    const auto inkOfL = [](const LogFont &f) {
        TTTFConverter conv;
        conv.SetFont(f);
        TKonturList list;
        conv.ConvertChar(list, U'l');
        return list.Bounds();
    };
    LogFont regular = ArialEm(384);
    LogFont bold = regular;
    bold.weight = 700;
    LogFont italic = regular;
    italic.italic = true;
    const TFloatRect r = inkOfL(regular), b = inkOfL(bold), i = inkOfL(italic);
    EXPECT_GT(b.right - b.left, (r.right - r.left) * 1.3f);
    // A slanted stem is wider than an upright one of the same height.
    EXPECT_GT(i.right - i.left, (r.right - r.left) * 2.0f);

    TTTFConverter conv;
    conv.SetFont(bold);
    // Weight 700 must make the converter pick a separate bold file, not an embolden of the regular
    // face.
    EXPECT_TRUE(conv.MatchedFontFile().endsWith(QLatin1String("LiberationSans-Bold.ttf")));
}

TEST_F(TTFConverter, HeightsInUnits)
{
    // A negative height is the em, a positive one the cell (ascent plus
    // descent: 2288 of 2048 units in Liberation Sans).
    TTTFConverter conv;
    TKonturList em, cell;
    conv.SetFont(ArialEm(384));
    conv.ConvertChar(em, U'H');
    const float emHeight = em.Bounds().bottom - em.Bounds().top;
    LogFont f = ArialEm(0);
    // 2288 × 384 / 2048 is exactly 429, the cell height whose em is 384 units, so both H outlines
    // should be the same height within a unit.
    f.height = 2288 * 384 / 2048;
    conv.SetFont(f);
    conv.ConvertChar(cell, U'H');
    EXPECT_NEAR(cell.Bounds().bottom - cell.Bounds().top, emHeight, 1.0);

    // A font picked by point size: 288 points are an em of 384 units.
    TFontDesc desc;
    // At 96 units per inch, 288 points are 288 × 96 / 72 = 384 units, so the outline must equal
    // the em case exactly.
    desc.size = 288;
    conv.SetFont(desc);
    TKonturList points;
    conv.ConvertChar(points, U'H');
    EXPECT_EQ(points, em);

    // Pen position and base offset move the glyph.
    conv.SetPenPosition(QPoint(100, 10));
    conv.SetBaseOffset(QPoint(-40, 5));
    TKonturList moved;
    conv.ConvertChar(moved, U'H');
    // The pen position (100, 10) and base offset (-40, 5) add up, moving the glyph by (60, 15).
    EXPECT_FLOAT_EQ(moved.Bounds().left, em.Bounds().left + 60);
    EXPECT_FLOAT_EQ(moved.Bounds().top, em.Bounds().top + 15);
    EXPECT_GT(conv.GlyphMetrics().cellIncX, 0);
}

TEST_F(TTFConverter, AFontThatCannotBeOpenedIsAnError)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("broken.ttf"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a font");
    f.close();
    // Both a file that does not exist and one that is not a font must throw from ConvertLines and
    // from ConvertChar, with the message checked below.
    for (const QString &path : {dir.filePath(QStringLiteral("missing.ttf")), garbage}) {
        TTTFConverter conv;
        conv.SetFontFile(path);
        TKonturList list;
        // The list is not empty when the call fails.
        list.AddKontur().MoveTo(1, 1);
        try {
            conv.ConvertLines(list, {QStringLiteral("A")});
            FAIL() << "no error for " << path.toStdString();
        } catch (const ERavelinError &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("DC ist ungültig"));
        }
        EXPECT_THROW(conv.ConvertChar(list, U'A'), ERavelinError);
    }
    // The explicit file works when it is a font.
    TTTFConverter conv;
    // A default converter's matched file is the Liberation Sans file from SetUp; its "A" has an
    // outer contour and a counter.
    conv.SetFontFile(TTTFConverter().MatchedFontFile());
    TKonturList list;
    conv.ConvertLines(list, {QStringLiteral("A")});
    EXPECT_EQ(list.KonturCount(), 2);
}

namespace {

QString TestFont(const char *name)
{
    return QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../text/data/") + QLatin1String(name));
}

// Each stroke becomes its kind's letter from "MLQC" and its used points rounded to integers, ended
// by "; "; each contour ends with "| ", so a move to (100, 0) reads "M 100,0; ".
std::string Strokes(const TKonturList &list)
{
    std::string s;
    for (const TKontur &k : list.Konturen()) {
        for (const TStroke &st : k.Strokes()) {
            s += "MLQC"[int(st.kind)];
            for (int i = 0; i < st.UsedPoints(); ++i)
                s += " " + std::to_string(std::lround(st.Point(i).x)) + "," +
                     std::to_string(std::lround(st.Point(i).y));
            s += "; ";
        }
        s += "| ";
    }
    return s;
}

} // namespace

TEST(TTFConverterFiles, SymbolFontsAreLookedUpAtF000)
{
    // A font with only a symbol cmap; 0xF041 is a box with a hole.
    TTTFConverter conv;
    conv.SetFontFile(TestFont("outline_symbol.ttf"));
    conv.SetFont(ArialEm(1000)); // an em of 1000 units: the font's own units
    TKonturList byCode, byPrivateUse, missing;
    conv.ConvertChar(byCode, U'A');
    // 'A' is 0x41, so the symbol cmap lookup at 0xF000 + 0x41 gives the same glyph as 0xF041; 'B'
    // has no glyph and gives no contour.
    conv.ConvertChar(byPrivateUse, 0xF041);
    conv.ConvertChar(missing, U'B');
    // With an em equal to the font's 1000 units the points come out unscaled; y is negative above
    // the baseline, so the y axis points down.
    EXPECT_EQ(Strokes(byCode), "M 100,0; L 100,-700; L 600,-700; L 600,0; L 100,0; | "
                               "M 200,-100; L 500,-100; L 500,-600; L 200,-600; L 200,-100; | ");
    EXPECT_EQ(byPrivateUse, byCode);
    EXPECT_EQ(missing.KonturCount(), 0);
}

TEST(TTFConverterFiles, CffFontsGiveCubics)
{
    TTTFConverter conv;
    conv.SetFontFile(TestFont("outline_cubic.otf"));
    conv.SetFont(ArialEm(1000));
    TKonturList list;
    conv.ConvertChar(list, U'A');
    // CFF outlines keep their cubic curves, each C with two control points and an end point,
    // instead of being turned into quadratics.
    EXPECT_EQ(Strokes(list), "M 500,0; C 700,0 900,-200 900,-400; C 900,-600 700,-800 500,-800; "
                             "C 300,-800 100,-600 100,-400; C 100,-200 300,0 500,0; | ");
    // At an em of 1000 units the advance comes out in the font's own units.
    EXPECT_EQ(conv.GlyphMetrics().cellIncX, 1000);
}
