// The text block layout of a 10 KB text at 600 ppi: 12-point Arial in a
// 120 mm wide box tall enough for all of it, measured only, and drawn onto a
// recording surface left-aligned, justified on screen, justified on paper
// (per-character advances) and centred in the middle (measure, then draw);
// and one word of 10 KB broken into lines.
// Target: under 5 ms per layout.
#include "figures/TextBlockLayout.h"
#include "geometry/RecordingSurface.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

constexpr double kDpi = 600.0;

QString TenKilobytes()
{
    static const char *const words[] = {"Ravelin", "Hülle", "und",       "die",     "Liste", "der",
                                        "Stücke",  "auf",   "dem",       "Etikett", "einer", "CD",
                                        "mit",     "Titel", "Interpret", "Jahr"};
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> pick(0, 15), paragraph(0, 40);
    QString text;
    while (text.size() < 10240) {
        text += QString::fromUtf8(words[pick(rng)]);
        text += paragraph(rng) == 0 ? QStringLiteral("\r\n") : QStringLiteral(" ");
    }
    return text;
}

void Layout(benchmark::State &state, unsigned flags, const QString &text = TenKilobytes())
{
    RecordingSurface s(kDpi, kDpi);
    LogFont f;
    f.faceName = QStringLiteral("Arial");
    f.height = -100; // 12 points at 600 ppi
    s.SetFont(f);
    const int width = static_cast<int>(120.0 / 25.4 * kDpi);
    const TRect box(0, 0, width, 1000000);
    int height = 0;
    for (auto _ : state) {
        s.Clear();
        const TTextBlockResult r = LayoutTextBlock(s, text, box, flags, 0.0);
        height = r.UsedHeight;
        benchmark::DoNotOptimize(r);
    }
    state.counters["lines"] = height / s.TextExtent(QStringLiteral("Xy")).height();
}

void BM_MeasureOnly(benchmark::State &state)
{
    Layout(state, tbLeft | tbTop | tbMeasureOnly);
}
BENCHMARK(BM_MeasureOnly)->Unit(benchmark::kMillisecond);

void BM_LeftTop(benchmark::State &state)
{
    Layout(state, tbLeft | tbTop);
}
BENCHMARK(BM_LeftTop)->Unit(benchmark::kMillisecond);

void BM_JustifiedScreen(benchmark::State &state)
{
    Layout(state, tbJustify | tbTop);
}
BENCHMARK(BM_JustifiedScreen)->Unit(benchmark::kMillisecond);

void BM_JustifiedPaper(benchmark::State &state)
{
    Layout(state, tbJustify | tbTop | tbPrinter);
}
BENCHMARK(BM_JustifiedPaper)->Unit(benchmark::kMillisecond);

void BM_CentredMiddle(benchmark::State &state)
{
    Layout(state, tbCenter | tbMiddle);
}
BENCHMARK(BM_CentredMiddle)->Unit(benchmark::kMillisecond);

// One word of 10 KB without a space, broken into pieces across the box:
// each line looks at its own piece only.
void BM_LongWord(benchmark::State &state)
{
    Layout(state, tbLeft | tbTop, QString(10240, QLatin1Char('m')));
}
BENCHMARK(BM_LongWord)->Unit(benchmark::kMillisecond);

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
