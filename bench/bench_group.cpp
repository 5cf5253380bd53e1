// One drag step of a group of 1000 rectangles with mixed fills: the group is
// restored from its snapshot and the tracked geometry applied once (target:
// at most 16 ms, one frame). The tracker alternates between resizing and
// rotating, the two steps that touch every member.
#include "figures/TCustomTracker.h"
#include "figures/TFigureGroup.h"
#include "figures/TRechteck.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

std::unique_ptr<TFigureGroup> MakeGroup()
{
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> pos(0, 200), size(2, 30), angle(0, 360);
    auto group = std::make_unique<TFigureGroup>(nullptr);
    group->SetX(100);
    group->SetY(100);
    group->SetWidth(200);
    group->SetHeight(200);
    for (int i = 0; i < 1000; ++i) {
        auto r = std::make_unique<TRechteck>(nullptr);
        r->SetX(pos(rng));
        r->SetY(pos(rng));
        r->SetWidth(size(rng));
        r->SetHeight(size(rng));
        r->SetAngle(angle(rng));
        if (i % 3 == 0) {
            TFillData fill;
            fill.SetKind(TFillKind::Gradient);
            r->SetFill(fill);
        } else if (i % 3 == 1) {
            r->SetBrushColor(TColor::FromRgb(i % 256, 80, 160));
        }
        group->AddMember(QString::number(100000 + i), std::move(r));
    }
    return group;
}

// Argument: 0 resizing (feedback and release), 1 rotating.
void BM_GroupDragStep(benchmark::State &state)
{
    auto group = MakeGroup();
    group->BeginTrack();
    TGeometryRecord g{100, 100, 200, 200, 0, 0};
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (state.range(0) == 0) {
            g.w = 200.0f + static_cast<float>(step % 50);
            g.h = 200.0f - static_cast<float>(step % 30);
        } else {
            g.angle = static_cast<float>(step % 360);
        }
        bool handled = false;
        group->TrackFeedback(g, handled);
        benchmark::DoNotOptimize(group->Member(999).X());
    }
    group->TrackChanged(g);
}
BENCHMARK(BM_GroupDragStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
