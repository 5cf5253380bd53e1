// Glyph outlines: a 40-character line converted to contours and rendered
// into a 120 mm box at 600 pixels per inch. Target: converting and rendering
// together within 20 ms.
#include "geometry/QPainterSurface.h"
#include "geometry/TPolyPolygonData.h"
#include "geometry/TUnitSquareMapper.h"
#include "text/TKonturList.h"
#include "text/TRenderMan.h"
#include "text/TTTFConverter.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

const QString kLine = QStringLiteral("Ravelin: CD-Hüllen & Etiketten, Nr. 4711"); // 40 characters

// 120 mm at 600 pixels per inch, the height from the block's proportions.
void Place(TRenderMan &r, const TTTFConverter &conv)
{
    // The target width is 120 / 25.4 * 600, about 2834.6 pixels. The height keeps the block's
    // aspect ratio: a block 1000 wide and 100 high gives about 283.5. The centre is offset by half
    // the size plus 10, so the target box starts at (10, 10).
    const TFloatRect b = conv.BlockBounds();
    const float width = 120.0f / 25.4f * 600.0f;
    const float height = width * (b.bottom - b.top) / (b.right - b.left);
    r.SetTargetCenterX(width / 2 + 10);
    r.SetTargetCenterY(height / 2 + 10);
    r.SetTargetWidth(width);
    r.SetTargetHeight(height);
}

// Maps a unit-square point by scaling y into 0.2 to 0.8 and subtracting 0.2 * sin(pi * x). At x =
// 0, y = 0 the result is 0.2, but at x = 0.5 it is 0.0. At y = 1 it goes from 0.8 at the edges to
// 0.6 in the middle.
struct Arch : TUnitSquareMapper {
    void MapPoint(float &x, float &y) override
    {
        y = 0.2f + 0.6f * y - 0.2f * float(std::sin(3.14159265 * x));
    }
};

// Constructing the converter and the list is inside the timed loop along with the conversion.
void BM_Convert(benchmark::State &state)
{
    for (auto _ : state) {
        TTTFConverter conv;
        TKonturList list;
        conv.ConvertLines(list, {kLine});
        benchmark::DoNotOptimize(list.KonturCount());
    }
}
BENCHMARK(BM_Convert)->Unit(benchmark::kMillisecond);

void BM_Render(benchmark::State &state)
{
    // Conversion and placement happen once, before timing, so only Render is measured.
    TTTFConverter conv;
    TKonturList list;
    conv.ConvertLines(list, {kLine});
    TRenderMan r;
    Place(r, conv);
    Arch arch;
    TPolyPolygonData d;
    for (auto _ : state) {
        // Argument 1 passes the mapper and argument 0 passes none; d is reused, and the "points"
        // counter reports the size of the last render.
        r.Render(list, d, state.range(0) ? &arch : nullptr);
        benchmark::DoNotOptimize(d.Points().data());
    }
    state.counters["points"] = double(d.Points().size());
}
BENCHMARK(BM_Render)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The target: convert and render, as a word-art figure does after its text
// changed.
void BM_ConvertAndRender(benchmark::State &state)
{
    // The output polygon data lives outside the loop, so each iteration renders into storage that
    // already exists.
    TPolyPolygonData d;
    for (auto _ : state) {
        TTTFConverter conv;
        TKonturList list;
        conv.ConvertLines(list, {kLine});
        TRenderMan r;
        Place(r, conv);
        r.Render(list, d, nullptr);
        benchmark::DoNotOptimize(d.Points().data());
    }
}
BENCHMARK(BM_ConvertAndRender)->Unit(benchmark::kMillisecond);

void BM_Fill(benchmark::State &state)
{
    TTTFConverter conv;
    TKonturList list;
    conv.ConvertLines(list, {kLine});
    TRenderMan r;
    Place(r, conv);
    TPolyPolygonData d;
    r.Render(list, d, nullptr);
    const TRect b = d.Bounds();
    // The image is sized from the rendered bounds plus a 10-pixel margin, enough to hold the whole
    // outline.
    QImage img(b.right + 10, b.bottom + 10, QImage::Format_RGB32);
    for (auto _ : state) {
        img.fill(Qt::white);
        // A new surface and brush are set up in each iteration, so their setup is timed with the
        // fill.
        QPainterSurface s(&img);
        TBrush black;
        black.color = TColor::FromRgb(0, 0, 0);
        s.SetBrush(black);
        d.Fill(s);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_Fill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // An existing QT_QPA_PLATFORM value is kept; offscreen is used only when the variable is empty
    // or unset.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
