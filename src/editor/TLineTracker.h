#pragma once
// The tracker of a line: two end-point handles (lime diamonds). Dragging one
// moves that end point by the mouse offset, snapped to the grid; the
// feedback is a one-pixel line in inverting mode, or whatever the figure's
// line feedback callback draws.
#include "editor/TrackerBase.h"

class TLineTracker : public TTrackerBase {
public:
    explicit TLineTracker(TrackerView &view);

    int HandleAt(int x, int y) override;
    int CursorAt(int x, int y) override;
    void DrawHandles() override;

    // The end points in view pixels (after RecalcHandles).
    QPoint EndPoint(int index) const { return index == 0 ? m_p1 : m_p2; }

protected:
    void PlaceHandles() override;
    void DragDown(int x, int y, int shift) override;
    void DragMove(int x, int y, int shift) override;
    void DragUp(int x, int y, int shift) override;
    void ToggleFeedback() override;
    TRect HandleBounds() const override;

private:
    TLineRecord m_startLine;
    QPoint m_p1;
    QPoint m_p2;
    QPoint m_down;
};
