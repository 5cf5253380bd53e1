// Drawing many polygons and text runs on an image through QPainterSurface,
// and building the pixel form of regions.
#include "geometry/QPainterSurface.h"
#include "geometry/RecordingSurface.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

QImage Page()
{
    QImage img(2480, 3508, QImage::Format_RGB32); // A4 at 300 ppi
    img.fill(Qt::white);
    return img;
}

// Returns a flat list of count * corners points. Each polygon's corners lie within ±60 of a centre
// in 0..2400, so coordinates range from -60 to 2460. The fixed seed keeps the shapes the same on
// every run.
std::vector<QPoint> RandomPolygons(int count, int corners)
{
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> pos(0, 2400), off(-60, 60);
    std::vector<QPoint> pts;
    for (int i = 0; i < count; ++i) {
        const QPoint c(pos(rng), pos(rng));
        for (int k = 0; k < corners; ++k)
            pts.push_back(c + QPoint(off(rng), off(rng)));
    }
    return pts;
}

void BM_Polygons(benchmark::State &state)
{
    QImage img = Page();
    QPainterSurface s(&img);
    TBrush brush;
    brush.color = TColor::FromRgb(30, 90, 200);
    s.SetBrush(brush);
    TPen pen;
    // The pen width comes from the argument, so the benchmark runs once with width 0 and once with
    // width 5.
    pen.width = static_cast<int>(state.range(0));
    s.SetPen(pen);
    const std::vector<QPoint> pts = RandomPolygons(1000, 6);
    for (auto _ : state) {
        // The 1000 * 6 points are taken six at a time as consecutive subspans, one polygon each.
        for (size_t i = 0; i < pts.size(); i += 6)
            s.Polygon(std::span<const QPoint>(pts).subspan(i, 6));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Polygons)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_NotXorLines(benchmark::State &state)
{
    QImage img = Page();
    QPainterSurface s(&img);
    // The raster operation is set once and applies to every line drawn below.
    s.SetRop2(Rop2::NotXorPen);
    const std::vector<QPoint> pts = RandomPolygons(1000, 2);
    for (auto _ : state) {
        for (size_t i = 0; i < pts.size(); i += 2) {
            s.MoveTo(pts[i].x(), pts[i].y());
            // The end x is doubled and wrapped: 1500 gives 3000 % 2400 = 600. A negative x stays
            // negative, so -50 gives -100.
            s.LineTo(pts[i + 1].x() * 2 % 2400, pts[i + 1].y());
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_NotXorLines)->Unit(benchmark::kMillisecond);

void BM_TextRuns(benchmark::State &state)
{
    QImage img = Page();
    QPainterSurface s(&img);
    LogFont f;
    f.height = -42;
    f.escapement = static_cast<int>(state.range(0));
    s.SetFont(f);
    s.SetBkMode(BkMode::Transparent);
    for (auto _ : state) {
        // The runs sit in a grid of 10 columns and 20 rows, 200 pixels apart across and 150 down.
        // For example, i = 37 lands at (1500, 550).
        for (int i = 0; i < 200; ++i)
            s.TextOut(100 + (i % 10) * 200, 100 + (i / 10) * 150, QStringLiteral("Ravelin CD-Hülle"));
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_TextRuns)->Arg(0)->Arg(450)->Unit(benchmark::kMillisecond);

void BM_TextExtent(benchmark::State &state)
{
    // A 300 x 300 recording surface is enough here, since only measurement is timed and nothing is
    // drawn.
    RecordingSurface s(300, 300);
    LogFont f;
    f.height = -42;
    s.SetFont(f);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.TextExtent(QStringLiteral("Ravelin CD-Hülle")));
}
BENCHMARK(BM_TextExtent);

void BM_EllipseRegion(benchmark::State &state)
{
    for (auto _ : state) {
        // The result is the large ellipse minus the smaller one inside it; asking the QRegion for
        // its rectangle count forces the pixel form to be built.
        const Region r =
            Region::FromEllipse({0, 0, 3000, 3000}).Diff(Region::FromEllipse({1000, 1000, 2000, 2000}));
        benchmark::DoNotOptimize(r.ToQRegion().rectCount());
    }
}
BENCHMARK(BM_EllipseRegion)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The variable is set only when it is absent, with setenv from POSIX, so a platform chosen by
    // the caller still applies.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
