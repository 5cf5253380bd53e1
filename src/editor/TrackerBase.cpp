/*
 * Keeps the drag bookkeeping the trackers share. TrackAt starts a drag only on a hit handle.
 * MouseDown and MouseMove forward to the subclass only while m_dragging is set. MouseUp clears the
 * flag, removes the feedback, restores the cursor, calls onEnd and repaints the handles. Handle
 * repaints cover HandleBounds inflated by kHandleRepaint.
 */
#include "editor/TrackerBase.h"

#include <cstdlib>

namespace {

TRect Inflate(const TRect &r, int d)
{
    return {r.left - d, r.top - d, r.right + d, r.bottom + d};
}

} // namespace

bool TTrackerBase::Near(const QPoint &handle, int x, int y)
{
    // This is a square test, not a circle. With handle (10,10), the point (14,6) hits, while
    // (15,10) misses.
    return std::abs(handle.x() - x) <= kHitTolerance && std::abs(handle.y() - y) <= kHitTolerance;
}

bool TTrackerBase::TrackAt(int x, int y)
{
    // Nothing starts while a drag already runs or while m_active is false.
    if (m_dragging || !m_active)
        return false;
    // Recalculating first makes the hit test use the figure's current geometry.
    RecalcHandles();
    const int handle = HandleAt(x, y);
    if (handle < 0)
        return false;
    m_activeHandle = handle;
    const int shift = m_view.TrackShiftState();
    if (onBegin)
        onBegin(*this);
    // The cursor in place before the drag is kept, so MouseUp can give it back.
    m_savedCursor = m_view.TrackCursor();
    m_dragging = true;
    // The feedback starts off the overlay. ToggleFeedback calls must stay paired with this flag.
    m_feedbackShown = false;
    DragDown(x, y, shift);
    m_view.TrackDragStarted(*this);
    return true;
}

void TTrackerBase::MouseDown(int x, int y, int shift)
{
    if (m_dragging)
        DragDown(x, y, shift);
}

void TTrackerBase::MouseMove(int x, int y, int shift)
{
    if (m_dragging)
        DragMove(x, y, shift);
}

void TTrackerBase::MouseUp(int x, int y, int shift)
{
    if (!m_dragging)
        return;
    // No further events reach the drag, whatever the callbacks do.
    m_dragging = false;
    DragUp(x, y, shift);
    // Feedback still on the overlay is removed by one last toggle.
    if (m_feedbackShown)
        ToggleFeedback();
    m_activeHandle = -1;
    m_view.SetTrackCursor(m_savedCursor);
    if (onEnd)
        onEnd(*this);
    // Hiding then showing repaints the handle area. m_dragging is already false, so ShowHandles
    // reloads the records through onSync before placing the handles.
    HideHandles();
    ShowHandles();
    m_view.TrackDragEnded(*this);
}

void TTrackerBase::RecalcHandles()
{
    // During a drag the records are the drag's own geometry.
    if (!m_dragging && onSync)
        onSync(*this);
    PlaceHandles();
}

void TTrackerBase::ShowHandles()
{
    RecalcHandles();
    InvalidateHandles();
}

void TTrackerBase::HideHandles()
{
    InvalidateHandles();
}

void TTrackerBase::InvalidateHandles()
{
    const TRect b = HandleBounds();
    // Empty bounds leave nothing to repaint.
    if (b.IsEmpty())
        return;
    m_view.InvalidateTrackRect(Inflate(b, kHandleRepaint));
}

void TTrackerBase::SuspendFeedback()
{
    // These guards keep the toggles paired. A second draw in inverting mode would erase the
    // feedback instead.
    if (m_dragging && m_feedbackShown)
        ToggleFeedback();
}

void TTrackerBase::RestoreFeedback()
{
    if (m_dragging && !m_feedbackShown)
        ToggleFeedback();
}
