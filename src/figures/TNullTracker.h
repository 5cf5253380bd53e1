#pragma once
// The tracker of a figure without a view (loaded headless, measured, printed)
// and, until the editor's trackers exist, of every figure: it keeps the
// records and callbacks and does nothing.
#include "figures/TCustomTracker.h"

class TNullTracker : public TCustomTracker {
public:
    TNullTracker() = default;

    void MouseDown(int, int, int) override {}
    void MouseMove(int, int, int) override {}
    void MouseUp(int, int, int) override {}
    bool TrackAt(int, int) override { return false; }
    int CursorAt(int, int) override { return 0; }
    void ShowHandles() override {}
    void HideHandles() override {}
    void RecalcHandles() override {}
    void InvalidateHandles() override {}
    void DrawHandles() override {}
};
