// The editor's trackers against a small fake view: handle positions, hit
// tests, cursors, the drag arithmetic of size, rotation and adjustment
// handles, and the feedback left on the overlay.
#include "editor/TLineTracker.h"
#include "editor/TRectTracker.h"
#include "editor/TrackerCursors.h"
#include "editor/TrackerView.h"
#include "geometry/Rasten.h"
#include "geometry/RecordingSurface.h"
#include "geometry/TScaleCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// 4 pixels per millimetre, origin at the model's 0.
constexpr float kPxPerMM = 4.0f;

// Stands in for a real view by recording every callback. It counts overlay changes, collects
// invalidated rectangles, stores the cursor number it is given and returns it, and keeps in
// running the tracker whose drag is in progress.
class FakeView : public TrackerView {
public:
    FakeView() : overlaySurface(96, 96)
    {
        // Both canvases use the same scale, so a model point in millimetres maps to four times its
        // value in pixels. The box centre (50, 50) mm, for example, lands at (200, 200) px.
        for (TScaleCanvas *c : {&canvas, &overlay}) {
            c->InitForDevice(TCustomScaler::kUnitDevice);
            c->SetPixelsPerMMX(kPxPerMM);
            c->SetPixelsPerMMY(kPxPerMM);
        }
        overlaySurface.SetInverting(true);
    }

    TScaleCanvas &TrackCanvas() override { return canvas; }
    TScaleCanvas &TrackOverlay() override { return overlay; }
    void OverlayChanged() override { ++overlayChanges; }
    void InvalidateTrackRect(const TRect &rect) override { invalidated.push_back(rect); }
    void SetTrackCursor(int number) override { cursor = number; }
    int TrackCursor() const override { return cursor; }
    int TrackShiftState() const override { return shift; }
    int TrackScreenWidth() const override { return screenWidth; }
    void TrackDragStarted(TCustomTracker &t) override { running = &t; }
    void TrackDragEnded(TCustomTracker &t) override
    {
        // Checks that each drag ends on the same tracker that started it.
        EXPECT_EQ(running, &t);
        running = nullptr;
    }

    RecordingSurface canvasSurface;
    RecordingSurface overlaySurface;
    TScaleCanvas canvas{&canvasSurface};
    TScaleCanvas overlay{&overlaySurface};
    int overlayChanges = 0;
    std::vector<TRect> invalidated;
    int cursor = 0;
    int shift = 0;
    int screenWidth = 1600; // a sixteenth: 100 pixels
    TCustomTracker *running = nullptr;
};

class TrackerTest : public ::testing::Test {
protected:
    // The 5 mm grid spacing is what the snapping cases rely on. For example, a 12 mm height snaps
    // back to 10 mm.
    void SetUp() override
    {
        Rasten::SetGridSpacing(5.0);
        rect.SetActive(true);
        line.SetActive(true);
        // Each geometry reported to onChange is collected, so a test can check that exactly one
        // was reported per drag.
        rect.onChange = [this](TCustomTracker &, const TGeometryRecord &g) { changes.push_back(g); };
    }
    // Grid spacing is global state, so it is put back to its default for later tests.
    void TearDown() override { Rasten::SetGridSpacing(5.0); }

    // A 20 x 10 box centred on (50, 50), turned by angle.
    void SetBox(float angle = 0.0f, float w = 20.0f, float h = 10.0f)
    {
        TGeometryRecord g;
        g.x = 50;
        g.y = 50;
        g.w = w;
        g.h = h;
        g.angle = angle;
        rect.SetGeometry(g);
        // HandlePos reads the handles computed here, so this call must follow every SetGeometry.
        rect.RecalcHandles();
    }

    // Drags a handle by a millimetre offset (converted at 4 px/mm) and
    // gives the geometry handed to the change callback.
    TGeometryRecord Drag(int handle, float dxMM, float dyMM, int shift)
    {
        const QPoint p = rect.HandlePos(handle);
        EXPECT_TRUE(rect.TrackAt(p.x(), p.y()));
        // Millimetre offsets are rounded to whole pixels. For example, 5 mm becomes 20 px and 2 mm
        // becomes 8 px.
        const int x = p.x() + int(std::lround(dxMM * kPxPerMM));
        const int y = p.y() + int(std::lround(dyMM * kPxPerMM));
        rect.MouseMove(x, y, shift);
        rect.MouseUp(x, y, shift);
        EXPECT_FALSE(rect.Dragging());
        EXPECT_TRUE(view.overlaySurface.IsEmpty()) << "feedback left on the overlay";
        EXPECT_EQ(changes.size(), 1u);
        // A default record is returned when nothing was reported, so the caller never reads from
        // an empty vector.
        return changes.empty() ? TGeometryRecord{} : changes.back();
    }

    FakeView view;
    TRectTracker rect{view};
    TLineTracker line{view};
    std::vector<TGeometryRecord> changes;
};

TEST_F(TrackerTest, SizeHandlesFollowTheGridAndKeepTheOppositeSide)
{
    struct Case {
        const char *what;
        int handle;
        float dx, dy;
        int shift;
        float w, h, x, y;
    };
    // Traces with the 20 x 10 box, whose sides run 40 to 60 and 45 to 55. Right edge +5: right
    // side 65, width 25, centre 52.5. Corner by (10, 0): the width factor is 1.5 and the height
    // factor 1, so the smaller factor 1 keeps 20 x 10. Shift grows both sides: width 30, centre
    // 50. Left edge +30: left side 70 passes right side 60, giving width 10 and centre 65.
    const Case cases[] = {
        // The left side (x = 40) stays.
        {"right edge +5 mm", 5, 5, 0, 0, 25, 10, 52.5f, 50},
        {"bottom-right corner by (10, 5)", 2, 10, 5, 0, 30, 15, 55, 52.5f},
        // The corner keeps the proportions with the smaller factor.
        {"bottom-right corner by (10, 0)", 2, 10, 0, 0, 20, 10, 50, 50},
        {"right edge +5 mm with Shift", 5, 5, 0, TrackShift::Shift, 30, 10, 50, 50},
        {"top-left corner by (-10, -5)", 0, -10, -5, 0, 30, 15, 45, 47.5f},
        {"bottom edge +2 mm snaps back", 6, 0, 2, 0, 20, 10, 50, 50},
        // Dragged past the opposite side: the box flips, sizes stay positive.
        {"left edge +30 mm", 7, 30, 0, 0, 10, 10, 65, 50},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        changes.clear();
        SetBox();
        const TGeometryRecord g = Drag(c.handle, c.dx, c.dy, c.shift);
        EXPECT_FLOAT_EQ(g.w, c.w);
        EXPECT_FLOAT_EQ(g.h, c.h);
        EXPECT_NEAR(g.x, c.x, 1e-4);
        EXPECT_NEAR(g.y, c.y, 1e-4);
        // The reported mode is the number of the handle that was dragged, and no handle stays
        // active after the release.
        EXPECT_EQ(g.mode, c.handle);
        EXPECT_EQ(rect.ActiveHandle(), -1);
    }
}

TEST_F(TrackerTest, RotatedBoxResizesAlongItsOwnAxes)
{
    // At 90 degrees the box's right edge faces down: dragging handle 5
    // down by 5 mm widens it and moves the centre down by half of that.
    SetBox(90.0f);
    const TGeometryRecord g = Drag(5, 0, 5, 0);
    EXPECT_FLOAT_EQ(g.w, 25.0f);
    EXPECT_FLOAT_EQ(g.h, 10.0f);
    EXPECT_NEAR(g.x, 50.0, 1e-4);
    EXPECT_NEAR(g.y, 52.5, 1e-4);
}

TEST_F(TrackerTest, RotationStepsByDistanceAndCtrl)
{
    struct Case {
        const char *what;
        int dx, dy; // mouse relative to the centre, pixels
        int shift;
        float angle;
        int cursor;
    };
    // Screen 1600 wide: rings at 120, 220, 320 and 420 pixels.
    const Case cases[] = {
        {"near: 15 degree steps", 80, 60, 0, 30.0f, TrackerCursors::kRotateStep15},
        {"second ring: 10 degree steps", 160, 120, 0, 40.0f, TrackerCursors::kRotateStep10},
        {"far: 0.1 degree steps", 400, 300, 0, 36.9f, TrackerCursors::kRotateStepFine},
        {"near with Ctrl: 0.1 degree steps", 80, 60, TrackShift::Ctrl, 37.0f,
         TrackerCursors::kRotateStepFine},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        changes.clear();
        SetBox();
        const QPoint h = rect.HandlePos(TCustomTracker::kRotationHandle);
        ASSERT_TRUE(rect.TrackAt(h.x(), h.y()));
        EXPECT_TRUE(rect.Rotating());
        rect.MouseMove(200 + c.dx, 200 + c.dy, c.shift);
        EXPECT_EQ(view.cursor, c.cursor);
        rect.MouseUp(200 + c.dx, 200 + c.dy, c.shift);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_NEAR(changes[0].angle, c.angle, 1e-4);
        EXPECT_FLOAT_EQ(changes[0].w, 20.0f);
        EXPECT_EQ(changes[0].mode, TCustomTracker::kRotationHandle);
        // The fake view's cursor was 0 before the drag, so 0 is the value to expect once the drag
        // is over.
        EXPECT_EQ(view.cursor, 0) << "the cursor from before the drag comes back";
        EXPECT_TRUE(view.overlaySurface.IsEmpty());
    }
}

TEST_F(TrackerTest, ShiftWhileRotatingScalesButNeverBelowZero)
{
    SetBox();
    const QPoint h = rect.HandlePos(TCustomTracker::kRotationHandle); // 65 px right of the centre
    ASSERT_TRUE(rect.TrackAt(h.x(), h.y()));
    // 20 px further out: the width grows by 2 x 5 mm, the height follows.
    rect.MouseMove(h.x() + 20, h.y(), TrackShift::Shift);
    rect.MouseUp(h.x() + 20, h.y(), TrackShift::Shift);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].w, 30.0, 1e-4);
    EXPECT_NEAR(changes[0].h, 15.0, 1e-4);

    // Right onto the centre: the distance shrinks by 65 px = 16.25 mm,
    // which would take 32.5 mm off a 20 mm width.
    changes.clear();
    SetBox();
    ASSERT_TRUE(rect.TrackAt(h.x(), h.y()));
    rect.MouseMove(200, 200, TrackShift::Shift);
    rect.MouseUp(200, 200, TrackShift::Shift);
    ASSERT_EQ(changes.size(), 1u);
    // The width is clamped to 0 rather than going to -12.5, and the height follows it to 0.
    EXPECT_FLOAT_EQ(changes[0].w, 0.0f);
    EXPECT_FLOAT_EQ(changes[0].h, 0.0f);
    EXPECT_TRUE(view.overlaySurface.IsEmpty());
}

TEST_F(TrackerTest, ShiftChangeMidDragRedrawsTheFeedback)
{
    SetBox();
    const QPoint p = rect.HandlePos(5);
    ASSERT_TRUE(rect.TrackAt(p.x(), p.y()));
    // The first move, without Shift, widens only the right side (width 25). The same point with
    // Shift grows both sides (width 30), so the drawn feedback must change.
    rect.MouseMove(p.x() + 20, p.y(), 0);
    const std::vector<SurfaceRecord> before = view.overlaySurface.Records();
    ASSERT_EQ(before.size(), 1u);
    const int changesBefore = view.overlayChanges;
    // What the view does on a key press that changes the shift state.
    rect.MouseMove(p.x() + 20, p.y(), TrackShift::Shift);
    // A single record means the old feedback was removed before the new outline was drawn, not
    // just drawn over.
    ASSERT_EQ(view.overlaySurface.Records().size(), 1u);
    EXPECT_GT(view.overlayChanges, changesBefore);
    EXPECT_NE(view.overlaySurface.Records()[0].points, before[0].points);
    rect.MouseUp(p.x() + 20, p.y(), TrackShift::Shift);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FLOAT_EQ(changes[0].w, 30.0f);
}

TEST_F(TrackerTest, DisabledHandlesStartNoDrag)
{
    SetBox();
    rect.SetHandles(HandleSet::Corners | HandleSet::Rotation);
    int begun = 0;
    rect.onBegin = [&](TCustomTracker &) { ++begun; };
    // Handles 4 to 7 are the edge handles: top, right, bottom and left at 0 degrees. SetHandles
    // above left only the corners and the rotation handle.
    for (int edge = 4; edge < 8; ++edge) {
        const QPoint p = rect.HandlePos(edge);
        EXPECT_FALSE(rect.TrackAt(p.x(), p.y())) << "edge " << edge;
        EXPECT_EQ(rect.CursorAt(p.x(), p.y()), 0);
    }
    EXPECT_EQ(begun, 0);
    EXPECT_EQ(view.running, nullptr);
    const QPoint corner = rect.HandlePos(2);
    EXPECT_TRUE(rect.TrackAt(corner.x(), corner.y()));
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(view.running, &rect);
    // Releasing at the press point without moving ends the drag, which clears the view's running
    // tracker.
    rect.MouseUp(corner.x(), corner.y(), 0);
    EXPECT_EQ(view.running, nullptr);

    // An inactive tracker shows no handles and takes no clicks.
    rect.SetActive(false);
    EXPECT_FALSE(rect.TrackAt(corner.x(), corner.y()));
}

TEST_F(TrackerTest, HandlePositionsAndCursorsAtThreeAngles)
{
    // Centre (200, 200); the box 80 x 40 pixels, enlarged by 7 on every side.
    SetBox(0.0f);
    // Half sizes 40 and 20 px plus 7 put the corners at x = 200 ± 47 and y = 200 ± 27. The
    // rotation handle lies 65 px right of the centre.
    const QPoint at0[9] = {{153, 173}, {247, 173}, {247, 227}, {153, 227}, {200, 173},
                           {247, 200}, {200, 227}, {153, 200}, {265, 200}};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rect.HandlePos(i), at0[i]) << "handle " << i;

    SetBox(90.0f);
    // Turning (-47, -27) by 90 degrees gives (27, -47), so handle 0 moves to (227, 153).
    EXPECT_EQ(rect.HandlePos(0), QPoint(227, 153));
    EXPECT_EQ(rect.HandlePos(5), QPoint(200, 247));
    EXPECT_EQ(rect.HandlePos(8), QPoint(200, 265));

    SetBox(30.0f);
    // Handle 8: (65, 0) turned by 30 degrees = (56.29, 32.5).
    EXPECT_NEAR(rect.HandlePos(8).x(), 256, 1);
    EXPECT_NEAR(rect.HandlePos(8).y(), 232.5, 1);

    using namespace TrackerCursors;
    struct Case {
        float angle;
        int cursors[9];
    };
    // The cursor follows each handle's direction on screen. At 30 degrees the corners take the
    // straight arrows and the edges take the diagonal ones.
    const Case cases[] = {
        {0.0f,
         {kSizeDownRight, kSizeUpRight, kSizeDownRight, kSizeUpRight, kSizeVertical, kSizeHorizontal,
          kSizeVertical, kSizeHorizontal, kRotate}},
        {30.0f,
         {kSizeVertical, kSizeHorizontal, kSizeVertical, kSizeHorizontal, kSizeUpRight, kSizeDownRight,
          kSizeUpRight, kSizeDownRight, kRotate}},
        {90.0f,
         {kSizeUpRight, kSizeDownRight, kSizeUpRight, kSizeDownRight, kSizeHorizontal, kSizeVertical,
          kSizeHorizontal, kSizeVertical, kRotate}},
    };
    for (const Case &c : cases) {
        SetBox(c.angle);
        for (int i = 0; i < 9; ++i) {
            const QPoint p = rect.HandlePos(i);
            EXPECT_EQ(rect.CursorAt(p.x(), p.y()), c.cursors[i]) << "angle " << c.angle << " handle " << i;
        }
    }
    // The centre is not on any handle, so no cursor number is given.
    EXPECT_EQ(rect.CursorAt(200, 200), 0);
}

TEST_F(TrackerTest, HitTestReachesFourPixels)
{
    SetBox();
    const QPoint c = rect.HandlePos(2); // (247, 227)
    // A handle is hit within 4 px on each axis. Five pixels on either axis misses.
    for (const QPoint d : {QPoint(4, 4), QPoint(-4, -4), QPoint(4, -4), QPoint(0, 4)})
        EXPECT_EQ(rect.HandleAt(c.x() + d.x(), c.y() + d.y()), 2) << d.x() << "," << d.y();
    for (const QPoint d : {QPoint(5, 0), QPoint(0, -5), QPoint(-5, 5), QPoint(5, 5)})
        EXPECT_EQ(rect.HandleAt(c.x() + d.x(), c.y() + d.y()), -1) << d.x() << "," << d.y();

    // The ends (10, 10) and (30, 20) mm become (40, 40) and (120, 80) px, which are the points
    // probed below.
    TLineRecord l{10, 10, 30, 20, 0};
    line.SetLineRecord(l);
    line.RecalcHandles();
    EXPECT_EQ(line.HandleAt(40 + 4, 40 - 4), 0);
    EXPECT_EQ(line.HandleAt(120 - 4, 80 + 4), 1);
    EXPECT_EQ(line.HandleAt(40 + 5, 40), -1);
    EXPECT_EQ(line.CursorAt(120, 80), TrackerCursors::kPoint);
    // The midpoint of the line has no handle, so no cursor is given there.
    EXPECT_EQ(line.CursorAt(80, 60), 0);
}

TEST_F(TrackerTest, AdjustmentHandlesOfBothKinds)
{
    TAdjustHandle cart;
    cart.kind = AdjustHandleKind::Cartesian;
    cart.min1 = -0.5f;
    cart.max1 = 0.5f;
    cart.min2 = -0.5f;
    cart.max2 = 0.5f;
    TAdjustHandle polar;
    polar.kind = AdjustHandleKind::Polar;
    polar.min1 = 0.0f;
    polar.max1 = 2.0f;
    polar.min2 = -180.0f;
    polar.max2 = 180.0f;

    struct Case {
        const char *what;
        const TAdjustHandle *handle;
        double mx, my, w, h;
        float v1, v2;
    };
    // A cartesian value is the offset from the centre divided by the size. For example, (55 - 50)
    // / 20 = 0.25 and (52.5 - 50) / 10 = 0.25. Clamped case: 30 / 20 = 1.5 becomes 0.5, and -10 /
    // 10 = -1 becomes -0.5.
    const Case cases[] = {
        {"cartesian", &cart, 55, 52.5, 20, 10, 0.25f, 0.25f},
        {"cartesian, clamped", &cart, 80, 40, 20, 10, 0.5f, -0.5f},
        // A zero width counts as 1.
        {"cartesian, width 0", &cart, 50.25, 52.5, 0, 10, 0.25f, 0.25f},
        {"cartesian, both 0", &cart, 50.25, 49.75, 0, 0, 0.25f, -0.25f},
        {"polar", &polar, 55, 50, 20, 10, 0.25f, 0.0f},
        {"polar, below", &polar, 50, 55, 20, 10, 0.5f, 90.0f},
        // dx scaled by height / width: (5 x 10 / 1, 0) -> distance 50 / 10.
        {"polar, width 0", &polar, 55, 50, 0, 10, 2.0f, 0.0f},
        {"polar, height 0", &polar, 50, 50.5, 20, 0, 0.5f, 90.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The last argument is the box angle, which is zero for every case in this table.
        const TAdjustHandle r = TRectTracker::AdjustedHandle(*c.handle, c.mx, c.my, 50, 50, c.w, c.h, 0);
        EXPECT_TRUE(std::isfinite(r.value1) && std::isfinite(r.value2));
        EXPECT_NEAR(r.value1, c.v1, 1e-5);
        EXPECT_NEAR(r.value2, c.v2, 1e-4);
    }

    // A polar angle is brought into the handle's range: 270 for a range
    // of 0 ... 360 rather than -90.
    TAdjustHandle full = polar;
    full.min2 = 0.0f;
    full.max2 = 360.0f;
    // The point (50, 45) lies straight above the centre. That gives -90 degrees, which is shifted
    // into the range 0 to 360 as 270.
    EXPECT_NEAR(TRectTracker::AdjustedHandle(full, 50, 45, 50, 50, 20, 10, 0).value2, 270.0, 1e-4);
    // The box's angle is taken off.
    EXPECT_NEAR(TRectTracker::AdjustedHandle(cart, 50, 55, 50, 50, 20, 10, 90).value1, 0.25, 1e-5);
}

TEST_F(TrackerTest, AdjustmentDragCallsBackBeforeAndAfter)
{
    TAdjustHandle cart;
    cart.min1 = -0.5f;
    cart.max1 = 0.5f;
    cart.min2 = -0.5f;
    cart.max2 = 0.5f;
    rect.SetAdjustHandleCount(1);
    rect.SetAdjustHandle(0, cart);
    // With value 0 and a box of zero width, the adjustment handle sits on the centre, (200, 200)
    // px.
    SetBox(0.0f, 0.0f, 10.0f); // no width
    std::vector<float> seen;
    int ended = 0;
    rect.onAdjust = [&](TCustomTracker &, int i, TAdjustHandle &h) {
        EXPECT_EQ(i, 0);
        seen.push_back(h.value1);
    };
    rect.onAdjustEnd = [&](TCustomTracker &, int i, TAdjustHandle &h) {
        EXPECT_EQ(i, 0);
        EXPECT_FLOAT_EQ(h.value2, 0.25f);
        ++ended;
    };
    const QPoint p = rect.HandlePos(TRectTracker::kAdjustBase);
    EXPECT_EQ(p, QPoint(200, 200));
    EXPECT_EQ(rect.CursorAt(p.x(), p.y()), TrackerCursors::kPoint);
    ASSERT_TRUE(rect.TrackAt(p.x(), p.y()));
    // A width of 0 counts as 1, so 0.25 mm gives value1 = 0.25. The height is 10, so 2.5 mm gives
    // value2 = 0.25, which is what onAdjustEnd checks.
    rect.MouseMove(p.x() + 1, p.y() + 10, 0); // (0.25 mm, 2.5 mm)
    rect.MouseUp(p.x() + 1, p.y() + 10, 0);
    ASSERT_EQ(seen.size(), 3u); // down, before, after
    EXPECT_FLOAT_EQ(seen[1], 0.0f);
    EXPECT_FLOAT_EQ(seen[2], 0.25f);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(changes.empty()) << "an adjustment changes no geometry";
    EXPECT_TRUE(std::isfinite(rect.AdjustHandle(0).value1));
}

TEST_F(TrackerTest, LineEndPointSnapsToTheGrid)
{
    line.SetLineRecord({10, 10, 30, 20, 0});
    std::vector<TLineRecord> got;
    line.onLineChange = [&](TCustomTracker &, const TLineRecord &r) { got.push_back(r); };
    line.RecalcHandles();
    ASSERT_TRUE(line.TrackAt(120, 80));
    // The record's last field goes from 0 to 1, matching handle 1, which is the end being dragged
    // here.
    line.MouseMove(120 + 28, 80 + 12, 0); // (7, 3) mm -> 37, 23 -> snapped 35, 25
    EXPECT_EQ(view.overlaySurface.Records().size(), 1u);
    line.MouseUp(120 + 28, 80 + 12, 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (TLineRecord{10, 10, 35, 25, 1}));
    EXPECT_TRUE(view.overlaySurface.IsEmpty());
    EXPECT_EQ(view.running, nullptr);
}

TEST_F(TrackerTest, CursorPicturesExistForEveryNumber)
{
    // Each of these cursor numbers must have a picture with at least one non-transparent pixel.
    // The scan stops at the first such pixel.
    for (int n : {200, 201, 202, 203, 204, 205, 210, 211, 212, 213, 214}) {
        const QImage image = TrackerCursors::Pixmap(n).toImage();
        ASSERT_FALSE(image.isNull()) << n;
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) != 0;
        EXPECT_TRUE(drawn) << n;
    }
    // Number 206 has no picture, and 211 and 213 must be drawn differently.
    EXPECT_TRUE(TrackerCursors::Pixmap(206).isNull());
    EXPECT_NE(TrackerCursors::Pixmap(211).toImage(), TrackerCursors::Pixmap(213).toImage());
}

} // namespace
