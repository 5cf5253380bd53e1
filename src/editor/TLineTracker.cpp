/*
 * Implements the line tracker on top of TTrackerBase. The end points, held in millimetres in
 * m_line, are mapped to view pixels by PlaceHandles, hit-tested by HandleAt and drawn as diamonds.
 * DragDown snapshots the line and the press point. Each DragMove recomputes the moved end from
 * that snapshot rather than from the previous move, and redraws the XOR feedback only when the
 * snapped line actually changed. DragUp takes the feedback off and passes a copy of the final line
 * to onLineChange.
 */
#include "editor/TLineTracker.h"

#include "editor/TrackerCursors.h"
#include "geometry/Rasten.h"
#include "geometry/TScaleCanvas.h"

#include <algorithm>
#include <array>

namespace {

// A diamond reaching r pixels from its centre, as a closed polygon.
std::array<QPoint, 4> Diamond(const QPoint &c, int r)
{
    // Listed top, right, bottom, left, which runs clockwise on screen.
    return {QPoint(c.x(), c.y() - r), QPoint(c.x() + r, c.y()), QPoint(c.x(), c.y() + r),
            QPoint(c.x() - r, c.y())};
}

} // namespace

TLineTracker::TLineTracker(TrackerView &view) : TTrackerBase(view) {}

int TLineTracker::HandleAt(int x, int y)
{
    // The first end wins when both ends are within reach, as with a zero-length line.
    if (Near(m_p1, x, y))
        return 0;
    if (Near(m_p2, x, y))
        return 1;
    return -1;
}

int TLineTracker::CursorAt(int x, int y)
{
    // Handles are recalculated only outside a drag; during a drag the positions taken at the press
    // are kept.
    if (!m_dragging)
        RecalcHandles();
    return HandleAt(x, y) >= 0 ? TrackerCursors::kPoint : 0;
}

void TLineTracker::PlaceHandles()
{
    const TScaleCanvas &c = m_view.TrackCanvas();
    m_p1 = QPoint(c.MMToPixelX(m_line.x1), c.MMToPixelY(m_line.y1));
    m_p2 = QPoint(c.MMToPixelX(m_line.x2), c.MMToPixelY(m_line.y2));
}

TRect TLineTracker::HandleBounds() const
{
    // Right and bottom are one past the larger coordinate, so a line with both ends at (10,20)
    // still gives the non-empty box 10,20 to 11,21.
    return {std::min(m_p1.x(), m_p2.x()), std::min(m_p1.y(), m_p2.y()), std::max(m_p1.x(), m_p2.x()) + 1,
            std::max(m_p1.y(), m_p2.y()) + 1};
}

void TLineTracker::DrawHandles()
{
    // An inactive tracker draws nothing.
    if (!m_active)
        return;
    if (!m_dragging)
        RecalcHandles();
    TScaleCanvas &c = m_view.TrackCanvas();
    Surface *s = c.GetSurface();
    // Copy mode with a black outline and a lime fill; saving and restoring the state leaves the
    // surface's pen, brush and mode as they were.
    s->SaveState();
    s->SetRop2(Rop2::CopyPen);
    s->SetPen({PenStyle::Solid, 1, TColor::FromRgb(0, 0, 0)});
    s->SetBrush(TrackerBrush(BrushStyle::Solid, TColor::FromRgb(0, 255, 0)));
    for (const QPoint &p : {m_p1, m_p2}) {
        const std::array<QPoint, 4> d = Diamond(p, kHitTolerance);
        s->Polygon(d);
    }
    s->RestoreState();
}

void TLineTracker::DragDown(int x, int y, int)
{
    // The handles, their bounds and the line are snapshotted at the press, and then the first
    // feedback is drawn.
    RecalcHandles();
    m_startRect = HandleBounds();
    m_startLine = m_line;
    m_down = QPoint(x, y);
    ToggleFeedback();
}

void TLineTracker::DragMove(int x, int y, int)
{
    const TScaleCanvas &c = m_view.TrackCanvas();
    // Offsets are measured from the press point and converted to millimetres. For example, 10
    // pixels at 4 pixels per mm is 2.5 mm before snapping.
    const float dx = c.PixelToMMLength(static_cast<float>(x - m_down.x()));
    const float dy = c.PixelToMMLength(static_cast<float>(y - m_down.y()));
    TLineRecord line = m_startLine;
    // Handle 0 moves the first end; any other value moves the second.
    if (m_activeHandle == 0) {
        line.x1 = static_cast<float>(Rasten::SnapMM(line.x1 + dx));
        line.y1 = static_cast<float>(Rasten::SnapMM(line.y1 + dy));
    } else {
        line.x2 = static_cast<float>(Rasten::SnapMM(line.x2 + dx));
        line.y2 = static_cast<float>(Rasten::SnapMM(line.y2 + dy));
    }
    // Both lines get the same mode before the comparison, so only a change of coordinates counts
    // as a change.
    line.mode = m_activeHandle;
    m_line.mode = m_activeHandle;
    if (line == m_line)
        return;
    // Drawing the old feedback once more erases it before the new line is drawn.
    if (m_feedbackShown)
        ToggleFeedback();
    m_line = line;
    ToggleFeedback();
}

void TLineTracker::DragUp(int, int, int)
{
    m_line.mode = m_activeHandle;
    // The feedback is taken off before the callback runs, so none is left on the overlay.
    if (m_feedbackShown)
        ToggleFeedback();
    // A copy: the figure's setters load the records again as they go.
    const TLineRecord line = m_line;
    if (onLineChange)
        onLineChange(*this, line);
}

void TLineTracker::ToggleFeedback()
{
    // The flag flips on every call, so calls pair up as draw and erase. A callback that sets
    // handled draws the feedback itself, and the default line is then skipped.
    m_feedbackShown = !m_feedbackShown;
    m_line.mode = m_activeHandle;
    bool handled = false;
    if (onLineFeedback)
        onLineFeedback(*this, m_line, handled);
    if (!handled) {
        TScaleCanvas &o = m_view.TrackOverlay();
        Surface *s = o.GetSurface();
        s->SaveState();
        s->SetPen({PenStyle::Solid, 1, TColor::FromRgb(128, 128, 255)});
        // In XOR mode, drawing the same line twice restores the overlay's pixels.
        s->SetRop2(Rop2::XorPen);
        o.Line(m_line.x1, m_line.y1, m_line.x2, m_line.y2);
        s->RestoreState();
    }
    // Asks the view to repaint so the changed overlay shows.
    m_view.OverlayChanged();
}
