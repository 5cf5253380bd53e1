// Figures draw alike on images at 96 and 600 ppi and on PDF, without a view.
#include "TestFigure.h"
#include "TestSupport.h"

#include "core/TypedFields.h"
#include "geometry/QPainterSurface.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kLabelW = 60.0; // mm
constexpr double kLabelH = 40.0;

struct BoxMM {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The bounds of the dark pixels, in millimetres (pixel edges).
BoxMM InkBounds(const QImage &img, double ppi)
{
    // The box starts empty, with left and top at the far edge and right and bottom at -1, so the
    // first dark pixel sets all four; an image with no dark pixel comes back with left greater
    // than right.
    int l = img.width(), t = img.height(), r = -1, b = -1;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (qGray(img.pixel(x, y)) < 128) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
        }
    }
    // Right and bottom add one pixel so the box reaches the far edge of the last dark pixel: at 96
    // ppi, dark column 10 alone gives 2.65 to 2.91 mm.
    const double mm = 25.4 / ppi;
    return {l * mm, t * mm, (r + 1) * mm, (b + 1) * mm};
}

QImage Render(const std::vector<TTestFigure *> &figures, double ppi)
{
    // Pixel size of the label, rounded up so the whole label fits: 60 mm at 96 ppi is 226.8,
    // giving 227 pixels, and 40 mm gives 152.
    const int w = static_cast<int>(std::ceil(kLabelW * ppi / 25.4));
    const int h = static_cast<int>(std::ceil(kLabelH * ppi / 25.4));
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    // Dots per metre from ppi, e.g. 96 / 0.0254 ≈ 3779.5 rounded to 3780, so the resolution the
    // canvas reads matches the pixel grid InkBounds measures on.
    const int dpm = static_cast<int>(std::lround(ppi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    {
        // The inner block destroys canvas and surface before the image is returned, so drawing is
        // closed by then.
        QPainterSurface s(&img);
        TScaleCanvas canvas(&s);
        canvas.InitForDevice(TCustomScaler::kPrinterDevice); // the surface's own resolution
        for (TTestFigure *f : figures)
            f->DrawExport(canvas);
    }
    return img;
}

void ExpectNear(const BoxMM &a, const BoxMM &b, double tol)
{
    EXPECT_NEAR(a.left, b.left, tol);
    EXPECT_NEAR(a.top, b.top, tol);
    EXPECT_NEAR(a.right, b.right, tol);
    EXPECT_NEAR(a.bottom, b.bottom, tol);
}

} // namespace

TEST(FigureDraw, SameGeometryAt96And600Ppi)
{
    // Each angle is checked at both resolutions, including a quarter turn and one past half a
    // turn.
    for (double angle : {0.0, 30.0, 90.0, 200.0}) {
        TTestFigure f(nullptr);
        f.SetX(30);
        f.SetY(20);
        f.SetWidth(30);
        f.SetHeight(16);
        f.SetAngle(angle);
        const BoxMM low = InkBounds(Render({&f}, 96), 96);
        const BoxMM high = InkBounds(Render({&f}, 600), 600);
        // At 96 ppi a corner rounds to the nearest pixel (half a pixel) and
        // the outline's last pixel row lies inside the box (one more): 1.5
        // pixels of 0.26 mm.
        ExpectNear(low, high, 1.5 * 25.4 / 96);
        // Unrotated, X and Y are the box centre, so the edges are 30 ± 15 and 20 ± 8 mm.
        if (angle == 0.0) {
            // Right and bottom rows are included: 15 ... 45 mm and 12 ... 28 mm.
            ExpectNear(high, BoxMM{15, 12, 45, 28}, 0.1);
        }
    }
}

TEST(FigureDraw, PdfMatchesTheImage)
{
    // Provides pdftoppm, the tool path the process below starts.
    RAVELIN_REQUIRE_TOOL(pdftoppm, "pdftoppm");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("figure.pdf"));

    TTestFigure f(nullptr);
    f.SetX(25);
    f.SetY(18);
    f.SetWidth(24);
    f.SetHeight(10);
    f.SetAngle(30);
    {
        QPdfWriter writer(pdf);
        // A 600 ppi page of exactly the label size with no margins, so the canvas maps millimetres
        // from the page corner as Render does on the image.
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QSizeF(kLabelW, kLabelH), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainterSurface s(&writer);
        ASSERT_TRUE(s.IsActive());
        EXPECT_TRUE(s.Caps().vector);
        TScaleCanvas canvas(&s);
        canvas.InitForDevice(TCustomScaler::kPrinterDevice);
        EXPECT_NEAR(canvas.PixelsPerMMX(), 600 / 25.4, 1e-3);
        f.DrawExport(canvas);
        // The surface is ended so the PDF is complete before pdftoppm reads it.
        s.End();
    }
    QProcess p;
    // Rasterises at 96 ppi into the single file page.png, with no page number added to the name.
    p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    // Waits up to 60 seconds; on a non-zero exit the tool's error output goes into the failure
    // message.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());

    // Both boxes are measured at 96 ppi with the same grey threshold.
    const BoxMM fromPdf = InkBounds(page, 96);
    const BoxMM fromImage = InkBounds(Render({&f}, 96), 96);
    // Within one device pixel of the 96 ppi image.
    ExpectNear(fromPdf, fromImage, 25.4 / 96 + 1e-6);
}

TEST(FigureDraw, CreatedSavedLoadedAndDrawnHeadless)
{
    // The kind object lives for the whole test, through creation and loading.
    TTestFigureKind kind;
    TByteWriter out;
    {
        TTypedFieldWriter w(out);
        std::unique_ptr<TFigure> made = FigureKinds::Create(TTestFigure::kFileKind, nullptr);
        made->SetX(30);
        made->SetY(20);
        made->SetWidth(20);
        made->SetHeight(10);
        made->SetAngle(45);
        made->Save(w);
        // The end marker is what stops the reading loop below.
        w.WriteMarker(FigureKinds::kEndOfList);
    }
    TByteReader in(out.Data());
    TTypedFieldReader r(in);
    std::vector<std::unique_ptr<TFigure>> loaded;
    // Every marker before the end must classify as a figure; its kind creates a blank figure,
    // which then reads its own fields.
    for (int k = r.ReadMarker(); FigureKinds::Classify(k) != FigureKinds::Status::EndOfList;
         k = r.ReadMarker()) {
        ASSERT_EQ(FigureKinds::Classify(k), FigureKinds::Status::Figure);
        loaded.push_back(FigureKinds::Create(k, nullptr));
        loaded.back()->LoadFields(r);
    }
    ASSERT_EQ(loaded.size(), 1u);
    auto *f = dynamic_cast<TTestFigure *>(loaded[0].get());
    ASSERT_NE(f, nullptr);
    EXPECT_DOUBLE_EQ(f->Angle(), 45);
    const BoxMM box = InkBounds(Render({f}, 300), 300);
    // A 20 x 10 box turned by 45 degrees spans 21.2 mm both ways.
    EXPECT_NEAR(box.right - box.left, 15 * std::sqrt(2.0), 0.2);
    // The centre stays at the saved X of 30 mm.
    EXPECT_NEAR((box.left + box.right) / 2, 30, 0.2);
}
