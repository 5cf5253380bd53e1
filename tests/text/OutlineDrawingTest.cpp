// A line of text as glyph polygons drawn through the surface: on an image
// the counters of the letters stay open, and a PDF of the same drawing,
// rasterised by pdftoppm, matches the image within one pixel.
#include "TestSupport.h"
#include "geometry/QPainterSurface.h"
#include "geometry/TPolyPolygonData.h"
#include "text/TKonturList.h"
#include "text/TRenderMan.h"
#include "text/TTTFConverter.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Serves both as the PDF resolution and as the rate passed to pdftoppm, and the page is 700 by 300
// pixels at this rate, so PDF pixels line up with the image's.
constexpr int kDpi = 150;

// Points outside the image count as no ink, so the neighbour checks in Unmatched need no bounds
// tests at the border.
bool Ink(const QImage &img, int x, int y)
{
    return x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 128;
}

// The word "OBO" rendered into a box of 600 x 200 pixels at (50, 50).
TPolyPolygonData WordPolygons()
{
    // ConvertLines fills the list with the word's contours; the target box centred at (350, 150)
    // runs from 50 to 650 across and from 50 to 250 down.
    TTTFConverter conv;
    TKonturList list;
    conv.ConvertLines(list, {QStringLiteral("OBO")});
    TRenderMan r;
    r.SetTargetCenterX(350);
    r.SetTargetCenterY(150);
    r.SetTargetWidth(600);
    r.SetTargetHeight(200);
    TPolyPolygonData d;
    r.Render(list, d, nullptr);
    return d;
}

void Draw(Surface &s, const TPolyPolygonData &d)
{
    // Black fill with a null pen, so only the fill marks the page and no outline widens the
    // letters.
    TBrush black;
    black.color = TColor::FromRgb(0, 0, 0);
    s.SetBrush(black);
    TPen none;
    none.style = PenStyle::Null;
    s.SetPen(none);
    d.Fill(s);
}

// Counts the ink pixels of a that have no ink anywhere in the 3 by 3 neighbourhood in b; the test
// runs it both ways, so neither raster may have ink more than a pixel from the other's.
int Unmatched(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!Ink(a, x, y))
                continue;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = Ink(b, x + dx, y + dy);
            n += !found;
        }
    return n;
}

} // namespace

TEST(OutlineDrawing, WordOnImageAndPdf)
{
    const QString problem = ArialProblem();
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    const TPolyPolygonData d = WordPolygons();
    // O, B and O: 2 + 3 + 2 contours.
    ASSERT_EQ(d.PolygonCount(), 7);

    QImage img(700, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The surface is scoped so it is finished before the pixels are read.
        QPainterSurface s(&img);
        Draw(s, d);
    }
    const TRect b = d.Bounds();
    EXPECT_GE(b.left, 50);
    EXPECT_LE(b.right, 650);
    // Through the middle row: ink, then the first O's counter, ink again.
    const int midY = (b.top + b.bottom) / 2;
    // One sixth of the ink's width is taken as the centre of the first of three letters.
    const int oCentre = b.left + (b.right - b.left) / 6;
    EXPECT_FALSE(Ink(img, oCentre, midY));
    // Eight pixels in from the left edge falls on the first O's stroke, both in the image and in
    // HitTest with insides counted.
    EXPECT_TRUE(Ink(img, b.left + 8, midY));
    EXPECT_TRUE(d.HitTest(b.left + 8, midY, false, 0));
    EXPECT_FALSE(d.HitTest(oCentre, midY, false, 0));

    RAVELIN_REQUIRE_TOOL(pdftoppm, "pdftoppm");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdfFile = dir.filePath(QStringLiteral("word.pdf"));
    {
        QPdfWriter pdf(pdfFile);
        pdf.setResolution(kDpi);
        // At 25.4 mm per inch, the page is 700 / 150 by 300 / 150 inches.
        pdf.setPageSize(QPageSize(QSizeF(700 * 25.4 / kDpi, 300 * 25.4 / kDpi), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainterSurface s(&pdf);
        ASSERT_TRUE(s.IsActive());
        Draw(s, d);
        s.End();
    }
    QProcess p;
    // Anti-aliasing is off for text and vectors, so pdftoppm gives hard edges; -gray writes a PGM,
    // and -singlefile leaves the page number out of its name, hence word.pgm.
    p.start(pdftoppm,
            {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"), QStringLiteral("-aa"),
             QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
             QStringLiteral("-singlefile"), pdfFile, dir.filePath(QStringLiteral("word"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    const QImage fromPdf(dir.filePath(QStringLiteral("word.pgm")));
    ASSERT_FALSE(fromPdf.isNull());
    EXPECT_EQ(Unmatched(img, fromPdf), 0);
    EXPECT_EQ(Unmatched(fromPdf, img), 0);
    // The counter of the first O stays open in the PDF raster too.
    EXPECT_FALSE(Ink(fromPdf, oCentre, midY));
}
