// ravelin-batch export: a 100 x 50 mm label at 254 dpi is a 1000 x 500 PNG
// on white, a PDF page and an SVG of 100 x 50 mm and a placeable WMF of
// 1000 x 500 units at 254 per inch; rasterised by pdftoppm, rsvg-convert and
// wmf2gd each matches the PNG; the exit statuses follow the contract.
#include "document/TDocument.h"
#include "document/TEinzelEtikett.h"
#include "document/TEtikettFiler.h"
#include "figures/TEllipse.h"
#include "figures/TRechteck.h"
#include "metafile/WmfRecords.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The outcome of one ravelin-batch run: status is the exit code, -1 when the run did not finish
// within two minutes, or -2 when it ended abnormally. The values -1 and -2 lie outside the 0, 1
// and 2 that the contract uses, so they can never pass as a result.
struct BatchRun {
    int status = -1;
    QString err;
};

// Starts the batch program from the build's binary folder and waits for it. On a timeout, or when
// the program cannot start, it returns status -1 with empty err, so a test fails instead of
// hanging.
BatchRun Batch(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(RAVELIN_BIN_DIR "/ravelin-batch"), args);
    BatchRun r;
    if (!p.waitForFinished(120000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    // Standard error is read after the exit, so the tests can print it and search it for the
    // expected German messages.
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Runs a tool; its error output when it fails.
QString RunTool(const QString &program, const QStringList &args)
{
    // Success returns an empty string. Callers therefore write ASSERT_EQ(..., QString()), and on
    // failure gtest prints the tool's own error output.
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return QStringLiteral("timed out");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    return {};
}

// Figures are placed by their centre, so the left and top corner is turned into a centre. For
// example, left 5 and width 40 give X 25.
template <class Figure>
std::unique_ptr<Figure> Shape(double left, double top, double w, double h, TColor pen, TColor fill,
                              float penWidth = 0.5f)
{
    auto f = std::make_unique<Figure>(nullptr);
    f->SetWidth(w);
    f->SetHeight(h);
    f->SetX(left + w / 2.0);
    f->SetY(top + h / 2.0);
    f->SetPenColor(pen);
    f->SetPenWidth(penWidth);
    f->SetBrushColor(fill);
    return f;
}

// Two designs on a 100 x 50 mm label; the first has rectangles (one turned)
// and an outlined ellipse.
void WriteDocument(const QString &path)
{
    auto doc = std::make_unique<TDocument>();
    // One label across and one down, 100 x 50 mm. Every size check depends on this: at 254 dpi one
    // millimetre is 10 pixels, so the label is 1000 x 500.
    TEtikett stock;
    stock.SetName(QStringLiteral("Etikett 100 × 50"));
    stock.SetLabelWidth(100.0f);
    stock.SetLabelHeight(50.0f);
    stock.SetAcross(1);
    stock.SetDown(1);
    doc->Stock().Assign(stock);
    // The back design gets no figures. It exists so that --design 2 is valid and --design 3 is out
    // of range for this two-design document.
    TEinzelEtikett &front = doc->AppendDesign(QStringLiteral("Vorderseite"));
    doc->AppendDesign(QStringLiteral("Rückseite"));
    // Green fill over 5..45 x 5..25 mm, which is pixels 50..450 x 50..250 at 254 dpi. Pixel (150,
    // 150) in the first test lies inside it.
    front.AddFigure(
        Shape<TRechteck>(5, 5, 40, 20, TColor::FromRgb(200, 0, 0), TColor::FromRgb(0, 160, 0), 1.0f), false);
    // No fill, so the renderers must agree on the outline alone.
    front.AddFigure(Shape<TEllipse>(55, 8, 35, 25, TColor::FromRgb(0, 0, 200), TColor::None()), false);
    auto turned = Shape<TRechteck>(20, 30, 30, 12, TColor::FromRgb(0, 0, 0), TColor::FromRgb(0, 100, 220));
    // A 20 degree turn gives slanted edges, and each renderer antialiases those differently.
    // FailingBlocks is built to tolerate this.
    turned->SetAngle(20.0);
    front.AddFigure(std::move(turned), false);
    front.AddFigure(
        Shape<TRechteck>(70, 38, 25, 8, TColor::FromRgb(250, 200, 0), TColor::FromRgb(250, 200, 0)), false);
    TEtikettFiler(*doc).SaveToFile(path);
}

// Compares 5 x 5 blocks by their mean colour, so antialiased and aliased
// edges agree: a block of the reference passes when the other picture has a
// block within 2 pixels of it whose mean differs by at most 40 in every
// channel (renderers round edges and pen widths to other pixels). Returns the
// failing blocks; blocks counts those not white in the reference.
int FailingBlocks(const QImage &reference, const QImage &other, int &blocks)
{
    // Both pictures are converted to RGB32, so pixel() compares the same channels whatever format
    // the file loaded in.
    const QImage a = reference.convertToFormat(QImage::Format_RGB32);
    const QImage b = other.convertToFormat(QImage::Format_RGB32);
    // Sums over 25 pixels rather than means. This is why the thresholds below are scaled by 25: 25
    // * 250 means a mean below 250, and 25 * 40 means a mean difference of 40.
    auto mean = [](const QImage &img, int left, int top, int sum[3]) {
        sum[0] = sum[1] = sum[2] = 0;
        for (int y = top; y < top + 5; ++y)
            for (int x = left; x < left + 5; ++x) {
                const QRgb p = img.pixel(x, y);
                sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
            }
    };
    // Only the shared area is compared. The caller separately allows the sizes to differ by at
    // most one pixel.
    const int w = std::min(a.width(), b.width());
    const int h = std::min(a.height(), b.height());
    int failing = 0;
    blocks = 0;
    // Blocks lie on a 5-pixel grid from the top left, and a strip narrower than 5 at the right or
    // bottom is skipped. A width of 1000 gives 200 columns; a width of 999 gives 199.
    for (int by = 0; by + 5 <= h; by += 5)
        for (int bx = 0; bx + 5 <= w; bx += 5) {
            int sa[3];
            mean(a, bx, by, sa);
            // A block is counted as drawn when any channel's mean is below 250. White blocks are
            // still checked and can still fail.
            if (sa[0] < 25 * 250 || sa[1] < 25 * 250 || sa[2] < 25 * 250)
                ++blocks;
            bool found = false;
            // Up to 25 offsets are tried, and the search stops at the first match. Offsets that
            // would leave the shared area are skipped, so blocks near the border have fewer
            // chances to match.
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    if (bx + dx < 0 || by + dy < 0 || bx + dx + 5 > w || by + dy + 5 > h)
                        continue;
                    int sb[3];
                    mean(b, bx + dx, by + dy, sb);
                    found = std::abs(sa[0] - sb[0]) <= 25 * 40 && std::abs(sa[1] - sb[1]) <= 25 * 40 &&
                            std::abs(sa[2] - sb[2]) <= 25 * 40;
                }
            failing += found ? 0 : 1;
        }
    return failing;
}

class BatchExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Each test writes its own document into a fresh temporary folder, which the fixture
        // removes afterwards.
        doc = dir.filePath(QStringLiteral("label.rvn"));
        WriteDocument(doc);
        ASSERT_TRUE(QFile::exists(doc));
    }
    QString Out(const QString &name) const { return dir.filePath(name); }
    // Exports to name at 254 dpi; the file's path.
    QString Export(const QString &name)
    {
        // The output format follows the file name's extension. EXPECT rather than ASSERT lets the
        // path come back even after a failed run, so the caller's checks on the file report the
        // failure.
        const BatchRun r = Batch({QStringLiteral("export"), doc, QStringLiteral("-o"), Out(name),
                                  QStringLiteral("--dpi"), QStringLiteral("254")});
        EXPECT_EQ(r.status, 0) << qPrintable(r.err);
        return Out(name);
    }
    void ExpectMatches(const QImage &png, const QImage &rendered, const char *what)
    {
        ASSERT_FALSE(rendered.isNull()) << what;
        EXPECT_LE(std::abs(rendered.width() - png.width()), 1) << what;
        EXPECT_LE(std::abs(rendered.height() - png.height()), 1) << what;
        int blocks = 0;
        const int failing = FailingBlocks(png, rendered, blocks);
        // blocks counts drawn blocks of the reference PNG. Requiring more than 1000 keeps the 2 %
        // bound below from passing on a nearly blank reference.
        EXPECT_GT(blocks, 1000) << what;
        // At most 2 % of the drawn blocks may differ (edges rounded the
        // other way along the turned rectangle and the ellipse).
        EXPECT_LE(failing, blocks / 50) << what << ": " << failing << " of " << blocks;
        // Setting RAVELIN_TEST_DUMP to a folder saves both pictures there as batch-png.png and
        // batch-<what>.png, for inspection.
        if (const QByteArray dump = qgetenv("RAVELIN_TEST_DUMP"); !dump.isEmpty()) {
            png.save(QString::fromLocal8Bit(dump) + QStringLiteral("/batch-png.png"));
            rendered.save(QString::fromLocal8Bit(dump) + QStringLiteral("/batch-") + QLatin1String(what) +
                          QStringLiteral(".png"));
        }
    }

    QTemporaryDir dir;
    QString doc;
};

} // namespace

TEST_F(BatchExport, LabelSizeAtTheResolutionInEveryFormat)
{
    const QImage png(Export(QStringLiteral("label.png")));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.width(), 1000);
    EXPECT_EQ(png.height(), 500);
    // The alpha byte is masked off, so only the colour is compared.
    EXPECT_EQ(png.pixel(999, 499) & 0xffffff, 0xffffffu) << "white ground";
    EXPECT_EQ(png.pixel(150, 150) & 0xffffff, 0x00a000u) << "the green box";

    // The extensions .WMF and .Svg are mixed case, so the format choice must ignore case.
    QFile wmfFile(Export(QStringLiteral("label.WMF")));
    ASSERT_TRUE(wmfFile.open(QIODevice::ReadOnly));
    const QByteArray wmf = wmfFile.readAll();
    const auto header = wmf::PlaceableHeader::Parse(reinterpret_cast<const uint8_t *>(wmf.constData()),
                                                    static_cast<std::size_t>(wmf.size()));
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->ChecksumValid());
    // A placeable extent of 1000 x 500 units at 254 units per inch is again 100 x 50 mm.
    EXPECT_EQ(header->right - header->left, 1000);
    EXPECT_EQ(header->bottom - header->top, 500);
    EXPECT_EQ(header->unitsPerInch, 254);

    QFile svgFile(Export(QStringLiteral("label.Svg")));
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svgFile);
    ASSERT_TRUE(xml.readNextStartElement());
    ASSERT_EQ(xml.name(), QStringLiteral("svg"));
    EXPECT_EQ(xml.attributes().value(QStringLiteral("width")).toString(), QStringLiteral("100mm"));
    EXPECT_EQ(xml.attributes().value(QStringLiteral("height")).toString(), QStringLiteral("50mm"));

    const QString pdf = Export(QStringLiteral("label.pdf"));
    RAVELIN_REQUIRE_TOOL(pdfinfo, "pdfinfo");
    QProcess p;
    p.start(pdfinfo, {pdf});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString info = QString::fromLocal8Bit(p.readAllStandardOutput());
    // pdfinfo reports the page in points, and points / 72 * 25.4 gives millimetres. 100 mm is
    // 283.46 pt; a page of 283 pt reads as 99.84 mm, within the one-point tolerance.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(info);
    // Qt's PDF pages are whole points.
    EXPECT_NEAR(m.captured(1).toDouble() / 72.0 * 25.4, 100.0, 25.4 / 72.0);
    EXPECT_NEAR(m.captured(2).toDouble() / 72.0 * 25.4, 50.0, 25.4 / 72.0);
}

TEST_F(BatchExport, OutsideRenderersShowWhatThePngShows)
{
    RAVELIN_REQUIRE_TOOL(wmf2gd, "wmf2gd");
    RAVELIN_REQUIRE_TOOL(rsvg, "rsvg-convert");
    RAVELIN_REQUIRE_TOOL(pdftoppm, "pdftoppm");
    const QImage png(Export(QStringLiteral("label.png")));
    ASSERT_FALSE(png.isNull());

    const QString fromWmf = Out(QStringLiteral("wmf.png"));
    // Bounding wmf2gd to 1000 x 500 makes its picture the same size as the PNG.
    ASSERT_EQ(RunTool(wmf2gd, {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("--maxwidth=1000"),
                               QStringLiteral("--maxheight=500"), QStringLiteral("--maxsize"),
                               QStringLiteral("-o"), fromWmf, Export(QStringLiteral("label.wmf"))}),
              QString());
    ExpectMatches(png, QImage(fromWmf), "wmf");

    const QString fromSvg = Out(QStringLiteral("svg.png"));
    // SVG has no ground of its own, so rsvg-convert is told to paint white, as the PNG has.
    ASSERT_EQ(RunTool(rsvg, {QStringLiteral("-d"), QStringLiteral("254"), QStringLiteral("-p"),
                             QStringLiteral("254"), QStringLiteral("-b"), QStringLiteral("white"),
                             QStringLiteral("-o"), fromSvg, Export(QStringLiteral("label.svg"))}),
              QString());
    ExpectMatches(png, QImage(fromSvg), "svg");

    // With -singlefile, pdftoppm appends ".png" to this root. The picture is therefore read back
    // from fromPdf + ".png".
    const QString fromPdf = Out(QStringLiteral("pdf"));
    ASSERT_EQ(
        RunTool(pdftoppm, {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                           QStringLiteral("-singlefile"), Export(QStringLiteral("label.pdf")), fromPdf}),
        QString());
    ExpectMatches(png, QImage(fromPdf + QStringLiteral(".png")), "pdf");
}

TEST_F(BatchExport, ExitStatuses)
{
    // A short file that the loader must reject. It has to end with exit status 1, like a missing
    // file.
    const QString damaged = Out(QStringLiteral("damaged.rvn"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KOVA_0101\x07");
    }
    const QString png = Out(QStringLiteral("out.png"));
    struct Case {
        QStringList args;
        int status;
        const char *stderrHas; // empty: anything
    };
    // Status 0 is success, 2 a usage mistake (format, design number, dpi, a missing argument or an
    // unknown option), and 1 a failed load or save. An empty stderrHas matches any output, since
    // every string contains the empty string.
    const std::vector<Case> cases = {
        {{doc, QStringLiteral("-o"), png}, 0, ""},
        {{doc, QStringLiteral("-o"), Out(QStringLiteral("OUT.PNG")), QStringLiteral("--design"),
          QStringLiteral("2"), QStringLiteral("--dpi"), QStringLiteral("72")},
         0,
         ""},
        {{doc, QStringLiteral("-o"), Out(QStringLiteral("out.jpg"))}, 2, "Ausgabeformat"},
        {{doc, QStringLiteral("-o"), Out(QStringLiteral("out"))}, 2, "Ausgabeformat"},
        {{doc, QStringLiteral("-o"), png, QStringLiteral("--design"), QStringLiteral("0")}, 2, "Design 0"},
        {{doc, QStringLiteral("-o"), png, QStringLiteral("--design"), QStringLiteral("3")}, 2, "Design 3"},
        {{doc, QStringLiteral("-o"), png, QStringLiteral("--design"), QStringLiteral("eins")}, 2, "--design"},
        {{doc, QStringLiteral("-o"), png, QStringLiteral("--dpi"), QStringLiteral("0")}, 2, "--dpi"},
        {{doc, QStringLiteral("-o"), png, QStringLiteral("--dpi"), QStringLiteral("nan")}, 2, "--dpi"},
        {{doc, QStringLiteral("-o"), png, QStringLiteral("--dpi"), QStringLiteral("100000")}, 2, "--dpi"},
        {{doc}, 2, "export erwartet"},
        {{doc, QStringLiteral("-o")}, 2, "-o"},
        {{doc, QStringLiteral("-o"), png, QStringLiteral("--colour")}, 2, "--colour"},
        {{Out(QStringLiteral("missing.rvn")), QStringLiteral("-o"), png}, 1, "konnte nicht geladen werden"},
        {{damaged, QStringLiteral("-o"), png}, 1, "konnte nicht geladen werden"},
        {{doc, QStringLiteral("-o"), Out(QStringLiteral("no/such/folder.png"))},
         1,
         "konnte nicht gespeichert werden"},
    };
    for (const Case &c : cases) {
        // "export" is put in front of every case, so the cases list only what follows the command.
        const BatchRun r = Batch(QStringList{QStringLiteral("export")} + c.args);
        EXPECT_EQ(r.status, c.status) << qPrintable(c.args.join(QLatin1Char(' '))) << "\n"
                                      << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.stderrHas)))
            << qPrintable(c.args.join(QLatin1Char(' '))) << "\n"
            << qPrintable(r.err);
    }
    // The second design of a 100 x 50 mm label at 72 dpi.
    const QImage small(Out(QStringLiteral("OUT.PNG")));
    // 100 mm at 72 dpi is 283.46 pixels and 50 mm is 141.73, so the expected 283 x 142 means each
    // side is rounded to the nearest pixel.
    EXPECT_EQ(small.size(), QSize(283, 142));
    // A usage mistake or a failed load writes nothing.
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("out.jpg"))));
}
