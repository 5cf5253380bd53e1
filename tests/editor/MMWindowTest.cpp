// The document window's view: scroll geometry, zoom operations and their
// limits, the wheel, the scene cache, and trackers driven through real
// widget events with the overlay leaving no trace.
#include "editor/TMMWindow.h"
#include "editor/TRectTracker.h"
#include "figures/TCustomTracker.h"
#include "geometry/RecordingSurface.h"
#include "geometry/TScaleCanvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Fails the running test on any QPainter warning.
class PainterWarnings {
public:
    // The handler is installed on construction and the previous one restored on destruction, so
    // the check covers only the lifetime of the fixture that owns the guard.
    PainterWarnings() { s_previous = qInstallMessageHandler(&Handler); }
    ~PainterWarnings() { qInstallMessageHandler(s_previous); }

private:
    // Any message that is not debug output and mentions QPainter fails the running test; every
    // message is then passed on to the handler installed before, if there was one, so ordinary
    // logging still appears.
    static void Handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type != QtDebugMsg && message.contains(QLatin1String("QPainter")))
            ADD_FAILURE() << "painter warning: " << message.toStdString();
        if (s_previous)
            s_previous(type, context, message);
    }
    // Static, because qInstallMessageHandler takes a plain function pointer, which cannot carry an
    // object.
    static inline QtMessageHandler s_previous = nullptr;
};

// A view with a scene worth comparing (stripes), one rectangle tracker
// started from the mouse-down hook, and a record of what it rendered.
class TestView : public TMMWindow {
public:
    // The tracker starts active over a rectangle at x 50, y 50, 20 wide and 10 high, so it already
    // has handles before any event arrives.
    TestView() : tracker(*this)
    {
        TGeometryRecord g;
        g.x = 50;
        g.y = 50;
        g.w = 20;
        g.h = 10;
        tracker.SetGeometry(g);
        tracker.SetActive(true);
        // Like a figure that keeps its size: the change is noted and the
        // tracker gets the old geometry back.
        tracker.onChange = [this, g](TCustomTracker &, const TGeometryRecord &r) {
            // Each finished change is recorded, then g is set back, so the scene and the handles
            // are as before; this is why the drag tests can expect the final pixels to equal those
            // taken before the drag.
            changes.push_back(r);
            tracker.SetGeometry(g);
        };
    }

    // Every rectangle PaintScene was asked to render, in order; the cache test reads it to see
    // which areas were rendered anew.
    std::vector<TRect> rendered;
    std::vector<TGeometryRecord> changes;
    // Number of ViewMouseDown calls, so a test can show that a press during a drag does not reach
    // the hook.
    int downs = 0;
    TRectTracker tracker;

protected:
    void PaintScene(TScaleCanvas &canvas, const TRect &paintRect) override
    {
        rendered.push_back(paintRect);
        TMMWindow::PaintScene(canvas, paintRect);
        Surface *s = canvas.GetSurface();
        TBrush b;
        // Twenty stripes, each 5 wide and in its own colour, cover 0 to 100 on x; a shifted or
        // stale area of the cache would therefore change the grabbed pixels.
        for (int i = 0; i < 20; ++i) {
            b.color = TColor::FromRgb(i * 12, 255 - i * 12, (i * 40) & 0xFF);
            const float x = float(i * 5);
            s->FillRect(canvas.MMToPixelRect(x, 0, x + 5, 100), b);
        }
    }
    void PaintHandles(TScaleCanvas &, const TRect &) override { tracker.DrawHandles(); }
    void ViewMouseDown(const ViewMouse &m) override
    {
        ++downs;
        // Only the left button starts the tracker, at the pressed position.
        if (m.button == Qt::LeftButton)
            tracker.TrackAt(m.x, m.y);
    }
};

class MMWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a frame the viewport fills the widget; processing events after show lets the
        // first layout and paint happen before a test reads geometry or pixels.
        view.setFrameShape(QFrame::NoFrame);
        view.resize(640, 480);
        view.show();
        QApplication::processEvents();
    }

    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Sent straight to the viewport, with the local point also mapped to global coordinates
        // for the event.
        QMouseEvent e(type, QPointF(p), QPointF(view.viewport()->mapToGlobal(p)), button, buttons, mods);
        QApplication::sendEvent(view.viewport(), &e);
    }
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods)
    {
        QKeyEvent e(type, key, mods);
        // Keys go to the view itself, not to its viewport.
        QApplication::sendEvent(&view, &e);
    }
    // grab() renders the viewport anew, so each call also drives PaintScene; converting to RGB32
    // makes two grabs compare by pixel values alone.
    QImage Pixels() { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QPoint Handle(int i)
    {
        // Handles are recalculated first so their positions follow the current zoom and scroll.
        view.tracker.RecalcHandles();
        return view.tracker.HandlePos(i);
    }

    // Declared before the view, so the guard is constructed first and destroyed last and covers
    // the view's whole life, its destruction included.
    PainterWarnings warnings;
    TestView view;
};

TEST_F(MMWindowTest, RecalcLaysOutTheWorldAroundTheLabel)
{
    // With the rulers off, the expected values below depend only on the window size, the zoom and
    // the world size.
    view.SetRulersVisible(false);
    struct Case {
        QSize window;
        double zoom;
        int world; // mm, both axes
    };
    // The world in pixels is the larger of the scaled world and the client plus 100: 100 mm at
    // zoom 0.2 is only 20 times the pixels per mm, less than any client, so client plus 100 is
    // taken, and a world of 0 always takes it.
    const Case cases[] = {
        {{640, 480}, 1.0, 1000}, // world larger than the client
        {{640, 480}, 0.2, 100},  // world smaller: client + 100
        {{300, 900}, 4.0, 1000},
        {{900, 300}, 0.5, 0},
    };
    const double ppmm = view.Canvas().PixelsPerMMX();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.window.width() << "x" << c.window.height() << " zoom " << c.zoom);
        view.resize(c.window);
        QApplication::processEvents();
        view.SetWorldSize(c.world, c.world);
        view.SetZoom(c.zoom);
        view.Recalc();
        const QSize client = view.ClientSize();
        const int worldX = std::max(int(std::lround(c.world * ppmm * c.zoom)), client.width() + 100);
        const int worldY = std::max(int(std::lround(c.world * ppmm * c.zoom)), client.height() + 100);
        EXPECT_EQ(view.WorldPixelsX(), worldX);
        EXPECT_EQ(view.WorldPixelsY(), worldY);
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), worldX - client.width());
        EXPECT_EQ(view.verticalScrollBar()->maximum(), worldY - client.height());
        // Scrolling starts halfway: a world of 1100 pixels in a 640-pixel client gives a range of
        // 460 and a scroll position of 230.
        EXPECT_EQ(view.ScrollX(), (worldX - client.width()) / 2);
        EXPECT_EQ(view.ScrollY(), (worldY - client.height()) / 2);
        EXPECT_EQ(view.Canvas().OriginX(), view.ScrollX());
        const int templ = int(std::lround(100 * ppmm * c.zoom));
        // The offset is half the difference between the 100 mm label and the world in pixels,
        // which puts the label's middle at the world's middle and so, with the centred scroll, at
        // the client's middle.
        EXPECT_EQ(view.Canvas().DeviceOffsetX(), (templ - worldX) / 2);
        EXPECT_EQ(view.Canvas().DeviceOffsetY(), (templ - worldY) / 2);
        // The label's middle lies in the middle of the client area.
        EXPECT_NEAR(view.Canvas().MMToPixelX(50), client.width() / 2, 2);
        EXPECT_NEAR(view.Canvas().MMToPixelY(50), client.height() / 2, 2);
    }
}

TEST_F(MMWindowTest, ZoomStaysWithinItsLimits)
{
    // The zoom is kept between 0.2 and 4.0: 0.1 is raised to the lower limit and 7.0 lowered to
    // the upper one.
    view.ZoomAt(50, 50, 0.1);
    EXPECT_FLOAT_EQ(view.Zoom(), 0.2);
    view.ZoomAt(50, 50, 7.0);
    EXPECT_FLOAT_EQ(view.Zoom(), 4.0);
    // Neither NaN nor infinity may move the zoom off 4.0.
    view.SetZoom(std::numeric_limits<double>::quiet_NaN());
    view.SetZoom(std::numeric_limits<double>::infinity());
    EXPECT_FLOAT_EQ(view.Zoom(), 4.0);
    // ZoomAt centres on the point.
    view.ZoomAt(20, 30, 1.0);
    const QPointF c = view.CentreMM();
    EXPECT_NEAR(c.x(), 30, 0.5);
    EXPECT_NEAR(c.y(), 20, 0.5);
    EXPECT_EQ(view.ZoomMode(), TMMWindow::ZoomFree);
}

TEST_F(MMWindowTest, FitsNeverTakeANonFiniteZoom)
{
    const QSize client = view.ClientSize();
    const double ppmm = view.Canvas().PixelsPerMMX();
    view.SetTemplateSize(100, 50);
    view.FitWidth();
    // FitWidth keeps a margin of 70 pixels: the zoom is the client width less 70, divided by the
    // label width in pixels, then clamped to 0.2 to 4.0.
    EXPECT_NEAR(view.Zoom(), std::clamp((client.width() - 70) / (100 * ppmm), 0.2, 4.0), 1e-5);
    EXPECT_EQ(view.ZoomMode(), TMMWindow::ZoomWidth);
    view.FitWhole();
    EXPECT_EQ(view.ZoomMode(), TMMWindow::ZoomWhole);

    // A label of size 0 counts as 5 mm, as ZoomToRect counts it.
    view.SetTemplateSize(0, 0);
    for (auto fit : {&TMMWindow::FitWhole, &TMMWindow::FitWidth, &TMMWindow::FitHeight}) {
        // Each fit starts from zoom 1.0 so its result does not depend on the fit before; the
        // tolerance of 2.0 leaves room for the height fit, which the width-based figure does not
        // describe exactly.
        view.SetZoom(1.0);
        (view.*fit)();
        EXPECT_TRUE(std::isfinite(view.Zoom()));
        EXPECT_NEAR(view.Zoom(), std::clamp((client.width() - 70) / (5 * ppmm), 0.2, 4.0), 2.0);
        EXPECT_GE(view.Zoom(), 0.2);
        EXPECT_LE(view.Zoom(), 4.0);
    }
    // A rectangle without extent and one with a NaN side must both leave a finite zoom.
    view.ZoomToRect(10, 10, 10, 10);
    EXPECT_TRUE(std::isfinite(view.Zoom()));
    view.ZoomToRect(0, 0, std::numeric_limits<double>::quiet_NaN(), 10);
    EXPECT_TRUE(std::isfinite(view.Zoom()));

    view.SetTemplateSize(200, 200);
    // The corners span 60 by 40 mm; the zoom is the smaller of the two fits, each with the
    // 70-pixel margin, and the centre is the middle, x 40 and y 30.
    view.ZoomToRect(70, 10, 10, 50); // corners in any order
    const double expected = std::min((client.width() - 70) / (60 * ppmm),
                                     (client.height() - 70) / (40.0 * view.Canvas().PixelsPerMMY()));
    EXPECT_NEAR(view.Zoom(), std::clamp(expected, 0.2, 4.0), 1e-5);
    EXPECT_NEAR(view.CentreMM().x(), 40, 0.5);
    EXPECT_NEAR(view.CentreMM().y(), 30, 0.5);
}

TEST_F(MMWindowTest, WheelZoomsWithCtrlAndScrollsWithout)
{
    const QPoint p(100, 100);
    const auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        // One notch of 120 on the vertical angle delta, with no pixel delta and no buttons.
        QWheelEvent e(QPointF(p), QPointF(view.viewport()->mapToGlobal(p)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &e);
    };
    view.SetZoom(4.0);
    wheel(-120, Qt::ControlModifier); // towards the user: in
    // At the upper limit a notch in changes nothing.
    EXPECT_FLOAT_EQ(view.Zoom(), 4.0);
    view.SetZoom(1.0);
    const float mmX = view.Canvas().PixelToMMX(p.x());
    wheel(-120, Qt::ControlModifier);
    EXPECT_NEAR(view.Zoom(), 1.2, 1e-5);
    // The point under the mouse stays under it.
    EXPECT_NEAR(view.Canvas().PixelToMMX(p.x()), mmX, 0.5);
    wheel(120, Qt::ControlModifier);
    EXPECT_NEAR(view.Zoom(), 1.0, 1e-5);
    const int y = view.ScrollY();
    // Without Ctrl the same notch scrolls down instead of zooming.
    wheel(-120, Qt::NoModifier);
    EXPECT_FLOAT_EQ(view.Zoom(), 1.0);
    EXPECT_GT(view.ScrollY(), y);
}

TEST_F(MMWindowTest, SceneCacheRendersOnlyWhatWasInvalidated)
{
    // With background drawing the scene is kept in a cache: invalidating one rectangle must render
    // only that rectangle, and since the scene is unchanged the pixels must equal the first grab.
    view.SetBackgroundDrawing(true);
    const QImage first = Pixels();
    view.rendered.clear();
    view.InvalidateView(TRect(10, 10, 30, 20));
    const QImage second = Pixels();
    ASSERT_EQ(view.rendered.size(), 1u);
    EXPECT_EQ(view.rendered[0], TRect(10, 10, 30, 20));
    EXPECT_EQ(first, second);
    view.rendered.clear();
    // With nothing invalidated, a repaint must not call PaintScene at all.
    Pixels();
    EXPECT_TRUE(view.rendered.empty()) << "a plain repaint comes from the cache";

    // Without the cache every paint renders the scene, and the result must equal the cached
    // pixels.
    view.SetBackgroundDrawing(false);
    view.rendered.clear();
    const QImage third = Pixels();
    EXPECT_FALSE(view.rendered.empty());
    EXPECT_EQ(first, third);

    // Scrolling moves the cache and renders the uncovered strip only.
    view.SetBackgroundDrawing(true);
    Pixels();
    view.rendered.clear();
    view.ScrollBy(20, 0);
    const QImage scrolled = Pixels();
    ASSERT_FALSE(view.rendered.empty());
    // After scrolling 20 pixels sideways no rendered rectangle may be wider than the 20-pixel
    // strip that came into view; the uncached grab then confirms the moved cache is right.
    for (const TRect &r : view.rendered)
        EXPECT_LE(r.Width(), 20);
    view.SetBackgroundDrawing(false);
    EXPECT_EQ(Pixels(), scrolled);
}

TEST_F(MMWindowTest, DragThroughEventsLeavesNoTrace)
{
    const QImage before = Pixels();
    const QPoint h = Handle(5);
    // The press lands on a handle, so the tracker starts a drag and the view reports tracking.
    Mouse(QEvent::MouseButtonPress, h, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(view.Tracking());
    const QPoint to = h + QPoint(40, 0);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    const QImage moved = Pixels();
    EXPECT_NE(moved, before) << "the frame shows";
    // The moving frame is a single record on the overlay surface, kept apart from the scene so it
    // can be taken off again.
    EXPECT_EQ(view.OverlaySurface().Records().size(), 1u);

    // Shift pressed without moving the mouse: the frame grows at once.
    const std::vector<SurfaceRecord> frame = view.OverlaySurface().Records();
    Key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    ASSERT_EQ(view.OverlaySurface().Records().size(), 1u);
    // Shift changes the frame's points at once, without a mouse move; releasing Shift restores
    // exactly the earlier points.
    EXPECT_NE(view.OverlaySurface().Records()[0].points, frame[0].points);
    EXPECT_NE(Pixels(), moved);
    Key(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(view.OverlaySurface().Records()[0].points, frame[0].points);

    // The mouse hooks stay quiet during the drag.
    Mouse(QEvent::MouseButtonPress, to, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    // The count stays at the one press that began the drag.
    EXPECT_EQ(view.downs, 1);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view.Tracking());
    ASSERT_EQ(view.changes.size(), 1u);
    // On release the single change, wider than the 20 it started with, reaches onChange, which
    // restores the geometry, so the overlay is empty and the pixels equal those before the drag.
    EXPECT_GT(view.changes[0].w, 20.0f);
    EXPECT_TRUE(view.OverlaySurface().IsEmpty());
    EXPECT_EQ(Pixels(), before);
}

TEST_F(MMWindowTest, ScrollingDuringADragMovesTheFeedbackAlong)
{
    const QPoint h = Handle(5);
    Mouse(QEvent::MouseButtonPress, h, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, h + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(view.OverlaySurface().Records().size(), 1u);
    const std::vector<QPoint> frame = view.OverlaySurface().Records()[0].points;
    Pixels();
    // Scrolling 40 pixels to the right moves every frame point 40 pixels left on screen, and there
    // is still only one record.
    view.ScrollBy(40, 0);
    ASSERT_EQ(view.OverlaySurface().Records().size(), 1u) << "the old frame is taken off, the new one drawn";
    const std::vector<QPoint> moved = view.OverlaySurface().Records()[0].points;
    ASSERT_EQ(moved.size(), frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i)
        EXPECT_EQ(moved[i], frame[i] - QPoint(40, 0));
    Mouse(QEvent::MouseButtonRelease, h + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
    EXPECT_TRUE(view.OverlaySurface().IsEmpty());
    const QImage cached = Pixels();
    view.SetBackgroundDrawing(false);
    // The cache scrolled during the drag must hold neither the frame nor a stale strip.
    EXPECT_EQ(Pixels(), cached) << "the scrolled cache matches a fresh rendering";
}

TEST_F(MMWindowTest, EndingADragFromOutsideCallsMouseUp)
{
    int ends = 0;
    // Counts how often the tracker's drag ends, whatever ended it.
    view.tracker.onEnd = [&](TCustomTracker &) { ++ends; };
    const QImage before = Pixels();

    // Closing the window (or a command) ends the drag first.
    const QPoint h = Handle(2);
    Mouse(QEvent::MouseButtonPress, h, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseMove, h + QPoint(30, 10), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(view.Tracking());
    // EndTracking ends the drag as a release would: onEnd runs once, onChange gets the change, and
    // no trace is left on screen.
    view.EndTracking();
    EXPECT_FALSE(view.Tracking());
    EXPECT_FALSE(view.tracker.Dragging());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(view.changes.size(), 1u);
    EXPECT_EQ(Pixels(), before);

    // A move without the button means the release went elsewhere.
    Mouse(QEvent::MouseButtonPress, h, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(view.Tracking());
    // A move with no button held means the release was missed, so the drag ends there.
    Mouse(QEvent::MouseMove, h + QPoint(5, 5), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(view.Tracking());
    EXPECT_EQ(ends, 2);

    // Hiding the view ends it too.
    Mouse(QEvent::MouseButtonPress, h, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(view.Tracking());
    view.hide();
    EXPECT_FALSE(view.Tracking());
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(view.OverlaySurface().IsEmpty());
}

TEST_F(MMWindowTest, NoShortcutRunsDuringADrag)
{
    const QPoint h = Handle(2);
    Mouse(QEvent::MouseButtonPress, h, Qt::LeftButton, Qt::LeftButton);
    ASSERT_TRUE(view.Tracking());
    // The event is sent ignored; the view accepting it during a drag keeps Delete from reaching
    // any shortcut.
    QKeyEvent del(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
    del.ignore();
    QApplication::sendEvent(&view, &del);
    EXPECT_TRUE(del.isAccepted()) << "the view keeps the key from the shortcuts";
    Mouse(QEvent::MouseButtonRelease, h, Qt::LeftButton, Qt::NoButton);
    QKeyEvent after(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
    after.ignore();
    QApplication::sendEvent(&view, &after);
    // Once the drag is over the view leaves the key to the shortcuts.
    EXPECT_FALSE(after.isAccepted());
}

} // namespace
