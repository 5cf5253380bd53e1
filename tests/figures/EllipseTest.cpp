// Ellipses: drawn at zoom 1 and 4 against a reference ellipse, on PDF against
// the image, hit tests with and without fill, the inverting drag outline, and
// records and copies.
#include "TestFigure.h"
#include "TestSupport.h"

#include "core/Errors.h"
#include "core/TypedFields.h"
#include "figures/TEllipse.h"
#include "geometry/QPainterSurface.h"
#include "shapes/TAbstractAutoShape.h"

#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPpi = 96.0;

void Place(TFigure &f, double x, double y, double w, double h, double angle = 0)
{
    f.SetX(x);
    f.SetY(y);
    f.SetWidth(w);
    f.SetHeight(h);
    f.SetAngle(angle);
}

QByteArray Saved(const TFigure &f)
{
    TByteWriter out;
    TTypedFieldWriter w(out);
    f.Save(w);
    return out.TakeData();
}

QImage White(int w, int h, double ppi)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    const int dpm = static_cast<int>(std::lround(ppi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

// The figure drawn on an image of the given size at 96 ppi times zoom.
QImage Render(TFigure &f, int w, int h, float zoom)
{
    QImage img = White(w, h, kPpi);
    {
        QPainterSurface s(&img);
        TScaleCanvas canvas(&s);
        canvas.InitForDevice(TCustomScaler::kPrinterDevice);
        canvas.SetZoom(zoom);
        f.DrawExport(canvas);
    }
    return img;
}

// The reference: the exact ellipse of the box, turned about its centre and
// filled black without antialiasing.
QImage Reference(double x, double y, double w, double h, double angle, int iw, int ih, float zoom)
{
    QImage img = White(iw, ih, kPpi);
    const double s = kPpi / 25.4 * zoom;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(x * s, y * s);
    p.rotate(angle);
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), w * s / 2, h * s / 2);
    p.fillPath(path, Qt::black);
    return img;
}

bool Dark(const QImage &img, int x, int y)
{
    return qGray(img.pixel(x, y)) < 128;
}

// Pixels where the image and the reference differ although the reference has
// no pixel of the other colour within `reach` pixels: the golden-image check
// allows the outline to move by up to `reach` pixels, nothing else.
int MismatchesBeyond(const QImage &img, const QImage &ref, int reach)
{
    int bad = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const bool d = Dark(img, x, y);
            if (d == Dark(ref, x, y))
                continue;
            bool nearEdge = false;
            for (int dy = -reach; dy <= reach && !nearEdge; ++dy)
                for (int dx = -reach; dx <= reach && !nearEdge; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    if (xx >= 0 && yy >= 0 && xx < img.width() && yy < img.height() && Dark(ref, xx, yy) == d)
                        nearEdge = true;
                }
            if (!nearEdge) {
                ++bad;
                if (bad <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << (d ? " dark" : " light");
            }
        }
    }
    return bad;
}

int DarkCount(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += Dark(img, x, y) ? 1 : 0;
    return n;
}

} // namespace

TEST(Ellipse, IsAnEllipseFigureWithItsShape)
{
    TEllipse e(nullptr);
    EXPECT_EQ(e.TypeTag(), 3);
    EXPECT_EQ(e.FileKind(), 6);
    Place(e, 20, 10, 16, 8);
    TScaler s;
    TAbstractAutoShape &shape = e.ShapeOn(s);
    EXPECT_EQ(shape.ClassName(), QStringLiteral("TEllipseShape"));
    EXPECT_EQ(shape.CenterX(), 20);
    EXPECT_EQ(shape.ShapeWidth(), 16);
    EXPECT_EQ(shape.ShapeHeight(), 8);
}

// Golden check: zoom 1 and 4, turned and not, filled without pen, against the
// exact ellipse. Tolerance: the outline may lie up to two pixels off it (the
// shape gets whole-pixel centre and size, each rounded by up to half a pixel,
// its points are rounded, and polygons leave out their right and bottom
// edge); nowhere more.
TEST(Ellipse, DrawnLikeTheReferenceAtZoomOneAndFour)
{
    const struct {
        double x, y, w, h, angle;
    } cases[] = {{30, 20, 40, 24, 0}, {30, 20, 40, 24, 30}, {25, 25, 30, 30, 0}, {30, 20, 50, 10, 135}};
    for (float zoom : {1.0f, 4.0f}) {
        for (const auto &k : cases) {
            TEllipse e(nullptr);
            Place(e, k.x, k.y, k.w, k.h, k.angle);
            e.SetBrushColor(TColor::FromRgb(0, 0, 0));
            e.SetPenColor(TColor::None());
            const int iw = static_cast<int>(60 * kPpi / 25.4 * zoom);
            const int ih = static_cast<int>(45 * kPpi / 25.4 * zoom);
            const QImage img = Render(e, iw, ih, zoom);
            const QImage ref = Reference(k.x, k.y, k.w, k.h, k.angle, iw, ih, zoom);
            EXPECT_EQ(MismatchesBeyond(img, ref, 2), 0) << "zoom " << zoom << " angle " << k.angle;
            // And the area agrees within half a pixel along the outline
            // (4 % at zoom 1, 1 % at zoom 4).
            EXPECT_NEAR(DarkCount(img), DarkCount(ref), 0.04 / zoom * DarkCount(ref))
                << zoom << " " << k.angle;
        }
    }
}

TEST(Ellipse, OutlineOnlyWithoutFill)
{
    TEllipse e(nullptr);
    Place(e, 30, 20, 40, 24);
    e.SetPenColor(TColor::FromRgb(0, 0, 0));
    e.SetPenWidth(0.5f);
    const QImage img = Render(e, 227, 170, 1.0f);
    const double s = kPpi / 25.4;
    EXPECT_FALSE(Dark(img, static_cast<int>(30 * s), static_cast<int>(20 * s))); // centre stays clear
    EXPECT_TRUE(Dark(img, static_cast<int>(std::lround(10 * s)), static_cast<int>(20 * s)));
    EXPECT_TRUE(Dark(img, static_cast<int>(30 * s), static_cast<int>(std::lround(8 * s))));
}

TEST(Ellipse, PdfMatchesTheImage)
{
    RAVELIN_REQUIRE_TOOL(pdftoppm, "pdftoppm");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("ellipse.pdf"));
    TEllipse e(nullptr);
    Place(e, 30, 20, 40, 24, 30);
    e.SetBrushColor(TColor::FromRgb(0, 0, 0));
    e.SetPenColor(TColor::FromRgb(0, 0, 0));
    {
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QSizeF(60, 45), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainterSurface s(&writer);
        ASSERT_TRUE(s.IsActive());
        TScaleCanvas canvas(&s);
        canvas.InitForDevice(TCustomScaler::kPrinterDevice);
        e.DrawExport(canvas);
        s.End();
    }
    QProcess p;
    p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QImage page(dir.filePath(QStringLiteral("page.png")));
    ASSERT_FALSE(page.isNull());
    page = page.convertToFormat(QImage::Format_RGB32);
    const QImage img = Render(e, page.width(), page.height(), 1.0f);
    // The PDF holds the outline at 600 ppi, the image at 96 ppi with whole
    // pixels (see above), and pdftoppm antialiases: two pixels apart at most.
    EXPECT_EQ(MismatchesBeyond(page, img, 2), 0);
}

TEST(Ellipse, HitInsideWhenFilledNearTheOutlineOtherwise)
{
    TTestView view;
    TEllipse e(&view);
    const TScaleCanvas &c = *view.canvas;
    Place(e, 40, 30, 40, 30);
    const QPoint centre(c.MMToPixelX(40), c.MMToPixelY(30));
    const QPoint onLeft(c.MMToPixelX(20) + 2, centre.y());
    const QPoint corner(c.MMToPixelX(22), c.MMToPixelY(17)); // inside the box, outside the ellipse
    EXPECT_FALSE(e.HitTest(centre));
    EXPECT_TRUE(e.HitTest(onLeft));
    EXPECT_FALSE(e.HitTest(corner));
    e.SetBrushColor(TColor::FromRgb(10, 20, 30));
    EXPECT_TRUE(e.HitTest(centre));
    EXPECT_TRUE(e.HitTest({c.MMToPixelX(20) - 3, centre.y()})); // outside, within the tolerance
    EXPECT_FALSE(e.HitTest(corner));
    TEllipse headless(nullptr);
    Place(headless, 40, 30, 40, 30);
    EXPECT_FALSE(headless.HitTest(centre));
}

TEST(Ellipse, DragOutlineInvertsOnTheOverlay)
{
    TTestView view;
    view.overlay.reset();
    view.overlaySurface.reset();
    view.overlayImage = White(400, 300, kPpi);
    auto drawFeedback = [&](TEllipse &e, const TGeometryRecord &g) {
        view.overlaySurface = std::make_unique<QPainterSurface>(&view.overlayImage);
        view.overlay = std::make_unique<TScaleCanvas>(view.overlaySurface.get());
        view.overlay->InitForDevice(TCustomScaler::kScreenDevice);
        TCustomTracker &t = e.Tracker();
        bool handled = false;
        t.onFeedback(t, g, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(view.overlaySurface->GetRop2(), Rop2::CopyPen);
        view.overlay.reset();
        view.overlaySurface.reset();
    };
    TEllipse e(&view);
    const QImage blank = view.overlayImage;
    const TGeometryRecord g{40, 30, 30, 20, 10, 0};
    drawFeedback(e, g);
    EXPECT_DOUBLE_EQ(e.X(), 40);
    EXPECT_DOUBLE_EQ(e.Angle(), 10);
    EXPECT_NE(view.overlayImage, blank);
    drawFeedback(e, g);
    EXPECT_EQ(view.overlayImage, blank);
}

TEST(Ellipse, SavedLoadedAndCopied)
{
    TEllipse e(nullptr);
    Place(e, 12, 13, 14, 15, 16);
    e.SetBrushColor(TColor::FromRgb(1, 2, 3));
    e.SetPenStyle(PenStyle::Dot);
    const QByteArray bytes = Saved(e);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 6);
    // Exactly the rectangle's fields.
    TRechteck r(nullptr);
    r.Assign(e);
    QByteArray asBox = Saved(r);
    asBox[0] = 6;
    EXPECT_EQ(asBox, bytes);

    TByteReader in(bytes);
    TTypedFieldReader reader(in);
    std::unique_ptr<TFigure> back = FigureKinds::Create(reader.ReadMarker(), nullptr);
    back->LoadFields(reader);
    ASSERT_NE(dynamic_cast<TEllipse *>(back.get()), nullptr);
    EXPECT_EQ(Saved(*back), bytes);
    std::unique_ptr<TFigure> clone = e.Clone();
    ASSERT_NE(dynamic_cast<TEllipse *>(clone.get()), nullptr);
    EXPECT_EQ(Saved(*clone), bytes);

    TByteWriter stream;
    e.WriteToStream(stream);
    TEllipse copy(nullptr);
    TByteReader sin(stream.Data());
    copy.ReadFromStream(sin);
    TByteWriter again;
    copy.WriteToStream(again);
    EXPECT_EQ(again.Data(), stream.Data());
}
