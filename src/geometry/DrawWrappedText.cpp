#include "geometry/DrawWrappedText.h"

#include "geometry/Surface.h"

#include <QVector>
#include <algorithm>
#include <climits>

namespace {

bool IsStop(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

int Extent(const Surface &surface, const QString &text, qsizetype from, qsizetype count)
{
    return surface.TextExtent(text.mid(from, count)).width();
}

// Characters of text[from ...] that fit width, at least one.
qsizetype FitAtLeastOne(const Surface &surface, const QString &text, qsizetype from, qsizetype count,
                        int width)
{
    const int fit = surface.TextFit(text.mid(from, count), width);
    return std::clamp<qsizetype>(fit, 1, count);
}

} // namespace

QVector<int> JustifiedAdvances(const Surface &surface, const QString &line, int extra, int spaces)
{
    QVector<int> partial;
    surface.TextFit(line, INT_MAX, &partial);
    QVector<int> dx(line.size(), 0);
    const int perSpace = extra / spaces;
    const int remainder = extra % spaces;
    // spaces div 2, but at least 1: with a single space a threshold of 0
    // ("accumulator >= 0") would give that space a pixel it does not have.
    const int threshold = std::max(1, spaces / 2);
    int accumulator = 0;
    int before = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const int after = i < partial.size() ? partial[i] : before;
        dx[i] = after - before;
        before = after;
        if (line.at(i) != QLatin1Char(' '))
            continue;
        dx[i] += perSpace;
        accumulator += remainder;
        if (accumulator >= threshold) {
            ++dx[i];
            accumulator -= spaces;
        }
    }
    return dx;
}

std::vector<TWrappedLine> WrapTextLines(const Surface &surface, const QString &text, int width)
{
    std::vector<TWrappedLine> lines;
    const qsizetype n = text.size();
    if (n == 0) {
        lines.push_back({QString(), true});
        return lines;
    }
    qsizetype start = 0;      // first character of the current line
    qsizetype scan = 0;       // where the search for the next stop begins
    qsizetype lastSpace = -1; // the last space of this line that still fitted
    for (;;) {
        qsizetype stop = scan;
        while (stop < n && !IsStop(text.at(stop)))
            ++stop;
        const bool fits = Extent(surface, text, start, stop - start) <= width;
        if (!fits) {
            if (lastSpace < 0) {
                // One word wider than the line: cut inside it, at least one
                // character, so a very narrow box still makes progress.
                const qsizetype count = FitAtLeastOne(surface, text, start, stop - start, width);
                lines.push_back({text.mid(start, count), false});
                start = scan = start + count;
                if (start >= n) {
                    // The cut took the last characters: that was the end of
                    // the paragraph, not the start of an empty line.
                    lines.back().paragraphEnd = true;
                    break;
                }
            } else {
                lines.push_back({text.mid(start, lastSpace - start), false});
                start = scan = lastSpace + 1;
                lastSpace = -1;
            }
            continue;
        }
        if (stop >= n) {
            lines.push_back({text.mid(start), true});
            break;
        }
        const QChar c = text.at(stop);
        if (c == QLatin1Char(' ')) {
            lastSpace = stop;
            scan = stop + 1;
            continue;
        }
        // A carriage return, a line feed, or both: the paragraph ends.
        lines.push_back({text.mid(start, stop - start), true});
        qsizetype next = stop + 1;
        if (c == QLatin1Char('\r') && next < n && text.at(next) == QLatin1Char('\n'))
            ++next;
        start = scan = next;
        lastSpace = -1;
    }
    return lines;
}

int DrawWrappedText(Surface &surface, const QString &text, const TRect &rect, int vAlign, int hAlign)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return 0;
    const std::vector<TWrappedLine> lines = WrapTextLines(surface, text, rect.Width());

    const int lineHeight = surface.TextExtent(QStringLiteral("Yy")).height();
    const long long total = static_cast<long long>(lines.size()) * lineHeight;
    long long top = rect.top;
    if (vAlign == 1)
        top = (static_cast<long long>(rect.top) + rect.bottom - total) / 2;
    else if (vAlign == 2)
        top = rect.bottom - total;
    top = std::max<long long>(top, rect.top);
    const int used = static_cast<int>(std::min<long long>(total + top - rect.top, rect.Height()));

    surface.SaveState();
    TBrush clear = surface.Brush();
    clear.style = BrushStyle::Clear;
    surface.SetBrush(clear);
    surface.SetBkMode(BkMode::Transparent);
    surface.SetTextAlign(TextAlign::Left | TextAlign::Top);
    surface.SetTextJustification(0, 0);

    for (const TWrappedLine &line : lines) {
        const int y = static_cast<int>(top);
        const int lineWidth = surface.TextExtent(line.text).width();
        const int spaces = static_cast<int>(line.text.count(QLatin1Char(' ')));
        int x = rect.left;
        QVector<int> dx;
        switch (hAlign) {
        case 1:
            x = static_cast<int>((static_cast<long long>(rect.left) + rect.right - lineWidth) / 2);
            break;
        case 2:
            x = rect.right - lineWidth;
            break;
        case 3:
            // Paragraph ends, lines without spaces and lines that do not fit
            // are drawn left-aligned.
            if (!line.paragraphEnd && spaces > 0 && rect.Width() > lineWidth)
                dx = JustifiedAdvances(surface, line.text, rect.Width() - lineWidth, spaces);
            break;
        default:
            break;
        }
        surface.ExtTextOut(x, y, TextOutOption::Clipped, &rect, line.text, dx);
        top += lineHeight;
        if (top > rect.bottom)
            break;
    }
    surface.RestoreState();
    return used;
}
