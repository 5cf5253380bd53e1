// The documents written from the file layout (tests/document/data/golden,
// one or a few figures of each kind the program builds) do more than load and save back:
// each figure shows where the file puts it in the document preview, drawn
// on an image, printed by the engine and exported as a bitmap and as a
// metafile (played back by our own player). Ink where the figure is, none
// away from it. Saving back byte for byte is FileFormatGoldenTest's.
#include "FilerTestSupport.h"
#include "TestSupport.h"

#include "document/TEinzelEtikett.h"
#include "figures/TFigure.h"
#include "geometry/QPainterSurface.h"
#include "geometry/TScaleCanvas.h"
#include "metafile/TZKWMF.h"
#include "printing/TEtikettPrinter.h"
#include "printing/TExportBMPCanvas.h"
#include "printing/TExportWMFCanvas.h"
#include "printing/TRecordingPrintTarget.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The figure kinds; the older picture file is read as its successor.
const char *const kKindFiles[] = {"line.rvn",  "box.rvn",           "ellipse.rvn",
                                  "text.rvn",  "circular_text.rvn", "field_text.rvn",
                                  "group.rvn", "picture.rvn",       "picture_kind8.old.rvn"};

bool Ink(QRgb p)
{
    return qRed(p) < 200 || qGreen(p) < 200 || qBlue(p) < 200;
}

// The figure's circle in millimetres: its centre, and half its diagonal
// (whatever its angle) plus a pen's width.
struct Circle {
    double x, y, r;
};

Circle Around(const TFigure &f)
{
    return {f.X(), f.Y(), std::hypot(f.Width(), f.Height()) / 2.0 + 1.0};
}

// Ink in each figure's circle; no ink more than 2 mm outside all of them.
// origin: the image pixel of the label's top-left corner; scale: pixels per
// millimetre.
void ExpectInkAtTheFigures(const QImage &image, const std::vector<Circle> &circles, double scale,
                           QPointF origin, const char *what)
{
    SCOPED_TRACE(what);
    ASSERT_FALSE(image.isNull());
    std::vector<int> inside(circles.size(), 0);
    int outside = 0;
    QPoint stray;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!Ink(image.pixel(x, y)))
                continue;
            const double mx = (x + 0.5 - origin.x()) / scale, my = (y + 0.5 - origin.y()) / scale;
            bool near = false;
            for (std::size_t i = 0; i < circles.size(); ++i) {
                const double d = std::hypot(mx - circles[i].x, my - circles[i].y);
                inside[i] += d <= circles[i].r;
                near = near || d <= circles[i].r + 2.0;
            }
            if (!near && outside++ == 0)
                stray = QPoint(x, y);
        }
    for (std::size_t i = 0; i < circles.size(); ++i)
        EXPECT_GE(inside[i], 3) << "nothing drawn at figure " << i;
    EXPECT_EQ(outside, 0) << "ink away from the figures, first at pixel " << stray.x() << "," << stray.y();
}

// Ink marks the frame of the label too in some drawings: only the page's
// inside (5 mm in) counts there.
QImage Inner(const QImage &image, double scale)
{
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    const int m = int(std::ceil(5 * scale));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            if (x < m || y < m || x >= out.width() - m || y >= out.height() - m)
                out.setPixel(x, y, qRgb(255, 255, 255));
    return out;
}

class GoldenFiguresShow : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        TEtikettFiler::EnsureFigureKinds();
        m_bytes = Golden(QString::fromLatin1(GetParam()));
        ASSERT_FALSE(m_bytes.isEmpty());
        m_doc = LoadBytes(m_bytes);
        ASSERT_EQ(m_doc->DesignCount(), 1);
        ASSERT_GE(m_doc->Design(0).FigureCount(), 1);
        // An A4 page of one label, so label and page millimetres agree.
        ASSERT_EQ(m_doc->Stock().LabelWidth(), 210.0f);
        ASSERT_EQ(m_doc->Stock().LabelHeight(), 297.0f);
        for (int i = 0; i < m_doc->Design(0).FigureCount(); ++i)
            m_circles.push_back(Around(m_doc->Design(0).Figure(i)));
    }

    QByteArray m_bytes;
    std::unique_ptr<TDocument> m_doc;
    std::vector<Circle> m_circles;
};

TEST_P(GoldenFiguresShow, InTheDocumentPreview)
{
    QImage preview(297, 297, QImage::Format_RGB32);
    ASSERT_TRUE(TEtikettFiler::RenderPreviewFromBytes(preview, m_bytes));
    ASSERT_EQ(preview.size(), QSize(210, 297)); // one pixel a millimetre
    ExpectInkAtTheFigures(Inner(preview, 1.0), m_circles, 1.0, {}, "preview");
}

TEST_P(GoldenFiguresShow, DrawnOnAnImage)
{
    constexpr double kScale = 3.0;
    QImage image(int(210 * kScale), int(297 * kScale), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainterSurface surface(&image, SurfaceTarget::Screen);
        TScaleCanvas canvas(&surface);
        canvas.SetPixelsPerMMX(float(kScale));
        canvas.SetPixelsPerMMY(float(kScale));
        for (int i = 0; i < m_doc->Design(0).FigureCount(); ++i)
            m_doc->Design(0).Figure(i).DrawExport(canvas);
    }
    ExpectInkAtTheFigures(image, m_circles, kScale, {}, "drawn");
}

TEST_P(GoldenFiguresShow, Printed)
{
    constexpr int kDpi = 100;
    TRecordingPrintTarget target(kDpi);
    TEtikettPrinter printer(*m_doc, target, 90);
    TPrintRequest r;
    r.designs = {0};
    r.correction = QPointF();
    ASSERT_EQ(printer.Print(r).status, TPrintResult::Printed);
    ASSERT_EQ(target.Pages().size(), 1u);
    ExpectInkAtTheFigures(target.Pages()[0], m_circles, kDpi / 25.4, {}, "printed");
}

TEST_P(GoldenFiguresShow, ExportedAsBitmapAndMetafile)
{
    constexpr double kDpi = 127.0; // five pixels a millimetre
    constexpr int kW = 1050, kH = 1485;
    // Each figure with its export painting, as "E&xport..." paints the
    // selection.
    auto paint = [this](TScaleCanvas &canvas) {
        for (int i = 0; i < m_doc->Design(0).FigureCount(); ++i)
            m_doc->Design(0).Figure(i).DrawExport(canvas);
    };
    TExportBMPCanvas png(kDpi);
    png.SetSize(kW, kH);
    paint(png.Canvas());
    ExpectInkAtTheFigures(png.Bitmap(), m_circles, 5.0, {}, "bitmap");

    TExportWMFCanvas wmf(kDpi);
    wmf.SetSize(kW, kH);
    paint(wmf.Canvas());
    TZKWMF player;
    player.LoadFromBytes(wmf.MetafileBytes());
    QImage played(kW, kH, QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainterSurface surface(&played);
        player.PlayOn(surface, kW / 2, kH / 2, kW, kH, 0.0f);
    }
    ExpectInkAtTheFigures(played, m_circles, 5.0, {}, "metafile");
}

INSTANTIATE_TEST_SUITE_P(EveryKind, GoldenFiguresShow, ::testing::ValuesIn(kKindFiles),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             QString name = QString::fromLatin1(info.param);
                             name.replace(QLatin1Char('.'), QLatin1Char('_'));
                             return name.toStdString();
                         });

} // namespace
