// Gradient and picture fills in the exported pictures stay inside their
// figure: an ellipse with a gradient and a turned rectangle with a picture
// are exported as PNG, SVG, WMF and PDF; the SVG (rendered by librsvg), the
// WMF (rendered by libwmf and by our own player) and the PDF (rendered by
// poppler) show no fill where the PNG shows white, and the fill where the
// PNG shows it. The PDF holds the picture pixel for pixel.
#include "TestSupport.h"
#include "figures/TEllipse.h"
#include "figures/TRechteck.h"
#include "geometry/QPainterSurface.h"
#include "metafile/TZKWMF.h"
#include "printing/TExportBMPCanvas.h"
#include "printing/TExportVectorCanvas.h"
#include "printing/TExportWMFCanvas.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// 60 x 40 mm at 127 ppi: 300 x 200 pixels.
constexpr double kDpi = 127.0;
constexpr int kWidth = 300;
constexpr int kHeight = 200;

// The tool's path; a missing tool fails the test ("install <package> in
// scripts/setup-deps").
QString Tool(const char *name)
{
    return ToolOrFailure(QString::fromLatin1(name));
}

bool RunTool(const char *tool, const QStringList &args, QString *error)
{
    QProcess p;
    p.start(Tool(tool), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromLatin1(tool) + QStringLiteral(": ") +
                 QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}

QByteArray Bmp(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "bmp").write(image);
    return bytes;
}

// A 4 x 4 picture of strong colours, none of them near white.
QImage Checker()
{
    QImage picture(4, 4, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(200, 0, 0), qRgb(0, 150, 0), qRgb(0, 0, 200), qRgb(120, 0, 120)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            picture.setPixel(x, y, colours[(x + y) % 4]);
    return picture;
}

// The two figures, without pens, so only their fills show.
std::vector<std::unique_ptr<TRechteck>> Figures()
{
    std::vector<std::unique_ptr<TRechteck>> out;
    TFillData gradient;
    gradient.SetKind(TFillKind::Gradient);
    gradient.SetGradientType(TGradienttyp::gtLinear);
    gradient.Palette().ClearStops();
    gradient.Palette().AddStop(0, TColor::FromRgb(220, 0, 0));
    gradient.Palette().AddStop(100, TColor::FromRgb(0, 0, 160));
    auto ellipse = std::make_unique<TEllipse>(nullptr);
    ellipse->SetX(17);
    ellipse->SetY(20);
    ellipse->SetWidth(30);
    ellipse->SetHeight(36);
    ellipse->SetPenStyle(PenStyle::Null);
    ellipse->SetFill(gradient);
    out.push_back(std::move(ellipse));

    TFillData picture;
    picture.SetKind(TFillKind::Picture);
    picture.SetPictureData(Bmp(Checker()));
    auto turned = std::make_unique<TRechteck>(nullptr);
    turned->SetX(44);
    turned->SetY(20);
    turned->SetWidth(22);
    turned->SetHeight(12);
    turned->SetAngle(35);
    turned->SetPenStyle(PenStyle::Null);
    turned->SetFill(picture);
    out.push_back(std::move(turned));
    return out;
}

void PaintFigures(TScaleCanvas &canvas)
{
    for (const auto &f : Figures())
        f->Print(canvas);
}

bool Whitish(QRgb p)
{
    return qRed(p) >= 235 && qGreen(p) >= 235 && qBlue(p) >= 235;
}

// Pixels of the reference whose whole neighbourhood (2 pixels each way) is
// white, and those whose neighbourhood is all fill: the rims, where the
// renderers may smooth differently, are left out.
struct Areas {
    std::vector<QPoint> outside, inside;
};

Areas Classify(const QImage &reference)
{
    Areas a;
    for (int y = 2; y < reference.height() - 2; ++y)
        for (int x = 2; x < reference.width() - 2; ++x) {
            int white = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    white += Whitish(reference.pixel(x + dx, y + dy));
            if (white == 25)
                a.outside.emplace_back(x, y);
            else if (white == 0)
                a.inside.emplace_back(x, y);
        }
    return a;
}

void ExpectLikeReference(const QImage &rendered, const Areas &areas, const char *what)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(rendered.size(), QSize(kWidth, kHeight));
    int filledOutside = 0;
    QPoint first;
    for (const QPoint &p : areas.outside)
        if (!Whitish(rendered.pixel(p)) && filledOutside++ == 0)
            first = p;
    EXPECT_EQ(filledOutside, 0) << "fill outside its figure, first at " << first.x() << "," << first.y();
    int missing = 0;
    for (const QPoint &p : areas.inside)
        missing += Whitish(rendered.pixel(p));
    EXPECT_LT(missing, int(areas.inside.size()) / 100) << "fill missing inside its figure";
}

class ExportFillClip : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"rsvg-convert", "wmf2gd", "pdftoppm", "pdfimages"})
            ASSERT_FALSE(Tool(tool).isEmpty()) << tool << " is missing (scripts/setup-deps installs it)";
        ASSERT_TRUE(m_dir.isValid());
        TExportBMPCanvas png(kDpi);
        png.SetSize(kWidth, kHeight);
        PaintFigures(png.Canvas());
        m_reference = png.Bitmap().convertToFormat(QImage::Format_RGB32);
        m_areas = Classify(m_reference);
    }

    QString Path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    static QByteArray Vector(TExportVectorCanvas &canvas)
    {
        canvas.SetSizeMM(QSizeF(60, 40));
        PaintFigures(canvas.Canvas());
        return canvas.Finish();
    }

    static QByteArray Metafile()
    {
        TExportWMFCanvas wmf(kDpi);
        wmf.SetSize(kWidth, kHeight);
        // A white ground first, as the batch export writes it.
        wmf.GetCanvas()->FillRect(
            TRect(0, 0, kWidth, kHeight),
            TBrush{BrushStyle::Solid, TColor::FromRgb(255, 255, 255), HatchStyle::Horizontal, {}});
        PaintFigures(wmf.Canvas());
        return wmf.MetafileBytes();
    }

    bool Write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    // A rendering on white, scaled to the reference's size when the tool
    // rounds its size differently.
    static QImage OnWhite(const QString &png)
    {
        QImage image(png);
        QImage out(image.size(), QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter(&out).drawImage(0, 0, image);
        return out;
    }

    QTemporaryDir m_dir;
    QImage m_reference;
    Areas m_areas;
};

TEST_F(ExportFillClip, ReferenceShowsBothFills)
{
    // Enough of both figures to judge by: the ellipse is 150 x 180 pixels,
    // the rectangle 110 x 60.
    EXPECT_GT(m_areas.inside.size(), 20000u);
    EXPECT_GT(m_areas.outside.size(), 20000u);
    EXPECT_FALSE(Whitish(m_reference.pixel(85, 100))); // the ellipse's centre
    EXPECT_TRUE(Whitish(m_reference.pixel(12, 12)));   // its bounding box's corner
}

TEST_F(ExportFillClip, SvgClipsFillsToTheirOutline)
{
    TExportSVGCanvas svg(kDpi);
    const QByteArray bytes = Vector(svg);
    EXPECT_EQ(bytes.count("<clipPath"), 2);
    ASSERT_TRUE(Write(Path("fills.svg"), bytes));
    QString error;
    ASSERT_TRUE(RunTool("rsvg-convert",
                        {QStringLiteral("--dpi-x"), QString::number(kDpi), QStringLiteral("--dpi-y"),
                         QString::number(kDpi), QStringLiteral("-b"), QStringLiteral("white"),
                         Path("fills.svg"), QStringLiteral("-o"), Path("svg.png")},
                        &error))
        << error.toStdString();
    ExpectLikeReference(OnWhite(Path("svg.png")), m_areas, "SVG through librsvg");
}

TEST_F(ExportFillClip, WmfClipsFillsToTheirOutline)
{
    const QByteArray bytes = Metafile();
    ASSERT_TRUE(Write(Path("fills.wmf"), bytes));
    QString error;
    ASSERT_TRUE(
        RunTool("wmf2gd",
                {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("--maxwidth=%1").arg(kWidth),
                 QStringLiteral("--maxheight=%1").arg(kHeight), QStringLiteral("--maxsize"),
                 QStringLiteral("-o"), Path("wmf.png"), Path("fills.wmf")},
                &error))
        << error.toStdString();
    ExpectLikeReference(OnWhite(Path("wmf.png")), m_areas, "WMF through libwmf");

    // Our own player, as a picture figure shows an exported metafile.
    TZKWMF player;
    player.LoadFromBytes(bytes);
    QImage played(kWidth, kHeight, QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainterSurface surface(&played);
        player.PlayOn(surface, kWidth / 2, kHeight / 2, kWidth, kHeight, 0.0f);
    }
    ExpectLikeReference(played, m_areas, "WMF through our player");
}

TEST_F(ExportFillClip, PdfClipsFillsAndKeepsThePicturesPixels)
{
    TExportPDFCanvas pdf(kDpi);
    ASSERT_TRUE(Write(Path("fills.pdf"), Vector(pdf)));
    QString error;
    ASSERT_TRUE(RunTool("pdftoppm",
                        {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-singlefile"),
                         QStringLiteral("-png"), Path("fills.pdf"), Path("pdf")},
                        &error))
        << error.toStdString();
    ExpectLikeReference(OnWhite(Path("pdf.png")), m_areas, "PDF through poppler");

    // The picture fill is embedded as the picture itself, losslessly: the
    // 4 x 4 picture comes back with the very same pixels.
    ASSERT_TRUE(RunTool("pdfimages", {QStringLiteral("-png"), Path("fills.pdf"), Path("img")}, &error))
        << error.toStdString();
    const QImage checker = Checker();
    bool found = false;
    for (const QString &name : QDir(m_dir.path()).entryList({QStringLiteral("img-*.png")})) {
        const QImage image = QImage(m_dir.filePath(name)).convertToFormat(QImage::Format_RGB32);
        if (image.size() != checker.size())
            continue;
        found = true;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(image.pixel(x, y), checker.pixel(x, y)) << x << "," << y;
    }
    EXPECT_TRUE(found) << "the picture is not in the PDF at its own size";
}

} // namespace
