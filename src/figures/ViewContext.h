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
class TFeldListe;
class TSuchTabelle;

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
    // text key: the document window passes it to its label's undo recorder
    // (RecordProperty). Nothing without a window.
    virtual void RecordUndo(const QString &key) { (void)key; }

    // --- what the single label asks of its window ---------------------------
    // The main window refreshes its tool states (it coalesces the requests
    // of one burst of changes into one refresh).
    virtual void PostToolStateRefresh() {}
    // The main window switches to the arrow tool.
    virtual void SelectArrowTool() {}
    // The whole view is repainted.
    virtual void RepaintView() {}

    // --- the label shown in this window (text figures) ---------------------
    // Its field list and placeholder table; none until a label is shown.
    virtual TFeldListe *FieldList() { return nullptr; }
    virtual TSuchTabelle *Placeholders() { return nullptr; }
    // The value of the field with this key changed: every field text showing
    // it repaints.
    virtual void RefreshFieldTexts(const QString &key) { (void)key; }
    // The main window's option "Feldnamen anzeigen".
    virtual bool ShowFieldNames() const { return false; }
};
