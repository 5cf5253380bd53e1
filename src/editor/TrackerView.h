#pragma once
// What a tracker needs of the view it works in: the view's scaled canvas
// for the millimetre-pixel conversions and the handles, the overlay canvas
// its rubber-band feedback goes on, the mouse cursor, repainting, the
// keyboard state of the current event and the screen width that sets the
// rotation steps. The document window's view implements it; tests use a
// small fake, so the drag arithmetic runs without a window.
#include "geometry/GdiTypes.h"

class TScaleCanvas;
class TCustomTracker;

class TrackerView {
public:
    virtual ~TrackerView() = default;

    // The view's scaled canvas (screen resolution times zoom, scrolled).
    // During a paint it draws into the window; outside a paint it is only
    // good for conversions (what is drawn on it then goes nowhere).
    virtual TScaleCanvas &TrackCanvas() = 0;
    // The overlay canvas: same mapping as the view canvas, drawn over the
    // scene with not-xor. Drawing a shape a second time in inverting mode
    // removes it. Call OverlayChanged after changing it.
    virtual TScaleCanvas &TrackOverlay() = 0;
    // The overlay's shapes changed: the view repaints (later, in a paint
    // event).
    virtual void OverlayChanged() = 0;
    // Marks a rectangle of view pixels for repainting (handles; the cached
    // scene below stays valid).
    virtual void InvalidateTrackRect(const TRect &rect) = 0;

    // The mouse cursor by number (TrackerCursors: 200 ... 205, 210 ... 214);
    // 0 gives the view its own cursor back.
    virtual void SetTrackCursor(int number) = 0;
    virtual int TrackCursor() const = 0;

    // The keyboard state of the event being handled, TrackShift bits.
    virtual int TrackShiftState() const = 0;
    // The screen width in pixels (a sixteenth of it is the step of the
    // rotation rings).
    virtual int TrackScreenWidth() const = 0;

    // A tracker's TrackAt started a drag: from now on the view passes the
    // mouse moves, the release and the keys to it (and grabs the mouse).
    virtual void TrackDragStarted(TCustomTracker &tracker) = 0;
    // The tracker's MouseUp finished the drag: the view stops passing
    // events to it. Never called twice for one drag.
    virtual void TrackDragEnded(TCustomTracker &tracker) = 0;
};
