#include "editor/TrackerBase.h"

#include <cstdlib>

bool TTrackerBase::Near(const QPoint &handle, int x, int y)
{
    return std::abs(handle.x() - x) <= kHitTolerance && std::abs(handle.y() - y) <= kHitTolerance;
}

bool TTrackerBase::TrackAt(int, int) { return false; }
void TTrackerBase::MouseDown(int, int, int) {}
void TTrackerBase::MouseMove(int, int, int) {}
void TTrackerBase::MouseUp(int, int, int) {}
void TTrackerBase::ShowHandles() {}
void TTrackerBase::HideHandles() {}
void TTrackerBase::InvalidateHandles() {}
void TTrackerBase::SuspendFeedback() {}
void TTrackerBase::RestoreFeedback() {}
