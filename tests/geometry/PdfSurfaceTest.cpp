// The same scene on an image and through QPdfWriter: the PDF, rasterised by
// pdftoppm at the same resolution, matches the image within one device
// pixel, and pdftotext finds the text where it was drawn.
#include "SurfaceTestSupport.h"
#include "TestSupport.h"
#include "geometry/QPainterSurface.h"

#include <QFile>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace surfacetest;

namespace {

// Image and PDF both use 150 dots per inch, so one scene unit is one pixel in each: 80 by 60 mm
// gives about 472 by 354 pixels, the area FillRect covers below.
constexpr int kDpi = 150;
constexpr double kPageWidthMM = 80.0;
constexpr double kPageHeightMM = 60.0;

TBrush Solid(TColor c)
{
    TBrush b;
    b.color = c;
    return b;
}

TBrush ClearBrush()
{
    TBrush b;
    b.style = BrushStyle::Clear;
    return b;
}

TPen PenOf(int width, PenStyle style = PenStyle::Solid)
{
    TPen p;
    p.width = width;
    p.style = style;
    return p;
}

// Draws filled and clear shapes, thin, wide and dashed pens, a clip, upright, turned and opaque
// text, a winding-rule path and a stretched image, so every such call is compared between PDF and
// image.
void DrawScene(Surface &s)
{
    const TColor black = TColor::FromRgb(0, 0, 0);
    s.SetBkMode(BkMode::Transparent);
    s.SetBrush(Solid(TColor::FromRgb(255, 255, 255)));
    s.SetPen(PenOf(0));
    s.Rectangle({10, 10, 120, 80});
    s.SetBrush(Solid(black));
    s.Ellipse({140, 10, 260, 90});
    s.SetBrush(ClearBrush());
    s.Ellipse({280, 10, 330, 120});
    s.SetPen(PenOf(5));
    s.Ellipse({340, 20, 450, 110});
    s.MoveTo(20, 300);
    s.LineTo(200, 200);
    s.SetPen(PenOf(0));
    s.MoveTo(10, 330);
    s.LineTo(460, 250);
    s.SetPen(PenOf(0, PenStyle::Dash));
    s.MoveTo(10, 340);
    s.LineTo(460, 340);
    s.SetPen(PenOf(0));
    const QPoint poly[] = {{30, 110}, {120, 130}, {90, 190}, {40, 170}};
    s.SetBrush(Solid(black));
    s.Polygon(poly);
    s.SaveState();
    // The clip lies between SaveState and RestoreState, so the full-page black fill shows only
    // inside the ellipse and later drawing is unclipped.
    s.SelectClip(Region::FromEllipse({300, 150, 420, 230}));
    s.FillRect({0, 0, 472, 354}, Solid(black));
    s.RestoreState(-1);

    LogFont f;
    f.height = -36;
    s.SetFont(f);
    s.SetTextColor(black);
    s.TextOut(150, 110, QStringLiteral("Hülle"));
    f.escapement = 900;
    s.SetFont(f);
    s.TextOut(240, 300, QStringLiteral("CD"));

    // No pen: one pixel less to the right and below, on paper too.
    TPen none;
    none.style = PenStyle::Null;
    s.SetPen(none);
    s.SetBrush(Solid(black));
    s.Rectangle({20, 200, 60, 230});
    // A wide dashed pen keeps its pattern.
    s.SetPen(PenOf(4, PenStyle::Dash));
    s.MoveTo(250, 130);
    s.LineTo(460, 130);
    // Text on an opaque background, upright and turned.
    s.SetBkMode(BkMode::Opaque);
    s.SetBkColor(black);
    s.SetTextColor(TColor::FromRgb(255, 255, 255));
    f.height = -20;
    f.escapement = 0;
    s.SetFont(f);
    s.TextOut(80, 240, QStringLiteral("Etikett"));
    f.escapement = 300;
    s.SetFont(f);
    s.TextOut(300, 320, QStringLiteral("Etikett"));
    s.SetBkMode(BkMode::Transparent);
    // A path with the winding rule, filled and stroked.
    s.SetPolyFillMode(FillRule::Winding);
    s.SetPen(PenOf(0));
    s.BeginPath();
    const QPoint star[] = {{180, 250}, {200, 310}, {150, 272}, {210, 272}, {160, 310}};
    s.Polygon(star);
    s.EndPath();
    s.StrokeAndFillPath();

    // A 2 by 2 checkerboard stretched into a 40 by 40 box, so each source pixel becomes a 20 by 20
    // block.
    QImage pic(2, 2, QImage::Format_RGB32);
    pic.fill(Qt::white);
    pic.setPixel(0, 0, qRgb(0, 0, 0));
    pic.setPixel(1, 1, qRgb(0, 0, 0));
    s.SetStretchMode(StretchMode::ColorOnColor);
    s.StretchImage({420, 280, 460, 320}, pic, QRect(0, 0, 2, 2));
}

// The tool's path; a missing tool fails the test ("install <package> in
// scripts/setup-deps").
QString Tool(const char *name)
{
    return ToolOrFailure(QString::fromLatin1(name));
}

// The zero margins put page coordinate 0 at the paper's corner, matching the image; false means
// the surface could not start on the writer.
bool WritePdf(const QString &file, const std::function<void(Surface &)> &draw)
{
    QPdfWriter pdf(file);
    pdf.setResolution(kDpi);
    pdf.setPageSize(QPageSize(QSizeF(kPageWidthMM, kPageHeightMM), QPageSize::Millimeter));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainterSurface s(&pdf);
    if (!s.IsActive())
        return false;
    draw(s);
    // End comes before the existence check, since the PDF is complete only once painting ends.
    s.End();
    return QFile::exists(file);
}

// Ink pixels of a that have no ink pixel of b within one pixel.
int Unmatched(const QImage &a, const QImage &b, QString *where)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!IsInk(a, x, y))
                continue;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = IsInk(b, x + dx, y + dy);
            if (!found) {
                // Only the first ten positions go into where, while n counts every miss.
                if (n < 10)
                    *where += QStringLiteral(" (%1,%2)").arg(x).arg(y);
                ++n;
            }
        }
    return n;
}

class PdfSurface : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString problem = ArialProblem();
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
        // A fatal failure in SetUp skips the test body, so nothing is written or run without the
        // font and tools.
        RAVELIN_REQUIRE_TOOL(pdftoppm, "pdftoppm");
        RAVELIN_REQUIRE_TOOL(pdftotext, "pdftotext");
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(PdfSurface, RasterisedPdfMatchesTheImageWithinOnePixel)
{
    const QString pdfFile = dir.filePath(QStringLiteral("scene.pdf"));
    ASSERT_TRUE(WritePdf(pdfFile, DrawScene));

    QProcess p;
    // Same dpi, grey, antialiasing off for text and vectors, so pixels are plain ink or paper like
    // the image's; -singlefile names the output scene.pgm without a page number.
    p.start(Tool("pdftoppm"),
            {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), QStringLiteral("-aa"),
             QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
             QStringLiteral("-singlefile"), pdfFile, dir.filePath(QStringLiteral("scene"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    const QImage fromPdf(dir.filePath(QStringLiteral("scene.pgm")));
    ASSERT_FALSE(fromPdf.isNull());

    // The image takes its size from the rasterised PDF so both are compared at the same pixel
    // positions.
    QImage img = WhiteImage(fromPdf.width(), fromPdf.height(), kDpi);
    {
        QPainterSurface s(&img);
        DrawScene(s);
    }
    // RAVELIN_TEST_DUMP names a folder to keep both pictures in, to look at.
    if (const QByteArray dump = qgetenv("RAVELIN_TEST_DUMP"); !dump.isEmpty()) {
        img.save(QString::fromLocal8Bit(dump) + QStringLiteral("/scene-image.png"));
        fromPdf.save(QString::fromLocal8Bit(dump) + QStringLiteral("/scene-pdf.png"));
    }
    // More than 5000 ink pixels shows the scene was drawn at all; two blank pictures would
    // otherwise match.
    EXPECT_GT(InkCount(img, img.rect()), 5000);
    QString where;
    EXPECT_EQ(Unmatched(img, fromPdf, &where), 0) << "image ink missing in the PDF at" << qPrintable(where);
    where.clear();
    EXPECT_EQ(Unmatched(fromPdf, img, &where), 0) << "PDF ink missing in the image at" << qPrintable(where);
}

TEST_F(PdfSurface, TextIsFoundWhereItWasDrawn)
{
    const QString pdfFile = dir.filePath(QStringLiteral("text.pdf"));
    const int x = 100, baseline = 200, em = 40;
    // One word drawn with its reference point on the baseline, so its box follows from the font's
    // metrics.
    ASSERT_TRUE(WritePdf(pdfFile, [&](Surface &s) {
        LogFont f;
        f.height = -em;
        s.SetFont(f);
        s.SetTextAlign(TextAlign::Baseline);
        s.TextOut(x, baseline, QStringLiteral("Ravelin"));
    }));
    const QString html = dir.filePath(QStringLiteral("text.html"));
    QProcess p;
    p.start(Tool("pdftotext"), {QStringLiteral("-bbox"), pdfFile, html});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0);
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">Ravelin</word>"));
    const QRegularExpressionMatch m = word.match(text);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(text);
    // pdftotext reports points, 72 per inch, and the scene uses pixels at kDpi, so both go to
    // millimetres: x = 100 px is 100 * 25.4 / 150 = 16.93 mm.
    const double ptToMM = 25.4 / 72.0;
    const double pxToMM = 25.4 / kDpi;
    const double xMin = m.captured(1).toDouble() * ptToMM;
    const double yMin = m.captured(2).toDouble() * ptToMM;
    const double xMax = m.captured(3).toDouble() * ptToMM;
    const double yMax = m.captured(4).toDouble() * ptToMM;
    EXPECT_NEAR(xMin, x * pxToMM, 0.1);
    // pdftotext's box runs from the baseline less the font's ascent to the
    // baseline plus its descent (Liberation Sans: 0.905 and 0.212 em).
    EXPECT_NEAR(yMin, (baseline - 0.905 * em) * pxToMM, 0.1);
    EXPECT_NEAR(yMax, (baseline + 0.212 * em) * pxToMM, 0.1);
    // The word ends where the surface's measuring says.
    QImage probe = WhiteImage(10, 10, kDpi);
    QPainterSurface s(&probe);
    LogFont f;
    f.height = -em;
    s.SetFont(f);
    // The width measured by an image surface at the same dpi must match the PDF word's right edge,
    // so both outputs agree on text advance.
    EXPECT_NEAR(xMax, (x + s.TextExtent(QStringLiteral("Ravelin")).width()) * pxToMM, 0.1);
}
