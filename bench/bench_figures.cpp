// 1000 rectangles and 1000 ellipses with mixed fills painted on a 1920 x 1080
// image.
#include "figures/TEllipse.h"
#include "figures/TRechteck.h"
#include "geometry/QPainterSurface.h"
#include "geometry/TScaleCanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Builds 2,000 figures held as TRechteck pointers: rectangles at even i and ellipses at odd i. The
// fill follows i % 4: 0 uses FromButtonValue(-1), 1 and 2 a solid colour, and 3 a gradient whose
// type is (i / 4) % 4. That gives 500 gradient figures. For example, i = 7 is an ellipse with
// gradient type 1.
std::vector<std::unique_ptr<TRechteck>> MakeFigures()
{
    // A fixed seed gives the same layout on every run.
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> pos(0, 500), size(2, 60), angle(0, 360);
    std::vector<std::unique_ptr<TRechteck>> figures;
    for (int i = 0; i < 2000; ++i) {
        std::unique_ptr<TRechteck> f;
        if (i % 2)
            f = std::make_unique<TEllipse>(nullptr);
        else
            f = std::make_unique<TRechteck>(nullptr);
        f->SetX(pos(rng));
        f->SetY(pos(rng) * 0.56);
        f->SetWidth(size(rng));
        f->SetHeight(size(rng));
        f->SetAngle(angle(rng));
        switch (i % 4) {
        case 0:
            f->SetBrushColor(TColor::FromButtonValue(-1));
            break;
        case 1:
        case 2:
            // For example, i = 10 gives the colour (10, 70, 130).
            f->SetBrushColor(TColor::FromRgb(i % 256, (i * 7) % 256, (i * 13) % 256));
            break;
        default: {
            TFillData fill;
            fill.SetKind(TFillKind::Gradient);
            fill.SetGradientType(static_cast<TGradienttyp>((i / 4) % 4));
            f->SetFill(fill);
        }
        }
        figures.push_back(std::move(f));
    }
    return figures;
}

// Clears the image to white, wraps it in a surface and a canvas set to screen scaling, and draws
// each figure in vector order, so later figures cover earlier ones.
void PaintFigures(QImage &img, const std::vector<std::unique_ptr<TRechteck>> &figures)
{
    img.fill(Qt::white);
    QPainterSurface s(&img);
    TScaleCanvas canvas(&s);
    canvas.InitForDevice(TCustomScaler::kScreenDevice);
    for (const auto &f : figures)
        f->DrawExport(canvas);
    benchmark::DoNotOptimize(img.constBits());
}

// The measured repaint, a function of its own so that a profiler can count
// it without the first paint (valgrind --tool=callgrind
// --collect-atstart=no --toggle-collect='*RepaintFigures*').
[[gnu::noinline]] void RepaintFigures(QImage &img, const std::vector<std::unique_ptr<TRechteck>> &figures)
{
    PaintFigures(img, figures);
}

// Argument: 0 all figures, 1 without the gradient ones, 2 only the gradient ones.
void BM_PaintRectanglesAndEllipses(benchmark::State &state)
{
    auto figures = MakeFigures();
    // Argument 1 keeps the 1,500 non-gradient figures and argument 2 keeps the 500 gradient ones.
    // With argument 1, keepGradients is false, so a gradient figure gives true != false and is
    // erased.
    if (state.range(0) != 0) {
        const bool keepGradients = state.range(0) == 2;
        std::erase_if(figures, [&](const auto &f) {
            return (f->Fill().Kind() == TFillKind::Gradient) != keepGradients;
        });
    }
    // The image is allocated once and reused; each paint fills it white first.
    QImage img(1920, 1080, QImage::Format_RGB32);
    PaintFigures(img, figures); // a repaint: the gradient caches are filled
    for (auto _ : state)
        RepaintFigures(img, figures);
}
BENCHMARK(BM_PaintRectanglesAndEllipses)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
