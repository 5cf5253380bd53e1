/*
 * Adapts the zoomable view to the figures' ViewContext. Each context call either answers from the
 * view's own canvases and trackers, or forwards to m_child and its current label, returning null
 * when no label is current. Painting, mouse, key, context-menu and mapping-change hooks inherited
 * from TMMWindow go on to m_child, after the base work where the base has any. Ring regions are
 * cached under a text key made from the canvas mapping and the stock's state, so they are rebuilt
 * only when one of those changes or InvalidateRings clears the key. Field captions dropped from
 * the field list panel are accepted only while m_child is not dragging.
 */
#include "editor/TDocView.h"

#include "document/TEinzelEtikett.h"
#include "editor/FieldListPanel.h"
#include "editor/TChild.h"
#include "editor/TLineTracker.h"
#include "editor/TRectTracker.h"
#include "geometry/TScaleCanvas.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

TDocView::TDocView(TChild &child, QWidget *parent) : TMMWindow(parent), m_child(child)
{
    // Drag events reach a scroll area through its viewport, so the viewport accepts drops as well
    // as the widget itself.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

TDocView::~TDocView() = default;

// --- ViewContext ---------------------------------------------------------------

TScaleCanvas *TDocView::ViewCanvas()
{
    // During a paint this is the canvas of that paint; otherwise it is the view's own canvas.
    return &TrackCanvas();
}

const std::vector<Region> &TDocView::RingRegions() const
{
    // The cache is filled from a const method, but TrackCanvas is non-const; m_rings and
    // m_ringsKey are mutable for the same reason.
    auto &self = const_cast<TDocView &>(*this);
    TScaleCanvas &canvas = self.TrackCanvas();
    const TEtikett &stock = m_child.Document().Stock();
    // Built again whenever the mapping or the stock changed.
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                            .arg(canvas.PixelOriginX())
                            .arg(canvas.PixelOriginY())
                            .arg(double(canvas.ScaleX()), 0, 'g', 9)
                            .arg(double(canvas.ScaleY()), 0, 'g', 9)
                            .arg(stock.StockKey())
                            .arg(stock.Rotated())
                            .arg(stock.BackSide())
                            .arg(stock.Landscape());
    // A new pixel origin, scale, stock key or any of the three stock flags gives a new key. The
    // formatted key always contains its seven separating spaces, so the empty key left by
    // InvalidateRings never matches and forces a rebuild. The scales use nine significant digits,
    // so two zooms that agree only to six digits still give different keys.
    if (key != m_ringsKey) {
        // The vector is emptied before BuildSubLabelRegions fills it, and the key is stored only
        // after the rebuild.
        m_rings.clear();
        stock.BuildSubLabelRegions(canvas, m_rings);
        m_ringsKey = key;
    }
    return m_rings;
}

bool TDocView::RingClipApplies() const
{
    // Both conditions are needed: the child's option and at least one region. Asking for the
    // regions may rebuild the cache.
    return m_child.ClipRings() && !RingRegions().empty();
}

void TDocView::InvalidateRect(const TRect &rect)
{
    // Only this rectangle is marked dirty; RepaintView below marks the whole viewport.
    InvalidateView(rect);
}

TScaleCanvas *TDocView::OverlayCanvas()
{
    return &Overlay();
}

std::unique_ptr<TCustomTracker> TDocView::CreateTracker(TrackerKind kind)
{
    // The Line kind gets the end-point tracker; every other kind gets the rectangle tracker.
    if (kind == TrackerKind::Line)
        return std::make_unique<TLineTracker>(*this);
    return std::make_unique<TRectTracker>(*this);
}

void TDocView::RecordUndo(const QString &key)
{
    // Without a current label, nothing is recorded.
    if (TEinzelEtikett *label = m_child.CurrentLabel())
        label->UndoRecorder().RecordProperty(key);
}

void TDocView::PostToolStateRefresh()
{
    m_child.RequestToolStateRefresh();
}

void TDocView::SelectArrowTool()
{
    m_child.RequestArrowTool();
}

void TDocView::RepaintView()
{
    InvalidateView();
}

TFeldListe *TDocView::FieldList()
{
    TEinzelEtikett *label = m_child.CurrentLabel();
    // A null result means no label is current; Placeholders below follows the same rule.
    return label ? &label->Fields() : nullptr;
}

TSuchTabelle *TDocView::Placeholders()
{
    TEinzelEtikett *label = m_child.CurrentLabel();
    return label ? &label->SearchTable() : nullptr;
}

void TDocView::RefreshFieldTexts(const QString &key)
{
    if (TEinzelEtikett *label = m_child.CurrentLabel())
        label->RefreshFieldTexts(key);
}

bool TDocView::ShowFieldNames() const
{
    return m_child.ViewOptions().fieldNamesShown;
}

void TDocView::TrackDragEnded(TCustomTracker &tracker)
{
    // The base first forgets the running tracker if it is this one; only then is m_child told the
    // drag ended.
    TMMWindow::TrackDragEnded(tracker);
    m_child.TrackerDragEnded();
}

// --- hooks -----------------------------------------------------------------------

void TDocView::PaintScene(TScaleCanvas &canvas, const TRect &paintRect)
{
    // The base fills the background, and m_child draws the scene over it.
    TMMWindow::PaintScene(canvas, paintRect);
    m_child.PaintScene(canvas, paintRect);
}

void TDocView::PaintHandles(TScaleCanvas &canvas, const TRect &paintRect)
{
    m_child.PaintHandles(canvas, paintRect);
}

void TDocView::ViewMouseDown(const ViewMouse &m)
{
    m_child.ViewMouseDown(m);
}

void TDocView::ViewMouseMove(const ViewMouse &m)
{
    m_child.ViewMouseMove(m);
}

void TDocView::ViewMouseUp(const ViewMouse &m)
{
    m_child.ViewMouseUp(m);
}

void TDocView::ViewDoubleClick(const ViewMouse &m)
{
    m_child.ViewDoubleClick(m);
}

bool TDocView::ViewKeyDown(QKeyEvent *event)
{
    return m_child.ViewKeyDown(event);
}

bool TDocView::ViewKeyUp(QKeyEvent *event)
{
    return m_child.ViewKeyUp(event);
}

void TDocView::ViewContextMenu(const QPoint &pos, const QPoint &global)
{
    m_child.ViewContextMenu(pos, global);
}

void TDocView::BeforeViewChange()
{
    m_child.BeforeViewChange();
}

void TDocView::AfterViewChange()
{
    m_child.AfterViewChange();
}

// Auto scrolling sends m_child the same before and after notifications as any other mapping
// change.
void TDocView::BeforeAutoScroll()
{
    m_child.BeforeViewChange();
}

void TDocView::AfterAutoScroll()
{
    m_child.AfterViewChange();
}

void TDocView::ViewCancelMode()
{
    // The base stops auto scroll and ends a running drag. m_child is skipped once DetachChild was
    // called, because hiding the view also lands here while m_child is being destroyed.
    TMMWindow::ViewCancelMode();
    if (!m_childGone)
        m_child.CancelDrag();
}

// --- field captions dropped from the panel ---------------------------------------

void TDocView::dragEnterEvent(QDragEnterEvent *event)
{
    // The same test runs on enter, on each move and on the drop: only the panel's MIME type is
    // accepted, and only while m_child runs no drag of its own.
    if (event->mimeData()->hasFormat(FieldListPanel::MimeType()) && !m_child.Dragging())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDocView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(FieldListPanel::MimeType()) && !m_child.Dragging())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TDocView::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(FieldListPanel::MimeType()) || m_child.Dragging()) {
        event->ignore();
        return;
    }
    // The payload is the field's key as UTF-8 text. The position is the drop point in the view's
    // coordinates, handed to m_child together with the key.
    const QString key = QString::fromUtf8(event->mimeData()->data(FieldListPanel::MimeType()));
    event->acceptProposedAction();
    m_child.DropField(key, event->position().toPoint());
}
