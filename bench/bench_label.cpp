// A design of 10,000 rectangles edited through the single label: SelectAll,
// MoveSelectionBy, Undo of that move, and ToFront with every other figure
// selected (target: each under 100 ms). The window stand-in counts the
// tool-state refreshes: one per operation, not one per figure; a benchmark
// that sees more reports an error.
#include "document/TEinzelEtikett.h"
#include "figures/TRechteck.h"
#include "figures/ViewContext.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

constexpr int kFigures = 10000;

class CountingView : public ViewContext {
public:
    TScaleCanvas *ViewCanvas() override { return nullptr; }
    const std::vector<Region> &RingRegions() const override { return m_regions; }
    bool RingClipApplies() const override { return false; }
    void InvalidateRect(const TRect &) override {}
    TScaleCanvas *OverlayCanvas() override { return nullptr; }
    std::unique_ptr<TCustomTracker> CreateTracker(TrackerKind) override { return nullptr; }
    void PostToolStateRefresh() override { ++refreshes; }

    int refreshes = 0;

private:
    std::vector<Region> m_regions;
};

std::unique_ptr<TEinzelEtikett> MakeLabel(CountingView &view)
{
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> pos(0, 200), size(2, 30), angle(0, 360);
    auto label = std::make_unique<TEinzelEtikett>(&view);
    for (int i = 0; i < kFigures; ++i) {
        auto r = std::make_unique<TRechteck>(nullptr);
        r->SetX(pos(rng));
        r->SetY(pos(rng));
        r->SetWidth(size(rng));
        r->SetHeight(size(rng));
        r->SetAngle(angle(rng));
        label->AddFigure(std::move(r), false);
    }
    label->ClearUndo();
    return label;
}

// Runs op once per iteration (prepare and tidy untimed) and checks that it
// asked for exactly one tool-state refresh.
template <class Prepare, class Op, class Tidy>
void Measure(benchmark::State &state, Prepare prepare, Op op, Tidy tidy)
{
    CountingView view;
    auto label = MakeLabel(view);
    for (auto _ : state) {
        state.PauseTiming();
        prepare(*label);
        view.refreshes = 0;
        state.ResumeTiming();
        op(*label);
        state.PauseTiming();
        if (view.refreshes != 1) {
            state.SkipWithError("the tool-state refresh was not requested exactly once");
            break;
        }
        tidy(*label);
        state.ResumeTiming();
    }
}

void Nothing(TEinzelEtikett &) {}

void BM_SelectAll(benchmark::State &state)
{
    Measure(
        state, [](TEinzelEtikett &l) { l.ClearSelection(); }, [](TEinzelEtikett &l) { l.SelectAll(); },
        Nothing);
}

void BM_MoveSelectionBy(benchmark::State &state)
{
    Measure(
        state,
        [](TEinzelEtikett &l) {
            if (l.SelectionCount() != l.FigureCount())
                l.SelectAll();
        },
        [](TEinzelEtikett &l) { l.MoveSelectionBy(0.5, -0.25); },
        [](TEinzelEtikett &l) { l.UndoRecorder().DropLast(); });
}

void BM_UndoMove(benchmark::State &state)
{
    Measure(
        state,
        [](TEinzelEtikett &l) {
            l.SelectAll();
            l.MoveSelectionBy(0.5, -0.25);
        },
        [](TEinzelEtikett &l) { l.Undo(); }, Nothing);
}

void BM_ToFrontHalfSelected(benchmark::State &state)
{
    Measure(
        state,
        [](TEinzelEtikett &l) {
            l.ClearSelection();
            for (int i = 0; i < l.FigureCount(); i += 2)
                l.SelectIndex(i);
        },
        [](TEinzelEtikett &l) { l.ToFront(); }, [](TEinzelEtikett &l) { l.UndoRecorder().DropLast(); });
}

} // namespace

BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveSelectionBy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToFrontHalfSelected)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
