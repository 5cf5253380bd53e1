/*
 * Converts a font engine outline into TKontur strokes in device units. AppendGlyphOutline splits
 * the points at the contour ends. AppendContour rounds and places each point, picks a start and
 * walks the points in runs by tag. ContourBuilder turns each run into line, quadratic or cubic
 * strokes. The builder writes its move only before the first stroke, so a contour that yields no
 * stroke stays empty and is dropped at the end.
 */
#include "text/GlyphOutline.h"

#include "text/TKonturList.h"

#include <climits>

int Round26Dot6(long v)
{
    // Adding 32 before the shift rounds halves up, for negatives too: 95 gives 1, 96 gives 2, -32
    // gives 0 and -33 gives -1.
    const long r = (v + 32) >> 6;
    return r > INT_MAX ? INT_MAX : (r < INT_MIN ? INT_MIN : static_cast<int>(r));
}

namespace {

struct DevPoint {
    QPoint p;
    TGlyphOutline::Tag tag;
};

QPoint Midpoint(const QPoint &a, const QPoint &b)
{
    // The sum is taken in long long so large coordinates cannot overflow. The division truncates,
    // so (1, 0) and (2, -3) give (1, -1).
    return {static_cast<int>((static_cast<long long>(a.x()) + b.x()) / 2),
            static_cast<int>((static_cast<long long>(a.y()) + b.y()) / 2)};
}

class ContourBuilder {
public:
    ContourBuilder(TKontur &kontur, const QPoint &start) : m_kontur(kontur), m_current(start) {}

    void LineTo(const QPoint &p)
    {
        if (p == m_current)
            return;
        EnsureMove();
        m_kontur.LineTo(p.x(), p.y());
        m_current = p;
    }
    void QuadTo(const QPoint &c, const QPoint &e)
    {
        EnsureMove();
        m_kontur.QuadTo(c.x(), c.y(), e.x(), e.y());
        m_current = e;
    }
    void CubicTo(const QPoint &c1, const QPoint &c2, const QPoint &e)
    {
        EnsureMove();
        m_kontur.CubicTo(c1.x(), c1.y(), c2.x(), c2.y(), e.x(), e.y());
        m_current = e;
    }
    const QPoint &Current() const { return m_current; }

private:
    void EnsureMove()
    {
        if (m_kontur.StrokeCount() == 0)
            m_kontur.MoveTo(m_current.x(), m_current.y());
    }
    TKontur &m_kontur;
    QPoint m_current;
};

void AppendContour(const std::vector<TGlyphOutline::Point> &raw, int first, int last, const QPoint &origin,
                   TKonturList &out)
{
    const auto place = [&](long x, long y) {
        return QPoint(Round26Dot6(x) + origin.x(), -Round26Dot6(y) + origin.y());
    };
    const auto isOn = [&](int i) { return raw[i].tag == TGlyphOutline::On; };

    // The start point and the points that follow it, ending with the start
    // again so a trailing run of off-curve points closes the contour.
    QPoint start;
    int from = first;
    int to = last;
    if (isOn(first)) {
        start = place(raw[first].x, raw[first].y);
        from = first + 1;
    } else if (isOn(last)) {
        start = place(raw[last].x, raw[last].y);
        to = last - 1;
    } else {
        start = place((raw[first].x + raw[last].x) / 2, (raw[first].y + raw[last].y) / 2);
    }
    std::vector<DevPoint> seq;
    seq.reserve(static_cast<size_t>(to - from + 2));
    for (int i = from; i <= to; ++i)
        seq.push_back({place(raw[i].x, raw[i].y), raw[i].tag});
    seq.push_back({start, TGlyphOutline::On});

    ContourBuilder b(out.AddKontur(), start);
    size_t i = 0;
    while (i < seq.size()) {
        const TGlyphOutline::Tag tag = seq[i].tag;
        if (tag == TGlyphOutline::On) {
            b.LineTo(seq[i++].p);
            continue;
        }
        // A run of off-curve points of one kind and the on-curve point
        // after it.
        std::vector<QPoint> run;
        while (i < seq.size() && seq[i].tag == tag)
            run.push_back(seq[i++].p);
        const QPoint end = i < seq.size() ? seq[i++].p : start;
        if (tag == TGlyphOutline::Conic) {
            // The end joins the run so that each control has a successor: controls c0, c1 and end
            // e give QuadTo(c0, mid(c0, c1)) and then QuadTo(c1, e).
            run.push_back(end);
            const size_t n = run.size();
            for (size_t j = 0; j + 1 < n; ++j)
                b.QuadTo(run[j], j + 2 < n ? Midpoint(run[j], run[j + 1]) : run[n - 1]);
        } else {
            // Cubic controls come in pairs; an odd one out repeats itself.
            for (size_t j = 0; j < run.size(); j += 2) {
                const QPoint &c1 = run[j];
                const QPoint &c2 = j + 1 < run.size() ? run[j + 1] : run[j];
                // Four controls r0 ... r3 give Cubic(r0, r1, mid(r1, r2)) and then Cubic(r2, r3,
                // end).
                const QPoint e = j + 2 < run.size() ? Midpoint(c2, run[j + 2]) : end;
                b.CubicTo(c1, c2, e);
            }
        }
    }
    b.LineTo(start);
}

} // namespace

void AppendGlyphOutline(const TGlyphOutline &outline, const QPoint &origin, TKonturList &out)
{
    const int count = static_cast<int>(outline.points.size());
    int first = 0;
    for (int end : outline.contourEnds) {
        // Stops at the first end that is not past the previous one or lies outside the points; the
        // contours before it are kept.
        if (end < first || end >= count)
            break;
        AppendContour(outline.points, first, end, origin, out);
        first = end + 1;
    }
    // A contour of one on-curve point, or of points that all lie at its start, has no strokes and
    // is removed here.
    out.RemoveEmpty();
}
