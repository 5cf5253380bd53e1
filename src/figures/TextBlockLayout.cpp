#include "figures/TextBlockLayout.h"

#include "core/Rounding.h"
#include "figures/CircularTextLayout.h"
#include "geometry/DrawWrappedText.h"
#include "geometry/GeometryUtils.h"
#include "geometry/Surface.h"
#include "geometry/TScaleCanvas.h"

#include <QVector>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// At most this many lines plus one are laid out.
constexpr int kMaxLines = 10000;

bool IsBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool IsStop(QChar c)
{
    return c == QLatin1Char(' ') || IsBreak(c);
}

// The text measured once: prefix[i] is the width of the first i
// characters. Characters are measured one by one with kerning off, so the
// width of text[a, b) is prefix[b] - prefix[a], the surface's text extent
// of that part. nextStop[i] is the first space or line break at or after i
// (the text's length when none follows), so a long word is not scanned
// again for each line it is broken into.
struct MeasuredText {
    std::vector<long long> prefix;
    std::vector<qsizetype> nextStop;
};

MeasuredText Measure(const Surface &surface, const QString &text)
{
    const QVector<int> advances = surface.CharAdvances(text);
    const qsizetype n = text.size();
    MeasuredText m;
    m.prefix.assign(static_cast<size_t>(n) + 1, 0);
    for (qsizetype i = 0; i < n; ++i)
        m.prefix[i + 1] = m.prefix[i] + (i < advances.size() ? advances[i] : 0);
    m.nextStop.assign(static_cast<size_t>(n) + 1, n);
    for (qsizetype i = n - 1; i >= 0; --i)
        m.nextStop[i] = IsStop(text.at(i)) ? i : m.nextStop[i + 1];
    return m;
}

enum class LineEnd { Wrapped, Break, TextEnd };

struct LineSpan {
    qsizetype start = 0;
    qsizetype length = 0; // characters drawn (trailing spaces dropped)
    qsizetype next = 0;   // where the text continues (before skipping a space or break)
    int width = 0;
    int gaps = 0;
    LineEnd end = LineEnd::TextEnd;
};

// One line from start: whole words while they fit (not wider than the box),
// a word wider than the box broken inside.
LineSpan BreakLine(const QString &text, const MeasuredText &m, qsizetype start, long long boxWidth)
{
    const qsizetype n = text.size();
    const auto width = [&](qsizetype from, qsizetype to) { return m.prefix[to] - m.prefix[from]; };
    LineSpan line;
    line.start = start;
    qsizetype lastSpace = -1; // the end of the words taken so far
    qsizetype scan = start;
    qsizetype lineEnd = -1;
    for (;;) {
        const qsizetype stop = m.nextStop[scan];
        const long long w = width(start, stop);
        if (w <= boxWidth) {
            if (stop < n && text.at(stop) == QLatin1Char(' ')) {
                lastSpace = stop;
                scan = stop + 1;
                continue;
            }
            // A line break or the end of the text. A line exactly as wide as
            // the box gives its last word to the next line, but only while
            // it keeps a word of its own: a single word as wide as the box
            // stays.
            if (w < boxWidth || lastSpace < 0) {
                lineEnd = stop;
                line.end = stop < n ? LineEnd::Break : LineEnd::TextEnd;
                break;
            }
        }
        if (lastSpace >= 0) {
            lineEnd = lastSpace;
            line.end = LineEnd::Wrapped;
            break;
        }
        // Not even the first word fits: take as much of it as fits.
        qsizetype fit = start;
        while (fit < stop && width(start, fit + 1) <= boxWidth)
            ++fit;
        // The second half of a surrogate pair stays with the first.
        if (fit > start && fit < n && text.at(fit).isLowSurrogate() && text.at(fit - 1).isHighSurrogate())
            --fit;
        lineEnd = fit;
        line.end = fit < n && IsBreak(text.at(fit)) ? LineEnd::Break
                                                    : (fit >= n ? LineEnd::TextEnd : LineEnd::Wrapped);
        break;
    }
    line.next = lineEnd;
    qsizetype drawnEnd = lineEnd;
    while (drawnEnd > start && text.at(drawnEnd - 1) == QLatin1Char(' '))
        --drawnEnd;
    line.length = drawnEnd - start;
    line.width = static_cast<int>(std::clamp<long long>(width(start, drawnEnd), 0, INT_MAX));
    for (qsizetype i = start; i < drawnEnd; ++i)
        if (text.at(i) == QLatin1Char(' '))
            ++line.gaps;
    return line;
}

// After a line: one space, one carriage return and one line feed.
qsizetype SkipLineEnd(const QString &text, qsizetype pos)
{
    const qsizetype n = text.size();
    if (pos < n && text.at(pos) == QLatin1Char(' '))
        ++pos;
    if (pos < n && text.at(pos) == QLatin1Char('\r'))
        ++pos;
    if (pos < n && text.at(pos) == QLatin1Char('\n'))
        ++pos;
    return pos;
}

// Length of the line break at pos (CR + LF, or a lone CR or LF), 0 if none.
qsizetype BreakLength(const QString &text, qsizetype pos)
{
    const qsizetype n = text.size();
    if (pos >= n)
        return 0;
    if (text.at(pos) == QLatin1Char('\r'))
        return pos + 1 < n && text.at(pos + 1) == QLatin1Char('\n') ? 2 : 1;
    return text.at(pos) == QLatin1Char('\n') ? 1 : 0;
}

int ToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// One line at its turned origin; extra pixels over gaps spaces for a
// justified line: the surface's justification on screen and in exports,
// per-character advances on paper.
void DrawLine(Surface &surface, const QString &line, QPoint origin, int extra, int gaps, bool printer)
{
    if (gaps > 0 && printer) {
        const QVector<int> dx = JustifiedAdvances(surface, line, std::max(extra, 0), gaps);
        surface.ExtTextOut(origin.x(), origin.y(), 0, nullptr, line, dx);
        return;
    }
    if (gaps > 0)
        surface.SetTextJustification(extra, gaps);
    surface.ExtTextOut(origin.x(), origin.y(), 0, nullptr, line, {});
    if (gaps > 0)
        surface.SetTextJustification(0, 0);
}

struct Extent {
    long long left, top, right, bottom;
    void Add(long long l, long long t, long long r, long long b)
    {
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
};

TTextBlockResult Layout(Surface &surface, const QString &text, const MeasuredText &measured, TRect box,
                        unsigned flags, double angle)
{
    const bool measureOnly = (flags & tbMeasureOnly) != 0;
    const bool printer = (flags & tbPrinter) != 0 || IsPrinterSurface(surface);
    const QPoint centre(ToInt((static_cast<long long>(box.left) + box.right) / 2),
                        ToInt((static_cast<long long>(box.top) + box.bottom) / 2));

    // Vertical placement from a measuring run.
    if (flags & (tbMiddle | tbBottom)) {
        const TTextBlockResult block = Layout(
            surface, text, measured, box, (flags & ~(tbMiddle | tbBottom)) | tbMeasureOnly | tbTop, angle);
        if (flags & tbMiddle)
            box.top = ToInt(box.top + (static_cast<long long>(box.bottom) - box.top - block.UsedHeight) / 2);
        else
            box.top = ToInt(static_cast<long long>(box.bottom) - block.UsedHeight);
    }

    TTextBlockResult result;
    long long startX = centre.x();
    if (flags & (tbLeft | tbJustify))
        startX = static_cast<long long>(box.left) + 1;
    else if (flags & tbRight)
        startX = static_cast<long long>(box.right) - 1;
    else if (!(flags & tbCenter))
        startX = static_cast<long long>(box.left) + 1;
    long long startY = centre.y();
    if (flags & tbBottom)
        startY = static_cast<long long>(box.bottom) - 1;
    else if (!(flags & tbMiddle))
        startY = static_cast<long long>(box.top) + 1;
    Extent extent{startX, startY, startX, startY};

    const int lineHeight = surface.TextExtent(QStringLiteral("Xy")).height();
    const long long boxWidth = static_cast<long long>(box.right) - box.left;
    const qsizetype n = text.size();
    long long y = box.top;
    qsizetype pos = 0;
    int lines = 0;

    if (!measureOnly) {
        LogFont font = surface.Font();
        TScaleCanvas::SetFontAngle(font, angle);
        surface.SetFont(font);
        TBrush clear = surface.Brush();
        clear.style = BrushStyle::Clear;
        surface.SetBrush(clear);
        surface.SetBkMode(BkMode::Transparent);
        // Every line's origin is its top-left corner.
        surface.SetTextAlign(TextAlign::Left | TextAlign::Top);
    }

    while (pos < n) {
        const LineSpan line = BreakLine(text, measured, pos, boxWidth);
        long long x = box.left;
        if (flags & tbRight)
            x = static_cast<long long>(box.right) - line.width;
        else if (flags & tbCenter)
            x = (static_cast<long long>(box.left) + box.right - line.width) / 2;
        const bool justified = (flags & tbJustify) && line.gaps > 0 && line.end == LineEnd::Wrapped;

        if (!measureOnly) {
            if (justified)
                extent.Add(box.left, y, box.right, y + lineHeight);
            else
                extent.Add(x, y, x + line.width, y + lineHeight);
            if (line.length > 0)
                DrawLine(surface, text.mid(line.start, line.length),
                         RotatePointInt(QPoint(ToInt(x), ToInt(y)), centre, angle),
                         justified ? ToInt(boxWidth - line.width) : 0, justified ? line.gaps : 0, printer);
        }

        y += lineHeight;
        ++lines;
        pos = SkipLineEnd(text, line.next);
        if (y + lineHeight > box.bottom) {
            if (pos < n)
                result.Fits = false;
            break;
        }
        // Every further line break is an empty line.
        bool full = false;
        for (qsizetype len = BreakLength(text, pos); len > 0; len = BreakLength(text, pos)) {
            pos += len;
            y += lineHeight;
            if (y + lineHeight > box.bottom) {
                full = true;
                break;
            }
        }
        if (full) {
            if (pos < n)
                result.Fits = false;
            break;
        }
        if (pos == line.start || lines > kMaxLines) {
            // Nothing fits (a box narrower than one character), or the line
            // limit: the rest is not shown, which the result says.
            if (pos < n)
                result.Fits = false;
            break;
        }
    }

    result.Extent = TRect(ToInt(extent.left), ToInt(extent.top), ToInt(extent.right), ToInt(extent.bottom));
    result.UsedHeight = ToInt(y - box.top);
    return result;
}

} // namespace

unsigned TextBlockFlagsFor(int horizontalAlignment, int verticalAlignment)
{
    static constexpr unsigned horizontal[] = {tbLeft, tbCenter, tbRight, tbJustify};
    static constexpr unsigned vertical[] = {tbTop, tbMiddle, tbBottom};
    const unsigned h =
        horizontalAlignment >= 0 && horizontalAlignment <= 3 ? horizontal[horizontalAlignment] : tbLeft;
    const unsigned v = verticalAlignment >= 0 && verticalAlignment <= 2 ? vertical[verticalAlignment] : tbTop;
    return h | v;
}

TTextBlockResult LayoutTextBlock(Surface &surface, const QString &text, const TRect &box, unsigned flags,
                                 double angleDegrees)
{
    const double angle = Rounding::FiniteOrZero(angleDegrees);
    const MeasuredText measured = Measure(surface, text);
    const bool measureOnly = (flags & tbMeasureOnly) != 0;
    if (!measureOnly)
        surface.SaveState();
    const TTextBlockResult result = Layout(surface, text, measured, box, flags, angle);
    if (!measureOnly)
        surface.RestoreState();
    return result;
}
