// Gradient rendering speed. Target: a linear gradient of 512 pixels (the
// screen cache of a linear fill) renders in 3 ms or less.
#include "core/TColor.h"
#include "geometry/GradientRender.h"
#include "geometry/TFillData.h"
#include "geometry/TGradientpalette.h"

#include <QGuiApplication>
#include <QImage>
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
