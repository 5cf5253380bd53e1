/*
 * Holds one fill (none, solid colour, gradient or picture), paints it into polygons and regions,
 * and stores it in binary records and in ini sections. Solid fills are drawn directly with a null
 * pen. Gradient and picture fills go through PaintInRegion, which clips to the region and picks
 * screen gradient caching, print rendering, banded printing, or a stretched or tiled picture.
 * MarkDirty, called by the setters and by the palette's change callback, bumps a generation
 * counter that the cached gradient images compare against. Picture bytes are decoded lazily on
 * first use, and ReadRecord fills a copy and assigns it only when the whole record has been read.
 */
#include "geometry/TFillData.h"

#include "core/Errors.h"
#include "core/Rounding.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "core/TMyMemIniFile.h"
#include "core/TypedFields.h"
#include "core/UiServices.h"
#include "geometry/FillTexts.h"
#include "geometry/GradientRender.h"
#include "geometry/Region.h"
#include "geometry/SpanFill.h"
#include "geometry/Surface.h"
#include "geometry/TRGBHSL.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Small pictures are tiled through a larger block of copies, so a tiny
// picture over a large box does not become millions of bitmap copies.
constexpr int kMinTileSide = 256;

// NaN and infinities are refused, so a damaged record cannot put non-finite offsets, angle or
// border into the fill.
float ReadFiniteSingle(TByteReader &in)
{
    const float v = in.ReadFloat();
    if (!std::isfinite(v))
        throw EReadError(FillTexts::DamagedRecord(FillTexts::BadNumber()));
    return v;
}

// Empty data, a buffer that will not open, a failed read or a picture over the allocation limit in
// megabytes all give a null image. Success is converted to RGB32, which the tile builder needs
// because it copies rows as QRgb.
QImage DecodePicture(const QByteArray &data, int allocationLimitMB)
{
    if (data.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMB);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

// The loop "subtract 360 while above 360, add 360 while below 0" in closed
// form, so huge angles cannot hang it.
double KeepAngle(double a)
{
    if (!std::isfinite(a))
        return 0.0;
    // Examples: 370 gives 10 and 720 gives 360, not 0, because the loop only subtracts while the
    // angle is above 360. -30 gives 330, and -360 gives 0.
    if (a > 360.0) {
        a = std::fmod(a, 360.0);
        if (a == 0.0)
            a = 360.0;
    } else if (a < 0.0) {
        a = std::fmod(a, 360.0);
        if (a < 0.0)
            a += 360.0;
        if (a == 0.0)
            a = 0.0; // no negative zero
    }
    return a;
}

const TColor kSilver = TColor::FromRgb(192, 192, 192);
const TColor kGrey = TColor::FromRgb(128, 128, 128);

// Restores pen and brush of a surface when it goes out of scope.
class PenBrushGuard {
public:
    // Pen and brush are copied at construction and set back in the destructor, on every return
    // path.
    explicit PenBrushGuard(Surface &s) : m_surface(s), m_pen(s.Pen()), m_brush(s.Brush()) {}
    ~PenBrushGuard()
    {
        m_surface.SetPen(m_pen);
        m_surface.SetBrush(m_brush);
    }
    PenBrushGuard(const PenBrushGuard &) = delete;
    PenBrushGuard &operator=(const PenBrushGuard &) = delete;

private:
    Surface &m_surface;
    TPen m_pen;
    TBrush m_brush;
};

// A null pen leaves only the brush, so the shape is filled with no outline; the pen's other
// settings are kept.
void SelectSolid(Surface &surface, TColor color)
{
    TPen pen = surface.Pen();
    pen.style = PenStyle::Null;
    surface.SetPen(pen);
    TBrush brush;
    brush.style = BrushStyle::Solid;
    brush.color = color;
    surface.SetBrush(brush);
}

// The counts must describe the points; anything else is drawn as nothing.
bool CountsFit(std::span<const QPoint> points, std::span<const int> counts)
{
    // The sum is kept in 64 bits so many large counts cannot overflow. A sum below the point count
    // is allowed, and the surplus points are simply not used.
    qint64 sum = 0;
    for (int c : counts) {
        if (c < 0)
            return false;
        sum += c;
    }
    return sum <= static_cast<qint64>(points.size());
}

} // namespace

TFillData::TFillData()
{
    // The callback makes any palette change invalidate the gradient caches.
    m_palette.SetOnChange([this] { MarkDirty(); });
}

// Delegating to the default constructor gives the copy its own palette callback, bound to the copy
// and not to the source.
TFillData::TFillData(const TFillData &other) : TFillData()
{
    Assign(other);
}

TFillData &TFillData::operator=(const TFillData &other)
{
    Assign(other);
    return *this;
}

TFillData::~TFillData() = default;

void TFillData::MarkDirty()
{
    m_dirty = true;
    ++m_generation;
}

void TFillData::SetKind(TFillKind kind)
{
    m_kind = kind;
    // Leaving the picture kind drops the picture bytes and every cached image, the gradient caches
    // included.
    if (kind != TFillKind::Picture) {
        m_pictureData.clear();
        m_picture = QImage();
        m_pictureDecoded = false;
        m_tile = QImage();
        m_screenCache = QImage();
        m_stretched = QImage();
        m_printCache = QImage();
    }
    MarkDirty();
}

void TFillData::SetColor(TColor color)
{
    // No MarkDirty: the solid colour is read at paint time and feeds no cached image.
    m_color = color;
}

void TFillData::SetGradientType(TGradienttyp type)
{
    m_gradientType = type;
    MarkDirty();
}

void TFillData::SetPalette(const TGradientpalette &palette)
{
    m_palette.Assign(palette);
    MarkDirty();
}

void TFillData::SetOffsetX(double v)
{
    m_offsetX = static_cast<float>(Rounding::FiniteOrZero(v));
    MarkDirty();
}

void TFillData::SetOffsetY(double v)
{
    m_offsetY = static_cast<float>(Rounding::FiniteOrZero(v));
    MarkDirty();
}

void TFillData::SetGradientAngle(double degrees)
{
    m_angle = static_cast<float>(KeepAngle(degrees));
    MarkDirty();
}

void TFillData::SetBorder(double v)
{
    m_border = static_cast<float>(Rounding::FiniteOrZero(v));
    MarkDirty();
}

void TFillData::SetPictureMode(int mode)
{
    // Any mode other than 1 becomes 0: 0 stretches the picture over the box, 1 tiles it.
    m_pictureMode = mode == 1 ? 1 : 0;
    MarkDirty();
}

void TFillData::SetPictureData(const QByteArray &data)
{
    // New bytes reset the decoded picture and the tile; decoding waits for the next Picture call.
    m_pictureData = data;
    m_picture = QImage();
    m_pictureDecoded = false;
    m_tile = QImage();
    MarkDirty();
}

QImage TFillData::Picture() const
{
    // A failed decode is remembered as a null image, so it is not retried on every paint.
    if (!m_pictureDecoded) {
        m_picture = DecodePicture(m_pictureData, kPictureAllocationLimitMB);
        m_pictureDecoded = true;
    }
    return m_picture;
}

// Settings, picture bytes and the decoded picture are copied. The tile is cleared and MarkDirty
// invalidates this fill's gradient caches, so no cache is taken from the source.
void TFillData::Assign(const TFillData &other)
{
    if (this == &other)
        return;
    m_kind = other.m_kind;
    m_color = other.m_color;
    m_gradientType = other.m_gradientType;
    m_palette.Assign(other.m_palette);
    m_offsetX = other.m_offsetX;
    m_offsetY = other.m_offsetY;
    m_angle = other.m_angle;
    m_border = other.m_border;
    m_pictureMode = other.m_pictureMode;
    m_pictureData = other.m_pictureData;
    m_picture = other.m_picture;
    m_pictureDecoded = other.m_pictureDecoded;
    m_tile = QImage();
    MarkDirty();
}

bool TFillData::SameAs(const TFillData &other) const
{
    // Only settings and raw picture bytes count; decoded images and caches are ignored.
    return m_kind == other.m_kind && m_color == other.m_color && m_gradientType == other.m_gradientType &&
           m_palette.SameAs(other.m_palette) && m_offsetX == other.m_offsetX &&
           m_offsetY == other.m_offsetY && m_angle == other.m_angle && m_border == other.m_border &&
           m_pictureMode == other.m_pictureMode && m_pictureData == other.m_pictureData;
}

// --- drawing ---------------------------------------------------------------

void TFillData::FillPolygon(Surface &surface, std::span<const QPoint> points, TFillPath path) const
{
    if (m_kind == TFillKind::None || points.size() < 2)
        return;
    if (m_kind == TFillKind::Solid) {
        PenBrushGuard guard(surface);
        SelectSolid(surface, m_color);
        surface.Polygon(points);
        return;
    }
    // The region of the previous polygon is reused when the points are equal, so repaints of the
    // same outline skip building it again. The cache starts empty, so the first call always builds
    // one.
    if (!std::equal(points.begin(), points.end(), m_regionPoints.begin(), m_regionPoints.end())) {
        m_regionCache = Region::FromPolygon(points, FillRule::Alternate);
        m_regionPoints.assign(points.begin(), points.end());
    }
    PaintInRegion(surface, m_regionCache, path);
}

void TFillData::FillPolyPolygon(Surface &surface, std::span<const QPoint> points, std::span<const int> counts,
                                TFillPath path) const
{
    if (m_kind == TFillKind::None || counts.empty() || !CountsFit(points, counts))
        return;
    if (m_kind == TFillKind::Solid) {
        PenBrushGuard guard(surface);
        // PolyPolygon uses the alternate rule, matching the region built for the other kinds; the
        // caller's rule is restored afterwards.
        const FillRule oldRule = surface.GetPolyFillMode();
        surface.SetPolyFillMode(FillRule::Alternate);
        SelectSolid(surface, m_color);
        surface.PolyPolygon(points, counts);
        surface.SetPolyFillMode(oldRule);
        return;
    }
    PaintInRegion(surface, Region::FromPolyPolygon(points, counts, FillRule::Alternate), path);
}

void TFillData::FillRegion(Surface &surface, const Region &region, TFillPath path) const
{
    if (m_kind == TFillKind::None)
        return;
    if (m_kind == TFillKind::Solid) {
        TBrush brush;
        brush.style = BrushStyle::Solid;
        brush.color = m_color;
        surface.FillRegion(region, brush);
        return;
    }
    PaintInRegion(surface, region, path);
}

void TFillData::PaintInRegion(Surface &surface, const Region &region, TFillPath path) const
{
    const TRect box = region.Bounds();
    if (box.IsEmpty())
        return;
    const int oldStretch = surface.GetStretchMode();
    // Every image stretch below uses ColorOnColor, and the old mode is restored on each path out.
    surface.SetStretchMode(StretchMode::ColorOnColor);
    // Banded printing does its own clipping, so it branches off before the clip is changed.
    if (m_kind == TFillKind::Gradient && path == TFillPath::PrinterBanded) {
        PaintBanded(surface, region, box);
        surface.SetStretchMode(oldStretch);
        return;
    }
    const std::optional<Region> oldClip = surface.Clip();
    // The fill is clipped to the caller's clip as well as to the region. An empty intersection
    // paints nothing, and the old clip, possibly none, is selected again.
    const Region clip = oldClip ? oldClip->And(region) : region;
    if (!clip.IsEmpty()) {
        surface.SelectClip(clip);
        if (m_kind == TFillKind::Gradient)
            PaintGradient(surface, box, path);
        else
            PaintPicture(surface, box);
        surface.SelectClip(oldClip);
    }
    surface.SetStretchMode(oldStretch);
}

QImage TFillData::NewImage(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(Qt::black); // what a fresh bitmap holds where no band reaches
    return image;
}

void TFillData::RenderGradient(QImage &image, const TRect &r, int s) const
{
    GradientRender::Params p;
    p.type = m_gradientType;
    p.offsetX = m_offsetX;
    p.offsetY = m_offsetY;
    p.angle = m_angle;
    p.border = m_border;
    GradientRender::Render(image, r, m_palette, p, s);
}

QSize TFillData::ScreenCacheSize(int w, int h) const
{
    // Example: a 400 x 100 box gives n by MulDiv(100, n, 400), a quarter of n. A 1000 x 1 box
    // would give 0 on the short side, so the clamp lifts it to 1.
    const int n = m_gradientType == TGradienttyp::gtLinear ? kLinearCacheSize : kOtherCacheSize;
    w = std::max(w, 1);
    h = std::max(h, 1);
    // Thin boxes keep at least one pixel on the short side.
    if (w >= h)
        return {n, std::clamp(Rounding::MulDiv(h, n, w), 1, n)};
    return {std::clamp(Rounding::MulDiv(w, n, h), 1, n), n};
}

QSize TFillData::PrintSize(int w, int h)
{
    qint64 cw = std::max(w, 1);
    qint64 ch = std::max(h, 1);
    // Both sides shrink by 3/4 together until both fit, so the aspect is roughly kept. With a
    // limit of 2000, 4000 x 1000 becomes 3000 x 750, then 2250 x 562, then 1687 x 421.
    while (cw > kMaxPrintSide || ch > kMaxPrintSide) {
        cw = std::max<qint64>(1, cw * 3 / 4);
        ch = std::max<qint64>(1, ch * 3 / 4);
    }
    return {static_cast<int>(cw), static_cast<int>(ch)};
}

const QImage &TFillData::PrintImage(QSize size) const
{
    // A failed allocation leaves a null image whose size differs from the one asked for, so the
    // next call tries again.
    if (m_printGeneration != m_generation || m_printCache.size() != size) {
        m_printCache = NewImage(size);
        if (!m_printCache.isNull())
            RenderGradient(m_printCache, TRect(0, 0, size.width(), size.height()), 1);
        m_printGeneration = m_generation;
    }
    return m_printCache;
}

void TFillData::PaintGradient(Surface &surface, const TRect &box, TFillPath path) const
{
    // Every path other than the screen renders through the print cache at the print size of the
    // box.
    if (path != TFillPath::Screen) {
        const QImage &image = PrintImage(PrintSize(box.Width(), box.Height()));
        if (image.isNull()) {
            // A failed allocation beeps and paints nothing.
            UiServices().Beep();
            return;
        }
        surface.StretchImage(box, image, image.rect());
        return;
    }
    const QSize size = ScreenCacheSize(box.Width(), box.Height());
    // The screen cache is rebuilt when the fill is dirty, the generation has moved or the box
    // needs another cache size.
    if (m_dirty || m_screenGeneration != m_generation || m_screenCache.size() != size) {
        m_screenCache = NewImage(size);
        if (m_screenCache.isNull()) {
            UiServices().Beep();
            return;
        }
        RenderGradient(m_screenCache, TRect(0, 0, size.width(), size.height()), 2);
        m_screenGeneration = m_generation;
        m_dirty = false;
    }
    // Raster targets take the cache stretched once to the box, when that
    // is no larger than the cache: a repaint then copies rows instead of
    // picking pixels all over the larger cache. The nearest pixels are the
    // ones the surface's own stretch takes. Vector targets keep the cache,
    // so a PDF holds one picture per fill.
    const SurfaceCaps caps = surface.Caps();
    const bool raster =
        !caps.vector && (caps.target == SurfaceTarget::Image || caps.target == SurfaceTarget::Screen);
    const QSize boxSize(box.Width(), box.Height());
    if (raster && static_cast<qint64>(boxSize.width()) * boxSize.height() <=
                      static_cast<qint64>(size.width()) * size.height()) {
        // The stretched copy is keyed on box size and on the screen cache's cacheKey, so
        // rebuilding the cache invalidates it.
        if (m_stretched.size() != boxSize || m_stretchedSource != m_screenCache.cacheKey()) {
            m_stretched = StretchNearest(m_screenCache, boxSize);
            m_stretchedSource = m_screenCache.cacheKey();
        }
        // If the nearest-pixel stretch gives nothing, the cache is stretched directly as for
        // vector targets.
        if (!m_stretched.isNull()) {
            surface.StretchImage(box, m_stretched, m_stretched.rect());
            return;
        }
    }
    surface.StretchImage(box, m_screenCache, m_screenCache.rect());
}

void TFillData::PaintBanded(Surface &surface, const Region &region, const TRect &box) const
{
    // Rendered at 512 x 512, or at the box's size where that is smaller.
    const QImage &image =
        PrintImage(QSize(std::min(kBandedSize, box.Width()), std::min(kBandedSize, box.Height())));
    if (image.isNull()) {
        UiServices().Beep();
        return;
    }
    const std::optional<Region> oldClip = surface.Clip();
    Region area = region;
    // Any existing clip is lifted and intersected into the area instead. Each rectangle of the
    // area is then stretched on its own, so no surface clip is needed until the old one is
    // restored.
    if (oldClip) {
        surface.SelectClip(std::nullopt);
        area = oldClip->And(region);
    }
    const int iw = image.width();
    const int ih = image.height();
    for (const QRect &q : area.ToQRegion()) {
        const TRect d = TRect::FromQRect(q);
        // Rectangle edges map from box coordinates to image pixels. Example: an image 513 wide
        // over a box at 0 and 1024 wide maps the span 256 to 512 to pixels 128 to 256.
        const int x0 = Rounding::MulDiv(iw - 1, d.left - box.left, box.Width());
        const int x1 = Rounding::MulDiv(iw - 1, d.right - box.left, box.Width());
        const int y0 = Rounding::MulDiv(ih - 1, d.top - box.top, box.Height());
        const int y1 = Rounding::MulDiv(ih - 1, d.bottom - box.top, box.Height());
        // At least one source pixel is taken, so thin rectangles still sample the image; the
        // intersection trims sources that run past the image.
        const QRect source(std::clamp(x0, 0, iw - 1), std::clamp(y0, 0, ih - 1), std::max(1, x1 - x0),
                           std::max(1, y1 - y0));
        surface.StretchImage(d, image, source.intersected(image.rect()));
    }
    if (oldClip)
        surface.SelectClip(oldClip);
}

void TFillData::PaintPicture(Surface &surface, const TRect &box) const
{
    const QImage picture = Picture();
    if (picture.isNull())
        return; // kept, but nothing to show
    if (m_pictureMode == 0) {
        surface.StretchImage(box, picture, picture.rect());
        return;
    }
    if (m_tile.isNull() || m_tileSource != picture.cacheKey()) {
        // Each factor is ceil(kMinTileSide / side). A picture 100 wide gives (256 + 99) / 100 = 3,
        // a tile 300 wide; a picture 300 wide gives 1 and is used as it is.
        const int kx = std::max(1, (kMinTileSide + picture.width() - 1) / picture.width());
        const int ky = std::max(1, (kMinTileSide + picture.height() - 1) / picture.height());
        if (kx == 1 && ky == 1) {
            m_tile = picture;
        } else {
            m_tile = QImage(picture.width() * kx, picture.height() * ky, QImage::Format_RGB32);
            if (m_tile.isNull())
                return;
            // The row copies rely on the RGB32 format of the decoded picture and of the new tile.
            for (int y = 0; y < ky; ++y)
                for (int x = 0; x < kx; ++x)
                    for (int row = 0; row < picture.height(); ++row)
                        std::copy_n(reinterpret_cast<const QRgb *>(picture.constScanLine(row)),
                                    picture.width(),
                                    reinterpret_cast<QRgb *>(m_tile.scanLine(y * picture.height() + row)) +
                                        x * picture.width());
        }
        // The tile is keyed on the decoded picture's cacheKey, so a new picture rebuilds it.
        m_tileSource = picture.cacheKey();
    }
    // Only the tiles that can show are copied.
    const TRect clip = surface.ClipBox();
    const int tw = m_tile.width();
    const int th = m_tile.height();
    // Positions are kept in 64 bits so y + th cannot overflow near the int limit. Tiles start at
    // the box's top-left corner; the last ones may run past the box, where the region clip set in
    // PaintInRegion trims them.
    for (qint64 y = box.top; y < box.bottom; y += th) {
        // Tiles wholly outside the clip box are skipped.
        if (y + th <= clip.top || y >= clip.bottom)
            continue;
        for (qint64 x = box.left; x < box.right; x += tw) {
            if (x + tw <= clip.left || x >= clip.right)
                continue;
            surface.StretchImage(TRect(int(x), int(y), int(x + tw), int(y + th)), m_tile, m_tile.rect());
        }
    }
}

TColor TFillData::ShadeColor(bool darker) const
{
    switch (m_kind) {
    case TFillKind::None:
        return kSilver;
    case TFillKind::Picture:
        return kGrey;
    case TFillKind::Solid:
    case TFillKind::Gradient:
        break;
    }
    // A gradient shades with its first stop, or with m_color when the palette has no stops.
    const TColor base =
        m_kind == TFillKind::Solid || m_palette.StopCount() == 0 ? m_color : m_palette.Stop(0)->Color();
    TRGBHSL hsl(base);
    // Example: a pure red base at saturation 1 becomes saturation 0.4 and lightness 0.3 when
    // darker, and 0.5 and 0.4 otherwise.
    if (darker) {
        hsl.SetSaturation(std::min(hsl.Saturation(), 0.4));
        hsl.SetLightness(0.3);
    } else {
        hsl.SetSaturation(std::min(hsl.Saturation(), 0.5));
        hsl.SetLightness(0.4);
    }
    return hsl.Color();
}

void TFillData::DrawShade(Surface &surface, std::span<const QPoint> points, bool darker) const
{
    if (points.size() < 2)
        return;
    PenBrushGuard guard(surface);
    SelectSolid(surface, ShadeColor(darker));
    surface.Polygon(points);
}

// --- persistence -----------------------------------------------------------

void TFillData::WriteRecord(TByteWriter &out) const
{
    // Version and kind come first, then the fields of the kind only; None writes nothing more. The
    // colour count is last, because ReadRecord takes it only from kColorCountVersion on.
    out.WriteI32(kRecordVersion);
    out.WriteI32(static_cast<int32_t>(m_kind));
    switch (m_kind) {
    case TFillKind::None:
        break;
    case TFillKind::Solid:
        out.WriteI32(m_color.Stored());
        break;
    case TFillKind::Gradient:
        out.WriteI32(static_cast<int32_t>(m_gradientType));
        m_palette.WriteToStream(out);
        out.WriteFloat(m_offsetX);
        out.WriteFloat(m_offsetY);
        out.WriteFloat(m_angle);
        out.WriteFloat(m_border);
        out.WriteI32(m_palette.ColorCount());
        break;
    case TFillKind::Picture:
        out.WriteI32(m_pictureMode);
        out.WriteI32(static_cast<int32_t>(m_pictureData.size()));
        out.WriteBytes(m_pictureData);
        break;
    }
}

void TFillData::ReadRecord(TByteReader &in)
{
    // Read into a copy, so a damaged record leaves this fill untouched.
    TFillData r(*this);
    // The version only decides whether the colour count is present.
    const int32_t version = in.ReadI32();
    const int32_t kind = in.ReadI32();
    // Kinds 0 to 3 match the four cases of the switch; anything else is damage.
    if (kind < 0 || kind > 3)
        throw EReadError(FillTexts::DamagedRecord(FillTexts::UnknownKind(kind)));
    r.m_kind = static_cast<TFillKind>(kind);
    switch (r.m_kind) {
    case TFillKind::None:
        break;
    case TFillKind::Solid:
        r.m_color = TColor::FromRef(in.ReadU32());
        break;
    case TFillKind::Gradient: {
        const int32_t type = in.ReadI32();
        // An unknown gradient type is an error here, while ReadFromIni falls back to linear.
        if (type < 0 || type >= kGradientTypeCount)
            throw EReadError(FillTexts::DamagedRecord(FillTexts::UnknownGradientType(type)));
        r.m_gradientType = static_cast<TGradienttyp>(type);
        r.m_palette.ReadFromStream(in);
        r.m_offsetX = ReadFiniteSingle(in);
        r.m_offsetY = ReadFiniteSingle(in);
        // The angle is normalised as in SetGradientAngle.
        r.m_angle = static_cast<float>(KeepAngle(ReadFiniteSingle(in)));
        r.m_border = ReadFiniteSingle(in);
        // Older records have no colour count: the palette keeps its own.
        if (version >= kColorCountVersion)
            r.m_palette.SetColorCount(in.ReadI32());
        break;
    }
    case TFillKind::Picture: {
        r.m_pictureMode = in.ReadI32() == 1 ? 1 : 0;
        const int32_t length = in.ReadI32();
        // The length is checked against the bytes that remain, so a damaged length cannot ask for
        // more than the stream holds.
        if (length < 0 || length > in.Remaining())
            throw EReadError(FillTexts::DamagedRecord(FillTexts::BadPictureLength(length)));
        r.m_pictureData = in.ReadBytes(length);
        r.m_picture = QImage();
        r.m_pictureDecoded = false;
        break;
    }
    }
    // The copy may carry picture bytes from this fill; any other kind drops them.
    if (r.m_kind != TFillKind::Picture) {
        r.m_pictureData.clear();
        r.m_picture = QImage();
        r.m_pictureDecoded = false;
    }
    // Assign commits the record and marks this fill dirty.
    Assign(r);
}

void TFillData::WriteRecord(TTypedFieldWriter &out) const
{
    // Typed streams hold the same raw record.
    WriteRecord(out.Raw());
}

void TFillData::ReadRecord(TTypedFieldReader &in)
{
    ReadRecord(in.Raw());
}

void TFillData::ReadFromIni(const TMyMemIniFile &ini, const QString &section)
{
    // The ini holds only gradient settings, with offsets as integer hundredths: AbstandX 25 reads
    // as 0.25. An unknown type falls back to linear.
    const int type = TGradientpalette::ReadIniInteger(ini, section, QStringLiteral("Typ"), 0);
    m_gradientType =
        type >= 0 && type < kGradientTypeCount ? static_cast<TGradienttyp>(type) : TGradienttyp::gtLinear;
    m_offsetX = static_cast<float>(
        TGradientpalette::ReadIniInteger(ini, section, QStringLiteral("AbstandX"), 0) / 100.0);
    m_offsetY = static_cast<float>(
        TGradientpalette::ReadIniInteger(ini, section, QStringLiteral("AbstandY"), 0) / 100.0);
    m_angle = static_cast<float>(
        KeepAngle(TGradientpalette::ReadIniInteger(ini, section, QStringLiteral("Winkel"), 0)));
    m_palette.ReadFromIni(ini, section);
    // Kind and colour are not touched by the ini.
    MarkDirty();
}

void TFillData::WriteToIni(TMyMemIniFile &ini, const QString &section) const
{
    ini.WriteString(section, QStringLiteral("Typ"), QString::number(static_cast<int>(m_gradientType)));
    // Values are rounded half to even after scaling: an offset of 0.125 gives 12.5 and is written
    // as 12. The angle is kept as whole degrees, so fractions are lost in an ini round trip.
    ini.WriteString(section, QStringLiteral("AbstandX"),
                    QString::number(Rounding::RoundHalfEven(m_offsetX * 100.0)));
    ini.WriteString(section, QStringLiteral("AbstandY"),
                    QString::number(Rounding::RoundHalfEven(m_offsetY * 100.0)));
    ini.WriteString(section, QStringLiteral("Winkel"), QString::number(Rounding::RoundHalfEven(m_angle)));
    m_palette.WriteToIni(ini, section);
}
