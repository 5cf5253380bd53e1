#pragma once
// The tracker of every box figure: corner handles 0 ... 3, edge handles
// 4 ... 7, the rotation handle 8 and up to eight adjustment handles
// (100 + index). It resizes, rotates and adjusts a private copy of the
// geometry record and hands the result to the figure's callbacks.
#include "editor/TrackerBase.h"

#include <array>

class TRectTracker : public TTrackerBase {
public:
    // The box is enlarged by this many pixels for the handles.
    static constexpr int kHandleMargin = 7;
    // The rotation handle lies this far right of handle 5.
    static constexpr int kRotationDistance = 18;
    // Result of the hit test for adjustment handle i: kAdjustBase + i.
    static constexpr int kAdjustBase = 100;

    explicit TRectTracker(TrackerView &view);

    int HandleAt(int x, int y) override;
    int CursorAt(int x, int y) override;
    void DrawHandles() override;

    // Handle i in view pixels (after RecalcHandles): 0 ... 8 the fixed
    // handles, kAdjustBase + i the adjustment handles.
    QPoint HandlePos(int handle) const;
    // The rotation step in degrees for a mouse distance from the centre (in
    // pixels, grab offset taken off) and the shift state, and its cursor.
    double RotationStep(double distance, int shift, int *cursor = nullptr) const;

    // The new values of an adjustment handle when dragged to (mx, my)
    // millimetres, for the box (cx, cy, w, h, angle). A width or height of
    // 0 counts as 1; nothing comes out non-finite.
    static TAdjustHandle AdjustedHandle(const TAdjustHandle &handle, double mx, double my, double cx,
                                        double cy, double w, double h, double angle);

protected:
    void PlaceHandles() override;
    void DragDown(int x, int y, int shift) override;
    void DragMove(int x, int y, int shift) override;
    void DragUp(int x, int y, int shift) override;
    void ToggleFeedback() override;
    TRect HandleBounds() const override;

private:
    // Draws the frame (through the feedback callback or as a polyline) and,
    // while rotating, the rotation line.
    void DrawFrame();
    void DrawRotationLine();
    QPoint RotatedBack(const QPoint &p) const;
    QPoint Centre() const;
    void MoveSize(int x, int y, int shift);
    void MoveRotation(int x, int y, int shift);
    void MoveAdjust(int x, int y);

    TGeometryRecord m_startGeometry;
    std::array<QPoint, 9> m_handles{};
    std::array<QPoint, kMaxAdjustHandles> m_adjustPos{};
    TRect m_bounds;
    QPoint m_down;
    QPoint m_downRotated;
    QPoint m_current;
    QPoint m_grab;
    QPoint m_rotationMouse; // mouse minus grab offset, as last drawn
};
