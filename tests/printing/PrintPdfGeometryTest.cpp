// The printed sheets as poppler reads them back from the PDF job: every
// label's rectangle at its origin plus the correction, the clip rectangles
// by the half-gap and half-margin rules, the running numbers at their
// positions, landscape pages turned by the driver's angle, the copies of a
// one-label stock, the ring sheet's clipped areas (on the page and through
// the 300 ppi off-screen bitmap), and no file left by an aborted job.
#include "EtikettPrinterTestSupport.h"

#include "printing/TPdfPrintTarget.h"
#include "printing/TRecordingPrintTarget.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPtPerMM = 72.0 / 25.4;
constexpr double kToleranceMM = 0.1;

// The tool's path; a missing tool fails the test ("install <package> in
// scripts/setup-deps").
QString Tool(const char *name)
{
    return ToolOrFailure(QString::fromLatin1(name));
}

QString RunTool(const char *tool, const QStringList &args)
{
    QProcess p;
    p.start(Tool(tool), args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Millimetre rectangles as left, top, right, bottom.
struct Box {
    double l, t, r, b;
};

bool Near(const Box &a, const Box &b, double tol = kToleranceMM)
{
    return std::abs(a.l - b.l) <= tol && std::abs(a.t - b.t) <= tol && std::abs(a.r - b.r) <= tol &&
           std::abs(a.b - b.b) <= tol;
}

std::string Show(const Box &b)
{
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(b.l).arg(b.t).arg(b.r).arg(b.b).toStdString();
}

// The bounds of an SVG path's points (after its transform), in mm.
Box PathBounds(const QString &d, const QString &matrix)
{
    double m[6] = {1, 0, 0, 1, 0, 0};
    if (!matrix.isEmpty()) {
        const QStringList parts = matrix.split(QLatin1Char(','));
        for (int i = 0; i < 6 && i < parts.size(); ++i)
            m[i] = parts[i].toDouble();
    }
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?"));
    std::vector<double> v;
    for (auto it = number.globalMatch(d); it.hasNext();)
        v.push_back(it.next().captured().toDouble());
    Box box{1e9, 1e9, -1e9, -1e9};
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
        const double x = (m[0] * v[i] + m[2] * v[i + 1] + m[4]) / kPtPerMM;
        const double y = (m[1] * v[i] + m[3] * v[i + 1] + m[5]) / kPtPerMM;
        box.l = std::min(box.l, x);
        box.t = std::min(box.t, y);
        box.r = std::max(box.r, x);
        box.b = std::max(box.b, y);
    }
    return box;
}

struct SvgPage {
    std::vector<Box> clips;       // every clip path's bounds
    std::vector<Box> blackFrames; // every black stroked path's bounds
};

SvgPage ReadSvg(const QString &svgFile)
{
    QFile f(svgFile);
    SvgPage page;
    if (!f.open(QIODevice::ReadOnly))
        return page;
    const QString svg = QString::fromUtf8(f.readAll());
    static const QRegularExpression clip(QStringLiteral("<clipPath id=\"[^\"]*\">\\s*<path d=\"([^\"]*)\""));
    for (auto it = clip.globalMatch(svg); it.hasNext();)
        page.clips.push_back(PathBounds(it.next().captured(1), {}));
    static const QRegularExpression stroke(
        QStringLiteral("<path style=\"fill:none;[^\"]*stroke:rgb\\(0%,0%,0%\\)[^\"]*\" d=\"([^\"]*)\"(?: "
                       "transform=\"matrix\\(([^)]*)\\)\")?"));
    for (auto it = stroke.globalMatch(svg); it.hasNext();) {
        const auto m = it.next();
        page.blackFrames.push_back(PathBounds(m.captured(1), m.captured(2)));
    }
    return page;
}

struct Word {
    QString text;
    double xMid, yMid; // mm
    int page;
};

std::vector<Word> ReadWords(const QString &pdf)
{
    const QString html = RunTool("pdftotext", {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    std::vector<Word> words;
    static const QRegularExpression re(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        words.push_back({m.captured(5),
                         (m.captured(1).toDouble() + m.captured(3).toDouble()) / 2.0 / kPtPerMM,
                         (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2.0 / kPtPerMM, page});
    }
    return words;
}

// A design for geometry: a large light fill beyond the label (so the
// clip shows whole in the PDF), a black frame over the label and its
// running number in the middle.
void GeometryDesign(TEinzelEtikett &label, double w, double h)
{
    auto fill = std::make_unique<TRechteck>(nullptr);
    fill->SetWidth(w + 60.0);
    fill->SetHeight(h + 60.0);
    fill->SetX(w / 2.0);
    fill->SetY(h / 2.0);
    fill->SetPenStyle(PenStyle::Null);
    fill->SetBrushColor(TColor::FromRgb(255, 230, 200));
    label.AddFigure(std::move(fill), false);
    auto frame = std::make_unique<TRechteck>(nullptr);
    frame->SetWidth(w);
    frame->SetHeight(h);
    frame->SetX(w / 2.0);
    frame->SetY(h / 2.0);
    frame->SetPenWidth(0.0f);
    frame->SetPenColor(TColor::FromRgb(0, 0, 0));
    label.AddFigure(std::move(frame), false);
    auto text = std::make_unique<TText>(nullptr);
    text->SetWidth(w * 0.8);
    text->SetHeight(h * 0.6);
    text->SetX(w / 2.0);
    text->SetY(h / 2.0);
    text->SetText(QStringLiteral("{lfdNr}"));
    label.AddFigure(std::move(text), false);
}

class PrintPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"pdftocairo", "pdftotext", "pdfinfo", "pdfimages", "pdftoppm"}) {
            RAVELIN_REQUIRE_TOOL(path, tool);
        }
        ASSERT_TRUE(m_dir.isValid());
    }

    QString Path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    std::unique_ptr<TDocument> GeometryDocument(const StockShape &def)
    {
        auto doc = MakeDocument(def, 0);
        // A landscape stock's label is designed turned.
        GeometryDesign(doc->AppendDesign(QStringLiteral("A")), def.landscape ? def.h : def.w,
                       def.landscape ? def.w : def.h);
        return doc;
    }

    TPrintResult PrintPdfFile(TDocument &doc, const TPrintRequest &request, const QString &file,
                              int angle = 90, TPrintProgress *progress = nullptr)
    {
        TPdfPrintTarget target(600, file);
        TEtikettPrinter printer(doc, target, angle);
        printer.SetProgress(progress);
        return printer.Print(request);
    }

    SvgPage Svg(const QString &pdf, int page = 1)
    {
        const QString svg = pdf + QStringLiteral(".svg");
        RunTool("pdftocairo", {QStringLiteral("-svg"), QStringLiteral("-f"), QString::number(page),
                               QStringLiteral("-l"), QString::number(page), pdf, svg});
        return ReadSvg(svg);
    }

    QTemporaryDir m_dir;
};

// Portrait 3 x 8 with margins, gaps and a correction; positions 1 and 2 are
// used, five labels follow from position 3.
TEST_F(PrintPdf, PortraitLabelsFramesClipsAndNumbers)
{
    StockShape def;
    def.w = 60;
    def.h = 30;
    def.left = 10;
    def.top = 10;
    def.gapX = 5;
    def.gapY = 4;
    def.across = 3;
    def.down = 8;
    auto doc = GeometryDocument(def);
    TPrintRequest r;
    r.designs = {0};
    r.labelCount = 5;
    r.firstSheetMap = QStringLiteral("00");
    r.correction = QPointF(1.5, -2.0);
    const QString pdf = Path("portrait.pdf");
    ASSERT_EQ(PrintPdfFile(*doc, r, pdf).status, TPrintResult::Printed);

    const QString info = RunTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts"))) << info.toStdString();

    const SvgPage page = Svg(pdf);
    const std::vector<Word> words = ReadWords(pdf);
    ASSERT_EQ(page.blackFrames.size(), 5u);
    ASSERT_EQ(words.size(), 5u);
    for (int n = 1; n <= 5; ++n) {
        const int p = n + 2, k = p - 1;
        const int c = k % 3, row = k / 3;
        const double ox = 10 + 65.0 * c + 1.5, oy = 10 + 34.0 * row - 2.0;
        SCOPED_TRACE(p);
        // The frame: origin plus correction.
        const Box frame{ox, oy, ox + 60, oy + 30};
        EXPECT_TRUE(std::any_of(page.blackFrames.begin(), page.blackFrames.end(), [&](const Box &b) {
            return Near(b, frame);
        })) << Show(frame);
        // The clip: half the gap between labels, half the margin at the
        // sheet's outer edges.
        Box clip{ox - 2.5, oy - 2.0, ox + 62.5, oy + 32.0};
        if (c == 0)
            clip.l = ox - 5.0;
        if (c == 2)
            clip.r = ox + 65.0;
        if (row == 0)
            clip.t = oy - 5.0;
        EXPECT_TRUE(std::any_of(page.clips.begin(), page.clips.end(), [&](const Box &b) {
            return Near(b, clip);
        })) << Show(clip);
        // The running number in its label.
        const auto w = std::find_if(words.begin(), words.end(),
                                    [&](const Word &w) { return w.text == QString::number(n); });
        ASSERT_NE(w, words.end());
        EXPECT_NEAR(w->xMid, ox + 30, 5.0);
        EXPECT_NEAR(w->yMid, oy + 15, 5.0);
    }
}

// The clip of single labels read back from the PDF, in page millimetres:
// half the gap between labels, half the margin at the sheet's outer edges
// (first and last row and column), half the margin on both sides of a
// one-row or one-column sheet; landscape pages as the driver turns them.
// Each clip takes one more printer pixel at its right and bottom.
TEST_F(PrintPdf, ClipRectanglesByPositionAndOrientation)
{
    StockShape grid; // 3 x 4 portrait: 60 x 30 mm, margins 10 and 20, gaps 5 and 4
    grid.w = 60;
    grid.h = 30;
    grid.left = 10;
    grid.top = 20;
    grid.gapX = 5;
    grid.gapY = 4;
    grid.across = 3;
    grid.down = 4;
    StockShape column; // one column of three 100 x 50 mm labels
    column.w = 100;
    column.h = 50;
    column.left = 55;
    column.top = 20;
    column.gapY = 10;
    column.across = 1;
    column.down = 3;
    StockShape row; // one row of three 60 x 80 mm labels
    row.w = 60;
    row.h = 80;
    row.left = 10;
    row.top = 30;
    row.gapX = 5;
    row.across = 3;
    row.down = 1;
    const StockShape land = LandscapeTwoByFive(); // printed 50 x 90 mm, 5 columns, 2 rows
    StockShape landColumn = column;               // printed as one row of three 60 x 100 mm
    landColumn.w = 100;
    landColumn.h = 60;
    landColumn.gapY = 5;
    landColumn.landscape = true;
    struct Case {
        const char *name;
        const StockShape *stock;
        int angle;
        int position;
        Box clip;
    };
    const Case cases[] = {
        {"portrait first", &grid, 90, 1, {5, 10, 72.5, 52}},
        {"portrait last column", &grid, 90, 6, {137.5, 52, 205, 86}},
        {"portrait last row", &grid, 90, 11, {72.5, 120, 137.5, 162}},
        {"portrait last of all", &grid, 90, 12, {137.5, 120, 205, 162}},
        {"one column", &column, 90, 2, {27.5, 75, 182.5, 135}},
        {"one column, last row", &column, 90, 3, {27.5, 135, 182.5, 200}},
        {"one row", &row, 90, 2, {72.5, 15, 137.5, 125}},
        {"landscape 90, first", &land, 90, 1, {225.5, 5, 287, 102.5}},
        {"landscape 90, last column", &land, 90, 2, {225.5, 102.5, 287, 200}},
        {"landscape 90, middle row", &land, 90, 5, {119.5, 5, 172.5, 102.5}},
        {"landscape 90, last", &land, 90, 10, {5, 102.5, 66.5, 200}},
        {"landscape 270, first", &land, 270, 1, {10, 107.5, 71.5, 205}},
        {"landscape 270, last column", &land, 270, 2, {10, 10, 71.5, 107.5}},
        {"landscape 270, last row", &land, 270, 9, {230.5, 107.5, 292, 205}},
        {"landscape 270, last", &land, 270, 10, {230.5, 10, 292, 107.5}},
        {"landscape 90, one column", &landColumn, 90, 2, {149.5, 27.5, 214.5, 182.5}},
    };
    constexpr double kPixel = 25.4 / 600;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = GeometryDocument(*c.stock);
        TPrintRequest r;
        r.designs = {0};
        r.labelCount = 1;
        r.firstSheetMap = QString(c.position - 1, QLatin1Char('0')) + QLatin1Char('1');
        r.correction = QPointF();
        const QString pdf = Path("clip.pdf");
        QFile::remove(pdf);
        ASSERT_EQ(PrintPdfFile(*doc, r, pdf, c.angle).status, TPrintResult::Printed);
        const SvgPage page = Svg(pdf);
        ASSERT_EQ(page.blackFrames.size(), 1u);
        const Box want{c.clip.l, c.clip.t, c.clip.r + kPixel, c.clip.b + kPixel};
        EXPECT_TRUE(std::any_of(page.clips.begin(), page.clips.end(),
                                [&](const Box &b) { return Near(b, want, 0.06); }))
            << "wanted " << Show(want) << ", first clip "
            << (page.clips.empty() ? "none" : Show(page.clips[0]));
    }
}

// Landscape 2 x 5: the driver turning by 90 degrees puts position 1 at the
// top right of the page, one turning by 270 degrees at the bottom left.
TEST_F(PrintPdf, LandscapePositionsFollowTheDriversAngle)
{
    const StockShape def = LandscapeTwoByFive();
    auto doc = GeometryDocument(def);
    TPrintRequest r;
    r.designs = {0};
    r.labelCount = 2;
    r.correction = QPointF();
    for (int angle : {90, 270}) {
        SCOPED_TRACE(angle);
        const QString pdf = Path(angle == 90 ? "land90.pdf" : "land270.pdf");
        ASSERT_EQ(PrintPdfFile(*doc, r, pdf, angle).status, TPrintResult::Printed);
        EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QStringLiteral("842 x 595 pts")));
        const SvgPage page = Svg(pdf);
        ASSERT_EQ(page.blackFrames.size(), 2u);
        // Labels are 50 wide and 90 high on the turned page; position 2 is
        // the next portrait column, 95 mm further along the short side.
        const Box first = angle == 90 ? Box{297 - 70, 10, 297 - 20, 100} : Box{20, 110, 70, 200};
        const Box second = angle == 90 ? Box{297 - 70, 105, 297 - 20, 195} : Box{20, 15, 70, 105};
        for (const Box &want : {first, second})
            EXPECT_TRUE(std::any_of(page.blackFrames.begin(), page.blackFrames.end(), [&](const Box &b) {
                return Near(b, want);
            })) << Show(want);
        const std::vector<Word> words = ReadWords(pdf);
        ASSERT_EQ(words.size(), 2u);
        const Word &one = words[0].text == QLatin1String("1") ? words[0] : words[1];
        EXPECT_NEAR(one.xMid, (first.l + first.r) / 2, 5.0);
        EXPECT_NEAR(one.yMid, (first.t + first.b) / 2, 5.0);
    }
}

// A one-label stock on "PDF" (no driver copies): three pages numbered 1, 2, 3.
TEST_F(PrintPdf, CopiesOfASingleLabelCountUp)
{
    StockShape def;
    def.w = 210;
    def.h = 297;
    def.across = def.down = 1;
    auto doc = GeometryDocument(def);
    TPrintRequest r;
    r.designs = {0};
    r.copies = 3;
    r.correction = QPointF();
    const QString pdf = Path("copies.pdf");
    ASSERT_EQ(PrintPdfFile(*doc, r, pdf).status, TPrintResult::Printed);
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    const std::vector<Word> words = ReadWords(pdf);
    ASSERT_EQ(words.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(words[std::size_t(i)].page, i + 1);
        EXPECT_EQ(words[std::size_t(i)].text, QString::number(i + 1));
    }
}

// "Abbrechen" in the middle of a PDF job leaves no file behind.
TEST_F(PrintPdf, AbortedJobLeavesNoFile)
{
    StockShape def;
    def.w = 60;
    def.h = 30;
    def.across = 3;
    def.down = 8;
    auto doc = GeometryDocument(def);
    TPrintRequest r;
    r.designs = {0};
    r.labelCount = 40;
    r.correction = QPointF();
    RecordingProgress progress;
    progress.abortAtLabel = 30;
    const QString pdf = Path("aborted.pdf");
    EXPECT_EQ(PrintPdfFile(*doc, r, pdf, 90, &progress).status, TPrintResult::Aborted);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(progress.ended, 1);
}

// Physical offsets of the printer are subtracted from every pixel.
TEST(PrintOffsets, PhysicalOffsetsAreSubtracted)
{
    StockShape def;
    def.w = 60;
    def.h = 30;
    def.left = 40;
    def.top = 40;
    def.across = 2;
    def.down = 2;
    auto doc = MakeDocument(def, 1, {});
    TPrintRequest r;
    r.designs = {0};
    r.correction = QPointF();
    auto inkBounds = [&](QPoint offsets) {
        TRecordingPrintTarget target(150);
        target.SetOffsets(offsets);
        TEtikettPrinter printer(*doc, target, 90);
        EXPECT_EQ(printer.Print(r).status, TPrintResult::Printed);
        const QImage &page = target.Pages().at(0);
        QRect ink;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const QRect plain = inkBounds({0, 0});
    const QRect shifted = inkBounds({83, 83});
    ASSERT_FALSE(plain.isEmpty());
    // 40 mm at 150 ppi.
    EXPECT_NEAR(plain.left(), 236, 3);
    EXPECT_EQ(shifted.topLeft(), plain.topLeft() - QPoint(83, 83));
    EXPECT_EQ(shifted.size(), plain.size());
}

// The CD ring sheet: the design is printed once per ring and strip, each
// clipped to its area enlarged by 1 mm; the off-screen way stores six images
// at about 300 ppi per sheet and looks the same.
TEST_F(PrintPdf, RingSheetAreasOnThePageAndOffscreen)
{
    StockShape def;
    def.name = QStringLiteral("QM-5101 CD Ringetikett");
    def.format = QStringLiteral("xxx");
    def.w = 210;
    def.h = 297;
    def.across = def.down = 1;
    auto doc = MakeDocument(def, 0);
    TEinzelEtikett &label = doc->AppendDesign(QStringLiteral("Ring"));
    // One fill over the whole sheet; its centre lies in the middle ring.
    auto fill = std::make_unique<TRechteck>(nullptr);
    fill->SetWidth(210);
    fill->SetHeight(297);
    fill->SetX(105);
    fill->SetY(148.5);
    fill->SetPenStyle(PenStyle::Null);
    fill->SetBrushColor(TColor::FromRgb(40, 90, 200));
    label.AddFigure(std::move(fill), false);

    TPrintRequest r;
    r.designs = {0};
    r.copies = 2;
    r.correction = QPointF();
    const QString vector = Path("ring.pdf");
    ASSERT_EQ(PrintPdfFile(*doc, r, vector).status, TPrintResult::Printed);
    const SvgPage page = Svg(vector);
    const Box areas[] = {{5.5, 10.5, 118.5, 123.5},  {89.5, 92, 202.5, 205}, {5.5, 173.5, 118.5, 286.5},
                         {132.5, 10.5, 202.5, 62.5}, {5.5, 136, 75.5, 161},  {132.5, 234.5, 202.5, 286.5}};
    // 1 mm round each area, and the right and bottom pixel row. (Cairo
    // puts a clip to the whole points round each ellipse first.)
    std::vector<Box> wanted;
    for (const Box &a : areas)
        wanted.push_back({a.l - 1, a.t - 1, a.r + 1 + 25.4 / 600, a.b + 1 + 25.4 / 600});
    for (const Box &want : wanted)
        EXPECT_TRUE(std::any_of(page.clips.begin(), page.clips.end(), [&](const Box &b) {
            return Near(b, want);
        })) << Show(want);
    for (const Box &clip : page.clips)
        EXPECT_TRUE(
            std::any_of(wanted.begin(), wanted.end(), [&](const Box &w) { return Near(clip, w, 0.5); }))
            << "a clip that is no area: " << Show(clip);

    r.useOffscreen = true;
    const QString offscreen = Path("ring_offscreen.pdf");
    ASSERT_EQ(PrintPdfFile(*doc, r, offscreen).status, TPrintResult::Printed);
    const QStringList lines = RunTool("pdfimages", {QStringLiteral("-list"), offscreen})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .mid(2);
    int perPage[3] = {0, 0, 0};
    for (const QString &line : lines) {
        const QStringList cols = line.simplified().split(QLatin1Char(' '));
        ASSERT_GE(cols.size(), 14);
        perPage[std::clamp(cols[0].toInt(), 0, 2)]++;
        EXPECT_NEAR(cols[12].toDouble(), 300.0, 3.0) << line.toStdString(); // x-ppi
        EXPECT_NEAR(cols[13].toDouble(), 300.0, 3.0) << line.toStdString(); // y-ppi
    }
    EXPECT_EQ(perPage[1], 6);
    EXPECT_EQ(perPage[2], 6);

    // The off-screen bitmap goes into the PDF pixel for pixel: every pixel
    // of every area is the white ground or the fill, nothing in between (a
    // JPEG makes white 254 and rings round the rims).
    ASSERT_EQ(RunTool("pdfimages", {QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"),
                                    QStringLiteral("-l"), QStringLiteral("1"), offscreen, Path("area")}),
              QString());
    const QStringList extracted = QDir(m_dir.path()).entryList({QStringLiteral("area-*.png")});
    EXPECT_EQ(extracted.size(), 6);
    int filled = 0;
    for (const QString &name : extracted) {
        const QImage image = QImage(m_dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        int white = 0, other = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (p == qRgb(255, 255, 255))
                    ++white;
                else if (p == qRgb(40, 90, 200))
                    ++filled;
                else
                    ++other;
            }
        EXPECT_EQ(other, 0) << name.toStdString() << " has " << white << " white pixels besides";
    }
    EXPECT_GT(filled, 0);

    // Both ways give the same page at 50 ppi: at most 1 % of the pixels
    // (the anti-aliased rims of the rings) differ noticeably.
    auto render = [&](const QString &pdf, const char *name) {
        RunTool("pdftoppm", {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"),
                             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                             QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, Path(name)});
        return QImage(Path(name) + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    };
    const QImage a = render(vector, "vector"), b = render(offscreen, "offscreen");
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.isNull());
    int differing = 0, inked = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            inked += qBlue(p) > qRed(p) + 50;
            differing += std::abs(qGray(p) - qGray(q)) > 48;
        }
    EXPECT_GT(inked, a.width() * a.height() / 3);
    EXPECT_LT(differing, a.width() * a.height() / 100);
}

// Every ring sheet, area by area, on the page and through the off-screen
// bitmap, and the turned ring sheet with its areas mirrored: a design with
// one figure over each area (4 mm larger all round) shows each figure
// inside its area and nothing 2.5 mm beyond it; on the page each area is a
// clip 1 mm larger than the area.
TEST_F(PrintPdf, EveryRingSheetAreaByArea)
{
    using Areas = std::vector<Box>;
    const Areas ring5101 = {{5.5, 10.5, 118.5, 123.5},  {89.5, 92, 202.5, 205}, {5.5, 173.5, 118.5, 286.5},
                            {132.5, 10.5, 202.5, 62.5}, {5.5, 136, 75.5, 161},  {132.5, 234.5, 202.5, 286.5}};
    Areas mirrored;
    for (const Box &a : ring5101)
        mirrored.push_back({210 - a.r, a.t, 210 - a.l, a.b});
    struct Sheet {
        const char *name;
        bool turned;
        Areas areas;
    };
    const Sheet sheets[] = {
        {"QM-5101 CD Ringetikett", false, ring5101},
        {"QM-5101 CD Ringetikett gedreht", true, mirrored},
        {"QM-5104 CD Kombiringetikett",
         false,
         {{5, 5, 120, 120},
          {90, 84.5, 205, 199.5},
          {5, 164, 120, 279},
          {120, 5, 160, 45},
          {165, 5, 205, 45},
          {165, 50, 205, 90},
          {42.5, 122, 82.5, 162},
          {165, 194, 205, 234},
          {120, 239, 160, 279},
          {165, 239, 205, 279}}},
        {"VX-6005 Ring", false, {{87, 6, 201, 120}, {10, 93, 124, 207}, {87, 179, 201, 293}}},
        {"VX-RING3 Ring", false, {{8.5, 9.5, 122.5, 123.5}, {87, 94, 201, 208}, {8.5, 179, 122.5, 293}}},
        {"VX-6004 Ring", false, {{46.5, 20, 163.5, 137}, {46.5, 159, 163.5, 276}}},
        {"VX-6001 Ring", false, {{45, 22.5, 159, 136.5}, {45, 162.5, 159, 276.5}}},
    };
    constexpr double kPpi = 50.0;
    for (const Sheet &sheet : sheets) {
        SCOPED_TRACE(sheet.name);
        StockShape def;
        def.name = QString::fromUtf8(sheet.name);
        def.format = QStringLiteral("xxx");
        def.w = 210;
        def.h = 297;
        def.across = def.down = 1;
        auto doc = MakeDocument(def, 0);
        doc->Stock().SetRotated(sheet.turned);
        ASSERT_EQ(doc->Stock().Rotated(), sheet.turned);
        TEinzelEtikett &label = doc->AppendDesign(QStringLiteral("Ring"));
        for (const Box &a : sheet.areas) {
            auto fill = std::make_unique<TRechteck>(nullptr);
            fill->SetWidth(a.r - a.l + 8);
            fill->SetHeight(a.b - a.t + 8);
            fill->SetX((a.l + a.r) / 2);
            fill->SetY((a.t + a.b) / 2);
            fill->SetPenStyle(PenStyle::Null);
            fill->SetBrushColor(TColor::FromRgb(40, 90, 200));
            label.AddFigure(std::move(fill), false);
        }
        for (bool offscreen : {false, true}) {
            SCOPED_TRACE(offscreen ? "off-screen" : "on the page");
            TPrintRequest r;
            r.designs = {0};
            r.correction = QPointF();
            r.useOffscreen = offscreen;
            const QString pdf = Path("rings.pdf");
            QFile::remove(pdf);
            ASSERT_EQ(PrintPdfFile(*doc, r, pdf).status, TPrintResult::Printed);
            if (!offscreen) {
                const SvgPage page = Svg(pdf);
                for (const Box &a : sheet.areas) {
                    const Box want{a.l - 1, a.t - 1, a.r + 1 + 25.4 / 600, a.b + 1 + 25.4 / 600};
                    EXPECT_TRUE(std::any_of(page.clips.begin(), page.clips.end(),
                                            [&](const Box &b) { return Near(b, want); }))
                        << "no clip " << Show(want);
                }
            }
            const QString png = Path("rings");
            RunTool("pdftoppm", {QStringLiteral("-r"), QString::number(kPpi), QStringLiteral("-singlefile"),
                                 QStringLiteral("-png"), pdf, png});
            const QImage page = QImage(png + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(page.isNull());
            auto at = [&](double x, double y) {
                return page.pixel(std::clamp(int(x / 25.4 * kPpi), 0, page.width() - 1),
                                  std::clamp(int(y / 25.4 * kPpi), 0, page.height() - 1));
            };
            auto inked = [](QRgb p) { return qBlue(p) > qRed(p) + 60; };
            auto nearAnother = [&](double x, double y, const Box &self) {
                for (const Box &o : sheet.areas)
                    if (&o != &self && x > o.l - 2.5 && x < o.r + 2.5 && y > o.t - 2.5 && y < o.b + 2.5)
                        return true;
                return false;
            };
            for (const Box &a : sheet.areas) {
                const double cx = (a.l + a.r) / 2, cy = (a.t + a.b) / 2;
                EXPECT_TRUE(inked(at(cx, cy))) << "nothing in " << Show(a);
                const QPointF beyond[] = {{a.l - 2.5, cy}, {a.r + 2.5, cy}, {cx, a.t - 2.5}, {cx, a.b + 2.5}};
                for (const QPointF &p : beyond) {
                    if (p.x() < 1 || p.x() > 209 || p.y() < 1 || p.y() > 296 || nearAnother(p.x(), p.y(), a))
                        continue;
                    EXPECT_FALSE(inked(at(p.x(), p.y())))
                        << "ink at " << p.x() << "," << p.y() << " beyond " << Show(a);
                }
            }
        }
    }
}

} // namespace
