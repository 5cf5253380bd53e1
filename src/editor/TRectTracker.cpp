/*
 * Tracks the handles of a box-shaped figure that may be turned. There are four corner and four
 * edge size handles, one rotation handle right of the box, and up to kMaxAdjustHandles adjust
 * handles. All are placed in pixels from a centre-based geometry in millimetres and turned about
 * the centre by its angle. HandleAt finds the handle under the mouse and its grab offset; DragDown
 * records the start geometry, DragMove reshapes, turns or adjusts from that start, and DragUp
 * hands the result to onChange or onAdjustEnd. During a drag the outline is drawn in XOR on the
 * view's overlay: it is toggled off before each change and on after it, so m_feedbackShown must
 * follow every drawing.
 */
#include "editor/TRectTracker.h"

#include "editor/TrackerCursors.h"
#include "geometry/GeometryUtils.h"
#include "geometry/Rasten.h"
#include "geometry/TScaleCanvas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Degrees per radian (180/π).
constexpr double kRadToDeg = 57.295779513082320877;

// Turns v by angle degrees (clockwise on the screen, as figures turn).
QPointF Turn(double x, double y, double angle)
{
    // A non-finite angle counts as 0, so a damaged angle gives an unturned point instead of NaN.
    // Example: Turn(1, 0, 90) gives (0, 1), one pixel down on the screen.
    const double a = (std::isfinite(angle) ? angle : 0.0) * kDegToRad;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {x * c - y * s, x * s + y * c};
}

int RoundToInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    // The clamp keeps the cast to int from overflowing; NaN and infinity were already mapped to 0.
    v = std::clamp(v, -1.0e9, 1.0e9);
    return static_cast<int>(std::lround(v));
}

// Clamps without asking the bounds to be ordered (the handle records come
// from files); a non-finite value gives the lower bound.
float ClampTo(double v, float lo, float hi)
{
    if (!std::isfinite(v))
        return std::isfinite(lo) ? lo : 0.0f;
    // The upper bound is applied first, so with reversed bounds the lower one wins. Example:
    // ClampTo(5, 3, 1) becomes 1, then 3.
    if (v > hi)
        v = hi;
    if (v < lo)
        v = lo;
    return static_cast<float>(v);
}

// Which side of the box a size handle sits on: -1 left/top, 0 middle, +1
// right/bottom.
constexpr int kSideX[8] = {-1, 1, 1, -1, 0, 1, 0, -1};
// Indices 0–3 are the corners (top-left, top-right, bottom-right, bottom-left) and 4–7 the edge
// middles (top, right, bottom, left), in the same order as PlaceHandles stores them.
constexpr int kSideY[8] = {-1, -1, 1, 1, -1, 0, 1, 0};

// The size cursor for a handle direction in degrees.
int SizeCursor(double degrees)
{
    // A size cursor points both ways, so directions 180° apart share one. A negative remainder is
    // moved into [0, 180). Example: -45 becomes 135, which gives kSizeUpRight.
    double d = std::fmod(degrees, 180.0);
    if (d < 0)
        d += 180.0;
    if (d < 22.5)
        return TrackerCursors::kSizeHorizontal;
    if (d < 67.5)
        return TrackerCursors::kSizeDownRight;
    if (d < 112.5)
        return TrackerCursors::kSizeVertical;
    if (d < 157.5)
        return TrackerCursors::kSizeUpRight;
    return TrackerCursors::kSizeHorizontal;
}

// XOR drawing: painting the same outline a second time restores what was under it. This is what
// lets ToggleFeedback hide a frame by drawing it again.
void SetupFeedbackPen(Surface &s, TColor colour)
{
    s.SetPen({PenStyle::Solid, 1, colour});
    s.SetBrush(TrackerBrush(BrushStyle::Clear, TColor::FromRgb(255, 255, 255)));
    s.SetRop2(Rop2::XorPen);
}

} // namespace

TRectTracker::TRectTracker(TrackerView &view) : TTrackerBase(view) {}

// m_geometry.x and y are the box centre in millimetres, so this is the turning point of every
// handle.
QPoint TRectTracker::Centre() const
{
    const TScaleCanvas &c = m_view.TrackCanvas();
    return {c.MMToPixelX(m_geometry.x), c.MMToPixelY(m_geometry.y)};
}

// The unturned pixel box is widened by kHandleMargin so the handles sit outside the figure. Index
// 8 lies kRotationDistance pixels right of the right edge's middle. All points are then turned
// about the centre, and m_bounds becomes their bounding box.
void TRectTracker::PlaceHandles()
{
    const TScaleCanvas &c = m_view.TrackCanvas();
    const TGeometryRecord &g = m_geometry;
    const int l = c.MMToPixelX(g.x - g.w / 2) - kHandleMargin;
    const int t = c.MMToPixelY(g.y - g.h / 2) - kHandleMargin;
    const int r = c.MMToPixelX(g.x + g.w / 2) + kHandleMargin;
    const int b = c.MMToPixelY(g.y + g.h / 2) + kHandleMargin;
    const int mx = (l + r) / 2;
    const int my = (t + b) / 2;
    std::array<QPoint, 9> p = {QPoint(l, t),  QPoint(r, t),  QPoint(r, b),
                               QPoint(l, b),  QPoint(mx, t), QPoint(r, my),
                               QPoint(mx, b), QPoint(l, my), QPoint(r + kRotationDistance, my)};
    std::array<QPoint, kMaxAdjustHandles> a{};
    // Only the first m_adjustCount entries are placed; the remaining entries stay at the origin
    // and are never hit-tested or drawn.
    for (int i = 0; i < m_adjustCount; ++i) {
        double hx = 0;
        double hy = 0;
        AdjustHandlePosition(m_adjust[std::size_t(i)], g.x, g.y, g.w, g.h, hx, hy);
        a[std::size_t(i)] = QPoint(c.MMToPixelX(float(hx)), c.MMToPixelY(float(hy)));
    }
    const QPoint centre = Centre();
    const auto turn = [&](QPoint &q) {
        const QPointF d = Turn(q.x() - centre.x(), q.y() - centre.y(), g.angle);
        q = QPoint(centre.x() + RoundToInt(d.x()), centre.y() + RoundToInt(d.y()));
    };
    for (QPoint &q : p)
        turn(q);
    for (int i = 0; i < m_adjustCount; ++i)
        turn(a[std::size_t(i)]);
    m_handles = p;
    m_adjustPos = a;
    int x0 = p[0].x(), y0 = p[0].y(), x1 = x0, y1 = y0;
    const auto take = [&](const QPoint &q) {
        x0 = std::min(x0, q.x());
        y0 = std::min(y0, q.y());
        x1 = std::max(x1, q.x());
        y1 = std::max(y1, q.y());
    };
    for (const QPoint &q : p)
        take(q);
    for (int i = 0; i < m_adjustCount; ++i)
        take(a[std::size_t(i)]);
    // Right and bottom get +1, so the box is exclusive at its far edges and still covers the
    // outermost pixels.
    m_bounds = {x0, y0, x1 + 1, y1 + 1};
}

TRect TRectTracker::HandleBounds() const
{
    return m_bounds;
}

// Numbering: 0–8 are the fixed handles, and kAdjustBase + i is adjust handle i. Any other number
// gives the origin.
QPoint TRectTracker::HandlePos(int handle) const
{
    if (handle >= 0 && handle < 9)
        return m_handles[std::size_t(handle)];
    const int i = handle - kAdjustBase;
    if (i >= 0 && i < kMaxAdjustHandles)
        return m_adjustPos[std::size_t(i)];
    return {};
}

// The first match wins, in the order corners, edges, rotation, adjust; where handles overlap on a
// small box, a corner takes precedence. Size handles are hit only when their group is enabled in
// m_handleSet, while adjust handles are always hit. For rotation and adjust handles, m_grab keeps
// the mouse's offset from the handle centre, so the drag follows the handle's centre.
int TRectTracker::HandleAt(int x, int y)
{
    if (m_handleSet & HandleSet::Corners)
        for (int i = 0; i < 4; ++i)
            if (Near(m_handles[std::size_t(i)], x, y))
                return i;
    if (m_handleSet & HandleSet::Edges)
        for (int i = 4; i < 8; ++i)
            if (Near(m_handles[std::size_t(i)], x, y))
                return i;
    if ((m_handleSet & HandleSet::Rotation) && Near(m_handles[8], x, y)) {
        m_grab = QPoint(x, y) - m_handles[8];
        return kRotationHandle;
    }
    for (int i = 0; i < m_adjustCount; ++i)
        if (Near(m_adjustPos[std::size_t(i)], x, y)) {
            m_grab = QPoint(x, y) - m_adjustPos[std::size_t(i)];
            return kAdjustBase + i;
        }
    return -1;
}

// Outside a drag the handles are placed anew. During a drag they stay where the drag began, so hit
// tests refer to the starting positions. A return of 0 means no handle.
int TRectTracker::CursorAt(int x, int y)
{
    if (!m_dragging)
        RecalcHandles();
    const int h = HandleAt(x, y);
    if (h < 0)
        return 0;
    if (h >= kAdjustBase)
        return TrackerCursors::kPoint;
    if (h == kRotationHandle)
        return TrackerCursors::kRotate;
    // The box's own x direction on screen runs from the centre to the rotation handle; each size
    // handle adds its own offset. Example: at angle 0, handle 0 gives -135, which folds to 45 and
    // so to kSizeDownRight.
    const QPoint c = Centre();
    const double dir =
        std::atan2(double(m_handles[8].y() - c.y()), double(m_handles[8].x() - c.x())) * kRadToDeg;
    static constexpr double kAdd[8] = {-135, -45, 45, 135, -90, 0, 90, 180};
    return SizeCursor(dir + kAdd[h]);
}

// Handles of a disabled group are drawn silver on white rather than left out. Corner and edge
// handles are lime squares, the rotation handle a red circle, and each adjust handle a yellow
// diamond of radius kHitTolerance. The canvas state is saved and restored around the drawing.
void TRectTracker::DrawHandles()
{
    if (!m_active)
        return;
    if (!m_dragging)
        RecalcHandles();
    Surface *s = m_view.TrackCanvas().GetSurface();
    s->SaveState();
    // CopyPen makes the handles overwrite the picture; the XOR mode of the feedback would invert
    // them instead.
    s->SetRop2(Rop2::CopyPen);
    const TPen black{PenStyle::Solid, 1, TColor::FromRgb(0, 0, 0)};
    const TPen silver{PenStyle::Solid, 1, TColor::FromRgb(192, 192, 192)};
    const TBrush white = TrackerBrush(BrushStyle::Solid, TColor::FromRgb(255, 255, 255));
    const auto square = [&](const QPoint &p, bool enabled, TColor fill, bool round) {
        s->SetPen(enabled ? black : silver);
        s->SetBrush(enabled ? TrackerBrush(BrushStyle::Solid, fill) : white);
        const TRect r{p.x() - kHandleHalf, p.y() - kHandleHalf, p.x() + kHandleHalf + 1,
                      p.y() + kHandleHalf + 1};
        if (round)
            s->Ellipse(r);
        else
            s->Rectangle(r);
    };
    const TColor lime = TColor::FromRgb(0, 255, 0);
    for (int i = 0; i < 4; ++i)
        square(m_handles[std::size_t(i)], m_handleSet & HandleSet::Corners, lime, false);
    for (int i = 4; i < 8; ++i)
        square(m_handles[std::size_t(i)], m_handleSet & HandleSet::Edges, lime, false);
    square(m_handles[8], m_handleSet & HandleSet::Rotation, TColor::FromRgb(255, 0, 0), true);
    s->SetPen(black);
    s->SetBrush(TrackerBrush(BrushStyle::Solid, TColor::FromRgb(255, 255, 0)));
    for (int i = 0; i < m_adjustCount; ++i) {
        const QPoint c = m_adjustPos[std::size_t(i)];
        const int r = kHitTolerance;
        const QPoint d[4] = {QPoint(c.x(), c.y() - r), QPoint(c.x() + r, c.y()), QPoint(c.x(), c.y() + r),
                             QPoint(c.x() - r, c.y())};
        s->Polygon(d);
    }
    s->RestoreState();
}

// Turns a pixel point by the negative angle about the centre, giving its place in the box's
// unturned frame.
QPoint TRectTracker::RotatedBack(const QPoint &p) const
{
    const QPoint c = Centre();
    const QPointF d = Turn(p.x() - c.x(), p.y() - c.y(), -double(m_geometry.angle));
    return {c.x() + RoundToInt(d.x()), c.y() + RoundToInt(d.y())};
}

// With Ctrl the step is always 0.1°. Otherwise rings around the centre set the step: each ring is
// a sixteenth of the screen width (integer division) plus 20 px, with coarser steps near the
// centre. Example: width 1600 gives s = 100; a distance of 90 gives 15°, 150 gives 10°, and 420 or
// more gives 0.1°.
double TRectTracker::RotationStep(double distance, int shift, int *cursor) const
{
    static constexpr double kSteps[5] = {15.0, 10.0, 5.0, 1.0, 0.1};
    int ring = 4;
    if (!(shift & TrackShift::Ctrl)) {
        const double s = std::max(0, m_view.TrackScreenWidth()) / 16;
        ring = 0;
        while (ring < 4 && !(distance < (ring + 1) * s + 20))
            ++ring;
    }
    // The cursor is kRotateStep15 offset by the ring index.
    if (cursor)
        *cursor = TrackerCursors::kRotateStep15 + ring;
    return kSteps[ring];
}

// Finite inputs are required; otherwise the handle comes back unchanged. Linear handles store the
// offset from the centre as fractions of the width and height. Example: w = 40 with a point 10 mm
// right of the centre gives value1 = 0.25.
TAdjustHandle TRectTracker::AdjustedHandle(const TAdjustHandle &handle, double mx, double my, double cx,
                                           double cy, double w, double h, double angle)
{
    if (!std::isfinite(mx) || !std::isfinite(my) || !std::isfinite(cx) || !std::isfinite(cy) ||
        !std::isfinite(w) || !std::isfinite(h))
        return handle;
    // The point in the box's own axes.
    const QPointF d = Turn(mx - cx, my - cy, -angle);
    // A box without width or height counts that side as 1, so nothing is
    // divided by zero and no NaN reaches the stored handle.
    const double ww = w == 0.0 ? 1.0 : w;
    const double hh = h == 0.0 ? 1.0 : h;
    TAdjustHandle r = handle;
    // Polar handles first scale x by h/w, so the box's ellipse becomes a circle. They then store
    // the angle in degrees as value2 and the radius as a fraction of the height as value1.
    // Example: w = 40, h = 20 and a point 10 mm right of the centre give dx = 5, angle 0 and
    // value1 = 0.25.
    if (handle.kind == AdjustHandleKind::Polar) {
        const double dx = d.x() * hh / ww;
        const double dy = d.y();
        double a = std::atan2(dy, dx) * kRadToDeg;
        // The angle is first raised to at least min2 by whole turns; this happens only when min2
        // is finite and above -1e6.
        const double lo = handle.min2;
        if (std::isfinite(lo) && lo > -1.0e6) {
            while (a < lo)
                a += 360.0;
        }
        // An angle more than half a turn beyond the range's middle is taken one turn back, so an
        // angle just outside the range clamps to the nearer bound. Example: range 0–90 and a = -10
        // gives 350, then -10, which clamps to 0 instead of 90.
        const double middle = (double(handle.min2) + double(handle.max2)) / 2.0;
        if (std::isfinite(middle) && a > middle + 180.0)
            a -= 360.0;
        r.value2 = ClampTo(a, handle.min2, handle.max2);
        r.value1 = ClampTo(std::hypot(dx, dy) / hh, handle.min1, handle.max1);
    } else {
        r.value1 = ClampTo(d.x() / ww, handle.min1, handle.max1);
        r.value2 = ClampTo(d.y() / hh, handle.min2, handle.max2);
    }
    return r;
}

// m_activeHandle must already name the grabbed handle. For an adjust handle, onAdjust gets its
// current value once and no frame is drawn.
void TRectTracker::DragDown(int x, int y, int)
{
    m_startRect = m_bounds;
    m_down = QPoint(x, y);
    m_current = m_down;
    if (m_activeHandle >= kAdjustBase) {
        const int i = m_activeHandle - kAdjustBase;
        if (onAdjust)
            onAdjust(*this, i, m_adjust[std::size_t(i)]);
        return;
    }
    m_geometry.mode = m_activeHandle;
    m_startGeometry = m_geometry;
    // m_rotationMouse starts at the handle centre, because the grab offset is taken off the mouse
    // point.
    m_downRotated = RotatedBack(m_down);
    m_rotationMouse = m_down - m_grab;
    // The first toggle shows the starting frame, so m_feedbackShown is true from here on.
    ToggleFeedback();
}

// Only adjust, rotation and size handles react; any other value changes nothing.
void TRectTracker::DragMove(int x, int y, int shift)
{
    m_current = QPoint(x, y);
    if (m_activeHandle >= kAdjustBase)
        MoveAdjust(x, y);
    else if (m_activeHandle == kRotationHandle)
        MoveRotation(x, y, shift);
    else if (m_activeHandle >= 0)
        MoveSize(x, y, shift);
}

void TRectTracker::MoveSize(int x, int y, int shift)
{
    const TScaleCanvas &c = m_view.TrackCanvas();
    const TGeometryRecord &g0 = m_startGeometry;
    // The mouse offset in the box's own axes (the start geometry's frame).
    const QPointF local = Turn(x - m_down.x(), y - m_down.y(), -double(g0.angle));
    // Shift doubles the offset and leaves the centre in place, so the box grows by the same amount
    // on both sides.
    const double k = (shift & TrackShift::Shift) ? 2.0 : 1.0;
    const double dx = k * c.PixelToMMLength(float(local.x()));
    const double dy = k * c.PixelToMMLength(float(local.y()));
    const int hnd = m_activeHandle;
    double w = g0.w;
    double h = g0.h;
    if (kSideX[hnd] != 0)
        w = Rasten::SnapMM(g0.w + kSideX[hnd] * dx);
    if (kSideY[hnd] != 0)
        h = Rasten::SnapMM(g0.h + kSideY[hnd] * dy);
    // Example: w = 40, h = 20, bottom-right corner dragged by (10, 10) mm at angle 0. Then w = 50
    // and h = 30; the factors are 1.25 against 1.5, so h becomes 25.
    if (hnd < 4 && g0.w != 0.0f && g0.h != 0.0f) {
        // Corners keep the starting proportions, with the smaller factor.
        if (h / g0.h > w / g0.w)
            h = g0.h * w / g0.w;
        else
            w = g0.w * h / g0.h;
    }
    // Continuing the example: fx = -20 + 25 = 5 and fy = -10 + 12.5 = 2.5. The centre moves by (5,
    // 2.5), so the top-left corner stays at (x-20, y-10).
    TGeometryRecord g = g0;
    if (!(shift & TrackShift::Shift)) {
        // The opposite corner or side stays: the new centre lies half the
        // new size from it, in the box's axes.
        const double fx = -kSideX[hnd] * g0.w / 2.0 + kSideX[hnd] * w / 2.0;
        const double fy = -kSideY[hnd] * g0.h / 2.0 + kSideY[hnd] * h / 2.0;
        const QPointF d = Turn(fx, fy, g0.angle);
        g.x = float(g0.x + d.x());
        g.y = float(g0.y + d.y());
    }
    // The centre was found from the signed sizes; only the stored sizes become positive, so
    // dragging past the opposite side mirrors the box instead of giving it a negative size.
    g.w = float(std::fabs(w));
    g.h = float(std::fabs(h));
    // A non-finite result is dropped, and the last frame stays shown.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.w) || !std::isfinite(g.h))
        return;
    g.mode = hnd;
    if (g == m_geometry)
        return;
    // The old frame must be erased by XOR while m_geometry still describes it; swapping these
    // steps would leave the old outline on the overlay.
    if (m_feedbackShown)
        ToggleFeedback();
    m_geometry = g;
    ToggleFeedback();
}

void TRectTracker::MoveRotation(int x, int y, int shift)
{
    const TScaleCanvas &c = m_view.TrackCanvas();
    const TGeometryRecord &g0 = m_startGeometry;
    const QPoint centre(c.MMToPixelX(g0.x), c.MMToPixelY(g0.y));
    // The grab offset is removed, so the angle is measured at the handle's centre, not at the
    // point where the mouse caught it.
    const QPoint p = QPoint(x, y) - m_grab;
    const double dx = p.x() - centre.x();
    const double dy = p.y() - centre.y();
    int cursor = 0;
    const double step = RotationStep(std::hypot(dx, dy), shift, &cursor);
    m_view.SetTrackCursor(cursor);
    const double raw = std::atan2(dy + 1.0, dx + 1.0) * kRadToDeg;
    TGeometryRecord g = g0;
    // The raw angle is rounded to a whole number of steps. Example: 37.3° with a 15° step gives
    // 30°.
    g.angle = float(std::round(raw / step) * step);
    // Fine steps are rounded again to tenths, so float leftovers such as 37.299999 are not stored.
    if (step < 1.0)
        g.angle = float(std::round(double(g.angle) * 10.0) / 10.0);
    // The 0.05 mm minimum keeps the division by g0.w away from zero. Example: w = 40, h = 20, and
    // the mouse 5 mm further from the centre than at the start give w = 50, h = 25.
    if ((shift & TrackShift::Shift) && g0.w >= 0.05f) {
        // The width grows by twice the change of the distance from the
        // centre; the height follows. Neither goes below 0: the box does
        // not turn inside out.
        const QPoint p0 = m_down - m_grab;
        const double d0 = std::hypot(double(p0.x() - centre.x()), double(p0.y() - centre.y()));
        const double change = c.PixelToMMLength(float(std::hypot(dx, dy) - d0));
        const double w = std::max(0.0, double(g0.w) + 2.0 * change);
        if (std::isfinite(w)) {
            g.w = float(w);
            g.h = float(double(g0.h) * w / double(g0.w));
        }
    }
    g.mode = kRotationHandle;
    // The frame is redrawn when the mouse moves even if the snapped angle stays, because the
    // rotation line follows the mouse.
    if (g == m_geometry && p == m_rotationMouse)
        return;
    if (m_feedbackShown)
        ToggleFeedback();
    m_geometry = g;
    m_rotationMouse = p;
    ToggleFeedback();
}

void TRectTracker::MoveAdjust(int x, int y)
{
    const int i = m_activeHandle - kAdjustBase;
    TAdjustHandle &handle = m_adjust[std::size_t(i)];
    const TScaleCanvas &c = m_view.TrackCanvas();
    const QPoint p = QPoint(x, y) - m_grab;
    // The box is not changed while an adjust handle is dragged, so m_geometry still equals the
    // start geometry.
    const TAdjustHandle next = AdjustedHandle(handle, c.PixelToMMX(p.x()), c.PixelToMMY(p.y()), m_geometry.x,
                                              m_geometry.y, m_geometry.w, m_geometry.h, m_geometry.angle);
    // onAdjust sees the value before the change and again after it. A receiver that toggles its
    // drawing, as the XOR frame does, therefore erases the old state and shows the new one.
    if (onAdjust)
        onAdjust(*this, i, handle);
    handle = next;
    if (onAdjust)
        onAdjust(*this, i, handle);
}

void TRectTracker::DragUp(int, int, int)
{
    // An adjust drag ends by passing the final handle to onAdjustEnd; the box geometry is not
    // reported.
    if (m_activeHandle >= kAdjustBase) {
        const int i = m_activeHandle - kAdjustBase;
        if (onAdjustEnd)
            onAdjustEnd(*this, i, m_adjust[std::size_t(i)]);
        return;
    }
    // The frame is hidden before onChange, so the figure redraws on a clean overlay.
    if (m_feedbackShown)
        ToggleFeedback();
    m_geometry.mode = m_activeHandle;
    // A copy: the figure's setters load the records again as they go.
    const TGeometryRecord g = m_geometry;
    if (onChange)
        onChange(*this, g);
}

// Calling this twice leaves the overlay as it was; m_feedbackShown records whether a frame is
// visible at the moment. The rotation line is drawn only together with the frame of a rotation
// drag.
void TRectTracker::ToggleFeedback()
{
    m_feedbackShown = !m_feedbackShown;
    DrawFrame();
    if (m_activeHandle == kRotationHandle)
        DrawRotationLine();
    m_view.OverlayChanged();
}

void TRectTracker::DrawFrame()
{
    TScaleCanvas &o = m_view.TrackOverlay();
    Surface *s = o.GetSurface();
    s->SaveState();
    // The mode is set first, so onFeedback can tell which handle is being dragged.
    m_geometry.mode = m_activeHandle;
    s->SetBrush(TrackerBrush(BrushStyle::Clear, TColor::FromRgb(255, 255, 255)));
    TPen pen = s->Pen();
    pen.width = 1;
    s->SetPen(pen);
    bool handled = false;
    // onFeedback may draw the figure's own outline and set handled; otherwise a blue turned
    // rectangle is drawn.
    if (onFeedback)
        onFeedback(*this, m_geometry, handled);
    if (!handled) {
        SetupFeedbackPen(*s, TColor::FromRgb(0, 0, 255));
        const TGeometryRecord &g = m_geometry;
        const std::vector<QPoint> pts =
            o.PolygonRectPoints(g.x - g.w / 2, g.y - g.h / 2, g.x + g.w / 2, g.y + g.h / 2, g.angle);
        s->Polyline(pts);
    }
    s->RestoreState();
}

void TRectTracker::DrawRotationLine()
{
    TScaleCanvas &o = m_view.TrackOverlay();
    Surface *s = o.GetSurface();
    s->SaveState();
    SetupFeedbackPen(*s, TColor::FromRgb(255, 192, 192));
    // The line runs from the current centre to the handle point, drawn in XOR like the frame so a
    // second drawing removes it.
    const QPoint c(o.MMToPixelX(m_geometry.x), o.MMToPixelY(m_geometry.y));
    const QPoint line[2] = {c, m_rotationMouse};
    s->Polyline(line);
    s->RestoreState();
}
