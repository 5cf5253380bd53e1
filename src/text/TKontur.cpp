/*
 * Builds a contour by appending typed strokes, measures its bounds over every used point, and
 * writes or reads it in the fixed stroke layout. The append methods take strokes in any order.
 * Reading instead rejects damaged counts, kinds and coordinates.
 */
#include "text/TKontur.h"

#include "core/Errors.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "geometry/OutlineMessages.h"

#include <algorithm>
#include <cmath>

namespace {
// Kind (4 bytes) and six singles.
constexpr qsizetype kStrokeBytes = 28;

// NaN and infinities are rejected here, so bounds and flattening never see them.
float ReadCoordinate(TByteReader &in)
{
    const float v = in.ReadFloat();
    if (!std::isfinite(v))
        throw EReadError(
            OutlineMessages::DamagedContours(QStringLiteral("Koordinate ist keine endliche Zahl")));
    return v;
}
} // namespace

void TKontur::MoveTo(float x, float y)
{
    m_strokes.push_back({TStrokeKind::MoveTo, {x, y}, {}, {}});
}

void TKontur::LineTo(float x, float y)
{
    m_strokes.push_back({TStrokeKind::LineTo, {x, y}, {}, {}});
}

void TKontur::QuadTo(float cx, float cy, float x, float y)
{
    m_strokes.push_back({TStrokeKind::Quadratic, {cx, cy}, {x, y}, {}});
}

void TKontur::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y)
{
    m_strokes.push_back({TStrokeKind::Cubic, {c1x, c1y}, {c2x, c2y}, {x, y}});
}

TFloatRect TKontur::Bounds() const
{
    if (m_strokes.empty())
        return {};
    const TSinglePoint &first = m_strokes.front().p1;
    TFloatRect r{first.x, first.y, first.x, first.y};
    for (const TStroke &s : m_strokes)
        for (int i = 0; i < s.UsedPoints(); ++i) {
            const TSinglePoint &p = s.Point(i);
            r.left = std::min(r.left, p.x);
            r.top = std::min(r.top, p.y);
            r.right = std::max(r.right, p.x);
            r.bottom = std::max(r.bottom, p.y);
        }
    return r;
}

void TKontur::WriteTo(TByteWriter &out) const
{
    out.WriteI32(StrokeCount());
    for (const TStroke &s : m_strokes) {
        out.WriteI32(static_cast<int32_t>(s.kind));
        // Unused points are written as they are stored, so every stroke takes 4 + 6 × 4 = 28
        // bytes, the size that the reader's count check relies on.
        for (const TSinglePoint *p : {&s.p1, &s.p2, &s.p3}) {
            out.WriteFloat(p->x);
            out.WriteFloat(p->y);
        }
    }
}

void TKontur::ReadFrom(TByteReader &in)
{
    m_strokes.clear();
    const int32_t count = in.ReadI32();
    // Each stroke needs 28 bytes, so with 60 bytes left at most 2 strokes can follow. A larger
    // count is rejected before any memory is reserved.
    if (count < 0 || count > in.Remaining() / kStrokeBytes)
        throw EReadError(
            OutlineMessages::DamagedContours(QStringLiteral("Segmentanzahl %1 ist ungültig").arg(count)));
    std::vector<TStroke> strokes;
    strokes.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t kind = in.ReadI32();
        if (kind < 0 || kind > 3)
            throw EReadError(
                OutlineMessages::DamagedContours(QStringLiteral("Segmentart %1 ist ungültig").arg(kind)));
        TStroke s;
        s.kind = static_cast<TStrokeKind>(kind);
        for (TSinglePoint *p : {&s.p1, &s.p2, &s.p3}) {
            p->x = ReadCoordinate(in);
            p->y = ReadCoordinate(in);
        }
        strokes.push_back(s);
    }
    // Strokes are gathered locally and m_strokes was cleared first, so a throw midway leaves the
    // contour empty rather than half read.
    m_strokes = std::move(strokes);
}
