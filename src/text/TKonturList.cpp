/*
 * Holds the contours of a glyph or text block, with whole-list bounds, mapping onto the unit
 * square, and a count-prefixed stream format that wraps each TKontur's own.
 */
#include "text/TKonturList.h"

#include "core/Errors.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "geometry/OutlineMessages.h"

#include <cmath>

namespace {
// The stroke count of an (empty) contour.
constexpr qsizetype kMinKonturBytes = 4;
} // namespace

void TKonturList::Delete(int index)
{
    // An index outside the list is ignored.
    if (index < 0 || index >= KonturCount())
        return;
    m_konturen.erase(m_konturen.begin() + index);
}

TKontur &TKonturList::AddKontur()
{
    return m_konturen.emplace_back();
}

void TKonturList::DeleteLast()
{
    if (!m_konturen.empty())
        m_konturen.pop_back();
}

void TKonturList::RemoveEmpty()
{
    std::erase_if(m_konturen, [](const TKontur &k) { return k.StrokeCount() == 0; });
}

TFloatRect TKonturList::Bounds() const
{
    if (m_konturen.empty())
        return {};
    TFloatRect r = m_konturen.front().Bounds();
    for (const TKontur &k : m_konturen)
        r = UnionRect(r, k.Bounds());
    return r;
}

void TKonturList::Normalize()
{
    const TFloatRect b = Bounds();
    float w = std::fabs(b.right - b.left);
    float h = std::fabs(b.bottom - b.top);
    // Example: bounds with left 10, top 20, right 30 and bottom 20 give w = 20 and h = 0, which
    // becomes 1, so the point (20, 20) becomes (0.5, 0).
    if (w == 0.0f)
        w = 1.0f;
    if (h == 0.0f)
        h = 1.0f;
    for (TKontur &k : m_konturen)
        for (TStroke &s : k.Strokes())
            for (int i = 0; i < s.UsedPoints(); ++i) {
                TSinglePoint &p = s.Point(i);
                p.x = (p.x - b.left) / w;
                p.y = (p.y - b.top) / h;
            }
}

void TKonturList::WriteTo(TByteWriter &out) const
{
    out.WriteI32(KonturCount());
    for (const TKontur &k : m_konturen)
        k.WriteTo(out);
}

void TKonturList::ReadFrom(TByteReader &in)
{
    m_konturen.clear();
    const int32_t count = in.ReadI32();
    // Each contour needs at least its 4-byte count, so a count above a quarter of the remaining
    // bytes cannot be valid.
    if (count < 0 || count > in.Remaining() / kMinKonturBytes)
        throw EReadError(
            OutlineMessages::DamagedContours(QStringLiteral("Konturanzahl %1 ist ungültig").arg(count)));
    std::vector<TKontur> konturen(static_cast<size_t>(count));
    for (TKontur &k : konturen)
        k.ReadFrom(in);
    // m_konturen is replaced only after every contour has been read, so a throw from
    // TKontur::ReadFrom leaves the list cleared.
    m_konturen = std::move(konturen);
}
