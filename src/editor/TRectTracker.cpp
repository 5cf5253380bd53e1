#include "editor/TRectTracker.h"

TRectTracker::TRectTracker(TrackerView &view) : TTrackerBase(view) {}

int TRectTracker::HandleAt(int, int) { return -1; }
int TRectTracker::CursorAt(int, int) { return 0; }
void TRectTracker::RecalcHandles() {}
void TRectTracker::DrawHandles() {}
QPoint TRectTracker::HandlePos(int) const { return {}; }
double TRectTracker::RotationStep(double, int, int *) const { return 15.0; }
TAdjustHandle TRectTracker::AdjustedHandle(const TAdjustHandle &handle, double, double, double, double, double,
                                           double, double)
{
    return handle;
}
void TRectTracker::DragDown(int, int, int) {}
void TRectTracker::DragMove(int, int, int) {}
void TRectTracker::DragUp(int, int, int) {}
void TRectTracker::ToggleFeedback() {}
TRect TRectTracker::HandleBounds() const { return {}; }
void TRectTracker::DrawFrame() {}
void TRectTracker::DrawRotationLine() {}
QPoint TRectTracker::RotatedBack(const QPoint &p) const { return p; }
QPoint TRectTracker::Centre() const { return {}; }
void TRectTracker::MoveSize(int, int, int) {}
void TRectTracker::MoveRotation(int, int, int) {}
void TRectTracker::MoveAdjust(int, int) {}
