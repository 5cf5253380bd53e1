#include "text/GlyphFallback.h"

#include "core/Errors.h"
#include "geometry/Surface.h"
#include "text/GlyphOutline.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Each curve section becomes this many points, the last on its end.
constexpr int kCurveSteps = 6;

struct Fixed {
    long long x = 0;
    long long y = 0;
};

// 26.6 to 16.16.
Fixed FromOutline(const TGlyphOutline::Point &p)
{
    return {static_cast<long long>(p.x) * 1024, static_cast<long long>(p.y) * 1024};
}

Fixed Mid(const Fixed &a, const Fixed &b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Collects the points of one contour in device pixels.
class ContourBuilder {
public:
    ContourBuilder(TGlyphPolygons &out, QPoint origin) : m_out(out), m_origin(origin) {}

    void Start(const Fixed &p)
    {
        m_first = m_out.points.size();
        m_current = p;
        Add(p);
    }
    void LineTo(const Fixed &p)
    {
        m_current = p;
        Add(p);
    }
    void QuadTo(const Fixed &c, const Fixed &p)
    {
        const Fixed p0 = m_current;
        for (int k = 1; k <= kCurveSteps; ++k) {
            const long long a = (kCurveSteps - k) * (kCurveSteps - k);
            const long long b = 2LL * k * (kCurveSteps - k);
            const long long d = static_cast<long long>(k) * k;
            const long long den = static_cast<long long>(kCurveSteps) * kCurveSteps;
            Add({FloorDiv(a * p0.x + b * c.x + d * p.x, den), FloorDiv(a * p0.y + b * c.y + d * p.y, den)});
        }
        m_current = p;
    }
    void CubicTo(const Fixed &c1, const Fixed &c2, const Fixed &p)
    {
        const Fixed p0 = m_current;
        for (int k = 1; k <= kCurveSteps; ++k) {
            const long long u = kCurveSteps - k;
            const long long a = u * u * u;
            const long long b = 3LL * k * u * u;
            const long long c = 3LL * k * k * u;
            const long long d = static_cast<long long>(k) * k * k;
            const long long den = static_cast<long long>(kCurveSteps) * kCurveSteps * kCurveSteps;
            // 16.16 glyph coordinates stay far below 2^40, so the sums fit.
            Add({FloorDiv(a * p0.x + b * c1.x + c * c2.x + d * p.x, den),
                 FloorDiv(a * p0.y + b * c1.y + c * c2.y + d * p.y, den)});
        }
        m_current = p;
    }
    void Finish()
    {
        auto &pts = m_out.points;
        // The way back to the start is the polygon's own closing edge.
        while (pts.size() > m_first + 1 && pts.back() == pts[m_first])
            pts.pop_back();
        const size_t count = pts.size() - m_first;
        if (count < 3) {
            pts.resize(m_first);
            return;
        }
        m_out.counts.push_back(static_cast<int>(count));
    }

private:
    void Add(const Fixed &p)
    {
        // y up in the font, y down on the page.
        const QPoint q(RoundFixed16(p.x) + m_origin.x(), -RoundFixed16(p.y) + m_origin.y());
        if (m_out.points.size() > m_first && m_out.points.back() == q)
            return;
        m_out.points.push_back(q);
    }

    TGlyphPolygons &m_out;
    QPoint m_origin;
    size_t m_first = 0;
    Fixed m_current;
};

// Walks one contour of the outline as the font engine's decomposition
// does: runs of quadratic control points have implied on-curve points
// halfway between them, two cubic control points and an on-curve point
// make a cubic section.
void DecomposeContour(const TGlyphOutline &outline, int first, int last, ContourBuilder &b)
{
    const auto &pts = outline.points;
    const auto tag = [&](int i) { return pts[static_cast<size_t>(i)].tag; };
    const auto at = [&](int i) { return FromOutline(pts[static_cast<size_t>(i)]); };

    Fixed start;
    int i = first;
    int end = last;
    if (tag(first) == TGlyphOutline::On) {
        start = at(first);
        ++i;
    } else if (tag(last) == TGlyphOutline::On) {
        start = at(last);
        --end;
    } else {
        start = Mid(at(last), at(first));
    }
    b.Start(start);
    while (i <= end) {
        if (tag(i) == TGlyphOutline::On) {
            b.LineTo(at(i));
            ++i;
        } else if (tag(i) == TGlyphOutline::Conic) {
            Fixed control = at(i);
            ++i;
            for (;;) {
                if (i > end) {
                    b.QuadTo(control, start);
                    break;
                }
                if (tag(i) == TGlyphOutline::On) {
                    b.QuadTo(control, at(i));
                    ++i;
                    break;
                }
                if (tag(i) != TGlyphOutline::Conic) {
                    // A malformed mix: close the section on the control.
                    b.LineTo(control);
                    break;
                }
                const Fixed next = at(i);
                b.QuadTo(control, Mid(control, next));
                control = next;
                ++i;
            }
        } else {
            // Cubic: two control points, then an on-curve point (or the
            // start when the contour ends).
            if (i + 1 > end || tag(i + 1) != TGlyphOutline::Cubic) {
                // A malformed lone control point: a straight line to it.
                b.LineTo(at(i));
                ++i;
                continue;
            }
            const Fixed c1 = at(i);
            const Fixed c2 = at(i + 1);
            const Fixed p = i + 2 <= end ? at(i + 2) : start;
            b.CubicTo(c1, c2, p);
            i += 3;
        }
    }
    b.LineTo(start);
    b.Finish();
}

} // namespace

TFixedMatrix RotationMatrix16(double angleRadians)
{
    if (!std::isfinite(angleRadians))
        return {};
    const long c = std::lround(std::cos(angleRadians) * 65536.0);
    const long s = std::lround(std::sin(angleRadians) * 65536.0);
    return {c, -s, s, c};
}

int RoundFixed16(long long v)
{
    const long long whole = (v >> 16) + ((v & 0x8000) ? 1 : 0);
    return static_cast<int>(std::clamp<long long>(whole, INT_MIN, INT_MAX));
}

TGlyphPolygons RotatedGlyphPolygons(const LogFont &font, int em, char32_t code, double angleRadians,
                                    QPoint origin, const QString &fontFile)
{
    TGlyphPolygons out;
    TTTFConverter converter;
    if (!fontFile.isEmpty())
        converter.SetFontFile(fontFile);
    LogFont f = font;
    f.height = -std::max(em, 1);
    f.width = 0;
    converter.SetFont(f);
    TGlyphOutline outline;
    if (!converter.TransformedOutline(code, RotationMatrix16(angleRadians), outline))
        return out;
    int first = 0;
    const int n = static_cast<int>(outline.points.size());
    for (int last : outline.contourEnds) {
        if (last < first || last >= n)
            break;
        ContourBuilder builder(out, origin);
        DecomposeContour(outline, first, last, builder);
        first = last + 1;
    }
    return out;
}

void FillGlyphOutline(Surface &surface, char32_t code, QPoint origin, double angleRadians)
{
    TGlyphPolygons polygons;
    try {
        polygons = RotatedGlyphPolygons(surface.Font(), surface.FontEm(), code, angleRadians, origin);
    } catch (const ERavelinError &) {
        return; // no font to take the outline from: the character is left out
    }
    if (polygons.IsEmpty())
        return;
    const FillRule rule = surface.GetPolyFillMode();
    surface.SetPolyFillMode(FillRule::Winding);
    surface.PolyPolygon(polygons.points, polygons.counts);
    surface.SetPolyFillMode(rule);
}
