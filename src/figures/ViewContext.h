#pragma once
// The document window as a figure sees it: the view's
// scaled canvas and paint rectangle, its ring regions, repainting, the
// overlay for rubber bands, tracker creation and undo recording. The editor
// implements it; a figure without an owner has none, draws nothing in the
// editor and is never hit.
#include "geometry/GdiTypes.h"
#include "geometry/Region.h"

#include <QString>
#include <memory>
#include <vector>

class TScaleCanvas;
class TCustomTracker;

enum class TrackerKind { Line, Rect };

class ViewContext {
public:
    virtual ~ViewContext() = default;

    // The view's scaled canvas (screen resolution times zoom, scrolled).
    virtual TScaleCanvas *ViewCanvas() = 0;
    // The ring regions of the stock in view pixels, for the editor's ring
    // clip, and whether "Etiketten abgrenzen" applies (shown and checked).
    virtual const std::vector<Region> &RingRegions() const = 0;
    virtual bool RingClipApplies() const = 0;
    // Marks a rectangle of view pixels for repainting.
    virtual void InvalidateRect(const TRect &rect) = 0;
    // The canvas rubber bands are drawn on; the view shows it over its scene.
    virtual TScaleCanvas *OverlayCanvas() = 0;
    // A tracker for a figure; nullptr lets the figure take a null tracker.
    virtual std::unique_ptr<TCustomTracker> CreateTracker(TrackerKind kind) = 0;
    // Records one undo entry for the selected figures with the caption of the
    // text key (a no-op until undo exists).
    virtual void RecordUndo(const QString &key) = 0;
};
