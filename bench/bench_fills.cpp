// Gradient rendering speed. Targets: a linear gradient of 512 pixels (the
// screen cache of a linear fill) renders in 3 ms or less; one gradient
// rectangle at the 24 label positions of an A4 page goes to PDF in 2 s or
// less and makes a file of 10 MB or less (counter "bytes").
#include "core/TColor.h"
#include "geometry/GradientRender.h"
#include "geometry/TFillData.h"
#include "geometry/TGradientpalette.h"

#include "figures/TRechteck.h"
#include "geometry/PrintContext.h"
#include "geometry/QPainterSurface.h"
#include "geometry/TScaleCanvas.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

TGradientpalette ThreeStops()
{
    TGradientpalette p(0, TColor::FromRgb(255, 0, 0), 100, TColor::FromRgb(0, 0, 255));
    p.AddStop(50, TColor::FromRgb(255, 255, 0));
    return p;
}

// The screen cache of a linear fill: 512 on the longer side, two pixels a
// band, at an angle so every band is a real quadrilateral.
void BM_Linear512(benchmark::State &state)
{
    const TGradientpalette palette = ThreeStops();
    const int height = static_cast<int>(state.range(0));
    QImage image(512, height, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        GradientRender::RenderLinear(image, TRect(0, 0, 512, height), palette, 30.0, 0.0, 2);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Linear512)->Arg(512)->Arg(256)->Unit(benchmark::kMillisecond);

// The same through the fill, as a changed fill renders its cache again.
void BM_FillCache512(benchmark::State &state)
{
    TFillData fill;
    fill.SetKind(TFillKind::Gradient);
    fill.SetPalette(ThreeStops());
    QImage image(512, 512, QImage::Format_RGB32);
    double angle = 0;
    for (auto _ : state) {
        fill.SetGradientAngle(angle += 7);
        fill.RenderGradient(image, TRect(0, 0, 512, 512), 2);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FillCache512)->Unit(benchmark::kMillisecond);

void BM_OtherTypes256(benchmark::State &state)
{
    const TGradientpalette palette = ThreeStops();
    GradientRender::Params p;
    p.type = static_cast<TGradienttyp>(state.range(0));
    p.offsetX = 0.1;
    p.angle = 20;
    QImage image(256, 256, QImage::Format_RGB32);
    for (auto _ : state) {
        GradientRender::Render(image, TRect(0, 0, 256, 256), palette, p, 2);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_OtherTypes256)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

// A print job's context: gradients take the printer path.
class PdfJob : public PrintContext {};

// 3 x 8 labels of 70 x 37 mm on A4 at 600 dpi, each with the same gradient
// rectangle; the fill's one print image is embedded once.
void BM_GradientAt24PositionsToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("labels.pdf"));
    TRechteck box(nullptr);
    box.SetWidth(60);
    box.SetHeight(30);
    TFillData fill;
    fill.SetKind(TFillKind::Gradient);
    fill.SetGradientType(static_cast<TGradienttyp>(state.range(0)));
    box.SetFill(fill);
    PdfJob job;
    qint64 bytes = 0;
    for (auto _ : state) {
        {
            QPdfWriter pdf(file);
            pdf.setResolution(600);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
            QPainterSurface surface(&pdf);
            TScaleCanvas canvas(&surface);
            canvas.SetPrinter(&job);
            canvas.InitForDevice(TCustomScaler::kPrinterDevice);
            for (int row = 0; row < 8; ++row)
                for (int column = 0; column < 3; ++column) {
                    box.SetX(35 + 70 * column);
                    box.SetY(18.5 + 37 * row);
                    box.DrawExport(canvas);
                }
            surface.End();
        }
        bytes = QFileInfo(file).size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_GradientAt24PositionsToPdf)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
