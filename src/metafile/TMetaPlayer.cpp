/*
 * Replays decoded metafile records on a Surface. Each drawing call maps logical coordinates
 * through the shared TMetaMapping into device pixels and clamps every result into a bounded int
 * range. The constructor saves the surface state and the caller's clip, and the destructor
 * restores that state, so a picture leaves the surface as it found it. SaveDC and RestoreDC stack
 * mapping copies in step with surface states above that base. Shapes use the surface's own
 * primitives when the mapping is neither turned nor sheared; otherwise they become polygons or
 * Bézier figures. Every clip change is bounded near the surface and intersected with the caller's
 * clip.
 */
#include "metafile/TMetaPlayer.h"

#include "geometry/TFloatKontur.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace {

// Device coordinates stay well inside int, whatever the picture asks for.
constexpr double kCoordLimit = double(1 << 27);

int RoundClamp(double v)
{
    if (!std::isfinite(v))
        return 0;
    // Example: 3.5e9 clamps to 2^27 = 134217728, and NaN or infinity gives 0.
    return static_cast<int>(std::nearbyint(std::clamp(v, -kCoordLimit, kCoordLimit)));
}

// The offset of an ellipse's Bézier control points from the axis points, as
// a share of the full width or height: a quarter circle's 0.5523 over two.
constexpr double kEllipseControl = 0.2761423749154;

// Texts no target can show. FreeType's scaled font metrics wrap past about
// 16,000 pixels per em (the ascent turns negative), so no font is drawn
// larger than 8,192 pixels, whatever its target; and a text whose
// characters are more than four times the size of the picture's box shows
// at most a piece of one glyph. Such records are skipped, not clamped: a
// smaller font would draw a text the picture does not hold.
constexpr int kMaxFontPixels = 8192;
constexpr int kFontBoxFactor = 4;
// FreeType cannot rasterise glyphs stretched to about twelve times their
// width (a raster overflow; Qt then copies from a missing bitmap). A font
// whose average character is wider than three em - eight to ten times a
// face's natural width - is drawn three em wide: clamped, the text stays.
constexpr int kMaxWidthPerEm = 3;
// A text line is laid out character by character in int pixels: longer
// lines, and more characters than one record of the 16-bit format can
// carry, are damage.
constexpr qsizetype kMaxTextChars = 32767;

// An angle in tenths of a degree, brought into (-3600, 3600) so turning it
// further cannot overflow.
int TenthsInTurn(int tenths)
{
    // The sign is kept: 4000 gives 400 and -4000 gives -400, so the difference of two reduced
    // values stays within (-7200, 7200).
    return tenths % 3600;
}

constexpr uint32_t kRopSrcCopy = 0x00CC0020u;
constexpr uint32_t kRopPatCopy = 0x00F00021u;
constexpr uint32_t kRopBlackness = 0x00000042u;
constexpr uint32_t kRopWhiteness = 0x00FF0062u;

} // namespace

TMetaPlayer::TMetaPlayer(Surface &surface, TMetaMapping &mapping, int tableSize, bool grows)
    : m_surface(surface), m_mapping(mapping), m_grows(grows)
{
    // The table is clamped to 0 through 65536 entries, the same ceiling AddObject keeps when the
    // table grows.
    m_objects.resize(static_cast<size_t>(std::clamp(tableSize, 0, 65536)));
    // The returned level is the base: RestoreDC counts levels above it, and the destructor returns
    // to it.
    m_baseLevel = m_surface.SaveState();
    // Kept so every later clip change can be intersected with it.
    m_callerClip = m_surface.Clip();
}

TMetaPlayer::~TMetaPlayer()
{
    // An unfinished path is dropped before the state is restored.
    if (m_pathOpen)
        m_surface.AbortPath();
    m_surface.RestoreState(m_baseLevel);
}

// --- objects -------------------------------------------------------------

int TMetaPlayer::AddObject(TMetaObject object)
{
    // The first empty slot is reused, and its index is the handle later records use to select or
    // delete the object.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i].type == TMetaObject::Type::Empty) {
            m_objects[i] = std::move(object);
            return static_cast<int>(i);
        }
    }
    // Without growth, or at 65536 entries, no slot is free and -1 is returned.
    if (!m_grows || m_objects.size() >= 65536)
        return -1;
    m_objects.push_back(std::move(object));
    return static_cast<int>(m_objects.size() - 1);
}

void TMetaPlayer::PutObject(int index, TMetaObject object)
{
    // An out-of-range index is ignored and the object is lost.
    if (index >= 0 && size_t(index) < m_objects.size())
        m_objects[size_t(index)] = std::move(object);
}

const TMetaObject *TMetaPlayer::ObjectAt(int index) const
{
    if (index < 0 || size_t(index) >= m_objects.size())
        return nullptr;
    return &m_objects[size_t(index)];
}

void TMetaPlayer::SelectObject(int index)
{
    // Unknown indexes and empty slots change nothing.
    const TMetaObject *object = ObjectAt(index);
    if (!object)
        return;
    switch (object->type) {
    case TMetaObject::Type::Pen:
        m_surface.SetPen(object->pen);
        break;
    case TMetaObject::Type::Brush:
        m_surface.SetBrush(object->brush);
        break;
    case TMetaObject::Type::Font:
        m_surface.SetFont(object->font);
        break;
    default:
        break; // region placeholders and palettes change nothing
    }
}

void TMetaPlayer::DeleteObject(int index)
{
    // Reset to an empty object so AddObject can hand the slot out again.
    if (index >= 0 && size_t(index) < m_objects.size())
        m_objects[size_t(index)] = TMetaObject();
}

void TMetaPlayer::SelectStockObject(int number)
{
    auto grey = [this](int g) {
        TBrush b;
        b.style = BrushStyle::Solid;
        b.color = TColor::FromRgb(g, g, g);
        m_surface.SetBrush(b);
    };
    auto pen = [this](PenStyle style, int g) {
        TPen p;
        p.style = style;
        p.color = TColor::FromRgb(g, g, g);
        m_surface.SetPen(p);
    };
    // The numbers follow GDI's stock objects: brushes 0 to 5 (white through black, then hollow),
    // pens 6 to 8, fonts 10 to 17, and the DC brush and pen as 18 and 19. Numbers 9 and 15 and any
    // others fall to the default and change nothing.
    switch (number) {
    case 0:
        grey(255);
        break;
    case 1:
        grey(192);
        break;
    case 2:
        grey(128);
        break;
    case 3:
        grey(64);
        break;
    case 4:
        grey(0);
        break;
    case 5: {
        TBrush b;
        b.style = BrushStyle::Clear;
        m_surface.SetBrush(b);
        break;
    }
    case 6:
        pen(PenStyle::Solid, 255);
        break;
    case 7:
        pen(PenStyle::Solid, 0);
        break;
    case 8:
        pen(PenStyle::Null, 0);
        break;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17: {
        LogFont f;
        // The fixed-pitch stock fonts get a monospace face; the others keep LogFont's default
        // face.
        if (number == 10 || number == 11 || number == 16)
            f.faceName = QStringLiteral("Courier New");
        // A stock font turns with the picture, against its clockwise angle: 30 degrees gives an
        // escapement of -300 tenths.
        if (m_mapping.angle != 0.0f) {
            f.escapement = -static_cast<int>(std::lround(m_mapping.angle * 10.0));
            f.orientation = f.escapement;
        }
        m_surface.SetFont(f);
        break;
    }
    case 18:
        grey(255);
        break; // DC_BRUSH
    case 19:
        pen(PenStyle::Solid, 0);
        break; // DC_PEN
    default:
        break;
    }
}

TPen TMetaPlayer::MakePen(uint32_t style, double width, uint32_t colorRef) const
{
    TPen pen;
    // Only the low four bits are the dash style, so the flags above them are dropped; styles above
    // 5 draw solid.
    const uint32_t s = style & 0x0F;
    pen.style = s <= 5 ? static_cast<PenStyle>(s) : PenStyle::Solid;
    // The width is scaled by the mean of the two axis scales: width 2 at scales 3 and 5 gives 8.
    // It is capped at 65536, and a non-finite width gives 0.
    const double w = std::abs(width) * (double(m_mapping.SizeX()) + double(m_mapping.SizeY())) / 2.0;
    pen.width = std::isfinite(w) ? static_cast<int>(std::nearbyint(std::min(w, 65536.0))) : 0;
    // The top byte of a COLORREF holds flags, not colour, and is masked off.
    pen.color = TColor::FromRef(colorRef & 0x00FFFFFFu);
    return pen;
}

TBrush TMetaPlayer::MakeBrush(uint32_t style, uint32_t colorRef, uint32_t hatch, const QImage &pattern) const
{
    TBrush brush;
    brush.color = TColor::FromRef(colorRef & 0x00FFFFFFu);
    // 1 is hollow and 2 is hatched. 3, 5 and 6 are pattern styles that need the given image;
    // without one they fall back to a solid brush in the colour.
    switch (style) {
    case 1:
        brush.style = BrushStyle::Clear;
        break;
    case 2:
        brush.style = BrushStyle::Hatch;
        // Hatch numbers above 5 fall back to horizontal.
        brush.hatch = hatch <= 5 ? static_cast<HatchStyle>(hatch) : HatchStyle::Horizontal;
        break;
    case 3:
    case 5:
    case 6:
        if (!pattern.isNull()) {
            brush.style = BrushStyle::Image;
            brush.image = pattern;
        } else {
            brush.style = BrushStyle::Solid;
        }
        break;
    default:
        brush.style = BrushStyle::Solid;
        break;
    }
    return brush;
}

LogFont TMetaPlayer::MakeFont(LogFont record)
{
    const double sx = m_mapping.SizeX();
    const double sy = m_mapping.SizeY();
    // Scales one size and keeps its sign, since GDI reads a negative height as a character height.
    // Zero stays zero, the default size, and any nonzero size keeps at least one pixel, capped at
    // a million. Example: -12 at scale 1.5 gives -18.
    auto scaled = [](int v, double s) {
        if (v == 0)
            return 0;
        const double r = std::nearbyint(std::min(std::abs(double(v) * s), 1e6));
        const int magnitude = std::max(1, std::isfinite(r) ? static_cast<int>(r) : 1);
        return v < 0 ? -magnitude : magnitude;
    };
    LogFont font = record;
    font.height = scaled(record.height, sy);
    if (record.width != 0) {
        // An explicit width is always made positive.
        font.width = std::abs(scaled(record.width, sx));
    } else if (sy > 0.0 && std::abs(sx - sy) > 1e-3 * std::max(sx, sy) &&
               std::abs(font.height) <= MaxFontPixels()) {
        // Stretched unevenly: the font's own average width at the device
        // height, stretched by the ratio of the scales.
        const LogFont previous = m_surface.Font();
        // The probe is measured upright, and the selected font is put back straight after. The
        // branch runs only when the scales differ by more than a thousandth and the height is
        // within the drawable limit, so no oversized font is ever measured.
        LogFont probe = font;
        probe.escapement = probe.orientation = 0;
        m_surface.SetFont(probe);
        const int average = m_surface.TextMetrics().aveCharWidth;
        m_surface.SetFont(previous);
        // Example: an average width of 10 at sx 2 and sy 1 gives a width of 20.
        font.width = std::max(1, RoundClamp(average * sx / sy));
    }
    font.escapement = TenthsInTurn(record.escapement);
    font.orientation = TenthsInTurn(record.orientation);
    if (m_mapping.angle != 0.0f) {
        // fmod brings the angle into one circle first: 390 degrees gives 300 tenths. Subtracting
        // turns the text with the picture, so an escapement of 900 at 30 degrees becomes 600.
        const int turn =
            TenthsInTurn(static_cast<int>(std::lround(std::fmod(double(m_mapping.angle), 360.0) * 10.0)));
        font.escapement = TenthsInTurn(font.escapement - turn);
        font.orientation = TenthsInTurn(font.orientation - turn);
    }
    return font;
}

// --- state -----------------------------------------------------------------

void TMetaPlayer::SaveDC()
{
    // Surface state and mapping are saved in pairs, so level n of one matches level n of the
    // other.
    m_surface.SaveState();
    m_savedMappings.push_back(m_mapping);
}

void TMetaPlayer::RestoreDC(int relative)
{
    // A negative argument counts back from the top: -1 with three saved gives level 3. A positive
    // argument is an absolute level. Levels outside 1 through depth are ignored.
    const long long depth = static_cast<long long>(m_savedMappings.size());
    long long level;
    if (relative < 0)
        level = depth + relative + 1;
    else
        level = relative;
    if (level < 1 || level > depth)
        return;
    // Surface levels are counted from the base saved at construction; the mapping stack is cut to
    // the same depth.
    m_surface.RestoreState(m_baseLevel + static_cast<int>(level));
    m_mapping = m_savedMappings[size_t(level - 1)];
    m_savedMappings.resize(size_t(level - 1));
    m_mapping.BuildTransforms();
}

bool TMetaPlayer::ChangeMapping(const TMetaMapping &changed)
{
    // The changed state is tried first. On a non-finite result the previous state and its
    // transforms come back, and false is returned.
    const TMetaMapping previous = m_mapping;
    m_mapping = changed;
    if (m_mapping.BuildTransforms())
        return true;
    m_mapping = previous;
    m_mapping.BuildTransforms();
    return false;
}

// --- points ------------------------------------------------------------------

QPoint TMetaPlayer::Pt(double x, double y) const
{
    // Float transform, then clamped rounding, so a NaN coordinate lands at 0.
    const TSinglePoint p = TransformPoint(m_mapping.pointTransform, float(x), float(y));
    return {RoundClamp(p.x), RoundClamp(p.y)};
}

std::vector<QPoint> TMetaPlayer::Points(std::span<const QPoint> logical) const
{
    std::vector<QPoint> out;
    out.reserve(logical.size());
    for (const QPoint &p : logical)
        out.push_back(Pt(p.x(), p.y()));
    return out;
}

int TMetaPlayer::SizeX(double length) const
{
    // Only the scale magnitude is used, so a mirrored mapping does not make a length negative.
    return RoundClamp(length * m_mapping.SizeX());
}

int TMetaPlayer::SizeY(double length) const
{
    return RoundClamp(length * m_mapping.SizeY());
}

bool TMetaPlayer::AxisAligned() const
{
    // Off-diagonal entries 1 and 3 are zero: there is no shear and no quarter turn in the mapping
    // itself. A mirrored mapping still counts as aligned.
    return m_mapping.unrotatedTransform.m[1] == 0.0f && m_mapping.unrotatedTransform.m[3] == 0.0f;
}

bool TMetaPlayer::Unturned() const
{
    // Aligned and with no box turn: the surface's rectangle and ellipse primitives can take the
    // mapped box directly.
    return AxisAligned() && m_mapping.angle == 0.0f;
}

QPoint TMetaPlayer::Rotated(double x, double y) const
{
    // Only the turn about the box centre, for points already in unrotated device space.
    const TSinglePoint p = TransformPoint(m_mapping.rotation, float(x), float(y));
    return {RoundClamp(p.x), RoundClamp(p.y)};
}

namespace {

struct FloatBox {
    double left, top, right, bottom;
    // Outlines are built only where device coordinates stay in range.
    bool Usable() const
    {
        // The limit is 4 × 2^27 = 2^29 device units on each edge.
        const double limit = 4.0 * kCoordLimit;
        return std::abs(left) <= limit && std::abs(top) <= limit && std::abs(right) <= limit &&
               std::abs(bottom) <= limit;
    }
};

// The unrotated device box of a logical rectangle, normalised.
FloatBox DeviceBox(const TMetaMapping &m, double l, double t, double r, double b)
{
    const TSinglePoint a = TransformPoint(m.unrotatedTransform, float(l), float(t));
    const TSinglePoint c = TransformPoint(m.unrotatedTransform, float(r), float(b));
    // Normalised, so a mirrored mapping still gives left <= right and top <= bottom.
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

} // namespace

std::vector<QPoint> TMetaPlayer::RectCorners(int left, int top, int right, int bottom) const
{
    if (AxisAligned()) {
        // GDI leaves out the right and bottom edge: one device pixel in.
        FloatBox b = DeviceBox(m_mapping, left, top, right, bottom);
        // max keeps a box less than one pixel wide from inverting: left 10 and right 10 stay 10.
        b.right = std::max(b.left, b.right - 1.0);
        b.bottom = std::max(b.top, b.bottom - 1.0);
        return {Rotated(b.left, b.top), Rotated(b.right, b.top), Rotated(b.right, b.bottom),
                Rotated(b.left, b.bottom)};
    }
    // Not aligned: the logical corners go straight through Pt, without the one-pixel trim.
    return {Pt(left, top), Pt(right, top), Pt(right, bottom), Pt(left, bottom)};
}

// --- drawing -------------------------------------------------------------------

void TMetaPlayer::MoveTo(int x, int y)
{
    const QPoint p = Pt(x, y);
    m_surface.MoveTo(p.x(), p.y());
}

void TMetaPlayer::LineTo(int x, int y)
{
    const QPoint p = Pt(x, y);
    m_surface.LineTo(p.x(), p.y());
}

void TMetaPlayer::Polyline(std::span<const QPoint> points)
{
    // A single point draws nothing and is skipped.
    if (points.size() >= 2)
        m_surface.Polyline(Points(points));
}

void TMetaPlayer::PolylineTo(std::span<const QPoint> points)
{
    // Each point goes through LineTo, so the current position ends at the last point.
    for (const QPoint &p : points)
        LineTo(p.x(), p.y());
}

void TMetaPlayer::Polygon(std::span<const QPoint> points)
{
    if (points.size() >= 2)
        m_surface.Polygon(Points(points));
}

void TMetaPlayer::PolyPolygon(std::span<const QPoint> points, std::span<const int> counts)
{
    if (!points.empty() && !counts.empty())
        m_surface.PolyPolygon(Points(points), counts);
}

void TMetaPlayer::PolyPolyline(std::span<const QPoint> points, std::span<const int> counts)
{
    size_t at = 0;
    for (int n : counts) {
        // A negative count, or one that runs past the points, stops the rest of the record; lines
        // already drawn stay.
        if (n < 0 || at + size_t(n) > points.size())
            return;
        Polyline(points.subspan(at, size_t(n)));
        at += size_t(n);
    }
}

void TMetaPlayer::PolyBezier(std::span<const QPoint> points)
{
    // A start point plus whole cubic segments: 4, 7, 10 and so on.
    if (points.size() >= 4 && (points.size() - 1) % 3 == 0)
        m_surface.PolyBezier(Points(points));
}

void TMetaPlayer::PolyBezierTo(std::span<const QPoint> points)
{
    // PolyBezierTo continues from the current position, so it needs whole triples of points.
    if (!points.empty() && points.size() % 3 == 0)
        m_surface.PolyBezierTo(Points(points));
}

void TMetaPlayer::Rectangle(int left, int top, int right, int bottom)
{
    if (Unturned()) {
        const FloatBox b = DeviceBox(m_mapping, left, top, right, bottom);
        m_surface.Rectangle(
            TRect(RoundClamp(b.left), RoundClamp(b.top), RoundClamp(b.right), RoundClamp(b.bottom)));
        return;
    }
    // Turned or sheared: a four-corner polygon drawn with the current pen and brush.
    m_surface.Polygon(RectCorners(left, top, right, bottom));
}

void TMetaPlayer::DrawBezierFigure(const std::vector<QPoint> &points)
{
    // Inside an open path the curve joins the path being recorded. Otherwise a one-figure path is
    // built, then stroked and filled at once.
    if (m_pathOpen) {
        m_surface.PolyBezier(points);
        m_surface.CloseFigure();
        return;
    }
    m_surface.BeginPath();
    m_surface.PolyBezier(points);
    m_surface.CloseFigure();
    m_surface.EndPath();
    m_surface.StrokeAndFillPath();
}

void TMetaPlayer::Ellipse(int left, int top, int right, int bottom)
{
    if (Unturned()) {
        const FloatBox b = DeviceBox(m_mapping, left, top, right, bottom);
        m_surface.Ellipse(
            TRect(RoundClamp(b.left), RoundClamp(b.top), RoundClamp(b.right), RoundClamp(b.bottom)));
        return;
    }
    // Thirteen points: four quarter arcs from the right-hand axis point on,
    // built where the axes are straight and then turned.
    FloatBox b;
    const bool aligned = AxisAligned();
    if (aligned) {
        b = DeviceBox(m_mapping, left, top, right, bottom);
        b.right = std::max(b.left, b.right - 1.0);
        b.bottom = std::max(b.top, b.bottom - 1.0);
    } else {
        // Not aligned: points are built in logical units and mapped through Pt, which applies
        // shear and turn together.
        b = {double(left), double(top), double(right), double(bottom)};
    }
    const double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
    // Example: a box 100 wide gives kx ≈ 27.6, so the controls around the centre 50 sit at 77.6
    // and 22.4.
    const double kx = kEllipseControl * (b.right - b.left), ky = kEllipseControl * (b.bottom - b.top);
    const double pts[13][2] = {
        {b.right, cy},     {b.right, cy + ky}, {cx + kx, b.bottom}, {cx, b.bottom},   {cx - kx, b.bottom},
        {b.left, cy + ky}, {b.left, cy},       {b.left, cy - ky},   {cx - kx, b.top}, {cx, b.top},
        {cx + kx, b.top},  {b.right, cy - ky}, {b.right, cy},
    };
    std::vector<QPoint> points;
    points.reserve(13);
    for (const auto &p : pts)
        points.push_back(aligned ? Rotated(p[0], p[1]) : Pt(p[0], p[1]));
    DrawBezierFigure(points);
}

namespace {

// Where an outline is built: the unrotated device space when the mapping
// keeps the axes, otherwise logical coordinates scaled to about device size
// (so the builder's flattening tolerance means device pixels).
struct OutlineSpace {
    bool aligned = true;
    double sx = 1.0, sy = 1.0; // logical scale in the second case
};

} // namespace

void TMetaPlayer::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    // aligned comes from AxisAligned, and the scales stay at 1 unless the else branch sets them.
    OutlineSpace space{AxisAligned()};
    FloatBox b;
    double rw, rh;
    if (space.aligned) {
        b = DeviceBox(m_mapping, left, top, right, bottom);
        b.right = std::max(b.left, b.right - 1.0);
        b.bottom = std::max(b.top, b.bottom - 1.0);
        // width and height are the corner ellipse's full size, so half of each is the radius.
        rw = std::abs(double(width)) * m_mapping.SizeX() / 2.0;
        rh = std::abs(double(height)) * m_mapping.SizeY() / 2.0;
    } else {
        // Logical coordinates are scaled by the axis magnitudes, so the outline's flattening works
        // in roughly device pixels. 1e-6 keeps the later divisions away from zero.
        space.sx = std::max(1e-6, double(m_mapping.SizeX()));
        space.sy = std::max(1e-6, double(m_mapping.SizeY()));
        b = {std::min(left, right) * space.sx, std::min(top, bottom) * space.sy,
             std::max(left, right) * space.sx, std::max(top, bottom) * space.sy};
        rw = std::abs(double(width)) * space.sx / 2.0;
        rh = std::abs(double(height)) * space.sy / 2.0;
    }
    if (!b.Usable())
        return;
    // The radii are capped at half the box, so the straight sides shrink to nothing instead of
    // crossing.
    rw = std::min(rw, (b.right - b.left) / 2.0);
    rh = std::min(rh, (b.bottom - b.top) / 2.0);
    if (!std::isfinite(rw) || !std::isfinite(rh))
        return;
    const float cx = (float(m_mapping.box.left) + float(m_mapping.box.right)) / 2.0f;
    const float cy = (float(m_mapping.box.top) + float(m_mapping.box.bottom)) / 2.0f;
    TFloatKontur k(cx, cy, 1.0f, 1.0f);
    const float L = float(b.left), T = float(b.top), R = float(b.right), B = float(b.bottom);
    const float w2 = float(2 * rw), h2 = float(2 * rh);
    k.MoveTo(L + float(rw), T);
    k.LineTo(R - float(rw), T);
    // Arcs are added only when both radii are positive; a zero radius gives square corners. With y
    // running down, 270 to 360 is the top-right corner, from the top edge to the right edge.
    if (rw > 0 && rh > 0)
        k.ArcTo(R - w2, T, R, T + h2, 270.0f, 360.0f);
    k.LineTo(R, B - float(rh));
    if (rw > 0 && rh > 0)
        k.ArcTo(R - w2, B - h2, R, B, 0.0f, 90.0f);
    k.LineTo(L + float(rw), B);
    if (rw > 0 && rh > 0)
        k.ArcTo(L, B - h2, L + w2, B, 90.0f, 180.0f);
    k.LineTo(L, T + float(rh));
    if (rw > 0 && rh > 0)
        k.ArcTo(L, T, L + w2, T + h2, 180.0f, 270.0f);
    std::vector<QPoint> points;
    if (space.aligned) {
        // Aligned: the contour's points are turned by the box angle. Otherwise each point is taken
        // back to logical units and mapped through Pt.
        points = k.DevicePoints(m_mapping.angle);
    } else {
        for (const TSinglePoint &p : k.Points())
            points.push_back(Pt(p.x / space.sx, p.y / space.sy));
    }
    m_surface.Polygon(points);
}

void TMetaPlayer::ArcShape(ArcKind kind, int left, int top, int right, int bottom, int xStart, int yStart,
                           int xEnd, int yEnd)
{
    OutlineSpace space{AxisAligned()};
    FloatBox b;
    double sx0, sy0, ex0, ey0;
    if (space.aligned) {
        b = DeviceBox(m_mapping, left, top, right, bottom);
        b.right = std::max(b.left, b.right - 1.0);
        b.bottom = std::max(b.top, b.bottom - 1.0);
        const TSinglePoint s = TransformPoint(m_mapping.unrotatedTransform, float(xStart), float(yStart));
        const TSinglePoint e = TransformPoint(m_mapping.unrotatedTransform, float(xEnd), float(yEnd));
        sx0 = s.x, sy0 = s.y, ex0 = e.x, ey0 = e.y;
    } else {
        space.sx = std::max(1e-6, double(m_mapping.SizeX()));
        space.sy = std::max(1e-6, double(m_mapping.SizeY()));
        b = {std::min(left, right) * space.sx, std::min(top, bottom) * space.sy,
             std::max(left, right) * space.sx, std::max(top, bottom) * space.sy};
        sx0 = xStart * space.sx, sy0 = yStart * space.sy, ex0 = xEnd * space.sx, ey0 = yEnd * space.sy;
    }
    if (!b.Usable() || !std::isfinite(sx0) || !std::isfinite(sy0) || !std::isfinite(ex0) ||
        !std::isfinite(ey0))
        return;
    // A box with no width or height draws nothing.
    const double rx = (b.right - b.left) / 2.0, ry = (b.bottom - b.top) / 2.0;
    if (!(rx > 0.0) || !(ry > 0.0) || !std::isfinite(rx) || !std::isfinite(ry))
        return;
    const double mx = (b.left + b.right) / 2.0, my = (b.top + b.bottom) / 2.0;
    // The angles of the radial points on the ellipse, in degrees; y runs
    // down, so growing angles turn clockwise on the screen.
    const double start = std::atan2((sy0 - my) / ry, (sx0 - mx) / rx) * 180.0 / M_PI;
    // Dividing by the radii gives the ellipse parameter angle, so cos and sin of it times the
    // radii land exactly on the radial line through the given point.
    double end = std::atan2((ey0 - my) / ry, (ex0 - mx) / rx) * 180.0 / M_PI;
    if (!std::isfinite(start) || !std::isfinite(end))
        return;
    // GDI draws counter-clockwise from the start to the end: the clockwise
    // arc from the end to the start, reversed. Equal angles: a full turn.
    double to = start;
    // Example: start 10 and end 100 make to 370. The clockwise sweep from 100 to 370 covers the
    // same points as the counter-clockwise one from 10 to 100.
    while (to < end)
        to += 360.0;
    // Start and end within 1e-9 of each other sweep a full circle.
    if (to - end < 1e-9)
        to = end + 360.0;
    const float cx = (float(m_mapping.box.left) + float(m_mapping.box.right)) / 2.0f;
    const float cy = (float(m_mapping.box.top) + float(m_mapping.box.bottom)) / 2.0f;
    TFloatKontur k(cx, cy, 1.0f, 1.0f);
    const double er = end * M_PI / 180.0;
    // The contour starts at the end angle's point on the ellipse.
    k.MoveTo(float(mx + std::cos(er) * rx), float(my + std::sin(er) * ry));
    k.ArcTo(float(b.left), float(b.top), float(b.right), float(b.bottom), float(end), float(to));
    std::vector<QPoint> points;
    if (space.aligned) {
        points = k.DevicePoints(m_mapping.angle);
    } else {
        for (const TSinglePoint &p : k.Points())
            points.push_back(Pt(p.x / space.sx, p.y / space.sy));
    }
    // Reversed so the points run from the start radial to the end one.
    std::reverse(points.begin(), points.end());
    switch (kind) {
    case ArcKind::Arc:
        m_surface.Polyline(points);
        break;
    case ArcKind::Pie:
        // A pie closes through the centre, mapped the same way as the outline. A chord closes
        // straight across, through the polygon alone.
        points.push_back(space.aligned ? Rotated(mx, my) : Pt(mx / space.sx, my / space.sy));
        m_surface.Polygon(points);
        break;
    case ArcKind::Chord:
        m_surface.Polygon(points);
        break;
    }
}

void TMetaPlayer::SetPixel(int x, int y, uint32_t colorRef)
{
    const QPoint p = Pt(x, y);
    TBrush brush;
    brush.color = TColor::FromRef(colorRef & 0x00FFFFFFu);
    // One device pixel at the mapped point; its size does not follow the mapping.
    m_surface.FillRect(TRect(p.x(), p.y(), p.x() + 1, p.y() + 1), brush);
}

void TMetaPlayer::Text(int x, int y, uint32_t options, const std::optional<TRect> &rect, const QString &text,
                       std::span<const int> dx, double worldTurn)
{
    const QPoint p = Pt(x, y);
    std::vector<int> advances;
    if (!dx.empty()) {
        // Running sums, so rounding does not add up along the line.
        advances.reserve(dx.size());
        // Example: dx 10, 10, 10 at scale 1.25 gives sums 12.5, 25 and 37.5, which round to 12, 25
        // and 38. The advances are then 12, 13 and 13 instead of 12, 12 and 12.
        double sum = 0.0;
        int previous = 0;
        for (int d : dx) {
            sum += d;
            const int at = SizeX(sum);
            advances.push_back(at - previous);
            previous = at;
        }
    }
    std::optional<TRect> deviceRect;
    if (rect) {
        // Unturned: the box becomes a device rectangle that the surface fills and clips itself.
        if (Unturned()) {
            const FloatBox b = DeviceBox(m_mapping, rect->left, rect->top, rect->right, rect->bottom);
            deviceRect =
                TRect(RoundClamp(b.left), RoundClamp(b.top), RoundClamp(b.right), RoundClamp(b.bottom));
        } else {
            // A turned box: the opaque background as a polygon; the clip
            // is left out.
            if (options & TextOutOption::Opaque) {
                m_surface.SaveState();
                TPen none;
                none.style = PenStyle::Null;
                TBrush bk;
                bk.color = m_surface.BkColor();
                m_surface.SetPen(none);
                m_surface.SetBrush(bk);
                std::vector<QPoint> corners = {Pt(rect->left, rect->top), Pt(rect->right, rect->top),
                                               Pt(rect->right, rect->bottom), Pt(rect->left, rect->bottom)};
                m_surface.Polygon(corners);
                m_surface.RestoreState();
            }
            // Both flags are cleared because no device rectangle goes to the surface in this case.
            options &= ~(TextOutOption::Opaque | TextOutOption::Clipped);
        }
    } else {
        options &= ~(TextOutOption::Opaque | TextOutOption::Clipped);
    }
    // The world transform's own turn, in tenths, is taken off the selected font for this call
    // only. 45 degrees gives 450, so escapement 0 becomes -450.
    const int turn =
        std::isfinite(worldTurn) ? static_cast<int>(std::lround(std::fmod(worldTurn, 360.0) * 10.0)) : 0;
    const LogFont previous = m_surface.Font();
    if (turn != 0) {
        LogFont f = previous;
        f.escapement = TenthsInTurn(TenthsInTurn(f.escapement) - turn);
        f.orientation = TenthsInTurn(TenthsInTurn(f.orientation) - turn);
        m_surface.SetFont(f);
    }
    bool narrowed = false;
    // An oversized text is skipped entirely; a turned font is still put back.
    if (TextDrawable(text, advances)) {
        const LogFont &f = m_surface.Font();
        // The width is capped at three em with its sign kept, and the original font comes back
        // after drawing.
        const long long widest = static_cast<long long>(kMaxWidthPerEm) * m_surface.FontEm();
        if (f.width != 0 && std::llabs(static_cast<long long>(f.width)) > widest) {
            LogFont clamped = f;
            clamped.width = static_cast<int>(f.width < 0 ? -widest : widest);
            m_surface.SetFont(clamped);
            narrowed = true;
        }
        m_surface.ExtTextOut(p.x(), p.y(), options, deviceRect ? &*deviceRect : nullptr, text, advances);
    }
    if (turn != 0 || narrowed)
        m_surface.SetFont(previous);
}

int TMetaPlayer::MaxFontPixels() const
{
    // The box is measured in 64 bits. The limit is four times its larger side, at least 4 and
    // never above 8192: a 300 by 200 box allows 1200 pixels.
    const long long w = std::llabs(static_cast<long long>(m_mapping.box.right) - m_mapping.box.left);
    const long long h = std::llabs(static_cast<long long>(m_mapping.box.bottom) - m_mapping.box.top);
    const long long byBox = kFontBoxFactor * std::max<long long>({w, h, 1});
    return static_cast<int>(std::min<long long>(kMaxFontPixels, byBox));
}

bool TMetaPlayer::TextDrawable(const QString &text, std::span<const int> advances) const
{
    if (text.size() > kMaxTextChars)
        return false;
    const LogFont &font = m_surface.Font();
    const int limit = MaxFontPixels();
    // Compared as doubles, so abs of INT_MIN cannot overflow.
    if (std::abs(double(font.height)) > limit || std::abs(double(font.width)) > limit)
        return false;
    // The whole line, with the character extra and the justification the
    // surface adds, stays inside the device coordinates.
    const TextRun run = m_surface.LayoutText(0, 0, text, advances);
    // The layout at the origin gives the advances the surface itself would use, and their absolute
    // sum must stay within 2^27.
    long long length = 0;
    for (int a : run.advances)
        length += std::llabs(static_cast<long long>(a));
    return length <= static_cast<long long>(kCoordLimit);
}

void TMetaPlayer::Blit(int left, int top, int width, int height, const QImage &image, const QRect &source,
                       uint32_t rop)
{
    if (image.isNull())
        return;
    // The source is normalised and cut to the image, so a source partly outside reads only pixels
    // that exist.
    const QRect src = source.normalized().intersected(image.rect());
    if (src.isEmpty())
        return;
    const QPoint a = Pt(left, top);
    // The far corner is computed in double, so left + width cannot overflow int.
    const QPoint c = Pt(double(left) + width, double(top) + height);
    // The corners give the place; only the mapping's own mirroring turns the
    // picture, the rotation does not.
    const TSinglePoint ua = TransformPoint(m_mapping.unrotatedTransform, float(left), float(top));
    const TSinglePoint uc = TransformPoint(m_mapping.unrotatedTransform, float(double(left) + width),
                                           float(double(top) + height));
    // Mirroring is read from the unrotated transform: a negative x scale puts the far corner left
    // of the near one.
    const bool flipX = uc.x < ua.x;
    const bool flipY = uc.y < ua.y;
    const int l = std::min(a.x(), c.x()), r = std::max(a.x(), c.x());
    const int t = std::min(a.y(), c.y()), b = std::max(a.y(), c.y());
    // A destination that rounds to no width or height draws nothing.
    if (l == r || t == b)
        return;
    // On a mirrored axis the destination is given with its edges swapped.
    const TRect dest(flipX ? r : l, flipY ? b : t, flipX ? l : r, flipY ? t : b);
    const uint32_t previous = m_surface.GetCopyMode();
    // Only the five source operations are passed on; any other raster operation draws as a plain
    // copy. The previous copy mode is put back afterwards.
    switch (rop) {
    case CopyMode::SrcCopy:
    case CopyMode::SrcPaint:
    case CopyMode::SrcAnd:
    case CopyMode::SrcInvert:
    case CopyMode::NotSrcCopy:
        m_surface.SetCopyMode(rop);
        break;
    default:
        m_surface.SetCopyMode(kRopSrcCopy);
        break;
    }
    m_surface.StretchImage(dest, image, src);
    m_surface.SetCopyMode(previous);
}

void TMetaPlayer::PatBlt(int left, int top, int width, int height, uint32_t rop)
{
    TBrush brush = m_surface.Brush();
    // Blackness and whiteness fill solid black or white, and the pattern copy uses the selected
    // brush; every other operation is ignored.
    if (rop == kRopBlackness || rop == kRopWhiteness) {
        brush.style = BrushStyle::Solid;
        brush.color = rop == kRopBlackness ? TColor::FromRgb(0, 0, 0) : TColor::FromRgb(255, 255, 255);
    } else if (rop != kRopPatCopy) {
        return;
    }
    // A hollow brush paints nothing.
    if (brush.style == BrushStyle::Clear)
        return;
    const double r = double(left) + width, b = double(top) + height;
    if (Unturned()) {
        const FloatBox box = DeviceBox(m_mapping, left, top, r, b);
        m_surface.FillRect(
            TRect(RoundClamp(box.left), RoundClamp(box.top), RoundClamp(box.right), RoundClamp(box.bottom)),
            brush);
        return;
    }
    // Turned: a borderless polygon inside a saved state, so the pen and brush come back.
    m_surface.SaveState();
    TPen none;
    none.style = PenStyle::Null;
    m_surface.SetPen(none);
    m_surface.SetBrush(brush);
    std::vector<QPoint> corners = {Pt(left, top), Pt(r, top), Pt(r, b), Pt(left, b)};
    m_surface.Polygon(corners);
    m_surface.RestoreState();
}

// --- paths -----------------------------------------------------------------------

void TMetaPlayer::BeginPath()
{
    m_surface.BeginPath();
    // The flag lets DrawBezierFigure add to an open path and lets the destructor abort it.
    m_pathOpen = true;
}

void TMetaPlayer::EndPath()
{
    m_surface.EndPath();
    m_pathOpen = false;
}

void TMetaPlayer::AbortPath()
{
    m_surface.AbortPath();
    m_pathOpen = false;
}

// --- regions and clipping -------------------------------------------------------------

Region TMetaPlayer::RegionOfRects(std::span<const TRect> rects) const
{
    if (Unturned() && rects.size() > 1) {
        // Rows of a region record: one pixel region, not a union of paths
        // per row.
        QRegion pixels;
        for (const TRect &r : rects) {
            const FloatBox b = DeviceBox(m_mapping, r.left, r.top, r.right, r.bottom);
            const TRect d(RoundClamp(b.left), RoundClamp(b.top), RoundClamp(b.right), RoundClamp(b.bottom));
            // Empty device rectangles are skipped, and QRegion merges the rest into one pixel set.
            if (!d.IsEmpty())
                pixels += d.ToQRect();
        }
        return Bounded(Region::FromQRegion(pixels));
    }
    Region out;
    for (const TRect &r : rects) {
        Region one;
        if (Unturned()) {
            const FloatBox b = DeviceBox(m_mapping, r.left, r.top, r.right, r.bottom);
            one = Bounded(Region::FromRect(
                TRect(RoundClamp(b.left), RoundClamp(b.top), RoundClamp(b.right), RoundClamp(b.bottom))));
        } else {
            const std::vector<QPoint> corners = {Pt(r.left, r.top), Pt(r.right, r.top), Pt(r.right, r.bottom),
                                                 Pt(r.left, r.bottom)};
            one = Bounded(Region::FromPolygon(corners, FillRule::Alternate));
        }
        // An empty outline means nothing is collected yet, so the first region stands alone
        // instead of being joined.
        out = out.Path().isEmpty() ? one : out.Or(one);
    }
    return out;
}

Region TMetaPlayer::RegionOfFrameRects(std::span<const TRect> rects) const
{
    Region out;
    // Frame units: only the frame-to-box map and the turn, with no logical mapping.
    const TFloatMatrix &m = m_mapping.frameTransform;
    auto pt = [&m](double x, double y) {
        const TSinglePoint p = TransformPoint(m, float(x), float(y));
        return QPoint(RoundClamp(p.x), RoundClamp(p.y));
    };
    for (const TRect &r : rects) {
        const std::vector<QPoint> corners = {pt(r.left, r.top), pt(r.right, r.top), pt(r.right, r.bottom),
                                             pt(r.left, r.bottom)};
        const Region one = Bounded(Region::FromPolygon(corners, FillRule::Alternate));
        out = out.Path().isEmpty() ? one : out.Or(one);
    }
    return out;
}

int TMetaPlayer::RegionMargin() const
{
    const QSize size = m_surface.Caps().size;
    // With no known device size, the margin is the coordinate limit itself.
    if (size.isEmpty())
        return static_cast<int>(kCoordLimit);
    // Example: an 800 by 600 surface gives a margin of 802.
    return std::max(size.width(), size.height()) + 2;
}

Region TMetaPlayer::Bounded(const Region &region) const
{
    const QSize size = m_surface.Caps().size;
    // Only the outline is looked at: the pixels are what must not be built.
    if (size.isEmpty() || region.Path().isEmpty())
        return region;
    const int m = RegionMargin();
    // controlPointRect bounds the outline without flattening its curves.
    const QRectF bounds = region.Path().controlPointRect();
    if (bounds.left() >= -m && bounds.top() >= -m && bounds.right() <= size.width() + m &&
        bounds.bottom() <= size.height() + m)
        return region;
    // Each outline clipped to the box on its own (Qt's path intersection
    // loses its way with coordinates this far apart); inside the box every
    // point keeps its winding number, so the fill rule still holds.
    const double edges[4] = {-double(m), -double(m), double(size.width()) + m, double(size.height()) + m};
    QPainterPath clipped;
    clipped.setFillRule(region.Path().fillRule());
    for (QPolygonF poly : region.Path().toSubpathPolygons()) {
        // Clipped against each of the four edges in turn; a polygon emptied by one edge skips the
        // rest.
        for (int side = 0; side < 4 && !poly.isEmpty(); ++side) {
            // Sutherland-Hodgman against one edge: left, top, right, bottom.
            const bool vertical = side % 2 == 0;
            const double limit = edges[side];
            auto inside = [&](const QPointF &p) {
                const double v = vertical ? p.x() : p.y();
                return side < 2 ? v >= limit : v <= limit;
            };
            auto cut = [&](const QPointF &a, const QPointF &b) {
                const double av = vertical ? a.x() : a.y(), bv = vertical ? b.x() : b.y();
                // Called only when the two points lie on opposite sides, so av != bv and t lies
                // between 0 and 1.
                const double t = (limit - av) / (bv - av);
                return vertical ? QPointF(limit, a.y() + t * (b.y() - a.y()))
                                : QPointF(a.x() + t * (b.x() - a.x()), limit);
            };
            QPolygonF out;
            for (qsizetype i = 0; i < poly.size(); ++i) {
                const QPointF &cur = poly[i];
                // For i = 0, prev wraps to the last vertex, which closes the polygon.
                const QPointF &prev = poly[(i + poly.size() - 1) % poly.size()];
                if (inside(cur)) {
                    if (!inside(prev))
                        out << cut(prev, cur);
                    out << cur;
                } else if (inside(prev)) {
                    out << cut(prev, cur);
                }
            }
            poly = out;
        }
        // Fewer than three points enclose no area and are dropped.
        if (poly.size() >= 3) {
            clipped.addPolygon(poly);
            clipped.closeSubpath();
        }
    }
    return Region::FromPath(clipped);
}

void TMetaPlayer::IntersectClipRect(int left, int top, int right, int bottom)
{
    const TRect r(left, top, right, bottom);
    // Mode 1 intersects, shrinking the clip to the rectangle.
    CombineClip(RegionOfRects(std::span<const TRect>(&r, 1)), 1);
}

void TMetaPlayer::ExcludeClipRect(int left, int top, int right, int bottom)
{
    const TRect r(left, top, right, bottom);
    // Mode 4 takes the rectangle out of the clip.
    CombineClip(RegionOfRects(std::span<const TRect>(&r, 1)), 4);
}

void TMetaPlayer::OffsetClip(int dx, int dy)
{
    // No clip means everything, so moving it changes nothing.
    if (!m_surface.Clip())
        return;
    const TFloatMatrix &m = m_mapping.pointTransform;
    // The logical offset goes through the linear part of the point transform, without translation:
    // dx 10 at an x scale of 2 moves 20 pixels.
    const int ox = RoundClamp(double(m.m[0]) * dx + double(m.m[1]) * dy);
    const int oy = RoundClamp(double(m.m[3]) * dx + double(m.m[4]) * dy);
    Region moved = *m_surface.Clip();
    moved.Offset(ox, oy);
    if (m_callerClip)
        moved = moved.And(*m_callerClip);
    m_surface.SelectClip(moved);
}

void TMetaPlayer::CombineClip(const std::optional<Region> &region, int mode)
{
    const std::optional<Region> &current = m_surface.Clip();
    // The surface's clip box stands in for everything when xor or difference needs a starting
    // region.
    const Region everything = Region::FromRect(m_surface.ClipBox());
    std::optional<Region> result;
    // The modes follow GDI's region combination: 5 copies (no region means no clip), 1 ands, 2
    // ors, 3 xors and 4 takes the difference. Other modes, and a missing region outside mode 5,
    // are ignored.
    if (mode == 5) {
        if (region)
            result = Bounded(*region);
    } else if (!region) {
        return;
    } else {
        const Region bounded = Bounded(*region);
        switch (mode) {
        case 1:
            result = current ? current->And(bounded) : bounded;
            break;
        case 2:
            if (!current)
                return; // everything or more is still everything
            result = current->Or(bounded);
            break;
        case 3:
            result = (current ? *current : everything).Xor(bounded);
            break;
        case 4:
            result = (current ? *current : everything).Diff(bounded);
            break;
        default:
            return;
        }
    }
    // The picture never draws outside the clip it was given.
    if (!result)
        result = m_callerClip;
    else if (m_callerClip)
        result = result->And(*m_callerClip);
    // A null result becomes the caller's own clip, so the picture never draws beyond it.
    m_surface.SelectClip(result);
}
