/*
 * Identifies a label stock from text and draws one label of it onto a Surface. Identify takes the
 * key, sheet colour and reduced-guides mark from the first table pattern the text contains. It
 * then builds the outline polygon in box tenths: the box rectangle, the description's polygon, or
 * the rectangle with fold bands appended; shapes whose edge is drawn from parts get no polygon at
 * all. Each drawing call builds the box-to-rectangle matrix from the stored orientation and draws
 * through TBoxPainter, which rounds every mapped point half to even. Each call keeps the caller's
 * surface state through StateGuard.
 */
#include "document/uWasserzeichen.h"

#include "core/Rounding.h"
#include "document/StockShapes.h"
#include "geometry/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Distance of the cubic control points from a quarter arc's ends, as a fraction of the radius, for
// approximating a circle with four cubic arcs.
constexpr double kBezierCircle = 0.5522847498308;

// The key for text that matches no pattern, also the default of a new instance.
const QString kNone = QStringLiteral("none");

// One identification row: the substring searched for, the key it selects (several patterns share
// one key), the sheet colour as RGB, and whether reducible guides are left out.
struct Pattern {
    const char *pattern;
    const char *key;
    int r, g, b;
    bool reduced;
};

// First match wins: "QM-5103EX" stands before "QM-5103".
constexpr Pattern kPatterns[] = {
    {"QM-5101", "QM-5101", 255, 255, 255, false},     {"QM-5105", "QM-5105", 255, 255, 255, false},
    {"QM-510X", "QM-510X", 255, 255, 255, false},     {"QM-5111", "QM-5111", 255, 255, 255, false},
    {"QM-5103EX", "QM-5103EX", 255, 255, 255, false}, {"QM-5103", "QM-5103", 255, 255, 255, false},
    {"QM-5104", "QM-5104", 255, 255, 255, false},     {"QM-5107", "QM-5107", 255, 255, 255, false},
    {"QM-5108", "QM-5108", 255, 255, 255, false},     {"QM-5109", "QM-5109", 255, 255, 255, false},
    {"QM-5112", "QM-5112", 255, 255, 255, false},     {"QM-5102", "QM-5102", 255, 255, 255, false},
    {"QM-TEST", "QM-TEST", 255, 255, 255, false},     {"KR-7001", "KR-7001", 255, 255, 255, false},
    {"KR-7002", "KR-7002", 255, 255, 255, false},     {"KR-7003", "KR-7003", 255, 255, 255, false},
    {"KR-7004", "KR-7004", 255, 255, 255, false},     {"NUVOXVIDEO1", "NUVOXVIDEO1", 255, 255, 255, false},
    {"KR-7005", "KR-7005", 255, 255, 255, false},     {"NUVOXGRUSS1", "NUVOXGRUSS1", 255, 255, 255, false},
    {"VX-6001", "VX-6001", 255, 255, 255, false},     {"VX-6007", "VX-6001", 255, 255, 0, false},
    {"VX-6008", "VX-6001", 0, 0, 255, false},         {"VX-6009", "VX-6001", 255, 0, 0, false},
    {"VX-6010", "VX-6001", 0, 128, 0, false},         {"VX-6005", "VX-6005", 255, 255, 255, false},
    {"VX-6004", "VX-6004", 255, 255, 255, false},     {"VX-6013", "VX-6004", 247, 210, 128, false},
    {"VX-6011", "VX-6004", 192, 192, 192, true},      {"VX-6012", "VX-6004", 247, 210, 128, true},
    {"VX-6014", "VX-6004", 192, 192, 192, true},      {"VX-6002", "VX-6002", 255, 255, 255, false},
    {"VX-6003", "VX-6003", 255, 255, 255, false},     {"VX-6006", "QM-510X", 255, 255, 255, false},
    {"VX-RING3", "VX-RING3", 255, 255, 255, false},
};

// Defaults give a 1-pixel solid pen.
TPen MakePen(TColor colour, int width = 1, PenStyle style = PenStyle::Solid)
{
    TPen pen;
    pen.style = style;
    pen.width = width;
    pen.color = colour;
    return pen;
}

TBrush SolidBrush(TColor colour)
{
    TBrush brush;
    brush.style = BrushStyle::Solid;
    brush.color = colour;
    return brush;
}

// A brush with no fill, so closed figures are only outlined.
TBrush ClearBrush()
{
    TBrush brush;
    brush.style = BrushStyle::Clear;
    return brush;
}

const TColor kBlack = TColor::FromRgb(0, 0, 0);
const TColor kWhite = TColor::FromRgb(255, 255, 255);
// kSilver fills the fold band, and kCornerMark strokes the cut marks on the paper pass.
const TColor kShadow = TColor::FromRgb(208, 208, 208);
const TColor kSilver = TColor::FromRgb(192, 192, 192);
const TColor kGuideGrey = TColor::FromRgb(128, 128, 128);
const TColor kCornerMark = TColor::FromRgb(97, 133, 255);

// Keeps the caller's pen, brush, fill mode and position.
class StateGuard {
public:
    // Saves on construction and restores that saved level on destruction, so early returns also
    // restore the state; copying is deleted so the level is restored only once.
    explicit StateGuard(Surface &s) : m_surface(s), m_level(s.SaveState()) {}
    ~StateGuard() { m_surface.RestoreState(m_level); }
    StateGuard(const StateGuard &) = delete;
    StateGuard &operator=(const StateGuard &) = delete;

private:
    Surface &m_surface;
    int m_level;
};

// A strip frame open to the right: top, left and bottom edges in full, the
// right edge only as stubs at both ends.
void OpenFrame(TBoxPainter &p, int x1, int x2, int y1, int y2, int stub)
{
    // Starts at the lower end of the top-right stub. Example x1=0, x2=100, y1=0, y2=50, stub=10:
    // (100,10)→(100,0)→(0,0)→(0,50)→(100,50)→(100,40).
    p.DrawLine(x2, y1 + stub, x2, y1);
    p.ContinueLine(x1, y1);
    p.ContinueLine(x1, y2);
    p.ContinueLine(x2, y2);
    p.ContinueLine(x2, y2 - stub);
}

// A point of the description in box units.
QPoint Box(const QPointF &mm)
{
    // Both coordinates go through StockTenths, the conversion also used for the box size and
    // radii.
    return {StockTenths(mm.x()), StockTenths(mm.y())};
}

// The figure of one part through the painter: stroked outside a path, added
// to the path inside one. Polygons and folds belong to the outline polygon
// and draw nothing here.
void DrawPart(TBoxPainter &p, const TStockPart &part)
{
    using Kind = StockPartKind;
    const std::vector<QPointF> &mm = part.points;
    const QPoint a = Box(mm.front());
    // A part with a single point uses it for both corners, so a circle needs only its centre.
    const QPoint b = mm.size() > 1 ? Box(mm[1]) : a;
    switch (part.kind) {
    case Kind::Ring:
        // outer and inner are radii, so they are doubled before conversion into diameters.
        p.DrawRing(a.x(), a.y(), StockTenths(2.0 * part.outer), StockTenths(2.0 * part.inner));
        break;
    case Kind::Hole:
        p.DrawCircle(a.x(), a.y(), StockTenths(2.0 * part.outer));
        break;
    case Kind::Rect:
        p.DrawFrame(a.x(), a.y(), b.x(), b.y());
        break;
    case Kind::RoundRect:
        // For a rounded rectangle, outer is the corner radius.
        p.DrawRoundRect(a.x(), a.y(), b.x(), b.y(), StockTenths(part.outer));
        break;
    case Kind::Line:
        p.DrawLine(a.x(), a.y(), b.x(), b.y());
        break;
    case Kind::Polyline:
        // StartAt only moves, so inside a path the polyline begins a new figure.
        p.StartAt(a.x(), a.y());
        for (std::size_t i = 1; i < mm.size(); ++i)
            p.ContinueLine(Box(mm[i]).x(), Box(mm[i]).y());
        break;
    case Kind::OpenFrame:
        // For an open frame, outer is the stub length.
        OpenFrame(p, a.x(), b.x(), a.y(), b.y(), StockTenths(part.outer));
        break;
    case Kind::Path: {
        // i walks the points in step order: M and L take one point each, and any other letter
        // takes three (two controls, then the end).
        std::size_t i = 0;
        for (const QChar step : part.steps) {
            if (step == QLatin1Char('M')) {
                p.StartAt(Box(mm[i]).x(), Box(mm[i]).y());
                i += 1;
            } else if (step == QLatin1Char('L')) {
                p.ContinueLine(Box(mm[i]).x(), Box(mm[i]).y());
                i += 1;
            } else {
                p.DrawBezierTo(Box(mm[i]), Box(mm[i + 1]), Box(mm[i + 2]));
                i += 3;
            }
        }
        break;
    }
    case Kind::Fold:
    case Kind::Polygon:
        // These shapes enter the outline polygon in Identify instead.
        break;
    }
}

// Outline parts that draw the paper's edge themselves.
bool DrawsEdge(const TStockPart &part)
{
    // Only outline parts that are neither polygon nor fold count; these make Identify drop the
    // outline polygon.
    return part.use == StockPartUse::Outline && part.kind != StockPartKind::Polygon &&
           part.kind != StockPartKind::Fold;
}

} // namespace

uint8_t StockCapabilities(const QString &key)
{
    const TStockShape *shape = FindStockShape(key);
    // 0 when FindStockShape finds no description.
    return shape ? shape->capabilities : 0;
}

std::span<const TSubLabelArea> SubLabelAreas(const QString &key)
{
    const TStockShape *shape = FindStockShape(key);
    if (!shape)
        return {};
    return shape->areas;
}

// --- TBoxPainter ---------------------------------------------------------

static QPoint MapThrough(const TFloatMatrix &m, int x, int y)
{
    const TSinglePoint p = TransformPoint(m, static_cast<float>(x), static_cast<float>(y));
    // Rounding half to even: a mapped 2.5 becomes 2 and 3.5 becomes 4.
    return {Rounding::RoundHalfEven(p.x), Rounding::RoundHalfEven(p.y)};
}

QPoint TBoxPainter::MapBoxPoint(int x, int y) const
{
    return MapThrough(m_mapping, x, y);
}

TBoxPainter::DeviceCircle TBoxPainter::MapCircle(int cx, int cy, int diameter) const
{
    // Toward zero, so a diameter of 7 spans 6 box units between the mapped corners.
    const int half = diameter / 2; // towards zero
    const QPoint a = MapBoxPoint(cx - half, cy - half);
    const QPoint b = MapBoxPoint(cx + half, cy + half);
    // In 64 bits: mapped points of a huge sheet can lie near the end of the int range.
    const auto middle = [](int p, int q) { return static_cast<int>((qint64(p) + q) / 2); };
    const qint64 w = std::abs(qint64(b.x()) - a.x());
    const qint64 h = std::abs(qint64(b.y()) - a.y());
    return {QPoint(middle(a.x(), b.x()), middle(a.y(), b.y())),
            static_cast<int>(std::min<qint64>(std::min(w, h), std::numeric_limits<int>::max()))};
}

void TBoxPainter::DrawCircle(int cx, int cy, int diameter)
{
    const DeviceCircle c = MapCircle(cx, cy, diameter);
    const int r = c.diameter / 2;
    // Example: diameter 21 gives r=10 and k=round(5.52)=6.
    const int k = Rounding::RoundHalfEven(r * kBezierCircle);
    const int x = c.centre.x(), y = c.centre.y();
    // The points start and end at the rightmost point and run through four arcs; each arc's end is
    // the next arc's start, which closes the figure.
    const QPoint pts[13] = {
        {x + r, y},     {x + r, y + k}, {x + k, y + r}, {x, y + r},     {x - k, y + r},
        {x - r, y + k}, {x - r, y},     {x - r, y - k}, {x - k, y - r}, {x, y - r},
        {x + k, y - r}, {x + r, y - k}, {x + r, y},
    };
    m_surface.PolyBezier(pts);
}

void TBoxPainter::DrawRing(int cx, int cy, int outer, int inner)
{
    // Inside a path with the alternate fill rule, only the band between the two circles fills.
    DrawCircle(cx, cy, outer);
    DrawCircle(cx, cy, inner);
}

void TBoxPainter::DrawFrame(int x1, int y1, int x2, int y2)
{
    const QPoint a = MapBoxPoint(x1, y1);
    const QPoint b = MapBoxPoint(x2, y2);
    // The corners are ordered, so a mirrored or rotated mapping still gives left < right. The +1
    // takes in the far edge.
    m_surface.Rectangle(TRect(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()) + 1,
                              std::max(a.y(), b.y()) + 1));
}

void TBoxPainter::DrawLine(int x1, int y1, int x2, int y2)
{
    StartAt(x1, y1);
    ContinueLine(x2, y2);
}

void TBoxPainter::ContinueLine(int x, int y)
{
    const QPoint p = MapBoxPoint(x, y);
    m_surface.LineTo(p.x(), p.y());
}

void TBoxPainter::StartAt(int x, int y)
{
    const QPoint p = MapBoxPoint(x, y);
    m_surface.MoveTo(p.x(), p.y());
}

void TBoxPainter::DrawBezierTo(QPoint c1, QPoint c2, QPoint end)
{
    // Appends a cubic from the current position to end, with each point mapped on its own.
    const QPoint pts[3] = {MapBoxPoint(c1.x(), c1.y()), MapBoxPoint(c2.x(), c2.y()),
                           MapBoxPoint(end.x(), end.y())};
    m_surface.PolyBezierTo(pts);
}

void TBoxPainter::DrawRoundRect(int x1, int y1, int x2, int y2, int radius)
{
    const QPoint a = MapBoxPoint(x1, y1);
    const QPoint b = MapBoxPoint(x2, y2);
    const int left = std::min(a.x(), b.x()), top = std::min(a.y(), b.y());
    const int right = std::max(a.x(), b.x()) + 1, bottom = std::max(a.y(), b.y()) + 1;
    // The radius is mapped as the x distance between the mapped (radius, radius) and (0,0).
    const int r = std::abs(MapBoxPoint(radius, radius).x() - MapBoxPoint(0, 0).x());
    const int k = Rounding::RoundHalfEven(r * kBezierCircle);
    Surface &s = m_surface;
    auto corner = [&s](QPoint c1, QPoint c2, QPoint end) {
        const QPoint pts[3] = {c1, c2, end};
        s.PolyBezierTo(pts);
    };
    // Goes clockwise from the top edge, each corner a quarter arc with controls k in from its
    // ends. MoveTo makes this its own figure inside a path.
    s.MoveTo(left + r, top);
    s.LineTo(right - r, top);
    corner({right - r + k, top}, {right, top + r - k}, {right, top + r});
    s.LineTo(right, bottom - r);
    corner({right, bottom - r + k}, {right - r + k, bottom}, {right - r, bottom});
    s.LineTo(left + r, bottom);
    corner({left + r - k, bottom}, {left, bottom - r + k}, {left, bottom - r});
    s.LineTo(left, top + r);
    corner({left, top + r - k}, {left + r - k, top}, {left + r, top});
}

// --- TWasserzeichen --------------------------------------------------------

TWasserzeichen::TWasserzeichen() : m_key(kNone) {}

void TWasserzeichen::SetOrientation(bool landscape, bool rotated, bool backSide)
{
    m_landscape = landscape;
    m_rotated = rotated;
    m_backSide = backSide;
}

void TWasserzeichen::SetBox(int w, int h)
{
    // Resets the outline to one closed rectangle (five points, the last repeating the first) and
    // zeroes every other polygon count.
    m_boxWidth = w;
    m_boxHeight = h;
    const QPoint rect[5] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    std::copy(std::begin(rect), std::end(rect), m_outlinePoints.begin());
    m_outlineCounts.fill(0);
    m_outlineCounts[0] = 5;
    m_outlinePolygons = 1;
    m_outlinePointCount = 5;
}

void TWasserzeichen::AddPoints(std::span<const QPoint> points)
{
    // Points past kMaxOutlinePoints are dropped; no polygon count is changed here.
    for (const QPoint &p : points)
        if (m_outlinePointCount < kMaxOutlinePoints)
            m_outlinePoints[m_outlinePointCount++] = p;
}

bool TWasserzeichen::IsFolded() const
{
    // false for a plain sheet, which has no description.
    return m_shape && std::any_of(m_shape->parts.begin(), m_shape->parts.end(),
                                  [](const TStockPart &p) { return p.kind == StockPartKind::Fold; });
}

bool TWasserzeichen::HasOutlineParts() const
{
    return m_shape && std::any_of(m_shape->parts.begin(), m_shape->parts.end(), DrawsEdge);
}

void TWasserzeichen::Identify(const QString &text)
{
    // Resetting first means text that matches nothing keeps no colour or mark from an earlier
    // call. The contains test is case-sensitive.
    m_key = kNone;
    m_sheetColour = kWhite;
    m_reducedGuides = false;
    for (const Pattern &p : kPatterns)
        if (text.contains(QLatin1String(p.pattern))) {
            m_key = QLatin1String(p.key);
            m_sheetColour = TColor::FromRgb(p.r, p.g, p.b);
            m_reducedGuides = p.reduced;
            break;
        }

    // A plain sheet is an A4 rectangle.
    m_shape = FindStockShape(m_key);
    // m_shape stays null, so the outline-part, ring and key-guide steps draw nothing for this
    // sheet.
    if (!m_shape) {
        SetBox(2100, 2970);
        return;
    }
    SetBox(StockTenths(m_shape->width), StockTenths(m_shape->height));
    // Rings and rounded or curved edges are drawn from their parts and have
    // no outline polygon (and so no clip region).
    if (HasOutlineParts()) {
        // OutlineRegion then returns nothing, and DrawGuides strokes no polygon.
        m_outlineCounts[0] = 0;
        m_outlinePolygons = 0;
        m_outlinePointCount = 0;
        return;
    }
    // A polygon replaces the rectangle as polygon 0. The points of fold bands follow, but they are
    // not counted as a polygon: Polygon fills only count[0], while OutlineRegion and DrawGuides
    // read the band by position.
    for (const TStockPart &part : m_shape->parts) {
        if (part.use != StockPartUse::Outline)
            continue;
        if (part.kind == StockPartKind::Polygon) {
            // The polygon replaces the box's rectangle.
            m_outlinePointCount = 0;
            std::vector<QPoint> points;
            for (const QPointF &mm : part.points)
                points.push_back(Box(mm));
            AddPoints(points);
            m_outlineCounts[0] = m_outlinePointCount;
        } else if (part.kind == StockPartKind::Fold) {
            // A band 1 mm wide along the fold, after the outline: the even-odd
            // clip region leaves it out, and the guides show it in silver.
            const QPoint a = Box(part.points[0]), b = Box(part.points[1]);
            // Half the band width in tenths; for example, a fold at y=1485 gives a band from
            // y=1480 to y=1490.
            constexpr int kHalf = 5;
            // Endpoints with equal y make a horizontal fold. Any other fold is treated as vertical
            // at the first point's x.
            if (a.y() == b.y()) {
                const int y = a.y();
                const QPoint band[5] = {{a.x(), y - kHalf},
                                        {a.x(), y + kHalf},
                                        {b.x(), y + kHalf},
                                        {b.x(), y - kHalf},
                                        {a.x(), y - kHalf}};
                AddPoints(band);
            } else {
                const int x = a.x();
                const QPoint band[5] = {{x - kHalf, a.y()},
                                        {x + kHalf, a.y()},
                                        {x + kHalf, b.y()},
                                        {x - kHalf, b.y()},
                                        {x - kHalf, a.y()}};
                AddPoints(band);
            }
        }
    }
}

TFloatMatrix TWasserzeichen::MappingFor(const TRect &rect) const
{
    // Centre the box on the origin, shrink it to a unit square, mirror for the back side, turn
    // 180° and then 90° as set, stretch to the rectangle and move to its centre. Example: no
    // flags, box 2100×2970 onto (0,0,210,297):
    // (2100,2970)→(1050,1485)→(0.5,0.5)→(105,148.5)→(210,297).
    TFloatMatrix m = kIdentityMatrix;
    const float w = static_cast<float>(m_boxWidth), h = static_cast<float>(m_boxHeight);
    Translate(m, -w / 2.0f, -h / 2.0f);
    Scale(m, 1.0f / w, 1.0f / h);
    if (m_backSide)
        Scale(m, -1.0f, 1.0f);
    if (m_rotated)
        RotateMatrix(m, 180.0f);
    if (m_landscape)
        RotateMatrix(m, 90.0f);
    Scale(m, static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top));
    Translate(m, static_cast<float>(rect.left + rect.right) / 2.0f,
              static_cast<float>(rect.top + rect.bottom) / 2.0f);
    return m;
}

int TWasserzeichen::MapOutline(const TFloatMatrix &m, std::array<QPoint, kMaxOutlinePoints> &out) const
{
    // Only the used points are mapped; out beyond the count keeps whatever it held.
    for (int i = 0; i < m_outlinePointCount; ++i)
        out[i] = MapThrough(m, m_outlinePoints[i].x(), m_outlinePoints[i].y());
    return m_outlinePointCount;
}

bool TWasserzeichen::DrawOutlineParts(TBoxPainter &p, bool background) const
{
    if (!HasOutlineParts())
        return false;
    Surface &s = p.GetSurface();
    const std::vector<TStockPart> &parts = m_shape->parts;
    // Rounded rectangles are only stroked; an edge with a ring, a hole or
    // curves is one path, so that the hole stays open where it is filled.
    const bool asPath = std::any_of(parts.begin(), parts.end(), [](const TStockPart &part) {
        return DrawsEdge(part) && part.kind != StockPartKind::RoundRect;
    });
    // With background, the path is stroked in the caller's pen and filled; as shadow it is only
    // filled. Rounded rectangles alone stay outside a path and are only stroked.
    if (asPath)
        s.BeginPath();
    for (const TStockPart &part : parts)
        if (DrawsEdge(part))
            DrawPart(p, part);
    if (asPath) {
        s.EndPath();
        if (background)
            s.StrokeAndFillPath();
        else
            s.FillPath();
    }
    // Cut marks are drawn only on the paper pass, unfilled in the corner-mark colour; afterwards
    // the black pen and white brush that DrawBackground set are put back.
    if (background && std::any_of(parts.begin(), parts.end(),
                                  [](const TStockPart &part) { return part.use == StockPartUse::CutMark; })) {
        s.SetBrush(ClearBrush());
        s.SetPen(MakePen(kCornerMark));
        for (const TStockPart &part : parts)
            if (part.use == StockPartUse::CutMark)
                DrawPart(p, part);
        s.SetBrush(SolidBrush(kWhite));
        s.SetPen(MakePen(kBlack));
    }
    return true;
}

void TWasserzeichen::DrawShadow(Surface &surface, const TRect &rect) const
{
    StateGuard guard(surface);
    // Pen and brush share one grey, so edge and fill merge into one shadow.
    surface.SetPen(MakePen(kShadow));
    surface.SetBrush(SolidBrush(kShadow));
    surface.SetPolyFillMode(FillRule::Alternate);
    TBoxPainter p(surface, MappingFor(rect));
    if (DrawOutlineParts(p, false))
        return;
    std::array<QPoint, kMaxOutlinePoints> pts;
    MapOutline(MappingFor(rect), pts);
    // One polygon fills only its own count of points, so an appended fold band is not drawn.
    // Several polygons go through PolyPolygon.
    if (m_outlinePolygons == 1)
        surface.Polygon(std::span<const QPoint>(pts.data(), size_t(m_outlineCounts[0])));
    else if (m_outlinePolygons > 1)
        surface.PolyPolygon(std::span<const QPoint>(pts.data(), size_t(m_outlinePointCount)),
                            OutlineCounts());
}

void TWasserzeichen::DrawBackground(Surface &surface, const TRect &rect) const
{
    StateGuard guard(surface);
    surface.SetPen(MakePen(kBlack));
    surface.SetBrush(SolidBrush(kWhite));
    surface.SetPolyFillMode(FillRule::Alternate);
    const TFloatMatrix m = MappingFor(rect);
    TBoxPainter p(surface, m);
    if (DrawOutlineParts(p, true))
        return;
    std::array<QPoint, kMaxOutlinePoints> pts;
    MapOutline(m, pts);
    if (m_outlinePolygons == 1)
        surface.Polygon(std::span<const QPoint>(pts.data(), size_t(m_outlineCounts[0])));
    else if (m_outlinePolygons > 1)
        surface.PolyPolygon(std::span<const QPoint>(pts.data(), size_t(m_outlinePointCount)),
                            OutlineCounts());

    // The rings of the coloured sheets take the sheet's colour.
    if (m_shape && m_shape->colouredRings) {
        TPen clear = MakePen(kBlack);
        clear.style = PenStyle::Null;
        surface.SetPen(clear);
        surface.SetBrush(SolidBrush(m_sheetColour));
        surface.BeginPath();
        for (const TStockPart &part : m_shape->parts)
            if (part.kind == StockPartKind::Ring)
                DrawPart(p, part);
        surface.EndPath();
        surface.FillPath();
        surface.SetPen(MakePen(kBlack));
        surface.SetBrush(SolidBrush(kWhite));
    }
}

void TWasserzeichen::DrawGuides(Surface &surface, const TRect &rect) const
{
    StateGuard guard(surface);
    surface.SetBrush(ClearBrush());
    surface.SetPen(MakePen(kBlack));
    surface.SetPolyFillMode(FillRule::Alternate);
    const TFloatMatrix m = MappingFor(rect);
    std::array<QPoint, kMaxOutlinePoints> pts;
    MapOutline(m, pts);
    auto strokeOutline = [&] {
        // Walks the polygons by their counts and stops at a negative count or one that would run
        // past the points; with no polygons it strokes nothing.
        int start = 0;
        for (int i = 0; i < m_outlinePolygons; ++i) {
            const int count = m_outlineCounts[i];
            if (count < 0 || start + count > m_outlinePointCount)
                break;
            surface.Polyline(std::span<const QPoint>(pts.data() + start, size_t(count)));
            start += count;
        }
    };
    strokeOutline();
    // The band is mapped points 5 to 9, just after the five-point rectangle. It is filled and
    // edged in silver, then the outline is stroked again so the black edge lies over it.
    if (IsFolded() && m_outlinePointCount >= 10) {
        surface.SetBrush(SolidBrush(kSilver));
        surface.SetPen(MakePen(kSilver));
        const std::span<const QPoint> band(pts.data() + 5, 5);
        surface.Polygon(band);
        surface.Polyline(band);
        surface.SetBrush(ClearBrush());
        surface.SetPen(MakePen(kBlack));
        strokeOutline();
    }

    const SurfaceTarget target = surface.Caps().target;
    // Printer and PDF get black guides; every other target gets grey.
    const bool onPaper = target == SurfaceTarget::Printer || target == SurfaceTarget::Pdf;
    surface.SetPen(MakePen(onPaper ? kBlack : kGuideGrey));
    surface.SetBrush(ClearBrush());
    TBoxPainter p(surface, m);
    DrawKeyGuides(p);
}

void TWasserzeichen::DrawKeyGuides(TBoxPainter &p) const
{
    if (!m_shape)
        return;
    Surface &s = p.GetSurface();
    // The pen DrawGuides chose, so each variant below starts from it and dotted and wide never
    // combine.
    const TPen guidePen = s.Pen();
    const std::vector<TStockPart> &parts = m_shape->parts;

    // The paper's own edge once more: in black, except a ring, which is the
    // disc's guide and shows in the guide colour like the rings of a sheet.
    if (HasOutlineParts()) {
        // When only rings draw the edge, they keep the guide pen; any other edge part switches the
        // edge to black.
        const bool ringsOnly = std::all_of(parts.begin(), parts.end(), [](const TStockPart &part) {
            return !DrawsEdge(part) || part.kind == StockPartKind::Ring;
        });
        const bool asPath = std::any_of(parts.begin(), parts.end(), [](const TStockPart &part) {
            return DrawsEdge(part) && part.kind != StockPartKind::RoundRect;
        });
        if (!ringsOnly)
            s.SetPen(MakePen(kBlack));
        if (asPath)
            s.BeginPath();
        for (const TStockPart &part : parts)
            if (DrawsEdge(part))
                DrawPart(p, part);
        if (asPath) {
            s.EndPath();
            s.StrokePath();
        }
        if (!ringsOnly)
            s.SetPen(guidePen);
    }

    // The guides in the order of the description; dotted and wide strokes
    // vary the guide pen.
    GuideStroke current = GuideStroke::Normal;
    for (const TStockPart &part : parts) {
        // Reducible guides are skipped when the matched pattern marked the sheet as reduced. The
        // pen changes only when the stroke kind differs from the previous guide.
        if (part.use != StockPartUse::Guide || (part.reducible && m_reducedGuides))
            continue;
        if (part.stroke != current) {
            TPen pen = guidePen;
            if (part.stroke == GuideStroke::Dotted)
                pen.style = PenStyle::Dot;
            else if (part.stroke == GuideStroke::Wide)
                pen.width = 2;
            s.SetPen(pen);
            current = part.stroke;
        }
        DrawPart(p, part);
    }
    // Restores the guide pen when the last guide left a variant set.
    if (current != GuideStroke::Normal)
        s.SetPen(guidePen);
}

std::optional<Region> TWasserzeichen::OutlineRegion(const TRect &rect) const
{
    // Shapes drawn from outline parts have no polygon and so no region.
    if (m_outlinePolygons <= 0)
        return std::nullopt;
    std::array<QPoint, kMaxOutlinePoints> pts;
    MapOutline(MappingFor(rect), pts);
    const std::span<const QPoint> all(pts.data(), size_t(m_outlinePointCount));
    // A single polygon builds the region from all points, fold band included, so the even-odd rule
    // cuts the band out.
    if (m_outlinePolygons == 1)
        return Region::FromPolygon(all, FillRule::Alternate);
    return Region::FromPolyPolygon(all, OutlineCounts(), FillRule::Alternate);
}
