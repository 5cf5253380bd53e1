// The editor view over a design of 1,000 figures at 1920 x 1080: one frame
// of drag feedback (the scene comes from the cache, the tracker's frame is
// replayed over it; target under 5 ms) and one full repaint that renders
// every figure again (target under 50 ms).
#include "editor/TMMWindow.h"
#include "editor/TRectTracker.h"
#include "figures/TEllipse.h"
#include "figures/TRechteck.h"
#include "figures/ViewContext.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <memory>
#include <random>
#include <vector>

namespace {

// Odd indices become ellipses, so the design holds 500 of each kind. The viewport itself, not the
// widget, gets 1920 x 1080.
constexpr int kFigures = 1000;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// The view with figures drawn through the scene hook, as the document
// window draws its design.
class BenchView : public TMMWindow, public ViewContext {
public:
    // A fixed seed makes every run time the same scene: positions spread over the 300 x 200
    // template, sides from 2 to 40 and any angle.
    BenchView()
    {
        setFrameShape(QFrame::NoFrame);
        SetRulersVisible(false);
        SetTemplateSize(300, 200);
        std::mt19937 rng(4711);
        std::uniform_real_distribution<double> posX(0, 300), posY(0, 200), size(2, 40), angle(0, 360);
        for (int i = 0; i < kFigures; ++i) {
            std::unique_ptr<TRechteck> f;
            // An ellipse is stored through a TRechteck pointer, so TEllipse derives from
            // TRechteck.
            if (i % 2)
                f = std::make_unique<TEllipse>(this);
            else
                f = std::make_unique<TRechteck>(this);
            f->SetX(posX(rng));
            f->SetY(posY(rng));
            f->SetWidth(size(rng));
            f->SetHeight(size(rng));
            f->SetAngle(angle(rng));
            figures.push_back(std::move(f));
        }
    }

    // These hooks send the figures' drawing to the window's track canvas and overlay, and their
    // invalidations to the view. No ring regions or ring clipping apply.
    TScaleCanvas *ViewCanvas() override { return &TrackCanvas(); }
    const std::vector<Region> &RingRegions() const override { return m_regions; }
    bool RingClipApplies() const override { return false; }
    void InvalidateRect(const TRect &rect) override { InvalidateView(rect); }
    TScaleCanvas *OverlayCanvas() override { return &Overlay(); }
    // Only rectangle trackers are made; any other kind gets nullptr.
    std::unique_ptr<TCustomTracker> CreateTracker(TrackerKind kind) override
    {
        if (kind == TrackerKind::Rect)
            return std::make_unique<TRectTracker>(*this);
        return nullptr;
    }

    std::vector<std::unique_ptr<TRechteck>> figures;

protected:
    // The base scene is painted first, then the figures in vector order, so later figures cover
    // earlier ones.
    void PaintScene(TScaleCanvas &canvas, const TRect &paintRect) override
    {
        TMMWindow::PaintScene(canvas, paintRect);
        for (const auto &f : figures)
            f->Draw();
    }
    // Only the first figure's handles are drawn; it is the one the drag bench selects, and figures
    // must not be empty.
    void PaintHandles(TScaleCanvas &, const TRect &) override { figures.front()->Tracker().DrawHandles(); }

private:
    std::vector<Region> m_regions;
};

struct Fixture {
    Fixture()
    {
        // The scroll bar extents are added so that the viewport itself comes out at kWidth x
        // kHeight.
        view.resize(kWidth + view.verticalScrollBar()->sizeHint().width(),
                    kHeight + view.horizontalScrollBar()->sizeHint().height());
        view.show();
        // Pending show and resize events are handled first, so FitWhole fits the final viewport
        // size. The repaint then fills the scene before any timing starts.
        QApplication::processEvents();
        view.FitWhole();
        view.viewport()->repaint();
    }
    BenchView view;
};

void BM_DragFeedbackFrame(benchmark::State &state)
{
    Fixture fx;
    BenchView &v = fx.view;
    TRechteck &f = *v.figures.front();
    f.Select();
    TCustomTracker &t = f.Tracker();
    auto &rt = static_cast<TRectTracker &>(t);
    rt.RecalcHandles();
    // If TrackAt finds no handle under handle 2's position, the run is skipped rather than timing
    // frames with no drag.
    const QPoint h = rt.HandlePos(2);
    if (!t.TrackAt(h.x(), h.y())) {
        state.SkipWithError("no handle under the point");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // Step runs 1 to 39 and then 0, so the offsets cycle from 10 to 49 pixels and consecutive
        // frames always differ.
        step = (step + 1) % 40;
        t.MouseMove(h.x() + 10 + step, h.y() + 10 + step, 0);
        v.viewport()->repaint();
    }
    // The drag ends before the fixture is destroyed. Once the resize took effect, the counter
    // reads 1920 x 1080 = 2,073,600.
    v.EndTracking();
    state.counters["viewport_px"] = double(v.ClientSize().width() * v.ClientSize().height());
}
BENCHMARK(BM_DragFeedbackFrame)->Unit(benchmark::kMillisecond);

// Whether the figures show at all (a scene of background only would time
// nothing worth knowing).
bool SceneDrawn(BenchView &v)
{
    // Every fourth pixel both ways is sampled, 480 x 270 = 129,600 samples at full size. Alpha is
    // masked off, and more than 1000 differing samples count as drawn.
    const QImage image = v.viewport()->grab().toImage();
    const QRgb background = qRgb(0xFA, 0xFA, 0xFA);
    int other = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            other += (image.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
    return other > 1000;
}

void BM_FullRepaint(benchmark::State &state)
{
    Fixture fx;
    BenchView &v = fx.view;
    if (!SceneDrawn(v)) {
        state.SkipWithError("the figures were not drawn");
        return;
    }
    for (auto _ : state) {
        // Invalidating the whole view before each repaint makes every figure render again instead
        // of the scene being reused.
        v.InvalidateView();
        v.viewport()->repaint();
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // A platform already set in the environment is kept; otherwise the bench runs offscreen and
    // needs no display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
