#include "document/uWasserzeichen.h"

#include "core/Rounding.h"
#include "geometry/Surface.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr double kBezierCircle = 0.5522847498308;

const QString kNone = QStringLiteral("none");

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

// Keys drawn by their own code only, with their box.
struct CodeBox {
    const char *key;
    int w, h;
};
constexpr CodeBox kCodeBoxes[] = {
    {"QM-5103EX", 400, 400}, {"QM-5102", 1840, 900}, {"QM-TEST", 400, 400}, {"KR-7001", 381, 212},
    {"KR-7002", 660, 381},   {"KR-7003", 991, 381},  {"KR-7004", 991, 677}, {"NUVOXVIDEO1", 1450, 170},
    {"KR-7005", 1170, 1170}, {"VX-6002", 780, 545},  {"VX-6003", 830, 560},
};

constexpr TSubLabelArea kAreas5101[] = {
    {true, 5.5f, 10.5f, 118.5f, 123.5f},  {true, 89.5f, 92.0f, 202.5f, 205.0f},
    {true, 5.5f, 173.5f, 118.5f, 286.5f}, {false, 132.5f, 10.5f, 202.5f, 62.5f},
    {false, 5.5f, 136.0f, 75.5f, 161.0f}, {false, 132.5f, 234.5f, 202.5f, 286.5f},
};
constexpr TSubLabelArea kAreas5104[] = {
    {true, 5, 5, 120, 120},         {true, 90, 84.5f, 205, 199.5f}, {true, 5, 164, 120, 279},
    {true, 120, 5, 160, 45},        {true, 165, 5, 205, 45},        {true, 165, 50, 205, 90},
    {true, 42.5f, 122, 82.5f, 162}, {true, 165, 194, 205, 234},     {true, 120, 239, 160, 279},
    {true, 165, 239, 205, 279},
};
constexpr TSubLabelArea kAreas6005[] = {
    {true, 87, 6, 201, 120}, {true, 10, 93, 124, 207}, {true, 87, 179, 201, 293}};
constexpr TSubLabelArea kAreasRing3[] = {
    {true, 8.5f, 9.5f, 122.5f, 123.5f}, {true, 87, 94, 201, 208}, {true, 8.5f, 179, 122.5f, 293}};
constexpr TSubLabelArea kAreas6004[] = {{true, 46.5f, 20, 163.5f, 137}, {true, 46.5f, 159, 163.5f, 276}};
constexpr TSubLabelArea kAreas6001[] = {{true, 45, 22.5f, 159, 136.5f}, {true, 45, 162.5f, 159, 276.5f}};

bool Is(const QString &key, const char *name)
{
    return key == QLatin1String(name);
}

bool IsRoundedCard(const QString &key)
{
    return Is(key, "KR-7001") || Is(key, "KR-7002") || Is(key, "KR-7003") || Is(key, "KR-7004") ||
           Is(key, "NUVOXVIDEO1");
}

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

TBrush ClearBrush()
{
    TBrush brush;
    brush.style = BrushStyle::Clear;
    return brush;
}

const TColor kBlack = TColor::FromRgb(0, 0, 0);
const TColor kWhite = TColor::FromRgb(255, 255, 255);
const TColor kShadow = TColor::FromRgb(208, 208, 208);
const TColor kSilver = TColor::FromRgb(192, 192, 192);
const TColor kGuideGrey = TColor::FromRgb(128, 128, 128);
const TColor kCornerMark = TColor::FromRgb(97, 133, 255);

// Keeps the caller's pen, brush, fill mode and position.
class StateGuard {
public:
    explicit StateGuard(Surface &s) : m_surface(s), m_level(s.SaveState()) {}
    ~StateGuard() { m_surface.RestoreState(m_level); }
    StateGuard(const StateGuard &) = delete;
    StateGuard &operator=(const StateGuard &) = delete;

private:
    Surface &m_surface;
    int m_level;
};

// The rounded outline of "VX-6002" with its centre hole.
void VX6002Outline(TBoxPainter &p)
{
    p.StartAt(0, 272);
    p.DrawBezierTo({0, 170}, {50, 40}, {110, 0});
    p.ContinueLine(670, 0);
    p.DrawBezierTo({730, 40}, {780, 170}, {780, 272});
    p.DrawBezierTo({780, 375}, {730, 505}, {670, 545});
    p.ContinueLine(110, 545);
    p.DrawBezierTo({50, 505}, {0, 375}, {0, 272});
    p.DrawCircle(390, 272, 220);
}

void VX6003Outline(TBoxPainter &p)
{
    p.DrawRoundRect(0, 0, 830, 560, 30);
    p.DrawCircle(415, 280, 220);
}

void QM5102Outlines(TBoxPainter &p)
{
    static constexpr int kRects[6][4] = {{0, 0, 1840, 210},     {0, 230, 1480, 420},
                                         {0, 440, 780, 900},    {800, 440, 1480, 640},
                                         {800, 690, 1780, 900}, {1500, 220, 1840, 640}};
    for (const auto &r : kRects)
        p.DrawRoundRect(r[0], r[1], r[2], r[3], 30);
}

// A strip frame open to the right: top, left and bottom edges in full, the
// right edge only as stubs at both ends.
void OpenFrame(TBoxPainter &p, int x1, int x2, int y1, int y2, int stub)
{
    p.DrawLine(x2, y1 + stub, x2, y1);
    p.ContinueLine(x1, y1);
    p.ContinueLine(x1, y2);
    p.ContinueLine(x2, y2);
    p.ContinueLine(x2, y2 - stub);
}

void PolylineThrough(TBoxPainter &p, std::initializer_list<QPoint> points)
{
    bool first = true;
    for (const QPoint &pt : points) {
        if (first)
            p.StartAt(pt.x(), pt.y());
        else
            p.ContinueLine(pt.x(), pt.y());
        first = false;
    }
}

} // namespace

uint8_t StockCapabilities(const QString &key)
{
    if (Is(key, "QM-5101"))
        return StockCaps::PortraitOnly | StockCaps::RotatedVariant;
    if (Is(key, "QM-510X"))
        return StockCaps::PortraitOnly | StockCaps::BackSide;
    for (const char *k :
         {"QM-5104", "QM-5105", "QM-5103", "QM-5111", "VX-6001", "VX-6005", "VX-6004", "VX-RING3"})
        if (Is(key, k))
            return StockCaps::PortraitOnly;
    return 0;
}

std::span<const TSubLabelArea> SubLabelAreas(const QString &key)
{
    if (Is(key, "QM-5101"))
        return kAreas5101;
    if (Is(key, "QM-5104"))
        return kAreas5104;
    if (Is(key, "VX-6005"))
        return kAreas6005;
    if (Is(key, "VX-RING3"))
        return kAreasRing3;
    if (Is(key, "VX-6004"))
        return kAreas6004;
    if (Is(key, "VX-6001"))
        return kAreas6001;
    return {};
}

// --- TBoxPainter ---------------------------------------------------------

static QPoint MapThrough(const TFloatMatrix &m, int x, int y)
{
    const TSinglePoint p = TransformPoint(m, static_cast<float>(x), static_cast<float>(y));
    return {Rounding::RoundHalfEven(p.x), Rounding::RoundHalfEven(p.y)};
}

QPoint TBoxPainter::MapBoxPoint(int x, int y) const
{
    return MapThrough(m_mapping, x, y);
}

TBoxPainter::DeviceCircle TBoxPainter::MapCircle(int cx, int cy, int diameter) const
{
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
    const int k = Rounding::RoundHalfEven(r * kBezierCircle);
    const int x = c.centre.x(), y = c.centre.y();
    const QPoint pts[13] = {
        {x + r, y},     {x + r, y + k}, {x + k, y + r}, {x, y + r},     {x - k, y + r},
        {x - r, y + k}, {x - r, y},     {x - r, y - k}, {x - k, y - r}, {x, y - r},
        {x + k, y - r}, {x + r, y - k}, {x + r, y},
    };
    m_surface.PolyBezier(pts);
}

void TBoxPainter::DrawRing(int cx, int cy, int outer, int inner)
{
    DrawCircle(cx, cy, outer);
    DrawCircle(cx, cy, inner);
}

void TBoxPainter::DrawFrame(int x1, int y1, int x2, int y2)
{
    const QPoint a = MapBoxPoint(x1, y1);
    const QPoint b = MapBoxPoint(x2, y2);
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
    const int r = std::abs(MapBoxPoint(radius, radius).x() - MapBoxPoint(0, 0).x());
    const int k = Rounding::RoundHalfEven(r * kBezierCircle);
    Surface &s = m_surface;
    auto corner = [&s](QPoint c1, QPoint c2, QPoint end) {
        const QPoint pts[3] = {c1, c2, end};
        s.PolyBezierTo(pts);
    };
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
    m_boxWidth = w;
    m_boxHeight = h;
    const QPoint rect[5] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    std::copy(std::begin(rect), std::end(rect), m_outlinePoints.begin());
    m_outlineCounts.fill(0);
    m_outlineCounts[0] = 5;
    m_outlinePolygons = 1;
    m_outlinePointCount = 5;
}

void TWasserzeichen::AddBand(std::initializer_list<QPoint> points)
{
    for (const QPoint &p : points)
        m_outlinePoints[m_outlinePointCount++] = p;
}

bool TWasserzeichen::IsFolded() const
{
    return Is(m_key, "QM-5108") || Is(m_key, "QM-5109") || Is(m_key, "QM-5112") || Is(m_key, "NUVOXGRUSS1");
}

void TWasserzeichen::Identify(const QString &text)
{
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

    SetBox(2100, 2970);
    if (Is(m_key, "QM-5108")) {
        SetBox(860, 1080);
        AddBand({{0, 535}, {0, 545}, {860, 545}, {860, 535}, {0, 535}});
    } else if (Is(m_key, "QM-5109")) {
        SetBox(1720, 540);
        AddBand({{855, 0}, {865, 0}, {865, 540}, {855, 540}, {855, 0}});
    } else if (Is(m_key, "QM-5112")) {
        SetBox(1700, 2300);
        AddBand({{0, 1145}, {0, 1155}, {1700, 1155}, {1700, 1145}, {0, 1145}});
    } else if (Is(m_key, "NUVOXGRUSS1")) {
        SetBox(1700, 2400);
        AddBand({{0, 1195}, {0, 1205}, {1700, 1205}, {1700, 1195}, {0, 1195}});
    } else if (Is(m_key, "QM-5107")) {
        SetBox(860, 540);
        static constexpr QPoint kBevelled[17] = {{0, 30},    {4, 14},    {14, 4},   {30, 0},    {830, 0},
                                                 {846, 4},   {856, 14},  {860, 30}, {860, 510}, {856, 526},
                                                 {846, 536}, {830, 540}, {30, 540}, {14, 536},  {4, 526},
                                                 {0, 510},   {0, 30}};
        std::copy(std::begin(kBevelled), std::end(kBevelled), m_outlinePoints.begin());
        m_outlineCounts[0] = 17;
        m_outlinePointCount = 17;
    } else {
        for (const CodeBox &b : kCodeBoxes)
            if (Is(m_key, b.key)) {
                SetBox(b.w, b.h);
                m_outlineCounts[0] = 0;
                m_outlinePolygons = 0;
                m_outlinePointCount = 0;
                break;
            }
    }
}

TFloatMatrix TWasserzeichen::MappingFor(const TRect &rect) const
{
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
    for (int i = 0; i < m_outlinePointCount; ++i)
        out[i] = MapThrough(m, m_outlinePoints[i].x(), m_outlinePoints[i].y());
    return m_outlinePointCount;
}

bool TWasserzeichen::DrawCodeShape(TBoxPainter &p, bool background) const
{
    Surface &s = p.GetSurface();
    auto filledPath = [&](auto &&figures) {
        s.BeginPath();
        figures();
        s.EndPath();
        if (background)
            s.StrokeAndFillPath();
        else
            s.FillPath();
    };
    if (Is(m_key, "QM-5103EX")) {
        filledPath([&] { p.DrawRing(200, 200, 400, 170); });
    } else if (Is(m_key, "QM-5102")) {
        QM5102Outlines(p);
    } else if (Is(m_key, "QM-TEST")) {
        p.DrawRoundRect(0, 0, 400, 400, 30);
    } else if (IsRoundedCard(m_key)) {
        p.DrawRoundRect(0, 0, m_boxWidth, m_boxHeight, 20);
    } else if (Is(m_key, "KR-7005")) {
        filledPath([&] { p.DrawRing(585, 585, 1170, 410); });
        if (background) {
            s.SetBrush(ClearBrush());
            s.SetPen(MakePen(kCornerMark));
            PolylineThrough(p, {{-10, 50}, {-10, -10}, {50, -10}});
            PolylineThrough(p, {{1120, -10}, {1180, -10}, {1180, 50}});
            PolylineThrough(p, {{1180, 1120}, {1180, 1180}, {1120, 1180}});
            PolylineThrough(p, {{50, 1180}, {-10, 1180}, {-10, 1120}});
            s.SetBrush(SolidBrush(kWhite));
            s.SetPen(MakePen(kBlack));
        }
    } else if (Is(m_key, "VX-6002")) {
        filledPath([&] { VX6002Outline(p); });
    } else if (Is(m_key, "VX-6003")) {
        filledPath([&] { VX6003Outline(p); });
    } else {
        return false;
    }
    return true;
}

void TWasserzeichen::DrawShadow(Surface &surface, const TRect &rect) const
{
    StateGuard guard(surface);
    surface.SetPen(MakePen(kShadow));
    surface.SetBrush(SolidBrush(kShadow));
    surface.SetPolyFillMode(FillRule::Alternate);
    TBoxPainter p(surface, MappingFor(rect));
    if (DrawCodeShape(p, false))
        return;
    std::array<QPoint, kMaxOutlinePoints> pts;
    MapOutline(MappingFor(rect), pts);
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
    if (DrawCodeShape(p, true))
        return;
    std::array<QPoint, kMaxOutlinePoints> pts;
    MapOutline(m, pts);
    if (m_outlinePolygons == 1)
        surface.Polygon(std::span<const QPoint>(pts.data(), size_t(m_outlineCounts[0])));
    else if (m_outlinePolygons > 1)
        surface.PolyPolygon(std::span<const QPoint>(pts.data(), size_t(m_outlinePointCount)),
                            OutlineCounts());

    // The label areas of the coloured sheets.
    auto colouredRings = [&](int cx, int cy1, int cy2, int outer, int inner) {
        TPen clear = MakePen(kBlack);
        clear.style = PenStyle::Null;
        surface.SetPen(clear);
        surface.SetBrush(SolidBrush(m_sheetColour));
        surface.BeginPath();
        p.DrawRing(cx, cy1, outer, inner);
        p.DrawRing(cx, cy2, outer, inner);
        surface.EndPath();
        surface.FillPath();
        surface.SetPen(MakePen(kBlack));
        surface.SetBrush(SolidBrush(kWhite));
    };
    if (Is(m_key, "VX-6001"))
        colouredRings(1020, 795, 2195, 1140, 410);
    else if (Is(m_key, "VX-6004"))
        colouredRings(1050, 785, 2175, 1170, 180);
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
    const bool onPaper = target == SurfaceTarget::Printer || target == SurfaceTarget::Pdf;
    surface.SetPen(MakePen(onPaper ? kBlack : kGuideGrey));
    surface.SetBrush(ClearBrush());
    TBoxPainter p(surface, m);
    DrawKeyGuides(p);
}

void TWasserzeichen::DrawKeyGuides(TBoxPainter &p) const
{
    Surface &s = p.GetSurface();
    const TPen guidePen = s.Pen();
    auto rings = [&](int outer, int inner, std::initializer_list<QPoint> centres) {
        for (const QPoint &c : centres)
            p.DrawRing(c.x(), c.y(), outer, inner);
    };
    auto strokedPath = [&](auto &&figures) {
        s.BeginPath();
        figures();
        s.EndPath();
        s.StrokePath();
    };
    auto inBlack = [&](auto &&figures) {
        s.SetPen(MakePen(kBlack));
        figures();
        s.SetPen(guidePen);
    };

    if (Is(m_key, "QM-5101")) {
        rings(1130, 370, {{620, 670}, {1460, 1485}, {620, 2300}});
        p.DrawFrame(1325, 105, 2025, 625);
        p.DrawFrame(55, 1360, 755, 1610);
        p.DrawFrame(1325, 2345, 2025, 2865);
    } else if (Is(m_key, "QM-5104")) {
        rings(1150, 300, {{625, 625}, {1475, 1420}, {625, 2215}});
        rings(400, 170,
              {{1400, 250}, {1850, 250}, {1850, 700}, {625, 1420}, {1850, 2140}, {1400, 2590}, {1850, 2590}});
    } else if (Is(m_key, "QM-5105")) {
        rings(1170, 300, {{1050, 785}, {1050, 2185}});
        static constexpr int kRows[4][2] = {{200, 723}, {847, 1370}, {1600, 2123}, {2247, 2770}};
        for (const auto &row : kRows) {
            p.DrawFrame(60, row[0], 430, row[1]);
            p.DrawFrame(1670, row[0], 2040, row[1]);
        }
    } else if (Is(m_key, "QM-5103EX")) {
        strokedPath([&] { p.DrawRing(200, 200, 400, 170); });
    } else if (Is(m_key, "QM-5103")) {
        for (int j = 0; j < 5; ++j)
            for (int k = 0; k < 4; ++k)
                p.DrawRing(300 + 500 * k, 385 + 550 * j, 400, 170);
    } else if (Is(m_key, "QM-510X")) {
        p.DrawFrame(295, 240, 1805, 2730);
        p.DrawLine(295, 1450, 1805, 1450);
        p.DrawLine(295, 1550, 1805, 1550);
        p.DrawLine(595, 240, 595, 1450);
        TPen dotted = guidePen;
        dotted.style = PenStyle::Dot;
        s.SetPen(dotted);
        p.DrawLine(365, 1550, 365, 2730);
        p.DrawLine(1735, 1550, 1735, 2730);
        s.SetPen(guidePen);
    } else if (Is(m_key, "QM-5111")) {
        p.DrawFrame(430, 265, 1670, 2765);
        p.DrawLine(445, 70, 1655, 70);
        p.DrawLine(431, 250, 1669, 250);
        p.DrawLine(430, 1505, 1670, 1505);
        p.DrawLine(430, 1525, 1670, 1525);
        p.DrawLine(430, 265, 450, 0);
        p.DrawLine(1670, 265, 1650, 0);
        PolylineThrough(p, {{430, 1525}, {110, 1555}, {110, 2735}, {430, 2765}});
        p.DrawLine(415, 1527, 415, 2763);
        PolylineThrough(p, {{1670, 1525}, {1990, 1555}, {1990, 2735}, {1670, 2765}});
        p.DrawLine(1685, 1527, 1685, 2763);
        p.DrawLine(430, 2765, 450, 2970);
        p.DrawLine(1670, 2765, 1650, 2970);
        TPen wide = guidePen;
        wide.width = 2;
        s.SetPen(wide);
        p.DrawLine(300, 1735, 300, 2565);
        p.DrawLine(1800, 1735, 1800, 2565);
        s.SetPen(guidePen);
    } else if (Is(m_key, "VX-6001")) {
        rings(1140, 410, {{1020, 795}, {1020, 2195}});
        OpenFrame(p, 390, 890, 220, 1370, 20);
        OpenFrame(p, 390, 890, 1620, 2770, 20);
    } else if (Is(m_key, "VX-6005")) {
        rings(1140, 180, {{1440, 630}, {670, 1500}, {1440, 2360}});
        PolylineThrough(p, {{1440, 60}, {2070, 60}, {2070, 1200}, {1440, 1200}});
        PolylineThrough(p, {{670, 930}, {40, 930}, {40, 2070}, {670, 2070}});
        PolylineThrough(p, {{1440, 1790}, {2070, 1790}, {2070, 2930}, {1440, 2930}});
    } else if (Is(m_key, "VX-RING3")) {
        rings(1140, 410, {{655, 665}, {1440, 1510}, {655, 2360}});
        PolylineThrough(p, {{665, 95}, {65, 95}, {65, 1235}, {665, 1235}});
        PolylineThrough(p, {{1440, 940}, {2030, 940}, {2030, 2080}, {1440, 2080}});
        PolylineThrough(p, {{665, 1790}, {65, 1790}, {65, 2930}, {665, 2930}});
    } else if (Is(m_key, "VX-6004")) {
        rings(1170, 180, {{1050, 785}, {1050, 2175}});
        if (!m_reducedGuides) {
            OpenFrame(p, 420, 920, 200, 1370, 15);
            OpenFrame(p, 420, 920, 1590, 2760, 15);
        }
    } else if (Is(m_key, "KR-7005")) {
        strokedPath([&] { p.DrawRing(585, 585, 1170, 410); });
    } else if (Is(m_key, "QM-5102")) {
        inBlack([&] { QM5102Outlines(p); });
    } else if (Is(m_key, "QM-TEST")) {
        inBlack([&] { p.DrawRoundRect(0, 0, 400, 400, 30); });
    } else if (IsRoundedCard(m_key)) {
        inBlack([&] { p.DrawRoundRect(0, 0, m_boxWidth, m_boxHeight, 20); });
    } else if (Is(m_key, "VX-6002")) {
        inBlack([&] { strokedPath([&] { VX6002Outline(p); }); });
    } else if (Is(m_key, "VX-6003")) {
        inBlack([&] { strokedPath([&] { VX6003Outline(p); }); });
    }
}

std::optional<Region> TWasserzeichen::OutlineRegion(const TRect &rect) const
{
    if (m_outlinePolygons <= 0)
        return std::nullopt;
    std::array<QPoint, kMaxOutlinePoints> pts;
    MapOutline(MappingFor(rect), pts);
    const std::span<const QPoint> all(pts.data(), size_t(m_outlinePointCount));
    if (m_outlinePolygons == 1)
        return Region::FromPolygon(all, FillRule::Alternate);
    return Region::FromPolyPolygon(all, OutlineCounts(), FillRule::Alternate);
}
