#include "figures/CircularTextLayout.h"

#include "core/Rounding.h"
#include "geometry/Surface.h"
#include "text/GlyphFallback.h"

#include <QVector>
#include <cmath>
#include <vector>

namespace {

// The circular layout works with pi = 3.1415 throughout, so stored arcs and
// character positions stay as they always were.
constexpr double kPi = 3.1415;
constexpr double kRadPerDeg = kPi / 180.0;
constexpr double kQuarter = 1.57075;
constexpr double kTwoPi = 2.0 * M_PI;

double Deg(double radians)
{
    return radians * 180.0 / kPi;
}

// One character (a surrogate pair counts once) and its advance.
struct Glyph {
    qsizetype index = 0;
    qsizetype length = 1;
    char32_t code = 0;
    long long width = 0;
};

std::vector<Glyph> Glyphs(const Surface &surface, const QString &text)
{
    const QVector<int> advances = surface.CharAdvances(text);
    std::vector<Glyph> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        Glyph g;
        g.index = i;
        g.code = text.at(i).unicode();
        g.width = i < advances.size() ? advances[i] : 0;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            g.code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            g.length = 2;
            g.width += i + 1 < advances.size() ? advances[i + 1] : 0;
            ++i;
        }
        out.push_back(g);
    }
    return out;
}

// An angle raised by whole turns until it is not negative.
double RaiseToPositive(double a)
{
    if (a < 0.0) {
        a += std::ceil(-a / kTwoPi) * kTwoPi;
        if (a < 0.0)
            a += kTwoPi;
    }
    return a;
}

} // namespace

bool IsPrinterSurface(const Surface &surface)
{
    const SurfaceTarget target = surface.Caps().target;
    return target == SurfaceTarget::Printer || target == SurfaceTarget::Pdf;
}

TArcRecord LayoutCircularText(Surface &surface, const TRect &squareBox, bool inside, double spacing,
                              const QString &text, double angleDegrees, bool useGlyphOutlines)
{
    TArcRecord arc;
    const long long a = (static_cast<long long>(squareBox.right) - squareBox.left) / 2;
    // A circle under two pixels, an empty text or a spacing that is no
    // number draw nothing, and the zero arc makes the hit test miss.
    if (a <= 0 || text.isEmpty() || !std::isfinite(spacing))
        return arc;
    const double angle = Rounding::FiniteOrZero(angleDegrees);
    const std::vector<Glyph> glyphs = Glyphs(surface, text);
    const TTextMetrics tm = surface.TextMetrics();

    long long textWidth = 0;
    for (const Glyph &g : glyphs)
        textWidth += g.width;
    const double first = static_cast<double>(glyphs.front().width);
    const double last = static_cast<double>(glyphs.back().width);
    const double length = static_cast<double>(textWidth - glyphs.back().width) * spacing + last;
    const double ad = static_cast<double>(a);

    double r;
    if (inside)
        r = ad - tm.height;
    else
        r = ad - tm.ascent - 1;
    arc.InnerRadius = r;
    arc.OuterRadius = ad;

    const double cx = static_cast<double>(squareBox.left) + ad;
    const double cy = static_cast<double>(squareBox.top) + ad;
    arc.Sweep = length / ad;
    double s;
    if (inside) {
        s = (angle + 90.0) * kRadPerDeg + length / ad / 2.0;
        arc.StartAngle = s;
        arc.EndAngle = s - length / ad;
    } else {
        s = (angle - 90.0) * kRadPerDeg - length / ad / 2.0;
        arc.StartAngle = s + first / ad / 2.0;
        arc.EndAngle = s + length / ad;
    }
    const double d = tm.aveCharWidth / 2.0;

    surface.SaveState();
    surface.SetBkMode(BkMode::Transparent);
    if (useGlyphOutlines) {
        TBrush ink;
        ink.style = BrushStyle::Solid;
        ink.color = surface.TextColor();
        surface.SetBrush(ink);
        TPen none = surface.Pen();
        none.style = PenStyle::Null;
        surface.SetPen(none);
    } else {
        TBrush clear = surface.Brush();
        clear.style = BrushStyle::Clear;
        surface.SetBrush(clear);
        surface.SetTextAlign(TextAlign::Left | (inside ? TextAlign::Top : TextAlign::Bottom));
    }
    LogFont font = surface.Font();
    long long before = 0; // advances of the characters before this one
    for (const Glyph &g : glyphs) {
        const double offset = static_cast<double>(before) * spacing;
        before += g.width;
        double theta, turn;
        int x, y;
        if (inside) {
            theta = first / ad / 2.0 + s - offset / ad;
            x = Rounding::SaturateToInt(
                cx + Rounding::Trunc(std::cos(-theta) * r + std::cos(kQuarter - theta) * d));
            y = Rounding::SaturateToInt(
                cy - Rounding::Trunc(std::sin(-theta) * r + std::sin(kQuarter - theta) * d));
            turn = 2.5 * d / ad - theta;
            font.escapement = Rounding::RoundHalfEven(10.0 * (Deg(turn) + 90.0));
            turn += kQuarter;
        } else {
            theta = -offset / ad - s - first / ad / 2.0;
            x = Rounding::SaturateToInt(
                cx + Rounding::Trunc(std::cos(theta + kQuarter) * d + std::cos(theta) * r));
            y = Rounding::SaturateToInt(
                cy - Rounding::Trunc(std::sin(theta + kQuarter) * d + std::sin(theta) * r));
            turn = theta - d / ad / 2.0;
            font.escapement = Rounding::RoundHalfEven(10.0 * (Deg(turn) - 90.0));
            turn -= kQuarter;
        }
        if (useGlyphOutlines) {
            // The outline starts on the baseline: from the reference point
            // (top-left inside, bottom-left over the top) go down by the
            // ascent or up by the descent along the character's own
            // vertical, so the letter sits exactly where the turned font
            // puts it. (Moving the radius instead put letters along the
            // bottom ascent x sin(2.5 d / a) aside, 5 pixels at 48.)
            const double down = inside ? tm.ascent : -tm.descent;
            const QPoint origin(
                Rounding::SaturateToInt(double(x) + Rounding::RoundHalfEven(down * std::sin(turn))),
                Rounding::SaturateToInt(double(y) + Rounding::RoundHalfEven(down * std::cos(turn))));
            FillGlyphOutline(surface, g.code, origin, turn);
        } else {
            surface.SetFont(font);
            surface.ExtTextOut(x, y, 0, nullptr, text.mid(g.index, g.length), {});
        }
    }
    // Reference point top-left and escapement 0 again, and everything else
    // as the caller had it.
    surface.RestoreState();
    return arc;
}

bool CircularTextHit(const TArcRecord &arc, bool inside, QPoint centre, QPoint point)
{
    const double dx = static_cast<double>(point.x()) - centre.x();
    const double dy = static_cast<double>(point.y()) - centre.y();
    const double distance = std::hypot(dx, dy);
    if (!(distance >= arc.InnerRadius - 2.0 && distance <= arc.OuterRadius + 2.0))
        return false;
    double phi;
    if (dx == 0.0) {
        phi = dy > 0.0 ? M_PI / 2.0 : 4.71238898038469;
    } else {
        phi = std::atan(dy / dx);
        if (dx < 0.0)
            phi += M_PI;
        else if (dy < 0.0)
            phi += kTwoPi;
    }
    const double start = RaiseToPositive(inside ? arc.EndAngle : arc.StartAngle);
    const double sweep = arc.Sweep;
    // Non-finite angles or sweeps fail every comparison.
    if (!(sweep > 0.0) || !std::isfinite(start) || !std::isfinite(sweep))
        return false;
    return (start < phi && phi < start + sweep) || (start < phi + kTwoPi && phi + kTwoPi < start + sweep);
}
