#include "editor/TMMWindow.h"

#include "editor/ViewRuler.h"
#include "figures/TCustomTracker.h"
#include "geometry/RecordingSurface.h"
#include "geometry/TScaleCanvas.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

TMMWindow::TMMWindow(QWidget *parent) : QAbstractScrollArea(parent)
{
    m_nullSurface = std::make_unique<RecordingSurface>();
    m_canvas = std::make_unique<TScaleCanvas>(m_nullSurface.get());
    m_canvas->InitForDevice(TCustomScaler::kScreenDevice);
    m_overlaySurface = std::make_unique<RecordingSurface>();
    m_overlaySurface->SetInverting(true);
    m_overlay = std::make_unique<TScaleCanvas>(m_overlaySurface.get());
    m_overlay->InitForDevice(TCustomScaler::kScreenDevice);
}

TMMWindow::~TMMWindow() = default;

void TMMWindow::SetTemplateSize(int width, int height)
{
    m_templateWidth = width;
    m_templateHeight = height;
}
void TMMWindow::SetWorldSize(int width, int height)
{
    m_worldWidth = width;
    m_worldHeight = height;
}
void TMMWindow::Recalc() {}
QSize TMMWindow::ClientSize() const { return viewport()->size(); }
void TMMWindow::ClearOverlay() { m_overlaySurface->Clear(); }
double TMMWindow::Zoom() const { return m_canvas->Zoom(); }
void TMMWindow::ZoomAt(double, double, double) {}
void TMMWindow::SetZoom(double) {}
void TMMWindow::FitWhole() {}
void TMMWindow::FitWidth() {}
void TMMWindow::FitHeight() {}
void TMMWindow::ZoomToRect(double, double, double, double) {}
QPointF TMMWindow::CentreMM() const { return {}; }
int TMMWindow::ScrollX() const { return 0; }
int TMMWindow::ScrollY() const { return 0; }
void TMMWindow::ScrollTo(int, int) {}
void TMMWindow::ScrollBy(int, int) {}
void TMMWindow::CentreOn(double, double) {}
int TMMWindow::PageStep(Qt::Orientation) const { return 60; }
void TMMWindow::SetAutoScroll(bool on) { m_autoScroll = on; }
void TMMWindow::SetBackgroundDrawing(bool on) { m_backgroundDrawing = on; }
void TMMWindow::InvalidateView(const TRect &) { viewport()->update(); }
void TMMWindow::InvalidateView() { viewport()->update(); }
void TMMWindow::SetRulersVisible(bool on) { m_rulersVisible = on; }
void TMMWindow::SetViewCursor(const QCursor &cursor) { m_viewCursor = cursor; }
void TMMWindow::BeginTracking(TCustomTracker *tracker) { m_tracker = tracker; }
void TMMWindow::EndTracking() { m_tracker = nullptr; }
TScaleCanvas &TMMWindow::TrackCanvas() { return m_paintCanvas ? *m_paintCanvas : *m_canvas; }
void TMMWindow::OverlayChanged() { viewport()->update(); }
void TMMWindow::InvalidateTrackRect(const TRect &) { viewport()->update(); }
void TMMWindow::SetTrackCursor(int number) { m_trackCursor = number; }
int TMMWindow::TrackShiftState() const { return 0; }
int TMMWindow::TrackScreenWidth() const { return 1920; }
void TMMWindow::TrackDragStarted(TCustomTracker &tracker) { BeginTracking(&tracker); }
void TMMWindow::TrackDragEnded(TCustomTracker &tracker)
{
    if (m_tracker == &tracker)
        m_tracker = nullptr;
}

void TMMWindow::PaintScene(TScaleCanvas &, const TRect &) {}
void TMMWindow::PaintHandles(TScaleCanvas &, const TRect &) {}
void TMMWindow::ViewMouseDown(const ViewMouse &) {}
void TMMWindow::ViewMouseMove(const ViewMouse &) {}
void TMMWindow::ViewMouseUp(const ViewMouse &) {}
void TMMWindow::ViewDoubleClick(const ViewMouse &) {}
bool TMMWindow::ViewKeyDown(QKeyEvent *) { return false; }
bool TMMWindow::ViewKeyUp(QKeyEvent *) { return false; }
bool TMMWindow::ViewWheel(QWheelEvent *) { return false; }
void TMMWindow::ViewContextMenu(const QPoint &, const QPoint &) {}
void TMMWindow::BeforeViewChange() {}
void TMMWindow::AfterViewChange() {}
void TMMWindow::BeforeAutoScroll() {}
void TMMWindow::AfterAutoScroll() {}
void TMMWindow::ViewCancelMode() {}

bool TMMWindow::viewportEvent(QEvent *event) { return QAbstractScrollArea::viewportEvent(event); }
void TMMWindow::paintEvent(QPaintEvent *) {}
void TMMWindow::resizeEvent(QResizeEvent *event) { QAbstractScrollArea::resizeEvent(event); }
void TMMWindow::mousePressEvent(QMouseEvent *) {}
void TMMWindow::mouseMoveEvent(QMouseEvent *) {}
void TMMWindow::mouseReleaseEvent(QMouseEvent *) {}
void TMMWindow::mouseDoubleClickEvent(QMouseEvent *) {}
void TMMWindow::keyPressEvent(QKeyEvent *event) { QAbstractScrollArea::keyPressEvent(event); }
void TMMWindow::keyReleaseEvent(QKeyEvent *event) { QAbstractScrollArea::keyReleaseEvent(event); }
void TMMWindow::wheelEvent(QWheelEvent *) {}
void TMMWindow::contextMenuEvent(QContextMenuEvent *) {}
void TMMWindow::scrollContentsBy(int, int) {}
void TMMWindow::changeEvent(QEvent *event) { QAbstractScrollArea::changeEvent(event); }
void TMMWindow::hideEvent(QHideEvent *event) { QAbstractScrollArea::hideEvent(event); }
void TMMWindow::focusOutEvent(QFocusEvent *event) { QAbstractScrollArea::focusOutEvent(event); }
