// Loading and saving a document of 10,000 lines, boxes and ellipses (about
// 1.2 MB; target: each under 100 ms). Loading works on the bytes in memory
// (reading the file is the operating system's part), saving produces them.
#include "document/TDocument.h"
#include "document/TEtikettFiler.h"
#include "figures/TEllipse.h"
#include "figures/TLinie.h"
#include "figures/TRechteck.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

// Builds one design of 10,000 figures whose kind follows i % 3: line, rectangle, ellipse, so 3,334
// lines and 3,333 of each other kind. The generator is seeded with a fixed value, so every call
// yields the same figures and byte counts can be compared across runs.
std::unique_ptr<TDocument> MakeDocument()
{
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> pos(0, 200), size(2, 30), angle(0, 360);
    auto doc = std::make_unique<TDocument>();
    TEinzelEtikett &label = doc->AppendDesign(QStringLiteral("Design 1"));
    for (int i = 0; i < 10000; ++i) {
        std::unique_ptr<TFigure> f;
        switch (i % 3) {
        case 0:
            f = std::make_unique<TLinie>(nullptr);
            break;
        case 1:
            f = std::make_unique<TRechteck>(nullptr);
            break;
        default:
            f = std::make_unique<TEllipse>(nullptr);
            break;
        }
        f->SetX(pos(rng));
        f->SetY(pos(rng));
        f->SetWidth(size(rng));
        f->SetHeight(size(rng));
        f->SetAngle(angle(rng));
        label.AddFigure(std::move(f), false);
    }
    // Clears the label's undo record after all additions, before the document is returned to the
    // benchmark.
    label.ClearUndo();
    return doc;
}

void BM_SaveDocument(benchmark::State &state)
{
    // The document is built once, outside the timed loop; only serialising it is measured.
    const std::unique_ptr<TDocument> doc = MakeDocument();
    qsizetype bytes = 0;
    for (auto _ : state) {
        // Each iteration constructs a fresh TEtikettFiler over the same document and produces the
        // whole file in memory; the size of the last result becomes the "bytes" counter.
        const QByteArray data = TEtikettFiler(*doc).SaveToBytes();
        bytes = data.size();
        // Keeps the compiler from dropping the save whose result is otherwise unused.
        benchmark::DoNotOptimize(data.constData());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

void BM_LoadDocument(benchmark::State &state)
{
    // Saving a freshly built document yields the input bytes; the temporary document is destroyed
    // at the end of this statement, and data keeps its own copy.
    const QByteArray data = TEtikettFiler(*MakeDocument()).SaveToBytes();
    for (auto _ : state) {
        // A new document is created and destroyed in each iteration, so its teardown is timed
        // along with the parsing.
        std::unique_ptr<TDocument> doc =
            TEtikettFiler::LoadDocumentFromBytes(data, QStringLiteral("bench.rvn"));
        benchmark::DoNotOptimize(doc.get());
    }
    state.counters["bytes"] = double(data.size());
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets QGuiApplication start without a display; this overrides any
    // value already set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Benchmark flags are parsed after QGuiApplication has seen the arguments.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
