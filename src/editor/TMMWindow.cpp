/*
 * Provides a scrollable view of a model measured in millimetres, built on QAbstractScrollArea with
 * rulers in the viewport margins. m_canvas maps millimetres to viewport pixels. Its zoom, device
 * offsets and origin are set by Recalc, ZoomAt and scrollContentsBy, each inside a MappingChange
 * that lifts tracker feedback before the change, then syncs the overlay canvas and redraws the
 * feedback after it. A paint renders the scene into m_frame, or into a cached m_scene refreshed
 * only where dirty. It replays the overlay's recorded drawing over the scene, copies the result to
 * the viewport and draws handles on top. Input goes to the running tracker in m_tracker, or else
 * to the View* hooks, whose defaults do nothing.
 */
#include "editor/TMMWindow.h"

#include "editor/TrackerBase.h"
#include "editor/TrackerCursors.h"
#include "editor/ViewRuler.h"
#include "figures/TCustomTracker.h"
#include "geometry/QPainterSurface.h"
#include "geometry/RecordingSurface.h"
#include "geometry/TScaleCanvas.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// While the mouse is held near a border, the view scrolls one step every 50 ms, that is up to 20
// steps of kLineStep pixels a second.
constexpr int kAutoScrollInterval = 50; // ms
constexpr TColor kBackground = TColor::FromRgb(0xFA, 0xFA, 0xFA);
// Up to this many dirty rectangles are rendered one by one, more as their
// bounding rectangle.
constexpr int kMaxSceneRects = 8;
// Figures within this many pixels of a place being rendered are drawn there
// (clipped to it): pens and texts reach past the boxes figures test.
constexpr int kPaintRectReach = 32;

// Non-finite values become 0. Others are clamped to a quarter of the int range before rounding, so
// adding or subtracting a few such pixel values stays within int. For example, 1e12 gives INT_MAX
// / 4.
int SaturatedRound(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::lround(std::clamp(v, double(INT_MIN / 4), double(INT_MAX / 4))));
}

// Maps Qt modifiers to TrackShift bits; for example, Shift with Ctrl gives Shift | Ctrl.
int ShiftOf(Qt::KeyboardModifiers m)
{
    int shift = 0;
    if (m & Qt::ShiftModifier)
        shift |= TrackShift::Shift;
    if (m & Qt::AltModifier)
        shift |= TrackShift::Alt;
    if (m & Qt::ControlModifier)
        shift |= TrackShift::Ctrl;
    return shift;
}

} // namespace

// Brackets a change of the mapping (scroll position or zoom): the feedback
// on the overlay is taken off with the old mapping and drawn again with the
// new one. Nests; only the outermost does the work.
class TMMWindow::MappingChange {
public:
    explicit MappingChange(TMMWindow &view) : m_view(view)
    {
        // m_mappingDepth counts open brackets, and only the outermost one notifies and suspends
        // feedback.
        if (m_view.m_mappingDepth++ > 0)
            return;
        m_view.BeforeViewChange();
        // Only trackers derived from TTrackerBase have feedback to suspend; any other tracker is
        // left alone.
        if (auto *t = dynamic_cast<TTrackerBase *>(m_view.m_tracker))
            t->SuspendFeedback();
    }
    ~MappingChange()
    {
        if (--m_view.m_mappingDepth > 0)
            return;
        // The overlay canvas takes the new mapping before the feedback is restored, so the
        // feedback is redrawn at the new place. The hooks and rulers follow.
        m_view.SyncCanvas(*m_view.m_overlay);
        if (auto *t = dynamic_cast<TTrackerBase *>(m_view.m_tracker))
            t->RestoreFeedback();
        m_view.AfterViewChange();
        m_view.UpdateRulers();
    }
    MappingChange(const MappingChange &) = delete;
    MappingChange &operator=(const MappingChange &) = delete;

private:
    TMMWindow &m_view;
};

TMMWindow::TMMWindow(QWidget *parent) : QAbstractScrollArea(parent)
{
    // Outside a paint, the view canvas draws onto a recorder that each paint empties. The overlay
    // records in inverting mode at screen resolution and is replayed over the scene in paintEvent.
    m_nullSurface = std::make_unique<RecordingSurface>();
    m_canvas = std::make_unique<TScaleCanvas>(m_nullSurface.get());
    m_canvas->InitForDevice(TCustomScaler::kScreenDevice);
    m_overlaySurface =
        std::make_unique<RecordingSurface>(TScaleCanvas::ScreenPpiX(), TScaleCanvas::ScreenPpiY());
    m_overlaySurface->SetInverting(true);
    m_overlay = std::make_unique<TScaleCanvas>(m_overlaySurface.get());
    m_overlay->InitForDevice(TCustomScaler::kScreenDevice);

    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setSingleStep(kLineStep);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    // paintEvent covers every pixel it is asked for, so Qt need not clear the background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);

    m_hRuler = new ViewRuler(this, Qt::Horizontal);
    m_vRuler = new ViewRuler(this, Qt::Vertical);
    // The rulers sit in the left and top margins; resizeEvent places them.
    setViewportMargins(kRulerSize, kRulerSize, 0, 0);

    m_autoScrollTimer.setInterval(kAutoScrollInterval);
    connect(&m_autoScrollTimer, &QTimer::timeout, this, [this] { AutoScrollTick(); });
    // Computed once here, so the mapping and the scroll ranges are valid before the first resize.
    Recalc();
}

TMMWindow::~TMMWindow()
{
    // The figures may be gone already: only forget the drag.
    m_tracker = nullptr;
}

// --- sizes and scroll geometry ---------------------------------------------------------------------

void TMMWindow::SetTemplateSize(int width, int height)
{
    // Sizes are in millimetres and clamped to the range 0 to 100000.
    m_templateWidth = std::clamp(width, 0, 100000);
    m_templateHeight = std::clamp(height, 0, 100000);
    Recalc();
}

void TMMWindow::SetWorldSize(int width, int height)
{
    m_worldWidth = std::clamp(width, 0, 100000);
    m_worldHeight = std::clamp(height, 0, 100000);
    Recalc();
}

QSize TMMWindow::ClientSize() const
{
    return viewport()->size();
}

void TMMWindow::Recalc()
{
    MappingChange change(*this);
    const QSize client = ClientSize();
    const double sx = double(m_canvas->PixelsPerMMX()) * m_canvas->Zoom();
    const double sy = double(m_canvas->PixelsPerMMY()) * m_canvas->Zoom();
    // The world is never smaller than the client plus kWorldMargin, so there is always room to
    // scroll, even when the model at this zoom is narrower than the client.
    m_worldPixelsX = std::max(SaturatedRound(m_worldWidth * sx), client.width() + kWorldMargin);
    m_worldPixelsY = std::max(SaturatedRound(m_worldHeight * sy), client.height() + kWorldMargin);
    const int rangeX = std::max(0, m_worldPixelsX - client.width());
    const int rangeY = std::max(0, m_worldPixelsY - client.height());
    const int templateX = SaturatedRound(m_templateWidth * sx);
    const int templateY = SaturatedRound(m_templateHeight * sy);

    // scrollContentsBy ignores the scroll bar changes made here; the canvas origin is set directly
    // further down.
    m_ignoreScroll = true;
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    h->setRange(0, rangeX);
    v->setRange(0, rangeY);
    h->setPageStep(PageStep(Qt::Horizontal));
    v->setPageStep(PageStep(Qt::Vertical));
    // Every recalculation centres both scroll bars. Callers that want another position scroll
    // afterwards, as ZoomAt does through CentreOn.
    h->setValue(rangeX / 2);
    v->setValue(rangeY / 2);
    m_ignoreScroll = false;

    // Centres the template in the world. With a zero model offset, a template of 800 px in a 1200
    // px world with a 1000 px client gives a device offset of -200 and an origin of 100. The
    // template's middle, 400, then lands at 400 + 200 - 100 = 500, the client's centre.
    m_canvas->SetDeviceOffsetX((templateX - m_worldPixelsX) / 2);
    m_canvas->SetDeviceOffsetY((templateY - m_worldPixelsY) / 2);
    m_canvas->SetOriginX(h->value());
    m_canvas->SetOriginY(v->value());
    m_canvas->SetPaintRect(TRect(0, 0, client.width(), client.height()));
    InvalidateView();
}

void TMMWindow::SyncCanvas(TScaleCanvas &target) const
{
    // Copies only the mapping; the target keeps its own surface and paint rectangle.
    target.SetPixelsPerMMX(m_canvas->PixelsPerMMX());
    target.SetPixelsPerMMY(m_canvas->PixelsPerMMY());
    target.SetZoom(m_canvas->Zoom());
    target.SetOffsetX(m_canvas->OffsetX());
    target.SetOffsetY(m_canvas->OffsetY());
    target.SetDeviceOffsetX(m_canvas->DeviceOffsetX());
    target.SetDeviceOffsetY(m_canvas->DeviceOffsetY());
    target.SetOriginX(m_canvas->OriginX());
    target.SetOriginY(m_canvas->OriginY());
}

// --- zoom ---------------------------------------------------------------------------------------

double TMMWindow::Zoom() const
{
    return m_canvas->Zoom();
}

double TMMWindow::ClampZoom(double zoom) const
{
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

// The point comes as (y, x), in that order, as SetZoom and FitTemplate pass it.
void TMMWindow::ZoomAt(double y, double x, double zoom)
{
    // A NaN passes every comparison of a clamp: such a zoom is refused.
    if (!std::isfinite(zoom) || !std::isfinite(x) || !std::isfinite(y))
        return;
    {
        // Zoom, recalculation and centring share one bracket, so the feedback is lifted and
        // redrawn once with the final mapping. ZoomChanged is sent only after the bracket closes.
        MappingChange change(*this);
        m_canvas->SetZoom(static_cast<float>(ClampZoom(zoom)));
        Recalc();
        CentreOn(x, y);
        // Any zoom through here leaves fit mode; FitTemplate sets its own mode again after the
        // call.
        m_zoomMode = ZoomFree;
    }
    Q_EMIT ZoomChanged(Zoom());
}

void TMMWindow::SetZoom(double zoom)
{
    // The model point now at the client's centre stays there.
    const QPointF c = CentreMM();
    ZoomAt(c.y(), c.x(), zoom);
}

double TMMWindow::FitZoom(Qt::Orientation orientation, double extentMM) const
{
    const bool horizontal = orientation == Qt::Horizontal;
    // A zero or negative extent uses kZeroExtentMM, so the division never is by zero.
    const double extent = extentMM > 0.0 ? extentMM : kZeroExtentMM;
    const double ppmm = horizontal ? m_canvas->PixelsPerMMX() : m_canvas->PixelsPerMMY();
    const QSize client = ClientSize();
    // The usable pixels are divided by the extent's pixels at zoom 1. For example, 980 usable
    // pixels over 200 mm at 4 pixels per mm gives a zoom of 1.225.
    return ((horizontal ? client.width() : client.height()) - kFitMargin) / (extent * ppmm);
}

void TMMWindow::FitTemplate(double zoom, int mode)
{
    ZoomAt(m_templateHeight / 2.0, m_templateWidth / 2.0, zoom);
    m_zoomMode = mode;
}

void TMMWindow::FitWhole()
{
    // The smaller of the two fits keeps the whole template visible.
    FitTemplate(std::min(FitZoom(Qt::Horizontal, m_templateWidth), FitZoom(Qt::Vertical, m_templateHeight)),
                ZoomWhole);
}

void TMMWindow::FitWidth()
{
    FitTemplate(FitZoom(Qt::Horizontal, m_templateWidth), ZoomWidth);
}

void TMMWindow::FitHeight()
{
    FitTemplate(FitZoom(Qt::Vertical, m_templateHeight), ZoomHeight);
}

void TMMWindow::ZoomToRect(double left, double top, double right, double bottom)
{
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
        return;
    // Extents are taken as absolute values, so the corners may come in any order.
    const double zoom = std::min(FitZoom(Qt::Horizontal, std::fabs(right - left)),
                                 FitZoom(Qt::Vertical, std::fabs(bottom - top)));
    ZoomAt((top + bottom) / 2.0, (left + right) / 2.0, zoom);
}

QPointF TMMWindow::CentreMM() const
{
    const QSize client = ClientSize();
    return {m_canvas->PixelToMMX(client.width() / 2), m_canvas->PixelToMMY(client.height() / 2)};
}

// --- scrolling -------------------------------------------------------------------------------------

int TMMWindow::ScrollX() const
{
    return horizontalScrollBar()->value();
}

int TMMWindow::ScrollY() const
{
    return verticalScrollBar()->value();
}

void TMMWindow::ScrollTo(int x, int y)
{
    // The scroll bars clamp; scrollContentsBy moves the canvas.
    MappingChange change(*this);
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void TMMWindow::ScrollBy(int dx, int dy)
{
    // The sum is taken in 64 bits and clamped to int; the scroll bars then clamp it to their own
    // range.
    const long long x = static_cast<long long>(ScrollX()) + dx;
    const long long y = static_cast<long long>(ScrollY()) + dy;
    ScrollTo(static_cast<int>(std::clamp<long long>(x, INT_MIN, INT_MAX)),
             static_cast<int>(std::clamp<long long>(y, INT_MIN, INT_MAX)));
}

void TMMWindow::CentreOn(double xMM, double yMM)
{
    if (!std::isfinite(xMM) || !std::isfinite(yMM))
        return;
    const QSize client = ClientSize();
    // The origin that maps the point to the middle of the client area.
    const int x = SaturatedRound((xMM + m_canvas->OffsetX()) * m_canvas->ScaleX()) -
                  m_canvas->DeviceOffsetX() - client.width() / 2;
    const int y = SaturatedRound((yMM + m_canvas->OffsetY()) * m_canvas->ScaleY()) -
                  m_canvas->DeviceOffsetY() - client.height() / 2;
    ScrollTo(x, y);
}

int TMMWindow::PageStep(Qt::Orientation orientation) const
{
    const QSize client = ClientSize();
    const bool horizontal = orientation == Qt::Horizontal;
    const int range =
        std::max(0, horizontal ? m_worldPixelsX - client.width() : m_worldPixelsY - client.height());
    const int extent = horizontal ? client.width() : client.height();
    // One sixth of the range, capped at a fifth of the client and never below 60 px. For example,
    // a range of 3000 with an 800 px client gives min(500, 160) = 160.
    return std::max(std::min(range / 6, extent / 5), 60);
}

void TMMWindow::scrollContentsBy(int dx, int dy)
{
    // Set while Recalc moves the scroll bars, which sets the origin itself.
    if (m_ignoreScroll)
        return;
    {
        MappingChange change(*this);
        m_canvas->SetOriginX(horizontalScrollBar()->value());
        m_canvas->SetOriginY(verticalScrollBar()->value());
        // The cached scene moves along; only the uncovered strips are
        // rendered again.
        if (m_backgroundDrawing && !m_scene.isNull() && std::abs(dx) < m_scene.width() &&
            std::abs(dy) < m_scene.height()) {
            // Copying the rectangle shifted by (-dx, -dy) puts the old pixel (x-dx, y-dy) at (x,
            // y), so the content moves by (dx, dy).
            const QRect all = m_scene.rect();
            m_scene = m_scene.copy(all.translated(-dx, -dy));
            // These are the strips no old pixel covers. For example, dx = 10 on a 500-wide scene
            // leaves columns 0 to 9 to render again.
            QRegion exposed(all);
            exposed -= QRegion(all.translated(dx, dy)).intersected(all);
            // Places still dirty move with the content, and any part moved outside the image is
            // dropped.
            m_sceneDirty = m_sceneDirty.translated(dx, dy).intersected(all);
            m_sceneDirty += exposed;
        } else {
            // With no cache, or a jump of a full width or height or more, everything is rendered
            // again.
            m_sceneDirty = QRegion(viewport()->rect());
        }
        viewport()->update();
    }
    // Sent after the bracket has closed, so listeners see the new mapping.
    Q_EMIT Scrolled();
}

void TMMWindow::SetAutoScroll(bool on)
{
    m_autoScroll = on;
    if (!on)
        m_autoScrollTimer.stop();
}

void TMMWindow::UpdateAutoScroll()
{
    const QSize client = ClientSize();
    const QPoint p = m_mousePos;
    const bool nearBorder = p.x() < kAutoScrollBorder || p.y() < kAutoScrollBorder ||
                            p.x() >= client.width() - kAutoScrollBorder ||
                            p.y() >= client.height() - kAutoScrollBorder;
    // The timer runs only with auto scroll on, the left button held and the mouse within
    // kAutoScrollBorder of an edge; in every other case it stops.
    if (m_autoScroll && (m_buttons & Qt::LeftButton) && nearBorder) {
        if (!m_autoScrollTimer.isActive())
            m_autoScrollTimer.start();
    } else {
        m_autoScrollTimer.stop();
    }
}

void TMMWindow::AutoScrollTick()
{
    if (!(m_buttons & Qt::LeftButton) || !m_autoScroll) {
        m_autoScrollTimer.stop();
        return;
    }
    const QSize client = ClientSize();
    const QPoint p = m_mousePos;
    int dx = 0;
    int dy = 0;
    // Each axis steps on its own, so a mouse near a corner scrolls diagonally.
    if (p.x() < kAutoScrollBorder)
        dx = -kLineStep;
    else if (p.x() >= client.width() - kAutoScrollBorder)
        dx = kLineStep;
    if (p.y() < kAutoScrollBorder)
        dy = -kLineStep;
    else if (p.y() >= client.height() - kAutoScrollBorder)
        dy = kLineStep;
    const int x0 = ScrollX();
    const int y0 = ScrollY();
    BeforeAutoScroll();
    ScrollBy(dx, dy);
    AfterAutoScroll();
    // No movement means both scroll bars are at their ends; the timer stops until a later mouse
    // move starts it again.
    if (ScrollX() == x0 && ScrollY() == y0) {
        m_autoScrollTimer.stop();
        return;
    }
    // The mouse now stands over another model point: the drag follows.
    if (m_tracker) {
        // The drag gets a move at the same viewport point, which now lies over another model
        // point.
        m_tracker->MouseMove(p.x(), p.y(), m_trackShift);
    } else {
        // With no tracker, a move is built from the last known position, buttons and modifiers.
        ViewMouse m;
        m.x = p.x();
        m.y = p.y();
        m.buttons = m_buttons;
        m.modifiers = m_modifiers;
        m.global = viewport()->mapToGlobal(p);
        ViewMouseMove(m);
    }
}

// --- painting -----------------------------------------------------------------------------------

void TMMWindow::SetBackgroundDrawing(bool on)
{
    if (on == m_backgroundDrawing)
        return;
    // Switching either way drops the cache; the next paint rebuilds it if it is needed.
    m_backgroundDrawing = on;
    m_scene = QImage();
    m_sceneDirty = QRegion();
    viewport()->update();
}

void TMMWindow::InvalidateView(const TRect &rect)
{
    // The rectangle is clipped to the viewport, so one that is empty or fully outside changes
    // nothing.
    const QRect r = rect.ToQRect().normalized().intersected(viewport()->rect());
    if (r.isEmpty())
        return;
    // Marking the place dirty makes the cached scene render it again, rather than showing the old
    // pixels.
    m_sceneDirty += r;
    viewport()->update(r);
}

void TMMWindow::InvalidateView()
{
    m_sceneDirty = QRegion(viewport()->rect());
    viewport()->update();
}

void TMMWindow::ClearOverlay()
{
    // A repaint is requested only if something was recorded.
    if (m_overlaySurface->IsEmpty())
        return;
    m_overlaySurface->Clear();
    viewport()->update();
}

void TMMWindow::OverlayChanged()
{
    viewport()->update();
}

void TMMWindow::InvalidateTrackRect(const TRect &rect)
{
    // Only repaints, leaving the scene cache untouched: tracker drawing lives on the overlay, not
    // in the scene.
    const QRect r = rect.ToQRect().normalized().intersected(viewport()->rect());
    if (!r.isEmpty())
        viewport()->update(r);
}

TScaleCanvas &TMMWindow::TrackCanvas()
{
    // m_paintCanvas is set only while a paint runs.
    return m_paintCanvas ? *m_paintCanvas : *m_canvas;
}

void TMMWindow::RenderScene(QPainter &painter, const QRect &rect)
{
    QPainterSurface surface(&painter);
    TScaleCanvas canvas(&surface);
    canvas.InitForDevice(TCustomScaler::kScreenDevice);
    SyncCanvas(canvas);
    // The previous paint canvas is restored afterwards, because the local canvas dies when this
    // function returns.
    TScaleCanvas *const saved = m_paintCanvas;
    m_paintCanvas = &canvas;
    const TRect tr = TRect::FromQRect(rect);
    surface.SelectClip(Region::FromRect(tr));
    // Figures test their box against the paint rectangle before they draw;
    // a thick pen or a text reaches a little past that box. The rectangle is
    // widened so that such a figure still draws the pixels it owns inside
    // the place being rendered (the clip keeps it there), as a full
    // repaint would.
    canvas.SetPaintRect(TRect{tr.left - kPaintRectReach, tr.top - kPaintRectReach, tr.right + kPaintRectReach,
                              tr.bottom + kPaintRectReach});
    PaintScene(canvas, tr);
    m_paintCanvas = saved;
}

QList<QRect> TMMWindow::RenderedRects(const QRegion &region)
{
    // Many small pieces render as their bounding rectangle.
    if (region.rectCount() <= kMaxSceneRects)
        return QList<QRect>(region.begin(), region.end());
    return {region.boundingRect()};
}

void TMMWindow::paintEvent(QPaintEvent *event)
{
    // What was drawn on the view canvas outside a paint went nowhere; the
    // recorder behind it is not allowed to grow.
    m_nullSurface->Clear();
    const QRect client = viewport()->rect();
    const QRect area = event->rect().intersected(client);
    if (area.isEmpty())
        return;
    // The RGB32 frame: the scene, then the overlay with not-xor.
    if (m_frame.size() != client.size())
        m_frame = QImage(client.size(), QImage::Format_RGB32);
    const bool overlay = !m_overlaySurface->IsEmpty();
    const QImage *source = &m_frame;
    if (m_backgroundDrawing) {
        // A resized cache holds nothing valid, so all of it becomes dirty.
        if (m_scene.size() != client.size()) {
            m_scene = QImage(client.size(), QImage::Format_RGB32);
            m_sceneDirty = QRegion(client);
        }
        if (!m_sceneDirty.isEmpty()) {
            // Each place is rendered on the frame first and taken into the
            // cached scene before the next: the grid and a figure select
            // clips of their own (the label, a ring), which reach past the
            // place being rendered and would paint over the places rendered
            // before it.
            QPainter scene(&m_scene);
            scene.setCompositionMode(QPainter::CompositionMode_Source);
            for (const QRect &r : RenderedRects(m_sceneDirty)) {
                {
                    QPainter p(&m_frame);
                    RenderScene(p, r);
                }
                // The piece just rendered is copied from the frame into the cache at the same
                // place.
                scene.drawImage(r, m_frame, r);
            }
            m_sceneDirty = QRegion();
        }
        // With an overlay, the cached scene is copied onto the frame, so the overlay mixes in
        // there and never touches the cache. Without one, the cache is shown directly.
        if (overlay) {
            QPainter p(&m_frame);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(area, m_scene, area);
        } else {
            source = &m_scene;
        }
    } else {
        // Without the cache, only the exposed area is rendered, straight onto the frame.
        QPainter p(&m_frame);
        RenderScene(p, area);
    }
    if (overlay) {
        QPainter p(&m_frame);
        QPainterSurface surface(&p);
        surface.SelectClip(Region::FromRect(TRect::FromQRect(area)));
        // The recorded overlay is replayed in not-xor mode, clipped to the exposed area.
        m_overlaySurface->Replay(surface, Rop2::NotXorPen);
    }

    QPainter painter(viewport());
    // Source mode copies the pixels unchanged. Handles are then blended over them normally, so
    // they never enter the frame or the cache.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(area, *source, area);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QPainterSurface surface(&painter, SurfaceTarget::Screen);
    TScaleCanvas canvas(&surface);
    canvas.InitForDevice(TCustomScaler::kScreenDevice);
    SyncCanvas(canvas);
    const TRect tr = TRect::FromQRect(area);
    surface.SelectClip(Region::FromRect(tr));
    canvas.SetPaintRect(tr);
    // Figures that ask for TrackCanvas while drawing handles get this canvas. It is reset
    // afterwards because the canvas dies at the end of the function.
    m_paintCanvas = &canvas;
    PaintHandles(canvas, tr);
    m_paintCanvas = nullptr;
}

void TMMWindow::PaintScene(TScaleCanvas &canvas, const TRect &paintRect)
{
    // The default scene is just the background colour.
    canvas.GetSurface()->FillRect(paintRect, TrackerBrush(BrushStyle::Solid, kBackground));
}

void TMMWindow::PaintHandles(TScaleCanvas &, const TRect &) {}

// --- rulers ---------------------------------------------------------------------------------------

void TMMWindow::SetRulersVisible(bool on)
{
    if (on == m_rulersVisible)
        return;
    m_rulersVisible = on;
    m_hRuler->setVisible(on);
    m_vRuler->setVisible(on);
    // Hidden rulers give their margins back to the viewport.
    setViewportMargins(on ? kRulerSize : 0, on ? kRulerSize : 0, 0, 0);
}

void TMMWindow::UpdateRulers()
{
    if (!m_rulersVisible)
        return;
    m_hRuler->update();
    m_vRuler->update();
}

void TMMWindow::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const QRect vp = viewport()->geometry();
    m_hRuler->setGeometry(vp.left(), vp.top() - kRulerSize, vp.width(), kRulerSize);
    m_vRuler->setGeometry(vp.left() - kRulerSize, vp.top(), kRulerSize, vp.height());
    // Recalc also centres the scroll bars again after each resize.
    Recalc();
}

// --- cursor ---------------------------------------------------------------------------------------

void TMMWindow::SetViewCursor(const QCursor &cursor)
{
    m_viewCursor = cursor;
    UpdateCursor();
}

void TMMWindow::SetTrackCursor(int number)
{
    // Unknown numbers fall back to 0, which shows the view cursor.
    m_trackCursor = TrackerCursors::Known(number) ? number : 0;
    UpdateCursor();
}

void TMMWindow::UpdateCursor()
{
    // A tracker cursor takes precedence over the view cursor.
    viewport()->setCursor(m_trackCursor ? TrackerCursors::Cursor(m_trackCursor) : m_viewCursor);
}

int TMMWindow::TrackShiftState() const
{
    return ShiftOf(m_modifiers);
}

int TMMWindow::TrackScreenWidth() const
{
    const QScreen *s = screen();
    // Gives 0 when the widget has no screen.
    return s ? s->geometry().width() : 0;
}

// --- running trackers -----------------------------------------------------------------------------

void TMMWindow::BeginTracking(TCustomTracker *tracker)
{
    // A null tracker or the tracker already running is ignored. A different running tracker is
    // finished first, including its MouseUp.
    if (!tracker || tracker == m_tracker)
        return;
    if (m_tracker)
        EndTracking();
    m_tracker = tracker;
    // The shift state starts from the last modifiers seen.
    m_trackShift = ShiftOf(m_modifiers);
}

void TMMWindow::FinishTracker(TCustomTracker *tracker, int x, int y, int shift)
{
    m_autoScrollTimer.stop();
    // The tracker's MouseUp runs before the overlay is cleared.
    tracker->MouseUp(x, y, shift);
    // Only the tracker draws on the overlay during its drag: whatever is
    // left there now is a stale frame.
    ClearOverlay();
}

void TMMWindow::EndTracking()
{
    TCustomTracker *t = m_tracker;
    if (!t)
        return;
    // m_tracker is cleared before MouseUp, so a tracker that calls back into TrackDragEnded or
    // BeginTracking finds no running drag.
    m_tracker = nullptr;
    FinishTracker(t, m_mousePos.x(), m_mousePos.y(), m_trackShift);
}

void TMMWindow::TrackDragStarted(TCustomTracker &tracker)
{
    BeginTracking(&tracker);
}

void TMMWindow::TrackDragEnded(TCustomTracker &tracker)
{
    // A different tracker ending leaves the running one in place.
    if (m_tracker == &tracker)
        m_tracker = nullptr;
}

void TMMWindow::PassKeyToTracker(QKeyEvent *event, bool press)
{
    Qt::KeyboardModifiers m = event->modifiers();
    // Pressing or releasing the key itself may or may not be in the
    // event's modifiers, depending on the platform.
    const auto apply = [&](Qt::KeyboardModifier flag, bool down) { m = down ? (m | flag) : (m & ~flag); };
    // For example, pressing Shift alone turns the Shift bit on even when the event does not list
    // it yet, and releasing Shift turns it off.
    if (event->key() == Qt::Key_Shift)
        apply(Qt::ShiftModifier, press);
    else if (event->key() == Qt::Key_Control)
        apply(Qt::ControlModifier, press);
    else if (event->key() == Qt::Key_Alt)
        apply(Qt::AltModifier, press);
    m_modifiers = m;
    const int shift = ShiftOf(m);
    // Only a change of the shift bits sends the tracker a move at the last mouse position, so it
    // re-evaluates there under the new modifiers.
    if (shift == m_trackShift)
        return;
    m_trackShift = shift;
    m_tracker->MouseMove(m_mousePos.x(), m_mousePos.y(), shift);
}

// --- events ---------------------------------------------------------------------------------------

ViewMouse TMMWindow::TakeMouse(QMouseEvent *event)
{
    ViewMouse m;
    const QPoint p = event->position().toPoint();
    m.x = p.x();
    m.y = p.y();
    m.button = event->button();
    m.buttons = event->buttons();
    m.modifiers = event->modifiers();
    m.global = event->globalPosition().toPoint();
    // Every mouse event records the position, modifiers and buttons that auto scroll and key
    // handling read later.
    m_mousePos = m.Pos();
    m_modifiers = m.modifiers;
    m_buttons = m.buttons;
    event->accept();
    return m;
}

bool TMMWindow::event(QEvent *event)
{
    // While a drag runs no shortcut may reach the document's commands.
    if (event->type() == QEvent::ShortcutOverride && m_tracker) {
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

bool TMMWindow::viewportEvent(QEvent *event)
{
    // Shortcut overrides that reach the viewport are swallowed the same way during a drag.
    if (event->type() == QEvent::ShortcutOverride && m_tracker) {
        event->accept();
        return true;
    }
    // The rulers repaint when the mouse enters or leaves, as they also do on each move.
    if (event->type() == QEvent::Leave || event->type() == QEvent::Enter)
        UpdateRulers();
    return QAbstractScrollArea::viewportEvent(event);
}

void TMMWindow::mousePressEvent(QMouseEvent *event)
{
    const ViewMouse m = TakeMouse(event);
    if (m_tracker)
        return; // another button during a drag
    ViewMouseDown(m);
}

void TMMWindow::mouseMoveEvent(QMouseEvent *event)
{
    const ViewMouse m = TakeMouse(event);
    UpdateRulers();
    UpdateAutoScroll();
    if (m_tracker) {
        if (!(m.buttons & Qt::LeftButton)) {
            // The release went elsewhere (the mouse grab was lost).
            EndTracking();
            return;
        }
        // The shift state is refreshed from each move's modifiers.
        m_trackShift = ShiftOf(m.modifiers);
        m_tracker->MouseMove(m.x, m.y, m_trackShift);
        return;
    }
    ViewMouseMove(m);
}

void TMMWindow::mouseReleaseEvent(QMouseEvent *event)
{
    const ViewMouse m = TakeMouse(event);
    // The timer stops as soon as the left button is no longer held.
    if (!(m_buttons & Qt::LeftButton))
        m_autoScrollTimer.stop();
    if (m_tracker) {
        // Only the left button ends a drag; releases of other buttons are ignored.
        if (m.button != Qt::LeftButton)
            return;
        TCustomTracker *t = m_tracker;
        // Cleared before finishing, for the same reason as in EndTracking.
        m_tracker = nullptr;
        m_trackShift = ShiftOf(m.modifiers);
        FinishTracker(t, m.x, m.y, m_trackShift);
        return;
    }
    ViewMouseUp(m);
}

void TMMWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    const ViewMouse m = TakeMouse(event);
    // Double clicks are dropped while a drag runs.
    if (!m_tracker)
        ViewDoubleClick(m);
}

void TMMWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys the hooks leave alone go to the scroll area, which scrolls on arrow and page keys.
    if (!HandleKey(event, true))
        QAbstractScrollArea::keyPressEvent(event);
}

void TMMWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (!HandleKey(event, false))
        QAbstractScrollArea::keyReleaseEvent(event);
}

bool TMMWindow::HandleKey(QKeyEvent *event, bool press)
{
    // A running drag takes every key itself.
    if (m_tracker) {
        PassKeyToTracker(event, press);
        event->accept();
        return true;
    }
    // Outside a drag, the modifiers come straight from the key event.
    m_modifiers = event->modifiers();
    if (press ? ViewKeyDown(event) : ViewKeyUp(event)) {
        event->accept();
        return true;
    }
    return false;
}

void TMMWindow::wheelEvent(QWheelEvent *event)
{
    // The hook sees the wheel first, and taking it stops both zooming and scrolling.
    if (ViewWheel(event)) {
        event->accept();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        event->accept();
        const int delta = event->angleDelta().y();
        if (delta == 0)
            return;
        // Towards the user (negative delta) zooms in; the model point under
        // the mouse stays under it.
        const double zoom = delta < 0 ? Zoom() * kWheelZoomFactor : Zoom() / kWheelZoomFactor;
        const QPoint p = event->position().toPoint();
        // The model point under the mouse is found before zooming. ZoomAt centres on it, and
        // ScrollBy moves it back under the mouse. For example, a mouse at (300,200) in an 800×600
        // client scrolls by (100,100).
        const double x = m_canvas->PixelToMMX(p.x());
        const double y = m_canvas->PixelToMMY(p.y());
        ZoomAt(y, x, zoom);
        const QSize client = ClientSize();
        ScrollBy(client.width() / 2 - p.x(), client.height() / 2 - p.y());
        return;
    }
    // Without Ctrl, the wheel scrolls as usual.
    QAbstractScrollArea::wheelEvent(event);
}

void TMMWindow::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // The menu is suppressed during a drag, but the event is still accepted.
    if (m_tracker)
        return;
    ViewContextMenu(event->pos(), event->globalPos());
}

void TMMWindow::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    // Losing window activation cancels, as do hiding and losing focus to a popup or another
    // window.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        ViewCancelMode();
}

void TMMWindow::hideEvent(QHideEvent *event)
{
    ViewCancelMode();
    QAbstractScrollArea::hideEvent(event);
}

void TMMWindow::focusOutEvent(QFocusEvent *event)
{
    // Other focus changes, such as tabbing away, keep the drag running.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        ViewCancelMode();
    QAbstractScrollArea::focusOutEvent(event);
}

// --- hooks' defaults ------------------------------------------------------------------------------

void TMMWindow::ViewMouseDown(const ViewMouse &) {}
void TMMWindow::ViewMouseMove(const ViewMouse &) {}
void TMMWindow::ViewMouseUp(const ViewMouse &) {}
void TMMWindow::ViewDoubleClick(const ViewMouse &) {}
bool TMMWindow::ViewKeyDown(QKeyEvent *)
{
    return false;
}
bool TMMWindow::ViewKeyUp(QKeyEvent *)
{
    return false;
}
bool TMMWindow::ViewWheel(QWheelEvent *)
{
    return false;
}
void TMMWindow::ViewContextMenu(const QPoint &, const QPoint &) {}
void TMMWindow::BeforeViewChange() {}
void TMMWindow::AfterViewChange() {}
void TMMWindow::BeforeAutoScroll() {}
void TMMWindow::AfterAutoScroll() {}

void TMMWindow::ViewCancelMode()
{
    // The timer stops first, then any running drag gets its MouseUp at the last mouse position.
    m_autoScrollTimer.stop();
    EndTracking();
}
