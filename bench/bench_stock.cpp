// The stock shapes at preview size: 1024 labels of a special stock (paper and
// guides) drawn into a 150 x 150 preview, as a sheet preview of the largest
// stock the definition dialog allows. Target: well under 50 ms.
#include "document/TEtikett.h"
#include "document/uWasserzeichen.h"
#include "geometry/QPainterSurface.h"
#include "geometry/TScaleCanvas.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void DrawLabels(benchmark::State &state, const char *text)
{
    TWasserzeichen shape;
    shape.Identify(QString::fromLatin1(text));
    QImage img(150, 150, QImage::Format_RGB32);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainterSurface surface(&img, SurfaceTarget::Screen);
        // 32 x 32 labels of 4 x 4 pixels.
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 32; ++c) {
                const TRect rect(3 + 4 * c, 3 + 4 * r, 7 + 4 * c, 7 + 4 * r);
                shape.DrawBackground(surface, rect);
                shape.DrawGuides(surface, rect);
            }
        surface.End();
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_RingLabels(benchmark::State &state)
{
    DrawLabels(state, "QM-5103 Bogen"); // 20 rings per label
}
BENCHMARK(BM_RingLabels)->Unit(benchmark::kMillisecond);

void BM_ShapedLabels(benchmark::State &state)
{
    DrawLabels(state, "VX-6002"); // curved outline with a hole, as paths
}
BENCHMARK(BM_ShapedLabels)->Unit(benchmark::kMillisecond);

// The whole sheet as the catalogue previews it: DrawSheet of a stock with
// 32 x 32 special-shape labels through a scaled canvas into 150 x 150
// pixels (the longer page side spans 149). Target: under 50 ms.
void DrawSheetOf(benchmark::State &state, const char *name)
{
    TEtikett stock;
    stock.SetName(QString::fromLatin1(name));
    stock.SetFormatText(QStringLiteral("xxx"));
    stock.SetLabelWidth(6.0f);
    stock.SetLabelHeight(8.5f);
    stock.SetMarginLeft(2.0f);
    stock.SetMarginTop(3.0f);
    stock.SetGapX(0.5f);
    stock.SetGapY(0.5f);
    stock.SetAcross(32);
    stock.SetDown(32);
    QImage img(150, 150, QImage::Format_RGB32);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainterSurface surface(&img, SurfaceTarget::Screen);
        TScaleCanvas canvas(&surface);
        const float scale = 149.0f / stock.PageHeight();
        canvas.SetPixelsPerMMX(scale);
        canvas.SetPixelsPerMMY(scale);
        canvas.SetOriginX(-int((149.0f - stock.PageWidth() * scale) / 2.0f));
        stock.DrawSheet(canvas);
        surface.End();
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_SheetOfShapedLabels(benchmark::State &state)
{
    DrawSheetOf(state, "VX-6002"); // curved outline with a hole
}
BENCHMARK(BM_SheetOfShapedLabels)->Unit(benchmark::kMillisecond);

void BM_SheetOfRingLabels(benchmark::State &state)
{
    DrawSheetOf(state, "QM-5103 Bogen"); // 20 rings per label
}
BENCHMARK(BM_SheetOfRingLabels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
