#include "editor/TLineTracker.h"

TLineTracker::TLineTracker(TrackerView &view) : TTrackerBase(view) {}

int TLineTracker::HandleAt(int, int) { return -1; }
int TLineTracker::CursorAt(int, int) { return 0; }
void TLineTracker::RecalcHandles() {}
void TLineTracker::DrawHandles() {}
void TLineTracker::DragDown(int, int, int) {}
void TLineTracker::DragMove(int, int, int) {}
void TLineTracker::DragUp(int, int, int) {}
void TLineTracker::ToggleFeedback() {}
TRect TLineTracker::HandleBounds() const { return {}; }
