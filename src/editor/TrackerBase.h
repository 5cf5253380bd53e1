#pragma once
// The part both editor trackers share: the drag as a state machine over the
// view's events. TrackAt finds the handle, calls on begin, remembers the
// cursor, runs MouseDown and tells the view a drag runs; the view then
// passes mouse moves, the release and keyboard changes (MouseMove at the
// last position with the new shift state). MouseUp finishes the drag: it
// gives the cursor back, calls on end and tells the view. Handles are
// painted through the view's canvas while the view paints.
#include "editor/TrackerView.h"
#include "figures/TCustomTracker.h"
#include "geometry/Surface.h"

#include <QPoint>

// A brush of one style and colour.
inline TBrush TrackerBrush(BrushStyle style, TColor colour)
{
    TBrush b;
    b.style = style;
    b.color = colour;
    return b;
}

class TTrackerBase : public TCustomTracker {
public:
    // A handle is hit within this many pixels of its position on each axis.
    static constexpr int kHitTolerance = 4;
    // Half the size of a square handle (7 x 7).
    static constexpr int kHandleHalf = 3;
    // Repainting a handle covers its position inflated by this much.
    static constexpr int kHandleRepaint = 5;

    explicit TTrackerBase(TrackerView &view) : m_view(view) {}

    bool TrackAt(int x, int y) override;
    void MouseDown(int x, int y, int shift) override;
    void MouseMove(int x, int y, int shift) override;
    void MouseUp(int x, int y, int shift) override;

    void ShowHandles() override;
    void HideHandles() override;
    void InvalidateHandles() override;
    // Outside a drag the records are loaded from the figure (onSync) first,
    // then the handles are placed (PlaceHandles).
    void RecalcHandles() final;

    // A drag runs (between TrackAt and MouseUp).
    bool Dragging() const override { return m_dragging; }
    // The view's mapping is about to change (scroll, zoom) during a drag:
    // the feedback is taken off the overlay; RestoreFeedback draws it again
    // with the new mapping.
    void SuspendFeedback();
    void RestoreFeedback();

    TrackerView &View() const { return m_view; }

    // The handle under the view pixel point, -1 for none (what TrackAt
    // would drag).
    virtual int HandleAt(int x, int y) = 0;

protected:
    // Works out the handle positions from the records.
    virtual void PlaceHandles() = 0;
    // The drag proper; the base does the bookkeeping around them.
    virtual void DragDown(int x, int y, int shift) = 0;
    virtual void DragMove(int x, int y, int shift) = 0;
    virtual void DragUp(int x, int y, int shift) = 0;
    // Draws the running drag's feedback on the overlay (a second call
    // removes it).
    virtual void ToggleFeedback() = 0;
    // The handle positions' bounding rectangle in view pixels.
    virtual TRect HandleBounds() const = 0;
    // Whether a point is within the hit tolerance of a handle position.
    static bool Near(const QPoint &handle, int x, int y);

    TrackerView &m_view;
    bool m_dragging = false;
    bool m_feedbackShown = false;
    int m_savedCursor = 0;
};
