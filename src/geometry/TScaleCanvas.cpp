/*
 * Draws figures given in millimetres onto a surface, converting each coordinate through the
 * TScaler mapping, and keeps a 96 ppi logical font that is scaled into the surface's font.
 * SetFont, SetFontAngle and Recalc all end in ApplyFont, which writes the scaled font to the
 * surface and notes whether its height came to 0. GetFont works the other way, folding direct
 * changes of the surface's font back into the logical one. DeviceQFont keeps a small recently used
 * cache of Qt fonts keyed by device font.
 */
#include "geometry/TScaleCanvas.h"

#include "core/Rounding.h"
#include "geometry/GeometryUtils.h"
#include "geometry/PrintContext.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr std::size_t kFontCacheSize = 8;

// px + 1 for the inclusive right and bottom edges, without wrapping round.
int PlusOne(int v)
{
    // Example: a right edge mapped to pixel 200 becomes 201; INT_MAX stays INT_MAX, since adding
    // one would overflow.
    return v == INT_MAX ? v : v + 1;
}

// Truncation of a font height worked out from singles (zoom and resolution
// are stored as floats): 0.7f is 0.69999998, and 10 x 0.7 must still give 7.
// A relative slack of 1e-6, far above the float error and far below any
// real fraction of a pixel height, keeps exact products exact.
int TruncHeight(double v)
{
    if (!std::isfinite(v))
        return 0;
    // The slack carries the sign of v, so it pushes away from zero before truncating: 10 x 0.7f
    // gives 6.9999998, plus about 7e-6 is 7.0000068, truncated 7; -6.9999998 likewise gives -7.
    return Rounding::Trunc(v + std::copysign(std::fabs(v) * 1e-6, v));
}

bool OnRealScreen()
{
    // Without a Qt application object, on the offscreen platform or without a primary screen, the
    // callers fall back to 96 ppi.
    return qGuiApp && QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::primaryScreen();
}

bool SameStyle(const LogFont &a, const LogFont &b)
{
    return a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
           a.strikeOut == b.strikeOut;
}

} // namespace

TScaleCanvas::TScaleCanvas(Surface *surface) : m_surface(surface), m_logFont(surface->Font())
{
    ApplyFont();
}

TScaleCanvas::~TScaleCanvas() = default;

double TScaleCanvas::ScreenPpiX()
{
    return OnRealScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchX() : 96.0;
}

double TScaleCanvas::ScreenPpiY()
{
    return OnRealScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96.0;
}

void TScaleCanvas::InitForDevice(int kind)
{
    TScaler::InitForDevice(kind);
}

TCustomScaler::DeviceMapping TScaleCanvas::DeviceMappingFor(int kind) const
{
    DeviceMapping m;
    switch (kind) {
    case kScreenDevice:
        m.pixelsPerMMX = static_cast<float>(ScreenPpiX() / 25.4);
        m.pixelsPerMMY = static_cast<float>(ScreenPpiY() / 25.4);
        break;
    case kPrinterDevice: {
        const SurfaceCaps caps = m_surface->Caps();
        m.pixelsPerMMX = static_cast<float>(caps.dpiX / 25.4);
        m.pixelsPerMMY = static_cast<float>(caps.dpiY / 25.4);
        if (m_printer) {
            const QPoint offset = m_printer->PrintableAreaOffset();
            m.deviceOffsetX = offset.x();
            m.deviceOffsetY = offset.y();
        }
        break;
    }
    default:
        break; // kind 0 and anything unknown: one pixel per millimetre
    }
    return m;
}

void TScaleCanvas::Recalc()
{
    TScaler::Recalc();
    // The font is re-applied after the base class recalculates, so the device height follows the
    // new zoom and resolution.
    ApplyFont();
}

double TScaleCanvas::DeviceFontPpi() const
{
    // Resolutions come in as pixels per inch / 25.4 in single precision;
    // give back the whole ppi they were made from.
    const double ppi = double(PixelsPerMMY()) * 25.4;
    // Example: 96 / 25.4 stored as a float, times 25.4, lands a little off 96; rounding to
    // thousandths gives 96 again. A non-finite product gives 0, which makes every device height 0.
    const double rounded = std::round(ppi * 1000.0) / 1000.0;
    return std::isfinite(rounded) ? rounded : 0.0;
}

int TScaleCanvas::DeviceHeightOf(int logicalHeight) const
{
    // Example: logical height -16 at zoom 1.5 on a 96 ppi canvas gives -16 x 1.5 x 96 / 96 = -24;
    // on a 2540 ppi canvas at zoom 1 it gives -423.33, truncated to -423.
    return TruncHeight(double(logicalHeight) * double(Zoom()) * DeviceFontPpi() / kLogicalFontPpi);
}

void TScaleCanvas::ApplyFont()
{
    LogFont device = m_logFont;
    device.height = DeviceHeightOf(m_logFont.height);
    m_surface->SetFont(device);
    // A height that truncates to 0, such as logical -1 at zoom 0.5 on 96 ppi, switches TextOut off
    // until a later font or scale gives a non-zero height.
    m_textSuppressed = device.height == 0;
}

void TScaleCanvas::SetFont(const LogFont &font)
{
    m_logFont = font;
    ApplyFont();
}

const LogFont &TScaleCanvas::GetFont()
{
    const LogFont &device = m_surface->Font();
    if (device.faceName != m_logFont.faceName)
        m_logFont.faceName = device.faceName;
    if (!SameStyle(device, m_logFont)) {
        m_logFont.weight = device.weight;
        m_logFont.italic = device.italic;
        m_logFont.underline = device.underline;
        m_logFont.strikeOut = device.strikeOut;
    }
    // The height is scaled back only when the device height no longer matches what the logical one
    // gives, so an unchanged font keeps its logical height exactly. Example: device -24 at zoom
    // 1.5 and 96 ppi has scale 144, and -24 / 144 x 96 = -16.
    if (device.height != DeviceHeightOf(m_logFont.height)) {
        const double scale = double(Zoom()) * DeviceFontPpi();
        if (scale > 0.0 && std::isfinite(scale))
            m_logFont.height = TruncHeight(double(device.height) / scale * kLogicalFontPpi);
    }
    // The device font is left as the code set it; only the description
    // follows.
    m_textSuppressed = device.height == 0;
    return m_logFont;
}

int TScaleCanvas::EscapementOf(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    // Example: 45 degrees gives -450; 12.25 gives -122.5, rounded half to even to -122.
    return Rounding::RoundHalfEven(angle * -10.0);
}

void TScaleCanvas::SetFontAngle(LogFont &font, double angle)
{
    font.escapement = angle == 0.0 ? 0 : EscapementOf(angle);
}

void TScaleCanvas::SetFontAngle(double angle)
{
    const int e = EscapementOf(angle);
    if (m_logFont.escapement == e)
        return;
    m_logFont.escapement = e;
    m_logFont.orientation = e;
    ApplyFont();
}

LogFont TScaleCanvas::LogFontFromDesc(const TFontDesc &desc)
{
    LogFont f;
    f.faceName = desc.name;
    // Example: a 12 point font gives -MulDiv(12, 96, 72) = -16.
    f.height = -Rounding::MulDiv(desc.size, kLogicalFontPpi, 72);
    f.weight = desc.bold ? 700 : 400;
    f.italic = desc.italic;
    f.underline = desc.underline;
    f.strikeOut = desc.strikeOut;
    return f;
}

QFont TScaleCanvas::DeviceQFont()
{
    const LogFont &device = m_surface->Font();
    for (auto it = m_fontCache.begin(); it != m_fontCache.end(); ++it) {
        if (it->first == device) {
            // A hit is rotated to the back so the front stays the least recently used entry, which
            // the 8-entry limit evicts first.
            if (it + 1 != m_fontCache.end())
                std::rotate(it, it + 1, m_fontCache.end());
            return m_fontCache.back().second;
        }
    }
    if (m_fontCache.size() >= kFontCacheSize)
        m_fontCache.erase(m_fontCache.begin());
    m_fontCache.emplace_back(device, m_surface->DeviceFont());
    return m_fontCache.back().second;
}

void TScaleCanvas::SetPenWidthMM(float w)
{
    TPen pen = m_surface->Pen();
    pen.width = std::max(0, MMToPixelLength(w));
    m_surface->SetPen(pen);
}

void TScaleCanvas::MoveTo(float x, float y)
{
    m_surface->MoveTo(MMToPixelX(x), MMToPixelY(y));
}

void TScaleCanvas::LineTo(float x, float y)
{
    m_surface->LineTo(MMToPixelX(x), MMToPixelY(y));
}

void TScaleCanvas::Line(float x1, float y1, float x2, float y2)
{
    MoveTo(x1, y1);
    LineTo(x2, y2);
}

void TScaleCanvas::Rectangle(float x1, float y1, float x2, float y2)
{
    m_surface->Rectangle(
        TRect(MMToPixelX(x1), MMToPixelY(y1), PlusOne(MMToPixelX(x2)), PlusOne(MMToPixelY(y2))));
}

void TScaleCanvas::Ellipse(float x1, float y1, float x2, float y2)
{
    m_surface->Ellipse(
        TRect(MMToPixelX(x1), MMToPixelY(y1), PlusOne(MMToPixelX(x2)), PlusOne(MMToPixelY(y2))));
}

std::vector<QPoint> TScaleCanvas::PolygonRectPoints(float left, float top, float right, float bottom,
                                                    double angle) const
{
    // Corners go left-top, right-top, right-bottom, left-bottom, each turned about the centre in
    // millimetres before mapping to pixels, so the turn happens in page units, not device units.
    const TSinglePoint centre{(left + right) / 2.0f, (top + bottom) / 2.0f};
    const TSinglePoint corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    std::vector<QPoint> points;
    points.reserve(5);
    for (const TSinglePoint &c : corners) {
        const TSinglePoint p = RotateAroundFloat(c, centre, angle);
        points.emplace_back(MMToPixelX(p.x), MMToPixelY(p.y));
    }
    points.push_back(points.front());
    return points;
}

void TScaleCanvas::PolygonRect(float left, float top, float right, float bottom, double angle)
{
    const std::vector<QPoint> points = PolygonRectPoints(left, top, right, bottom, angle);
    m_surface->Polygon(points);
}

void TScaleCanvas::TextOut(const QString &text, float x, float y)
{
    if (m_textSuppressed)
        return;
    m_surface->TextOut(MMToPixelX(x), MMToPixelY(y), text);
}

float TScaleCanvas::TextWidthMM(const QString &text) const
{
    return PixelToMMLength(static_cast<float>(m_surface->TextExtent(text).width()));
}

float TScaleCanvas::TextHeightMM(const QString &text) const
{
    return PixelToMMLength(static_cast<float>(m_surface->TextExtent(text).height()));
}

bool TScaleCanvas::MeetsPaintRect(const TRect &rect) const
{
    if (!m_paintRect)
        return true;
    // Normalising first lets callers pass rectangles with swapped corners: (10, 50, 30, 20) is
    // tested as left 10, top 20, right 30, bottom 50.
    const int l = std::min(rect.left, rect.right), r = std::max(rect.left, rect.right);
    const int t = std::min(rect.top, rect.bottom), b = std::max(rect.top, rect.bottom);
    const TRect &p = *m_paintRect;
    return l <= p.right && r >= p.left && t <= p.bottom && b >= p.top;
}

bool TScaleCanvas::RingTestAllows(int, int) const
{
    return true;
}

void TScaleCanvas::SelectRingClip(int, int) {}
