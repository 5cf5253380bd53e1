/*
 * Paints linear, radial, conical and square gradients as overlapping flat-colour integer polygons
 * and circles through a BandPainter. Each renderer works out a centre and a band count from the
 * rectangle, the band width s and the palette's colour count. It then asks the palette for a
 * colour table of exactly that length and paints band i in table entry i. Render only dispatches
 * on the gradient type.
 */
#include "geometry/GradientRender.h"

#include "core/Rounding.h"
#include "geometry/GeometryUtils.h"
#include "geometry/TGradientpalette.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace GradientRender {

namespace {

// The conical table has n + 1 entries, so this cap allows at most 91 colours.
constexpr int kMaxConicalColors = 90;

QColor ToQColor(TColor c)
{
    return QColor(c.Red(), c.Green(), c.Blue());
}

double ClampOffset(double v)
{
    // NaN and infinities count as 0, and 0.8 is used as 0.5.
    return std::isfinite(v) ? std::clamp(v, -0.5, 0.5) : 0.0;
}

// A painter set up for band filling: no pen, no antialiasing.
class BandPainter {
public:
    // Bands reach beyond r (they cover it when turned); nothing outside r
    // is touched.
    BandPainter(QImage &image, const TRect &r) : m_painter(&image)
    {
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setPen(Qt::NoPen);
        // The band polygons are computed larger than r, so the clip keeps every band inside it.
        m_painter.setClipRect(r.ToQRect());
    }
    void SetColor(TColor c) { m_painter.setBrush(ToQColor(c)); }
    void Polygon(const QPoint *points, int count) { m_painter.drawPolygon(points, count, Qt::OddEvenFill); }
    // The circle of the given radius about c, with GDI's box convention.
    void Circle(const QPoint &c, int radius)
    {
        m_painter.drawEllipse(QRect(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius));
    }

private:
    QPainter m_painter;
};

} // namespace

QPoint GradientCentre(const TRect &r, double offsetX, double offsetY)
{
    // Both offsets scale with the width. Example: r = (0, 0, 100, 50) with offsets 0.25 and -0.1
    // gives x = 25 + 50 = 75 and y = -10 + 25 = 15.
    const int w = r.Width();
    return {Rounding::Trunc(w * ClampOffset(offsetX)) + (r.left + r.right) / 2,
            Rounding::Trunc(w * ClampOffset(offsetY)) + (r.top + r.bottom) / 2};
}

void RenderLinear(QImage &image, const TRect &r, const TGradientpalette &palette, double angle, double border,
                  int s)
{
    if (r.IsEmpty() || s < 1)
        return;
    angle = Rounding::FiniteOrZero(angle);
    // The corners are taken relative to this centre, so all turning happens about the origin.
    const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    const QPoint origin(0, 0);

    // The box centred on the origin, turned back by the angle: its bounding
    // box, one pixel larger all round, is the unturned band area.
    const std::array<QPoint, 4> corners = {QPoint(r.left, r.top) - centre, QPoint(r.right, r.top) - centre,
                                           QPoint(r.right, r.bottom) - centre,
                                           QPoint(r.left, r.bottom) - centre};
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (const QPoint &p : corners) {
        // Turning the corners by -angle gives the box in gradient-aligned axes. Its bounding box,
        // widened by one pixel per side below, holds the bands before they are turned.
        const QPoint q = RotatePointInt(p, origin, -angle);
        minX = std::min(minX, q.x());
        minY = std::min(minY, q.y());
        maxX = std::max(maxX, q.x());
        maxY = std::max(maxY, q.y());
    }
    --minX;
    --minY;
    ++maxX;
    ++maxY;

    // Bands are s pixels wide, capped at the palette size. Example: 100 pixels wide at angle 0
    // gives corners from -50 to 50, widened to -51 ... 51, so 102 / 2 = 51 bands with s = 2.
    const int n = std::min((maxX - minX) / s, palette.ColorCount());
    if (n < 1)
        return;
    // The band area is turned forward and moved back to the centre. p0 to p1 is its edge along the
    // gradient direction, and p3 to p2 is the parallel edge.
    const QPoint p0 = RotatePointInt({minX, minY}, origin, angle) + centre;
    const QPoint p1 = RotatePointInt({maxX, minY}, origin, angle) + centre;
    const QPoint p2 = RotatePointInt({maxX, maxY}, origin, angle) + centre;
    const QPoint p3 = RotatePointInt({minX, maxY}, origin, angle) + centre;

    const std::vector<TColor> table = palette.ColorTable(n, border);
    BandPainter painter(image, r);
    QPoint top = p0;
    QPoint bottom = p3;
    for (int i = 0; i < n; ++i) {
        // Band i ends at t = (i + 1) / n and starts where band i - 1 ended. Neighbours therefore
        // share their rounded edge points, and the last band ends exactly on p1 and p2.
        const double t = double(i + 1) / n;
        const QPoint nextTop = InterpolatePoint(p0, p1, t);
        const QPoint nextBottom = InterpolatePoint(p3, p2, t);
        const QPoint band[4] = {top, nextTop, nextBottom, bottom};
        painter.SetColor(table[static_cast<size_t>(i)]);
        painter.Polygon(band, 4);
        top = nextTop;
        bottom = nextBottom;
    }
}

void RenderRadial(QImage &image, const TRect &r, const TGradientpalette &palette, double offsetX,
                  double offsetY, double border, int s)
{
    if (r.IsEmpty() || s < 1)
        return;
    const QPoint c = GradientCentre(r, offsetX, offsetY);
    // The corner farthest from the centre.
    const int farX = ClampOffset(offsetX) > 0 ? r.left : r.right;
    const int farY = ClampOffset(offsetY) > 0 ? r.top : r.bottom;
    // Example: r = (0, 0, 100, 100) with no offset puts c at (50, 50) and the far corner at (100,
    // 100). The hypotenuse 70.7 truncates to a radius of 70, outer is 72, and s = 1 gives up to 70
    // bands.
    const int radius = Rounding::Trunc(std::hypot(double(farX) - c.x(), double(farY) - c.y()));
    const int outer = radius + 2;
    // The count comes from radius, but the step divides outer, so the circles shrink from outer
    // towards the centre: 72 / 70 is about 1.03 pixels per band.
    const int n = std::min(palette.ColorCount(), radius / s);
    if (n < 1)
        return;
    const double step = double(outer) / n;

    const std::vector<TColor> table = palette.ColorTable(n, border);
    BandPainter painter(image, r);
    // The largest circle is painted first, and each smaller one covers the middle of the last, so
    // every colour stays visible only as a ring.
    for (int i = 0; i < n; ++i) {
        painter.SetColor(table[static_cast<size_t>(i)]);
        painter.Circle(c, outer - Rounding::Trunc(i * step));
    }
}

void RenderConical(QImage &image, const TRect &r, const TGradientpalette &palette, double offsetX,
                   double offsetY, double angle)
{
    if (r.IsEmpty())
        return;
    angle = Rounding::FiniteOrZero(angle);
    const QPoint c = GradientCentre(r, offsetX, offsetY);
    // Every wedge point lies this far from the centre along its ray: width plus height plus one.
    const double u = double(r.Width()) + r.Height() + 1;
    const int n = std::min(palette.ColorCount(), kMaxConicalColors);
    // With n = 90 each wedge spans 2 degrees. Wedge i is centred at angle + i * d, so wedge n is
    // centred half a turn away, opposite colour 0.
    const double d = 180.0 / n;
    const auto at = [&](double degrees) {
        const double a = degrees * kDegToRad;
        return c + QPoint(Rounding::Trunc(u * std::cos(a)), Rounding::Trunc(u * std::sin(a)));
    };

    // There are n + 1 colours and no border, so entry 0 lies along the angle and entry n lies
    // opposite it.
    const std::vector<TColor> table = palette.ColorTable(n + 1, 0.0);
    BandPainter painter(image, r);
    // Each colour is painted on both sides of the angle. At i = 0 and i = n the mirrored wedge
    // covers the same triangle as the first.
    for (int i = 0; i <= n; ++i) {
        painter.SetColor(table[static_cast<size_t>(i)]);
        const QPoint wedge[3] = {c, at(angle + (i - 0.5) * d), at(angle + (i + 0.5) * d)};
        painter.Polygon(wedge, 3);
        // Adding 360 gives the same directions as angle minus the offsets: the mirror image about
        // the angle's direction.
        const QPoint mirrored[3] = {c, at(360.0 + angle - (i - 0.5) * d), at(360.0 + angle - (i + 0.5) * d)};
        painter.Polygon(mirrored, 3);
    }
}

void RenderSquare(QImage &image, const TRect &r, const TGradientpalette &palette, double offsetX,
                  double offsetY, double angle, double border, int s)
{
    if (r.IsEmpty() || s < 1)
        return;
    angle = Rounding::FiniteOrZero(angle);
    const QPoint c = GradientCentre(r, offsetX, offsetY);
    const std::array<QPoint, 4> corners = {QPoint(r.left, r.top), QPoint(r.right, r.top),
                                           QPoint(r.right, r.bottom), QPoint(r.left, r.bottom)};
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (const QPoint &p : corners) {
        // The corners are turned back about c. The box they span, widened by one pixel per side,
        // must fit inside the largest square.
        const QPoint q = RotatePointInt(p, c, -angle);
        minX = std::min(minX, q.x());
        minY = std::min(minY, q.y());
        maxX = std::max(maxX, q.x());
        maxY = std::max(maxY, q.y());
    }
    --minX;
    --minY;
    ++maxX;
    ++maxY;
    // m is the half side that covers that box from c. Example: r = (0, 0, 100, 50) at angle 0
    // gives c = (50, 25) and the box -1 ... 101 by -1 ... 51, so m = 51 and s = 2 gives up to 25
    // bands.
    const int m = std::max({c.x() - minX, c.y() - minY, maxX - c.x(), maxY - c.y()});
    const int n = std::min(palette.ColorCount(), m / s);
    if (n < 1)
        return;
    // Half sides shrink from m towards 0 by step. The largest square is painted first, and each
    // smaller one covers its middle.
    const double step = double(m) / n;

    const std::vector<TColor> table = palette.ColorTable(n, border);
    BandPainter painter(image, r);
    for (int i = 0; i < n; ++i) {
        // The half side is truncated once, so each square is symmetric about
        // the centre.
        const int h = Rounding::Trunc(m - i * step);
        // The square is built upright about c, then each corner is turned forward by the angle.
        const QPoint square[4] = {RotatePointInt({c.x() - h, c.y() - h}, c, angle),
                                  RotatePointInt({c.x() + h, c.y() - h}, c, angle),
                                  RotatePointInt({c.x() + h, c.y() + h}, c, angle),
                                  RotatePointInt({c.x() - h, c.y() + h}, c, angle)};
        painter.SetColor(table[static_cast<size_t>(i)]);
        painter.Polygon(square, 4);
    }
}

void Render(QImage &image, const TRect &r, const TGradientpalette &palette, const Params &params, int s)
{
    // A type outside the four cases draws nothing.
    switch (params.type) {
    case TGradienttyp::gtLinear:
        RenderLinear(image, r, palette, params.angle, params.border, s);
        break;
    case TGradienttyp::gtRadial:
        RenderRadial(image, r, palette, params.offsetX, params.offsetY, params.border, s);
        break;
    case TGradienttyp::gtKegel:
        RenderConical(image, r, palette, params.offsetX, params.offsetY, params.angle);
        break;
    case TGradienttyp::gtRect:
        RenderSquare(image, r, palette, params.offsetX, params.offsetY, params.angle, params.border, s);
        break;
    }
}

} // namespace GradientRender
