/*
 * Implements the GDI-style Surface on a QPainter, choosing per call between exact integer pixel
 * work and QPainter drawing. On raster engines, thin pens, fills, ellipses and stretches are
 * worked out as pixel runs. Runs are written straight into the bytes of a 32-bit image when
 * colour, clip and transform allow it, and otherwise painted as rectangles. Vector targets get
 * QPainter paths shifted to pixel centres. SyncClip pushes the state's clip into the painter
 * lazily. Between BeginPath and EndPath, shapes go into a GdiPath instead, which FillPath,
 * StrokePath or PathToRegion later use up.
 */
#include "geometry/QPainterSurface.h"

#include "core/Rounding.h"
#include "geometry/CosmeticRaster.h"
#include "geometry/FontService.h"
#include "geometry/SpanFill.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// GDI's styles for one-pixel pens, in pixels: on, off, on, off ...; wider
// pens scale them by their width.
std::span<const int> PenPattern(PenStyle style)
{
    // These are in pixels for one-pixel pens. WidePen hands them to QPen, which counts dash
    // lengths in pen widths, so a 3-pixel dash pen draws 54-pixel dashes.
    static constexpr std::array<int, 2> dash{18, 6};
    static constexpr std::array<int, 2> dot{3, 3};
    static constexpr std::array<int, 4> dashDot{9, 6, 3, 6};
    static constexpr std::array<int, 6> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PenStyle::Dash:
        return dash;
    case PenStyle::Dot:
        return dot;
    case PenStyle::DashDot:
        return dashDot;
    case PenStyle::DashDotDot:
        return dashDotDot;
    // Styles without a case give an empty span, which every caller treats as an undashed line.
    default:
        return {};
    }
}

// GDI's 8 x 8 hatch patterns, a row per byte, the leftmost pixel in the
// high bit.
constexpr uint8_t kHatchBits[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00}, // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // backward diagonal
    {0x08, 0x08, 0x08, 0x08, 0xff, 0x08, 0x08, 0x08}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
};

// Translates a ROP2 code into a Qt raster operation, for example XorPen into SourceXorDestination.
// Nop is handled by ApplyRop before this is reached, and any code without a case draws as a
// SourceOver copy.
QPainter::CompositionMode RopComposition(int rop2)
{
    switch (rop2) {
    case Rop2::Black:
        return QPainter::RasterOp_ClearDestination;
    case Rop2::NotMergePen:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case Rop2::MaskNotPen:
        return QPainter::RasterOp_NotSourceAndDestination;
    case Rop2::NotCopyPen:
        return QPainter::RasterOp_NotSource;
    case Rop2::MaskPenNot:
        return QPainter::RasterOp_SourceAndNotDestination;
    case Rop2::Not:
        return QPainter::RasterOp_NotDestination;
    case Rop2::XorPen:
        return QPainter::RasterOp_SourceXorDestination;
    case Rop2::NotMaskPen:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case Rop2::MaskPen:
        return QPainter::RasterOp_SourceAndDestination;
    case Rop2::NotXorPen:
        return QPainter::RasterOp_NotSourceXorDestination;
    case Rop2::MergeNotPen:
        return QPainter::RasterOp_NotSourceOrDestination;
    case Rop2::MergePenNot:
        return QPainter::RasterOp_SourceOrNotDestination;
    case Rop2::MergePen:
        return QPainter::RasterOp_SourceOrDestination;
    case Rop2::White:
        return QPainter::RasterOp_SetDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

QPainter::CompositionMode CopyModeComposition(uint32_t mode)
{
    // Only five copy modes have raster-op counterparts. Any other mode draws as a SourceOver copy.
    switch (mode) {
    case CopyMode::SrcPaint:
        return QPainter::RasterOp_SourceOrDestination;
    case CopyMode::SrcAnd:
        return QPainter::RasterOp_SourceAndDestination;
    case CopyMode::SrcInvert:
        return QPainter::RasterOp_SourceXorDestination;
    case CopyMode::NotSrcCopy:
        return QPainter::RasterOp_NotSource;
    case CopyMode::DstInvert:
        return QPainter::RasterOp_NotDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

QPointF Centre(QPoint p)
{
    // GDI pixel (x, y) is the square from x to x + 1, and Qt centres strokes on their coordinates.
    // Example: (3, 4) becomes (3.5, 4.5), so a one-pixel line covers exactly one pixel column.
    return QPointF(p.x() + 0.5, p.y() + 0.5);
}

// Coordinates beyond this are drawn as if they were here: far outside any
// device, and QRect's width stays an int.
constexpr int kCoordinateLimit = 1 << 29;

int Limit(int v)
{
    // At 2^29 either way, a rectangle spanning the whole range is 2^30 wide, which still fits an
    // int.
    return std::clamp(v, -kCoordinateLimit, kCoordinateLimit);
}

QRect NormalRect(const TRect &r)
{
    const int l = Limit(std::min(r.left, r.right)), rr = Limit(std::max(r.left, r.right));
    const int t = Limit(std::min(r.top, r.bottom)), b = Limit(std::max(r.top, r.bottom));
    // Reversed edges are swapped: TRect(10, 20, 0, 5) gives QRect(0, 5, 10, 15).
    return QRect(l, t, rr - l, b - t);
}

// The figures of a path, flattened and rounded to pixels; a closed figure
// ends on its first point again.
void FlattenToPixels(const QPainterPath &path, std::vector<std::vector<QPoint>> &figures)
{
    // toSubpathPolygons flattens curves into straight segments. Consecutive points that round to
    // the same pixel are dropped, so no zero-length step is passed on.
    for (const QPolygonF &poly : path.toSubpathPolygons()) {
        std::vector<QPoint> pts;
        pts.reserve(static_cast<size_t>(poly.size()));
        for (const QPointF &p : poly) {
            // Half to even: 2.5 becomes 2 and 3.5 becomes 4.
            const QPoint q(Rounding::RoundHalfEven(p.x()), Rounding::RoundHalfEven(p.y()));
            if (pts.empty() || pts.back() != q)
                pts.push_back(q);
        }
        if (!pts.empty())
            figures.push_back(std::move(pts));
    }
}

} // namespace

// --- set-up -----------------------------------------------------------------

QPainterSurface::QPainterSurface(QPaintDevice *device, std::optional<SurfaceTarget> target)
{
    // Without a device the painter never begins, so Ready stays false and every drawing call
    // returns early.
    m_ownPainter = std::make_unique<QPainter>();
    if (device)
        m_ownPainter->begin(device);
    m_painter = m_ownPainter.get();
    Init(target);
}

QPainterSurface::QPainterSurface(QPainter *painter, std::optional<SurfaceTarget> target) : m_painter(painter)
{
    // A borrowed, active painter is saved here, so the transform, clip and hints that Init changes
    // are restored by the destructor.
    if (m_painter && m_painter->isActive()) {
        m_painter->save();
        m_restorePainter = true;
    }
    Init(target);
}

QPainterSurface::~QPainterSurface()
{
    // Only a borrowed painter was saved. An owned one is simply ended.
    if (m_restorePainter && m_painter && m_painter->isActive())
        m_painter->restore();
    if (m_ownPainter && m_ownPainter->isActive())
        m_ownPainter->end();
}

void QPainterSurface::Init(std::optional<SurfaceTarget> target)
{
    // On an inactive painter, m_raster and m_caps keep their defaults.
    if (!Ready())
        return;
    QPaintDevice *device = m_painter->device();
    const QPaintEngine::Type engine =
        m_painter->paintEngine() ? m_painter->paintEngine()->type() : QPaintEngine::Raster;
    // Raster and OpenGL engines produce pixels, so the integer pixel paths apply. Every other
    // engine is treated as vector output.
    m_raster =
        engine == QPaintEngine::Raster || engine == QPaintEngine::OpenGL || engine == QPaintEngine::OpenGL2;
    m_caps.vector = !m_raster;
    m_caps.dpiX = device->logicalDpiX();
    m_caps.dpiY = device->logicalDpiY();
    m_caps.size = QSize(device->width(), device->height());
    // A caller's target overrides the guess from the device type. An unknown device counts as Pdf
    // on the PDF engine and as Image otherwise.
    if (target) {
        m_caps.target = *target;
    } else {
        switch (device->devType()) {
        case QInternal::Image:
            m_caps.target = SurfaceTarget::Image;
            break;
        case QInternal::Widget:
        case QInternal::Pixmap:
        case QInternal::OpenGL:
            m_caps.target = SurfaceTarget::Screen;
            break;
        case QInternal::Printer:
            m_caps.target = SurfaceTarget::Printer;
            break;
        case QInternal::Picture:
            m_caps.target = SurfaceTarget::Recorder;
            break;
        default:
            m_caps.target = engine == QPaintEngine::Pdf ? SurfaceTarget::Pdf : SurfaceTarget::Image;
            break;
        }
    }
    // From here on, every coordinate the surface receives is a device pixel.
    m_painter->resetTransform();
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Pictures go into PDF files pixel for pixel: the off-screen ring
    // sheet, gradients and picture fills are exact copies of their pixels,
    // and a JPEG would turn white into 254 and ring round every edge.
    m_painter->setRenderHint(QPainter::LosslessImageRendering, true);
    m_painter->setClipping(false);
    m_painter->setBackgroundMode(Qt::TransparentMode);
}

bool QPainterSurface::IsActive() const
{
    return Ready();
}

bool QPainterSurface::Ready() const
{
    return m_painter && m_painter->isActive();
}

void QPainterSurface::End()
{
    if (m_ownPainter && m_ownPainter->isActive())
        m_ownPainter->end();
}

SurfaceCaps QPainterSurface::Caps() const
{
    return m_caps;
}

// --- helpers ----------------------------------------------------------------

void QPainterSurface::SyncClip()
{
    const std::optional<Region> &clip = State().clip;
    // m_clipValid false forces the clip to be pushed again. DrawTextRun clears it after installing
    // its own clip.
    if (m_clipValid) {
        if (!clip && !m_appliedClip)
            return;
        if (clip && m_appliedClip && clip->Path() == m_appliedClip->Path())
            return;
    }
    if (!clip)
        m_painter->setClipping(false);
    else if (m_raster) {
        // Raster targets get an integer QRegion, kept in m_appliedClipRegion so the direct pixel
        // paths can clip by the same pixels. Vector targets get the exact path.
        m_appliedClipRegion = clip->ToQRegion();
        m_painter->setClipRegion(m_appliedClipRegion);
    } else
        m_painter->setClipPath(clip->Path());
    m_appliedClip = clip;
    m_clipValid = true;
}

TRect QPainterSurface::PixelBounds() const
{
    // When the clip lies outside the device, the result has right below left or bottom above top,
    // which TRect::IsEmpty reports as empty.
    TRect box = DeviceRect();
    if (State().clip) {
        const TRect c = State().clip->Bounds();
        box = TRect(std::max(box.left, c.left), std::max(box.top, c.top), std::min(box.right, c.right),
                    std::min(box.bottom, c.bottom));
    }
    return box;
}

bool QPainterSurface::ApplyRop(int rop2)
{
    // Callers stop drawing when this returns false. On vector targets every other code draws as a
    // SourceOver copy.
    if (rop2 == Rop2::Nop)
        return false;
    m_painter->setCompositionMode(m_raster ? RopComposition(rop2) : QPainter::CompositionMode_SourceOver);
    return true;
}

bool QPainterSurface::PenVisible() const
{
    // Either a Null style or a colour of none hides the pen.
    return Pen().style != PenStyle::Null && !Pen().color.IsNone();
}

QBrush QPainterSurface::MakeBrush(const TBrush &brush) const
{
    switch (brush.style) {
    case BrushStyle::Solid:
        if (brush.color.IsNone())
            return Qt::NoBrush;
        return QBrush(brush.color.ToQColor());
    case BrushStyle::Hatch: {
        if (brush.color.IsNone())
            return Qt::NoBrush;
        // Hatch gaps take the background colour only in opaque mode with a colour set. Otherwise
        // the tile is transparent between its lines.
        const bool opaque = GetBkMode() == BkMode::Opaque && !BkColor().IsNone();
        QImage tile(8, 8, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        tile.fill(opaque ? BkColor().ToQColor() : QColor(Qt::transparent));
        // Unknown hatch values are clamped to one of the six patterns.
        const int index = std::clamp(static_cast<int>(brush.hatch), 0, 5);
        const QRgb ink = brush.color.ToQColor().rgb();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (kHatchBits[index][y] & (0x80 >> x))
                    tile.setPixel(x, y, ink);
        return QBrush(tile);
    }
    case BrushStyle::Image:
        if (brush.image.isNull())
            return Qt::NoBrush;
        return QBrush(brush.image);
    case BrushStyle::Clear:
        break;
    }
    return Qt::NoBrush;
}

QPen QPainterSurface::CosmeticVectorPen(const QColor &color, bool withPattern) const
{
    // Qt treats a zero-width cosmetic pen as one device pixel wide, so the dash pattern stays in
    // pixels. Flat caps end the line at its endpoints.
    QPen pen(color, 0);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    const std::span<const int> pattern = PenPattern(Pen().style);
    if (withPattern && !pattern.empty())
        pen.setDashPattern(QList<qreal>(pattern.begin(), pattern.end()));
    return pen;
}

QPen QPainterSurface::WidePen() const
{
    // The width is in device pixels. Solid wide lines get round joins and caps.
    QPen pen(Pen().color.ToQColor(), Pen().width);
    pen.setJoinStyle(Qt::RoundJoin);
    const std::span<const int> pattern = PenPattern(Pen().style);
    if (pattern.empty()) {
        pen.setCapStyle(Qt::RoundCap);
    } else {
        // Dashes keep GDI's proportions at every width (the pattern is in
        // units of the width); round caps would eat the gaps.
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(QList<qreal>(pattern.begin(), pattern.end()));
    }
    return pen;
}

std::optional<QPainterSurface::DirectPixels> QPainterSurface::Direct() const
{
    // Only while the painter's clip is the one SyncClip set.
    if (!m_raster || !Ready() || !m_clipValid || m_painter->device()->devType() != QInternal::Image)
        return std::nullopt;
    const auto *image = static_cast<const QImage *>(m_painter->device());
    // Only these formats are accepted, because the direct writers store one uint32 per pixel. They
    // also force alpha to 0xff, so ARGB targets receive opaque pixels.
    const QImage::Format f = image->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    // With a device transform or reduced opacity, the painter's result would differ from a raw
    // write of the colour.
    if (!m_painter->deviceTransform().isIdentity() || m_painter->opacity() != 1.0)
        return std::nullopt;
    // The painter writes into these very bytes; constBits() keeps the image
    // from detaching under it.
    return DirectPixels{const_cast<uchar *>(image->constBits()), image->bytesPerLine(), image->rect()};
}

QRegion QPainterSurface::DirectClip(const DirectPixels &direct) const
{
    // Without a clip the whole image is writable. Otherwise the raster clip SyncClip installed is
    // cut to the image.
    if (!m_appliedClip)
        return QRegion(direct.device);
    return m_appliedClipRegion.intersected(direct.device);
}

bool QPainterSurface::CopiesOpaque(const QColor &color) const
{
    // Only a fully opaque colour under SourceOver leaves exactly that colour in each pixel, which
    // is what a direct write produces. Any raster operation or translucency needs the painter.
    return color.alpha() == 255 && m_painter->compositionMode() == QPainter::CompositionMode_SourceOver;
}

bool QPainterSurface::DirectPolygonFill(std::span<const QPoint> points, std::span<const int> counts)
{
    // True means the fill is done, including a Nop raster operation that draws nothing. False
    // sends the caller to the painter.
    if (!m_raster || !Ready())
        return false;
    const QBrush brush = MakeBrush(Brush());
    if (brush.style() != Qt::SolidPattern)
        return false;
    SyncClip();
    if (!ApplyRop(GetRop2()))
        return true; // the raster operation leaves the picture as it is
    if (!CopiesOpaque(brush.color()))
        return false;
    const std::optional<DirectPixels> direct = Direct();
    if (!direct)
        return false;
    const QRegion clip = DirectClip(*direct);
    // The scanner works within the clip's bounding box with the current fill rule. If it declines,
    // the painter fills instead.
    if (!m_scanner.Scan(points, counts, GetPolyFillMode() == FillRule::Winding, clip.boundingRect()))
        return false;
    // FillSpans clips every span to the full clip region, so clips of several rectangles are also
    // written directly.
    FillSpans(PixelTarget{direct->bits, direct->stride}, m_scanner.Spans(), clip,
              brush.color().rgb() | 0xff000000u);
    return true;
}

void QPainterSurface::PaintRuns(const QVector<QRect> &runs, const QBrush &brush)
{
    if (runs.isEmpty())
        return;
    // Opaque copies into an image, unclipped or clipped to one rectangle,
    // go straight into its pixels.
    if (brush.style() == Qt::SolidPattern && CopiesOpaque(brush.color())) {
        if (const std::optional<DirectPixels> direct = Direct()) {
            const QRegion clip = DirectClip(*direct);
            // Clips of several rectangles go to drawRects instead, which handles them itself.
            if (clip.rectCount() <= 1) {
                const QRect bounds = clip.boundingRect();
                const QRgb value = brush.color().rgb() | 0xff000000u;
                for (const QRect &run : runs) {
                    const QRect r = run.intersected(bounds);
                    if (r.isEmpty())
                        continue;
                    // QRect's bottom is top + height - 1, so the loop includes it.
                    for (int y = r.top(); y <= r.bottom(); ++y)
                        FillRow(reinterpret_cast<uint32_t *>(direct->bits + y * direct->stride) + r.left(),
                                r.width(), value);
                }
                return;
            }
        }
    }
    // drawRects runs under whatever composition mode the caller set, so raster operations still
    // apply. The direct path above only runs under SourceOver.
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(brush);
    m_painter->drawRects(runs);
}

void QPainterSurface::StrokeFigures(const std::vector<std::vector<QPoint>> &figures,
                                    const std::vector<bool> &closed)
{
    if (!PenVisible() || !Ready())
        return;
    SyncClip();
    if (!ApplyRop(GetRop2()))
        return;
    const QColor color = Pen().color.ToQColor();
    // A dashed or dotted pen in opaque background mode fills its gaps with the background colour.
    const bool opaqueGaps =
        Pen().style != PenStyle::Solid && GetBkMode() == BkMode::Opaque && !BkColor().IsNone();
    if (IsCosmetic()) {
        if (m_raster) {
            // Opaque copies with transparent gaps under a clip of at most one
            // rectangle go straight into the pixels as they are worked out.
            std::optional<DirectPixels> direct;
            QRegion clip;
            // Direct writes need transparent gaps, an opaque SourceOver colour and a clip of at
            // most one rectangle. Only then can the rasteriser write pixels as it works them out,
            // leaving nothing to paint afterwards.
            if (!opaqueGaps && CopiesOpaque(color) && (direct = Direct())) {
                clip = DirectClip(*direct);
                if (clip.rectCount() > 1)
                    direct.reset();
            }
            // The rasteriser is bounded by the direct clip box, or else by the device-and-clip
            // bounds. It collects on runs and off runs of the pattern.
            CosmeticRaster raster(PenPattern(Pen().style),
                                  direct ? TRect::FromQRect(clip.boundingRect()) : PixelBounds());
            if (direct)
                raster.WriteDirect(direct->bits, direct->stride, color.rgb() | 0xff000000u);
            for (size_t i = 0; i < figures.size(); ++i)
                raster.Polyline(figures[i], closed[i]);
            if (direct)
                return;
            // On runs take the pen colour. Off runs are painted only for opaque gaps, in the
            // background colour.
            PaintRuns(raster.On(), QBrush(color));
            if (opaqueGaps)
                PaintRuns(raster.Off(), QBrush(BkColor().ToQColor()));
            return;
        }
        m_painter->setBrush(Qt::NoBrush);
        // Pass 0 draws a solid background line under the dashed line of pass 1, and it runs only
        // when gaps are opaque.
        for (int pass = opaqueGaps ? 0 : 1; pass < 2; ++pass) {
            m_painter->setPen(pass == 0 ? CosmeticVectorPen(BkColor().ToQColor(), false)
                                        : CosmeticVectorPen(color, true));
            for (size_t i = 0; i < figures.size(); ++i) {
                QPolygonF poly;
                for (const QPoint &p : figures[i])
                    poly << Centre(p);
                if (closed[i])
                    m_painter->drawPolygon(poly);
                else
                    m_painter->drawPolyline(poly);
            }
        }
        return;
    }
    // A wide pen strokes one path, so segments meet in round joins instead of overlapping caps.
    // Closed figures close their subpath, so the first corner is joined too.
    QPainterPath path;
    for (size_t i = 0; i < figures.size(); ++i) {
        if (figures[i].empty())
            continue;
        path.moveTo(Centre(figures[i][0]));
        for (size_t k = 1; k < figures[i].size(); ++k)
            path.lineTo(Centre(figures[i][k]));
        if (closed[i])
            path.closeSubpath();
    }
    m_painter->setBrush(Qt::NoBrush);
    // The background line is the same width and solid, so the dashed pen on top leaves it visible
    // only in the gaps.
    if (opaqueGaps) {
        QPen back = WidePen();
        back.setStyle(Qt::SolidLine);
        back.setColor(BkColor().ToQColor());
        m_painter->setPen(back);
        m_painter->drawPath(path);
    }
    m_painter->setPen(WidePen());
    m_painter->drawPath(path);
}

void QPainterSurface::StrokePainterPath(const QPainterPath &path)
{
    if (!PenVisible() || !Ready())
        return;
    // Cosmetic pens on raster targets flatten curves to pixel points and reuse the integer line
    // rasteriser. Each figure goes as an open polyline, and a closed subpath already ends on its
    // first point.
    if (IsCosmetic() && m_raster) {
        std::vector<std::vector<QPoint>> figures;
        FlattenToPixels(path, figures);
        StrokeFigures(figures, std::vector<bool>(figures.size(), false));
        return;
    }
    SyncClip();
    if (!ApplyRop(GetRop2()))
        return;
    m_painter->setBrush(Qt::NoBrush);
    m_painter->setPen(IsCosmetic() ? CosmeticVectorPen(Pen().color.ToQColor(), true) : WidePen());
    // The half-pixel shift puts the stroke on pixel centres, as Centre does for polylines.
    m_painter->drawPath(path.translated(0.5, 0.5));
}

void QPainterSurface::FillPainterPath(const QPainterPath &path)
{
    if (!Ready())
        return;
    const QBrush brush = MakeBrush(Brush());
    if (brush.style() == Qt::NoBrush)
        return;
    SyncClip();
    if (!ApplyRop(GetRop2()))
        return;
    m_painter->fillPath(path, brush);
}

// --- lines and shapes -------------------------------------------------------

void QPainterSurface::MoveTo(int x, int y)
{
    // The base class moves the current position. While a path is recorded, this also starts a new
    // figure there.
    Surface::MoveTo(x, y);
    if (m_path.Open())
        m_path.MoveTo(QPoint(x, y));
}

void QPainterSurface::LineTo(int x, int y)
{
    const QPoint from = CurrentPosition(), to(x, y);
    // The current position moves to the end point before anything is drawn or recorded.
    MutableState().currentPosition = to;
    if (m_path.Open()) {
        m_path.LineTo(from, to);
        return;
    }
    StrokeFigures({{from, to}}, {false});
}

void QPainterSurface::Polyline(std::span<const QPoint> points)
{
    if (m_path.Open()) {
        m_path.Polyline(points);
        return;
    }
    // Outside a path, fewer than two points draw nothing.
    if (points.size() < 2)
        return;
    StrokeFigures({std::vector<QPoint>(points.begin(), points.end())}, {false});
}

void QPainterSurface::Polygon(std::span<const QPoint> points)
{
    const int count = static_cast<int>(points.size());
    // A polygon is a PolyPolygon with a single count.
    PolyPolygon(points, std::span<const int>(&count, 1));
}

void QPainterSurface::PolyPolygon(std::span<const QPoint> points, std::span<const int> counts)
{
    if (m_path.Open()) {
        m_path.PolyPolygon(points, counts);
        return;
    }
    if (!Ready())
        return;
    std::vector<std::vector<QPoint>> figures;
    size_t at = 0;
    size_t used = 0; // the counts that describe points
    // The walk stops at the first count that is zero or negative, or that runs past the points.
    // Example: 7 points with counts {3, 4, 5} use the first two counts, at = 7 and used = 2. Parts
    // of one point take part in the fill but get no outline.
    for (int n : counts) {
        if (n <= 0 || at + static_cast<size_t>(n) > points.size())
            break;
        const std::span<const QPoint> part = points.subspan(at, static_cast<size_t>(n));
        at += static_cast<size_t>(n);
        ++used;
        if (n >= 2)
            figures.emplace_back(part.begin(), part.end());
    }
    // The direct span fill is tried first. Otherwise a path with the current fill rule is filled,
    // and the outline is stroked closed in both cases.
    if (!DirectPolygonFill(points.first(at), counts.first(used))) {
        QPainterPath fill;
        fill.setFillRule(GetPolyFillMode() == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
        for (const std::vector<QPoint> &part : figures) {
            fill.moveTo(part[0]);
            for (size_t i = 1; i < part.size(); ++i)
                fill.lineTo(part[i]);
            fill.closeSubpath();
        }
        FillPainterPath(fill);
    }
    StrokeFigures(figures, std::vector<bool>(figures.size(), true));
}

void QPainterSurface::PolyBezier(std::span<const QPoint> points)
{
    if (m_path.Open()) {
        m_path.PolyBezier(points);
        return;
    }
    if (points.size() < 4)
        return;
    QPainterPath path;
    path.moveTo(points[0]);
    // Only complete triples after the start point are drawn: 4 points give one curve, and points
    // beyond the last full triple are ignored.
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    StrokePainterPath(path);
}

void QPainterSurface::PolyBezierTo(std::span<const QPoint> points)
{
    const QPoint from = CurrentPosition();
    if (points.size() >= 3)
        MutableState().currentPosition = points[(points.size() / 3) * 3 - 1];
    if (m_path.Open()) {
        m_path.PolyBezierTo(from, points);
        return;
    }
    if (points.size() < 3)
        return;
    QPainterPath path;
    path.moveTo(from);
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    StrokePainterPath(path);
}

void QPainterSurface::Rectangle(const TRect &rect)
{
    if (m_path.Open()) {
        m_path.Rectangle(rect);
        return;
    }
    if (!Ready())
        return;
    const QRect r = NormalRect(rect);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QBrush brush = MakeBrush(Brush());
    SyncClip();
    if (!ApplyRop(GetRop2()))
        return;
    // Without a pen the fill stops one pixel short on the right and bottom: (0, 0, 10, 10) fills
    // pixels 0 ... 8 each way.
    if (!PenVisible()) {
        // No pen: GDI fills one pixel less to the right and below.
        if (brush.style() != Qt::NoBrush && r.width() > 1 && r.height() > 1) {
            if (m_raster)
                PaintRuns({QRect(r.left(), r.top(), r.width() - 1, r.height() - 1)}, brush);
            else
                m_painter->fillRect(QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1), brush);
        }
        return;
    }
    if (brush.style() != Qt::NoBrush) {
        // Raster targets and wide pens fill inside the one-pixel border the pen covers: (0, 0, 10,
        // 10) fills 1 ... 8, and the outline covers 0 and 9.
        if (m_raster || !IsCosmetic()) {
            if (r.width() > 2 && r.height() > 2)
                PaintRuns({r.adjusted(1, 1, -1, -1)}, brush);
        } else {
            // On vector targets with a cosmetic pen, the fill spans the pixel centres of the
            // border, under the hairline.
            m_painter->fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1), brush);
        }
    }
    // br is the last pixel inside the rectangle, so the outline runs through the centres of the
    // border pixels.
    const QPoint tl = r.topLeft(), br(r.left() + r.width() - 1, r.top() + r.height() - 1);
    if (IsCosmetic() && m_raster && (r.width() == 1 || r.height() == 1)) {
        // A one-pixel-wide rectangle is a single line of pixels; the closed
        // outline would go over it twice.
        const QPoint end = r.width() == 1 ? QPoint(br.x(), br.y() + 1) : QPoint(br.x() + 1, br.y());
        StrokeFigures({{tl, end}}, {false});
        return;
    }
    StrokeFigures({{tl, QPoint(br.x(), tl.y()), br, QPoint(tl.x(), br.y())}}, {true});
}

void QPainterSurface::Ellipse(const TRect &rect)
{
    if (m_path.Open()) {
        m_path.Ellipse(rect);
        return;
    }
    if (!Ready())
        return;
    const QRect r = NormalRect(rect);
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QBrush brush = MakeBrush(Brush());
    SyncClip();
    if (!ApplyRop(GetRop2()))
        return;
    const QColor penColor = Pen().color.ToQColor();
    if (!PenVisible()) {
        if (brush.style() == Qt::NoBrush || r.width() < 2 || r.height() < 2)
            return;
        // As with Rectangle, the fill box loses one pixel on the right and bottom.
        const TRect inner(r.left(), r.top(), r.left() + r.width() - 1, r.top() + r.height() - 1);
        if (m_raster) {
            const EllipseRows rows = EllipseSpans(inner, PixelBounds());
            QVector<QRect> runs;
            // Each row gives a run from first to last, with last excluded. Rows with no width are
            // skipped.
            for (size_t i = 0; i < rows.first.size(); ++i)
                if (rows.last[i] > rows.first[i])
                    runs.append(QRect(rows.first[i], rows.top + static_cast<int>(i),
                                      rows.last[i] - rows.first[i], 1));
            PaintRuns(runs, brush);
        } else {
            m_painter->setPen(Qt::NoPen);
            m_painter->setBrush(brush);
            m_painter->drawEllipse(QRectF(inner.left, inner.top, inner.Width(), inner.Height()));
        }
        return;
    }
    // The bounding box through the centres of the outer pixels, used by the vector fill and by the
    // outline path.
    const QRectF centres(r.left() + 0.5, r.top() + 0.5, r.width() - 1, r.height() - 1);
    if (IsCosmetic() && m_raster && Pen().style == PenStyle::Solid) {
        QVector<QRect> outline, inner;
        // A solid thin pen on raster targets is drawn as pixel runs: EllipseOutline splits the
        // rows into outline pixels and interior. The brush goes first and the outline on top.
        EllipseOutline(EllipseSpans(TRect::FromQRect(r), PixelBounds()), outline, inner);
        if (brush.style() != Qt::NoBrush)
            PaintRuns(inner, brush);
        PaintRuns(outline, QBrush(penColor));
        return;
    }
    if (brush.style() != Qt::NoBrush) {
        if (m_raster) {
            QVector<QRect> outline, inner;
            EllipseOutline(EllipseSpans(TRect::FromQRect(r), PixelBounds()), outline, inner);
            PaintRuns(inner, brush);
        } else {
            m_painter->setPen(Qt::NoPen);
            m_painter->setBrush(brush);
            m_painter->drawEllipse(centres);
        }
    }
    QPainterPath outline;
    // The box is shifted back by half a pixel, because StrokePainterPath adds the half pixel
    // again.
    outline.addEllipse(centres.translated(-0.5, -0.5));
    StrokePainterPath(outline);
}

void QPainterSurface::FillRect(const TRect &rect, const TBrush &brush)
{
    if (!Ready())
        return;
    const QRect r = NormalRect(rect);
    const QBrush b = MakeBrush(brush);
    if (r.isEmpty() || b.style() == Qt::NoBrush)
        return;
    SyncClip();
    // FillRect copies the brush, whatever the raster operation.
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->fillRect(r, b);
}

// --- paths ------------------------------------------------------------------

void QPainterSurface::BeginPath()
{
    m_path.Begin();
}

void QPainterSurface::EndPath()
{
    m_path.End();
}

void QPainterSurface::AbortPath()
{
    m_path.Abort();
}

void QPainterSurface::CloseFigure()
{
    if (m_path.Open())
        m_path.CloseFigure();
}

void QPainterSurface::FillPath()
{
    // Ready is false before EndPath and after a Take, so a second FillPath, StrokePath or
    // PathToRegion on the same path does nothing.
    if (!m_path.Ready())
        return;
    FillPainterPath(m_path.Take(GetPolyFillMode()));
}

void QPainterSurface::StrokePath()
{
    if (!m_path.Ready())
        return;
    StrokePainterPath(m_path.Take(GetPolyFillMode()));
}

void QPainterSurface::StrokeAndFillPath()
{
    if (!m_path.Ready())
        return;
    // The path is taken once and used for both operations: filled first, then stroked on top.
    const QPainterPath path = m_path.Take(GetPolyFillMode());
    FillPainterPath(path);
    StrokePainterPath(path);
}

Region QPainterSurface::PathToRegion()
{
    if (!m_path.Ready())
        return Region();
    return Region::FromPath(m_path.Take(GetPolyFillMode()));
}

// --- regions ----------------------------------------------------------------

void QPainterSurface::FillRegion(const Region &region, const TBrush &brush)
{
    if (!Ready())
        return;
    const QBrush b = MakeBrush(brush);
    if (b.style() == Qt::NoBrush)
        return;
    SyncClip();
    // Region fills copy the brush whatever the raster operation, as FillRect does.
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_raster) {
        const QRegion pixels = region.ToQRegion();
        PaintRuns(QVector<QRect>(pixels.begin(), pixels.end()), b);
    } else {
        m_painter->fillPath(region.Path(), b);
    }
}

void QPainterSurface::FrameRegion(const Region &region, const TBrush &brush, int width, int height)
{
    // A width or height of zero or less draws no frame.
    if (width <= 0 || height <= 0)
        return;
    // GDI's frame: the region less the region shrunk by width and height
    // (the intersection of its copies moved each way).
    Region inner = region;
    // Example: with width 2, inner keeps only the pixels whose copies shifted 2 left, right, up
    // and down all lie in the region. The difference is a band about 2 pixels wide inside the
    // region's edge.
    for (const QPoint d : {QPoint(-width, 0), QPoint(width, 0), QPoint(0, -height), QPoint(0, height)}) {
        Region moved = region;
        moved.Offset(d.x(), d.y());
        inner = inner.And(moved);
    }
    FillRegion(region.Diff(inner), brush);
}

void QPainterSurface::InvertRegion(const Region &region)
{
    if (!Ready())
        return;
    SyncClip();
    if (m_raster) {
        // NotDestination ignores the brush colour. Because the mode is not SourceOver, PaintRuns
        // also skips its direct write and inverts through the painter.
        m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
        const QRegion pixels = region.ToQRegion();
        PaintRuns(QVector<QRect>(pixels.begin(), pixels.end()), QBrush(Qt::black));
    } else {
        // A vector target cannot invert: black is what inverting white
        // paper gives.
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painter->fillPath(region.Path(), QBrush(Qt::black));
    }
}

// --- text -------------------------------------------------------------------

void QPainterSurface::TextOut(int x, int y, const QString &text)
{
    ExtTextOut(x, y, 0, nullptr, text, {});
}

void QPainterSurface::ExtTextOut(int x, int y, uint32_t options, const TRect *rect, const QString &text,
                                 std::span<const int> dx)
{
    // The layout fixes origin, advances and the new current position. In path mode the glyph
    // outlines are recorded instead of drawn.
    const TextRun run = LayoutText(x, y, text, dx);
    if (run.updatesCurrentPosition)
        MutableState().currentPosition = run.newCurrentPosition;
    if (m_path.Open()) {
        m_path.AddOutline(TextOutline(run, text));
        return;
    }
    if (!Ready())
        return;
    DrawTextRun(run, text, options, rect);
}

void QPainterSurface::DrawTextRun(const TextRun &run, const QString &text, uint32_t options,
                                  const TRect *rect)
{
    SyncClip();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // With the clipped option the clip is narrowed to rect for this text only. m_clipValid is
    // cleared, so the SyncClip at the end puts the state's clip back.
    const bool clipped = (options & TextOutOption::Clipped) && rect;
    if (clipped) {
        const Region box = Region::FromRect(*rect);
        const Region clip = State().clip ? State().clip->And(box) : box;
        if (m_raster)
            m_painter->setClipRegion(clip.ToQRegion());
        else
            m_painter->setClipPath(clip.Path());
        m_clipValid = false;
    }
    // The opaque option fills rect with the background colour, whatever the background mode.
    if ((options & TextOutOption::Opaque) && rect && !BkColor().IsNone())
        m_painter->fillRect(NormalRect(*rect), BkColor().ToQColor());

    QTransform frame;
    frame.translate(run.origin.x(), run.origin.y());
    // Qt's positive rotation turns clockwise on a y-down device, so rotating by -angle turns text
    // with a positive run angle counterclockwise.
    frame.rotate(-run.angle);
    const bool turned = run.angle != 0.0;

    if (GetBkMode() == BkMode::Opaque && !BkColor().IsNone() && run.width != 0) {
        // The cell is in run coordinates: from the baseline up by the ascent and down by the
        // descent.
        const QRectF cell(run.startX, run.baselineY - run.ascent, run.width, run.ascent + run.descent);
        m_painter->setPen(Qt::NoPen);
        m_painter->setBrush(BkColor().ToQColor());
        if (turned) {
            m_painter->setTransform(frame);
            m_painter->drawRect(cell.normalized());
            m_painter->resetTransform();
        } else {
            m_painter->drawRect(cell.normalized().translated(run.origin));
        }
    }

    const QFont font = DeviceFont();
    const QRawFont raw = FontService::Instance().RawFont(font);
    // Pen positions are divided by the stretch and glyphFrame scales x back by it, so glyphs land
    // at their laid-out x but are drawn wider. Example: at stretch 150, x = 30 becomes 20 and is
    // drawn at 30.
    const double stretch = font.stretch() > 0 ? font.stretch() / 100.0 : 1.0;
    const bool antialias = Font().quality != 3 /* NONANTIALIASED_QUALITY */;
    m_painter->setRenderHint(QPainter::TextAntialiasing, antialias);
    const QColor ink = TextColor().ToQColor();

    if (!TextColor().IsNone()) {
        QVector<quint32> glyphs;
        QVector<QPointF> positions;
        struct Fallback {
            QPointF at;
            QString text;
        };
        QVector<Fallback> fallbacks;
        int x = run.startX;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is one glyph, and its advance is the sum of both code units'
            // advances.
            int n = 1;
            if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                n = 2;
            const QPointF at(x / stretch, run.baselineY);
            x += run.advances.value(i) + (n == 2 ? run.advances.value(i + 1) : 0);
            const QChar c = text.at(i);
            // Spaces and control characters only move the pen.
            if (n == 1 && (c.isSpace() || c.category() == QChar::Other_Control)) {
                i += n - 1;
                continue;
            }
            quint32 glyph = 0;
            int count = 1;
            if (raw.isValid())
                raw.glyphIndexesForChars(text.constData() + i, n, &glyph, &count);
            // Glyph 0 means the face has no glyph for the character, so it is drawn with drawText
            // below.
            if (glyph != 0) {
                glyphs.append(glyph);
                positions.append(at);
            } else {
                fallbacks.append({at, text.mid(i, n)});
            }
            i += n - 1;
        }
        QTransform glyphFrame = frame;
        glyphFrame.scale(stretch, 1.0);
        // Without rotation or stretch the origin is added to the positions directly. Otherwise the
        // painter carries the frame.
        if (!turned && stretch == 1.0) {
            for (QPointF &p : positions)
                p += run.origin;
            for (Fallback &f : fallbacks)
                f.at += run.origin;
        } else {
            m_painter->setTransform(glyphFrame);
        }
        m_painter->setPen(ink);
        if (!glyphs.isEmpty()) {
            QGlyphRun glyphRun;
            glyphRun.setRawFont(raw);
            glyphRun.setGlyphIndexes(glyphs);
            glyphRun.setPositions(positions);
            m_painter->drawGlyphRun(QPointF(0, 0), glyphRun);
        }
        if (!fallbacks.isEmpty()) {
            // Characters the face lacks: Qt's font fallback finds another.
            m_painter->setFont(font);
            for (const Fallback &f : fallbacks)
                m_painter->drawText(f.at, f.text);
        }
        m_painter->resetTransform();

        if ((Font().underline || Font().strikeOut) && run.width != 0) {
            const QFontMetricsF fm(font);
            // Line thickness comes from the font metrics, at least one pixel. The rectangles are
            // in run coordinates like the cell.
            const int thickness = std::max(1, Rounding::RoundHalfEven(fm.lineWidth()));
            QVector<QRectF> lines;
            if (Font().underline)
                lines.append(QRectF(run.startX, run.baselineY + Rounding::RoundHalfEven(fm.underlinePos()),
                                    run.width, thickness));
            if (Font().strikeOut)
                lines.append(QRectF(run.startX, run.baselineY - Rounding::RoundHalfEven(fm.strikeOutPos()),
                                    run.width, thickness));
            m_painter->setPen(Qt::NoPen);
            m_painter->setBrush(ink);
            if (turned)
                m_painter->setTransform(frame);
            for (const QRectF &l : lines)
                m_painter->drawRect(turned ? l.normalized() : l.normalized().translated(run.origin));
            m_painter->resetTransform();
        }
    }
    if (clipped)
        SyncClip();
}

// --- pictures ---------------------------------------------------------------

void QPainterSurface::StretchImage(const TRect &dest, const QImage &image, const QRect &source)
{
    if (!Ready() || image.isNull())
        return;
    // A mirror happens when exactly one of dest and source is reversed: reversing both cancels
    // out.
    const bool flipX = (dest.right < dest.left) != (source.width() < 0);
    const bool flipY = (dest.bottom < dest.top) != (source.height() < 0);
    const QRect d = NormalRect(dest);
    const QRect s = source.normalized();
    if (d.isEmpty() || s.isEmpty())
        return;
    SyncClip();
    // Only unmirrored copies can take the direct path.
    if (!flipX && !flipY && DirectStretch(d, image, s))
        return;
    QImage src = image;
    QRectF from(s);
    if (flipX || flipY) {
        // The source part is copied and mirrored, and then the whole copy is the source.
        src = image.copy(s).mirrored(flipX, flipY);
        from = QRectF(0, 0, s.width(), s.height());
    }
    // Copy modes apply only on raster targets. Halftone turns on smoothing for this copy, and both
    // settings are reset afterwards.
    m_painter->setCompositionMode(m_raster ? CopyModeComposition(GetCopyMode())
                                           : QPainter::CompositionMode_SourceOver);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, GetStretchMode() == StretchMode::Halftone);
    DrawImage(QRectF(d), src, from);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void QPainterSurface::DrawImage(const QRectF &target, const QImage &image, const QRectF &source)
{
    m_painter->drawImage(target, image, source);
}

bool QPainterSurface::DirectStretch(const QRect &dest, const QImage &image, const QRect &source)
{
    // Nearest-pixel copies of an opaque image: what drawImage does, without
    // its per-pixel transform through the clip's spans.
    if (image.format() != QImage::Format_RGB32 || GetStretchMode() == StretchMode::Halftone ||
        CopyModeComposition(GetCopyMode()) != QPainter::CompositionMode_SourceOver)
        return false;
    const std::optional<DirectPixels> direct = Direct();
    if (!direct)
        return false;
    const QRect src = source.intersected(image.rect());
    // The source must lie wholly inside the image.
    if (src != source)
        return false;
    const QRegion clip = DirectClip(*direct).intersected(dest);
    // A fully clipped copy is finished without drawing.
    if (clip.isEmpty())
        return true;
    if (dest.size() == source.size()) {
        // One to one: rows of the source as they are.
        const int dx = source.left() - dest.left(), dy = source.top() - dest.top();
        // Each clip rectangle is copied row by row from the matching source rows.
        for (const QRect &r : clip) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const auto *from =
                    reinterpret_cast<const uint32_t *>(image.constScanLine(y + dy)) + (r.left() + dx);
                CopyRowOpaque(reinterpret_cast<uint32_t *>(direct->bits + y * direct->stride) + r.left(),
                              from, r.width());
            }
        }
        return true;
    }
    const QRect box = clip.boundingRect();
    // The source pixel under each target pixel's centre, in exact integers.
    const auto under = [](int t, int destStart, int destSize, int sourceStart, int sourceSize) {
        return sourceStart + NearestSource(static_cast<long long>(t) - destStart, destSize, sourceSize);
    };
    // The source column of each target column in the clip box is worked out once and reused for
    // every row.
    std::vector<int> columns(static_cast<size_t>(box.width()));
    for (int x = box.left(); x <= box.right(); ++x)
        columns[static_cast<size_t>(x - box.left())] =
            under(x, dest.left(), dest.width(), source.left(), source.width());
    for (const QRect &r : clip) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const int sy = under(y, dest.top(), dest.height(), source.top(), source.height());
            const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(sy));
            auto *to = reinterpret_cast<QRgb *>(direct->bits + y * direct->stride);
            const int *map = columns.data() + (r.left() - box.left());
            for (int x = r.left(); x <= r.right(); ++x)
                to[x] = from[*map++] | 0xff000000u;
        }
    }
    return true;
}
