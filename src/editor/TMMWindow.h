#pragma once
// The zoomable, scrollable view of the document window: a label area of
// template size in the middle of a larger world, mapped through a scaled
// canvas (screen resolution times zoom, origin = scroll position), with
// rulers showing the mouse position, auto-scroll near the border and the
// overlay on which trackers and rubber bands draw their feedback.
//
// Painting happens only in the viewport's paint event:
//   1. the scene: with "Im Hintergrund zeichnen" on it is kept in a QImage
//      and only invalidated rectangles are rendered again (PaintScene);
//      off, every paint renders it;
//   2. the overlay (RecordingSurface) replayed with not-xor on an RGB32
//      copy of the scene;
//   3. the handles (PaintHandles).
//
// The document window (TChild) derives from it and fills in the protected
// hooks below; it never needs to touch the event handlers themselves.
//
// Running trackers: a tracker's TrackAt (called from the mouse-down hook)
// starts its drag and tells the view (TrackDragStarted, which calls
// BeginTracking). While a drag runs the view gives the tracker the mouse
// moves, the release and every key press and release (a change of Shift or
// Ctrl calls MouseMove at the last position); the mouse and key hooks are
// not called then. A lost mouse grab, a deactivated window, hiding the view
// or EndTracking() ends the drag with MouseUp at the last position.
// Tracking() tells whether a drag runs: the document window refuses its
// commands (delete, cut, undo, close ...) then, or ends the drag first.
#include "editor/TrackerView.h"
#include "geometry/GdiTypes.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <memory>

class QPainter;
class QPaintEvent;
class QMouseEvent;
class QKeyEvent;
class QWheelEvent;
class QContextMenuEvent;
class RecordingSurface;
class TScaleCanvas;
class TCustomTracker;
class ViewRuler;

// A mouse event of the view, in view pixels (the viewport's coordinates,
// which the scaled canvas maps).
struct ViewMouse {
    int x = 0;
    int y = 0;
    Qt::MouseButton button = Qt::NoButton;   // the button pressed or released
    Qt::MouseButtons buttons = Qt::NoButton; // buttons held (after the event)
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QPoint global; // screen position, for pop-up menus
    QPoint Pos() const { return {x, y}; }
};

class TMMWindow : public QAbstractScrollArea, public TrackerView {
    Q_OBJECT

public:
    static constexpr double kMinZoom = 0.2;
    static constexpr double kMaxZoom = 4.0;
    // The fits leave this many pixels around the label.
    static constexpr int kFitMargin = 70;
    // The world is at least this much larger than the client area.
    static constexpr int kWorldMargin = 100;
    // A scroll-bar line step; also the auto-scroll step.
    static constexpr int kLineStep = 20;
    // Auto-scroll runs while the mouse is within this many pixels of the
    // client border with the left button held.
    static constexpr int kAutoScrollBorder = 20;
    // ZoomToRect counts an axis of zero extent as this many millimetres.
    static constexpr double kZeroExtentMM = 5.0;
    // Wheel zoom factor with Ctrl.
    static constexpr double kWheelZoomFactor = 1.2;
    // Width of the rulers in pixels.
    static constexpr int kRulerSize = 18;

    // Zoom modes: the last fit command.
    enum ZoomModes { ZoomFree = 0, ZoomWhole = 1, ZoomWidth = 2, ZoomHeight = 3 };

    explicit TMMWindow(QWidget *parent = nullptr);
    ~TMMWindow() override;

    // --- sizes (millimetres) ----------------------------------------------
    // The label area shown in the middle (initially 100 x 100); negative or
    // absurd values are brought into 0 ... 100000.
    int TemplateWidth() const { return m_templateWidth; }
    int TemplateHeight() const { return m_templateHeight; }
    void SetTemplateSize(int width, int height);
    // The scrollable world (initially 1000 x 1000).
    int WorldWidth() const { return m_worldWidth; }
    int WorldHeight() const { return m_worldHeight; }
    void SetWorldSize(int width, int height);

    // Works out the scroll geometry from sizes, zoom and client size: world
    // pixels = max(world converted, client + 100) per axis, scroll range
    // 0 ... max(0, world pixels - client), scroll position the middle,
    // canvas origin the scroll position, device offset (template pixels -
    // world pixels) / 2. The whole view is repainted.
    void Recalc();
    // World extent in pixels after Recalc.
    int WorldPixelsX() const { return m_worldPixelsX; }
    int WorldPixelsY() const { return m_worldPixelsY; }
    // The client (viewport) size in pixels.
    QSize ClientSize() const;

    // --- canvases ----------------------------------------------------------
    // The view's scaled canvas: the mapping for conversions. Outside a paint
    // its surface draws nowhere; during a paint TrackCanvas() is the canvas
    // of the paint (same mapping).
    TScaleCanvas &Canvas() { return *m_canvas; }
    // The overlay: same mapping; inverting shapes on it show over the
    // scene. Call OverlayChanged() after drawing on it.
    TScaleCanvas &Overlay() { return *m_overlay; }
    RecordingSurface &OverlaySurface() { return *m_overlaySurface; }
    // Removes every overlay shape (and repaints).
    void ClearOverlay();

    // --- zoom ----------------------------------------------------------------
    double Zoom() const;
    int ZoomMode() const { return m_zoomMode; }
    // Sets the zoom (clamped to 0.2 ... 4; a non-finite zoom is ignored),
    // recalculates and scrolls so that the model point (x, y) in
    // millimetres lies in the middle of the client area; zoom mode 0.
    void ZoomAt(double y, double x, double zoom);
    // ZoomAt of the model point under the middle of the client area.
    void SetZoom(double zoom);
    // The fits (zoom modes 1, 2, 3), centred on the label's middle. A zero
    // template extent counts as ZoomToRect counts it.
    void FitWhole();
    void FitWidth();
    void FitHeight();
    // Zooms so that the rectangle (millimetres, any corner order) fills the
    // client area less 70 pixels, centred on its middle; zoom mode 0.
    void ZoomToRect(double left, double top, double right, double bottom);
    // The model point (millimetres) under the middle of the client area.
    QPointF CentreMM() const;

    // --- scrolling -------------------------------------------------------------
    int ScrollX() const;
    int ScrollY() const;
    // Clamped to the scroll range; the canvas origin follows.
    void ScrollTo(int x, int y);
    void ScrollBy(int dx, int dy);
    // Scrolls so that the model point lies in the middle of the client area.
    void CentreOn(double xMM, double yMM);
    // Page step: max(min(range / 6, client width / 5), 60).
    int PageStep(Qt::Orientation orientation) const;
    bool AutoScroll() const { return m_autoScroll; }
    void SetAutoScroll(bool on);

    // --- painting ---------------------------------------------------------
    // "Im Hintergrund zeichnen": keep the rendered scene in an image.
    bool BackgroundDrawing() const { return m_backgroundDrawing; }
    void SetBackgroundDrawing(bool on);
    // The scene changed in this rectangle of view pixels (or everywhere):
    // it is rendered again at the next paint.
    void InvalidateView(const TRect &rect);
    void InvalidateView();
    bool RulersVisible() const { return m_rulersVisible; }
    void SetRulersVisible(bool on);
    // The last mouse position over the view (view pixels); the rulers mark it.
    QPoint MousePos() const { return m_mousePos; }
    // A paint runs (the hooks may draw).
    bool Painting() const { return m_paintCanvas != nullptr; }

    // --- cursor -------------------------------------------------------------
    // The view's own cursor (tool cursors); shown while no tracker cursor is
    // set.
    void SetViewCursor(const QCursor &cursor);

    // --- running trackers -------------------------------------------------
    // Starts passing events to the tracker whose TrackAt just returned true
    // (also done by TrackDragStarted; calling it again for the same tracker
    // does nothing; another running drag is ended first).
    void BeginTracking(TCustomTracker *tracker);
    // Ends a running drag with MouseUp at the last mouse position. The
    // document window calls it before anything may free the figure whose
    // tracker runs (closing); the view's destructor only forgets the drag.
    void EndTracking();
    bool Tracking() const { return m_tracker != nullptr; }
    TCustomTracker *RunningTracker() const { return m_tracker; }

    // --- TrackerView ------------------------------------------------------
    TScaleCanvas &TrackCanvas() override;
    TScaleCanvas &TrackOverlay() override { return *m_overlay; }
    void OverlayChanged() override;
    void InvalidateTrackRect(const TRect &rect) override;
    void SetTrackCursor(int number) override;
    int TrackCursor() const override { return m_trackCursor; }
    int TrackShiftState() const override;
    int TrackScreenWidth() const override;
    void TrackDragStarted(TCustomTracker &tracker) override;
    void TrackDragEnded(TCustomTracker &tracker) override;

Q_SIGNALS:
    // Zoom or scroll position changed (zoom button states, rulers ...).
    void ZoomChanged(double zoom);
    void Scrolled();

protected:
    // --- hooks for the document window ------------------------------------
    // Paint steps 1 to 6: the background, sheet, grid, figures, ring
    // boundaries and printer margins, drawn on canvas (mapped like Canvas(),
    // painting into the scene image or the window) inside paintRect (view
    // pixels; the canvas's clip is set to it, its paint rectangle to it
    // widened by a few pixels, so that figures whose pen or text reaches
    // into it from outside draw there too). The base fills the rectangle
    // with RGB FA FA FA.
    virtual void PaintScene(TScaleCanvas &canvas, const TRect &paintRect);
    // Paint step 7: the selection handles, drawn over the scene and overlay
    // (the trackers' DrawHandles draw on TrackCanvas(), which is canvas
    // now). The base draws nothing.
    virtual void PaintHandles(TScaleCanvas &canvas, const TRect &paintRect);
    // Mouse and keys, not called while a tracker drag runs. The base mouse
    // hooks do nothing; auto-scroll and rulers are handled by the view.
    virtual void ViewMouseDown(const ViewMouse &m);
    virtual void ViewMouseMove(const ViewMouse &m);
    virtual void ViewMouseUp(const ViewMouse &m);
    virtual void ViewDoubleClick(const ViewMouse &m);
    // Return true when the key was used; otherwise the scroll area gets it
    // (arrow keys scroll then).
    virtual bool ViewKeyDown(QKeyEvent *event);
    virtual bool ViewKeyUp(QKeyEvent *event);
    // Called before the view handles the wheel itself (Ctrl zooms by 1.2
    // about the mouse point, else it scrolls); return true to take it.
    virtual bool ViewWheel(QWheelEvent *event);
    // The right button's pop-up request at a view point (global for the
    // menu). Not called during a drag.
    virtual void ViewContextMenu(const QPoint &pos, const QPoint &global);
    // The mapping (scroll position or zoom) is about to change and has
    // changed: feedback drawn on the overlay by the document window itself
    // (rubber bands) is taken off before and drawn again after, as running
    // trackers' feedback is. Not called from a paint.
    virtual void BeforeViewChange();
    virtual void AfterViewChange();
    // One auto-scroll tick is about to scroll and has scrolled.
    virtual void BeforeAutoScroll();
    virtual void AfterAutoScroll();
    // The view is being hidden, lost the mouse or its window was
    // deactivated: the base ends a running tracker drag (EndTracking); an
    // override ends its own mouse operation and calls the base.
    virtual void ViewCancelMode();

    // --- Qt ---------------------------------------------------------------
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    friend class ViewRuler;
    class MappingChange;

    void ApplyMapping();
    void SyncCanvas(TScaleCanvas &target) const;
    void UpdateCursor();
    void AutoScrollTick();
    // Renders the scene inside one rectangle of view pixels.
    void RenderScene(QPainter &painter, const QRect &rect);
    // The rectangles RenderScene renders for region.
    static QList<QRect> RenderedRects(const QRegion &region);
    void PassKeyToTracker(QKeyEvent *event, bool press);
    void UpdateAutoScroll();
    void FinishTracker(TCustomTracker *tracker, int x, int y, int shift);
    // The event as the view sees it; the window keeps its position, buttons
    // and modifiers, and the event is taken.
    ViewMouse TakeMouse(QMouseEvent *event);
    double ClampZoom(double zoom) const;
    // The zoom at which extentMM (0: a few millimetres) fills the client
    // area's width or height less the fit margin.
    double FitZoom(Qt::Orientation orientation, double extentMM) const;
    // Zooms to zoom about the template's centre and keeps mode.
    void FitTemplate(double zoom, int mode);
    // A key press or release: to the running drag, else to the hooks;
    // false when neither took it.
    bool HandleKey(QKeyEvent *event, bool press);
    void UpdateRulers();

    int m_templateWidth = 100;
    int m_templateHeight = 100;
    int m_worldWidth = 1000;
    int m_worldHeight = 1000;
    int m_worldPixelsX = 0;
    int m_worldPixelsY = 0;
    int m_zoomMode = ZoomFree;

    std::unique_ptr<RecordingSurface> m_nullSurface; // the canvas's surface outside paints
    std::unique_ptr<TScaleCanvas> m_canvas;
    std::unique_ptr<RecordingSurface> m_overlaySurface;
    std::unique_ptr<TScaleCanvas> m_overlay;
    TScaleCanvas *m_paintCanvas = nullptr; // during a paint

    bool m_backgroundDrawing = true;
    QImage m_scene;       // the rendered scene (background drawing)
    QRegion m_sceneDirty; // what must be rendered again
    QImage m_frame;       // RGB32 composition buffer (scene + overlay)

    bool m_autoScroll = true;
    QTimer m_autoScrollTimer;
    QPoint m_mousePos;
    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;
    Qt::MouseButtons m_buttons = Qt::NoButton;
    int m_mappingDepth = 0;

    bool m_rulersVisible = true;
    ViewRuler *m_hRuler = nullptr;
    ViewRuler *m_vRuler = nullptr;

    QCursor m_viewCursor;
    int m_trackCursor = 0;

    TCustomTracker *m_tracker = nullptr;
    int m_trackShift = 0;
    bool m_ignoreScroll = false;
};
