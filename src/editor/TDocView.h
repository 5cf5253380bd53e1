#pragma once
// The view of a document window: the zoomable view with the figures'
// window seam. Figures reach their window through it (canvas, ring regions,
// repainting, overlay, trackers, undo, tool states); its painting and input
// hooks go to the document window, which owns the mouse algorithms.
#include "editor/TMMWindow.h"
#include "figures/ViewContext.h"

#include <vector>

class TChild;

class TDocView : public TMMWindow, public ViewContext {
    Q_OBJECT
public:
    explicit TDocView(TChild &child, QWidget *parent = nullptr);
    ~TDocView() override;

    // --- ViewContext --------------------------------------------------------
    TScaleCanvas *ViewCanvas() override;
    const std::vector<Region> &RingRegions() const override;
    bool RingClipApplies() const override;
    void InvalidateRect(const TRect &rect) override;
    TScaleCanvas *OverlayCanvas() override;
    std::unique_ptr<TCustomTracker> CreateTracker(TrackerKind kind) override;
    void RecordUndo(const QString &key) override;
    void PostToolStateRefresh() override;
    void SelectArrowTool() override;
    void RepaintView() override;
    TFeldListe *FieldList() override;
    TSuchTabelle *Placeholders() override;
    void RefreshFieldTexts(const QString &key) override;
    bool ShowFieldNames() const override;

    // The stock changed: the ring regions are built again.
    void InvalidateRings() { m_ringsKey.clear(); }
    // The document window is being destroyed: the view, hidden while its
    // parent goes, no longer calls back into it.
    void DetachChild() { m_childGone = true; }

    // --- TrackerView -------------------------------------------------------
    void TrackDragEnded(TCustomTracker &tracker) override;

protected:
    void PaintScene(TScaleCanvas &canvas, const TRect &paintRect) override;
    void PaintHandles(TScaleCanvas &canvas, const TRect &paintRect) override;
    void ViewMouseDown(const ViewMouse &m) override;
    void ViewMouseMove(const ViewMouse &m) override;
    void ViewMouseUp(const ViewMouse &m) override;
    void ViewDoubleClick(const ViewMouse &m) override;
    bool ViewKeyDown(QKeyEvent *event) override;
    bool ViewKeyUp(QKeyEvent *event) override;
    void ViewContextMenu(const QPoint &pos, const QPoint &global) override;
    void BeforeViewChange() override;
    void AfterViewChange() override;
    void BeforeAutoScroll() override;
    void AfterAutoScroll() override;
    void ViewCancelMode() override;

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TChild &m_child;
    bool m_childGone = false;
    // The ring regions for the current mapping, and the mapping they were
    // built for.
    mutable std::vector<Region> m_rings;
    mutable QString m_ringsKey;
};
