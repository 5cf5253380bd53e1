/*
 * Holds a gradient as stops of position 0…100 and colour that the palette owns, with each stop
 * reporting its own changes back to it. Every change runs Changed, which re-sorts the stops, marks
 * the colour table stale and calls the change callback. Between BeginUpdate and EndUpdate the
 * callback is held back and fires once at the end instead. ColorTable spreads the stops over an
 * intermediate table with eased blends and solid end bands for the border, then samples the
 * requested number of colours from it; ColorAt caches that result. Stops are read and written
 * through a binary stream and an ini section.
 */
#include "geometry/TGradientpalette.h"

#include "core/Errors.h"
#include "core/Rounding.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "core/TMyMemIniFile.h"
#include "geometry/FillTexts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

int ClampPosition(int position)
{
    return std::clamp(position, 0, 100);
}

// One component between two stops: c0 + round((c1 - c0) * w).
int Blend(int c0, int c1, double w)
{
    // Example: 0 to 255 at w = 0.5 gives 127.5, which rounds half-even to 128.
    return std::clamp(c0 + Rounding::RoundHalfEven((c1 - c0) * w), 0, 255);
}

TColor BlendColor(TColor c0, TColor c1, double w)
{
    return TColor::FromRgb(Blend(c0.Red(), c1.Red(), w), Blend(c0.Green(), c1.Green(), w),
                           Blend(c0.Blue(), c1.Blue(), w));
}

const TColor kBlack = TColor::FromRgb(0, 0, 0);
const TColor kWhite = TColor::FromRgb(255, 255, 255);

} // namespace

// --- TGradientEntry --------------------------------------------------------

void TGradientEntry::SetPosition(int position)
{
    position = ClampPosition(position);
    if (position == m_position)
        return;
    m_position = position;
    // Changed re-sorts, so this entry's index in the palette may change.
    m_owner->Changed();
}

void TGradientEntry::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_owner->Changed();
}

// --- TGradientpalette ------------------------------------------------------

TGradientpalette::TGradientpalette() : TGradientpalette(0, kBlack, 100, kWhite) {}

TGradientpalette::TGradientpalette(int position0, TColor color0, int position1, TColor color1)
{
    // Positions are clamped and then sorted, so (100, black, 0, white) puts white first.
    m_stops.push_back(
        std::unique_ptr<TGradientEntry>(new TGradientEntry(this, ClampPosition(position0), color0)));
    m_stops.push_back(
        std::unique_ptr<TGradientEntry>(new TGradientEntry(this, ClampPosition(position1), color1)));
    SortStops();
}

TGradientpalette::TGradientpalette(const TGradientpalette &other)
{
    m_colorCount = other.m_colorCount;
    m_border = other.m_border;
    // The new entries point to this palette, not to other; the change callback is not copied.
    for (const auto &s : other.m_stops)
        m_stops.push_back(
            std::unique_ptr<TGradientEntry>(new TGradientEntry(this, s->m_position, s->m_color)));
}

TGradientpalette &TGradientpalette::operator=(const TGradientpalette &other)
{
    if (this != &other) {
        // Assign nests its own update bracket, so Assign and SetBorder together fire the callback
        // once.
        BeginUpdate();
        Assign(other);
        SetBorder(other.m_border);
        EndUpdate();
    }
    return *this;
}

TGradientpalette::~TGradientpalette() = default;

void TGradientpalette::SortStops()
{
    // Stable: stops at equal positions keep insertion order, so a new stop lands after existing
    // ones at the same position.
    std::stable_sort(m_stops.begin(), m_stops.end(),
                     [](const auto &a, const auto &b) { return a->m_position < b->m_position; });
}

void TGradientpalette::Changed()
{
    SortStops();
    m_dirty = true;
    if (m_suspended > 0) {
        // Remembered so that the outermost EndUpdate can report the change once.
        m_changedWhileSuspended = true;
        return;
    }
    if (m_onChange)
        m_onChange();
}

void TGradientpalette::BeginUpdate()
{
    ++m_suspended;
}

void TGradientpalette::EndUpdate()
{
    // An unmatched EndUpdate is ignored rather than driving the count negative.
    if (m_suspended == 0)
        return;
    if (--m_suspended == 0 && m_changedWhileSuspended) {
        m_changedWhileSuspended = false;
        Changed();
    }
}

TGradientEntry *TGradientpalette::AddStop(int position, TColor color)
{
    m_stops.push_back(
        std::unique_ptr<TGradientEntry>(new TGradientEntry(this, ClampPosition(position), color)));
    // The pointer is taken before Changed re-sorts; the entry object itself does not move, only
    // its owning pointer.
    TGradientEntry *entry = m_stops.back().get();
    Changed();
    return entry;
}

void TGradientpalette::RemoveStop(TGradientEntry *entry)
{
    auto it =
        std::find_if(m_stops.begin(), m_stops.end(), [entry](const auto &s) { return s.get() == entry; });
    // An entry that does not belong to this palette is ignored.
    if (it == m_stops.end())
        return;
    m_stops.erase(it);
    Changed();
}

void TGradientpalette::ClearStops()
{
    if (m_stops.empty())
        return;
    m_stops.clear();
    Changed();
}

void TGradientpalette::SetColorCount(int n)
{
    // Example: 0 becomes 1.
    n = std::clamp(n, 1, kMaxColorCount);
    if (n == m_colorCount)
        return;
    m_colorCount = n;
    Changed();
}

void TGradientpalette::SetBorder(double border)
{
    // NaN and infinities become 0.
    border = std::isfinite(border) ? std::clamp(border, 0.0, kMaxBorder) : 0.0;
    if (border == m_border)
        return;
    m_border = border;
    Changed();
}

void TGradientpalette::Assign(const TGradientpalette &other)
{
    if (this == &other)
        return;
    BeginUpdate();
    m_colorCount = other.m_colorCount;
    // Entries handed out earlier are destroyed here.
    m_stops.clear();
    for (const auto &s : other.m_stops)
        m_stops.push_back(
            std::unique_ptr<TGradientEntry>(new TGradientEntry(this, s->m_position, s->m_color)));
    Changed();
    EndUpdate();
}

bool TGradientpalette::SameAs(const TGradientpalette &other) const
{
    // Compares in stored order and compares border exactly.
    if (m_colorCount != other.m_colorCount || m_border != other.m_border ||
        m_stops.size() != other.m_stops.size())
        return false;
    for (size_t i = 0; i < m_stops.size(); ++i)
        if (m_stops[i]->m_position != other.m_stops[i]->m_position ||
            !(m_stops[i]->m_color == other.m_stops[i]->m_color))
            return false;
    return true;
}

void TGradientpalette::EnforceEnds()
{
    BeginUpdate();
    // Missing stops are added as black at 0. A lone white stop at 40 becomes black 0 → white 100;
    // no stops at all give solid black.
    while (m_stops.size() < 2)
        m_stops.push_back(std::unique_ptr<TGradientEntry>(new TGradientEntry(this, 0, kBlack)));
    SortStops();
    // Written directly, because Changed below re-sorts and reports once.
    m_stops.front()->m_position = 0;
    m_stops.back()->m_position = 100;
    Changed();
    EndUpdate();
}

std::vector<TColor> TGradientpalette::ColorTable(int colorCount, double border) const
{
    colorCount = std::clamp(colorCount, 1, kMaxColorCount);
    border = std::isfinite(border) ? std::clamp(border, 0.0, kMaxBorder) : 0.0;

    std::array<TColor, kIntermediateSize> inter{};
    if (!m_stops.empty()) {
        // The stops are kept sorted; a copy keeps this function const and
        // independent of a caller that changed positions behind our back.
        std::vector<const TGradientEntry *> stops;
        for (const auto &s : m_stops)
            stops.push_back(s.get());
        std::stable_sort(stops.begin(), stops.end(),
                         [](const auto *a, const auto *b) { return a->m_position < b->m_position; });

        // Example: border 0.1 gives a = 25 and z = 230. Entries up to 25 take the first colour,
        // entries from 230 on take the last, and the stops are spread over the 205 entries
        // between.
        const int a = Rounding::Trunc(border * 255.0);
        const int z = 255 - Rounding::Trunc(border * 255.0);
        for (int k = 0; k <= a && k < kIntermediateSize; ++k)
            inter[k] = stops.front()->m_color;
        for (int k = z; k < kIntermediateSize; ++k)
            inter[k] = stops.back()->m_color;
        const int span = z - a;

        // Positions are kept within 0 ... 100, but the indices are clamped
        // as well, so no stop can ever write outside the table.
        for (size_t i = 0; i + 1 < stops.size(); ++i) {
            const TColor c0 = stops[i]->m_color;
            const TColor c1 = stops[i + 1]->m_color;
            const int p0 =
                std::clamp(a + Rounding::MulDiv(span, stops[i]->m_position, 100), 0, kIntermediateSize - 1);
            const int p1 = std::clamp(a + Rounding::MulDiv(span, stops[i + 1]->m_position, 100), 0,
                                      kIntermediateSize - 1);
            if (p0 == p1) {
                // Stops that land on the same index leave their half-way mix there.
                inter[p0] = BlendColor(c0, c1, 0.5);
            } else if (p1 > p0) {
                for (int k = p0; k <= p1; ++k) {
                    const double t = double(k - p0) / double(p1 - p0);
                    // Smoothstep t²(3 − 2t): at t = 0.25 the weight is 0.156, so colours change
                    // slowly near each stop.
                    inter[k] = BlendColor(c0, c1, t * t * (3.0 - 2.0 * t));
                }
            }
        }
    }

    std::vector<TColor> table(static_cast<size_t>(colorCount));
    for (int j = 0; j < colorCount; ++j) {
        // A count of 1 would divide by zero: it takes entry 0.
        const int index = colorCount > 1 ? Rounding::MulDiv(kIntermediateSize - 1, j, colorCount - 1) : 0;
        table[static_cast<size_t>(j)] =
            inter[static_cast<size_t>(std::clamp(index, 0, kIntermediateSize - 1))];
    }
    return table;
}

void TGradientpalette::BuildTable() const
{
    m_table = ColorTable(m_colorCount, m_border);
    m_dirty = false;
}

TColor TGradientpalette::ColorAt(int i) const
{
    // Rebuilt when stale or when the colour count no longer matches the cached size.
    if (m_dirty || static_cast<int>(m_table.size()) != m_colorCount)
        BuildTable();
    // Out-of-range indices take the nearest end: -5 gives the first colour.
    return m_table[static_cast<size_t>(std::clamp(i, 0, m_colorCount - 1))];
}

void TGradientpalette::ReadFromStream(TByteReader &in)
{
    const int32_t n = in.ReadI32();
    // Each stop needs 8 bytes, so a count larger than the remaining bytes allow is refused before
    // anything is cleared or allocated. Example: 10 stops with 40 bytes left.
    if (n < 0 || n > in.Remaining() / 8)
        throw EReadError(FillTexts::DamagedRecord(FillTexts::BadStopCount(n)));
    BeginUpdate();
    try {
        m_stops.clear();
        for (int32_t i = 0; i < n; ++i) {
            const int position = ClampPosition(in.ReadI32());
            const TColor color = TColor::FromRef(in.ReadU32());
            m_stops.push_back(std::unique_ptr<TGradientEntry>(new TGradientEntry(this, position, color)));
        }
        EnforceEnds();
    } catch (...) {
        EnforceEnds();
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TGradientpalette::WriteToStream(TByteWriter &out) const
{
    // Only the stops go into this block, in sorted order; colour count and border are not part of
    // it.
    out.WriteI32(static_cast<int32_t>(m_stops.size()));
    for (const auto &s : m_stops) {
        out.WriteI32(s->m_position);
        out.WriteI32(s->m_color.Stored());
    }
}

void TGradientpalette::ReadFromIni(const TMyMemIniFile &ini, const QString &section)
{
    BeginUpdate();
    // A missing "Streifen" key gives 255, which SetColorCount then clamps.
    SetColorCount(ReadIniInteger(ini, section, QStringLiteral("Streifen"), 255));
    // A missing count gives -1, so no stops are read and EnforceEnds yields solid black.
    const int n =
        std::clamp(ReadIniInteger(ini, section, QStringLiteral("PalNumColor"), -1), -1, kMaxIniStops);
    m_stops.clear();
    for (int i = 0; i < n; ++i) {
        const int position = ReadIniInteger(ini, section, QStringLiteral("PalPos%1").arg(i), 0);
        const int color = ReadIniInteger(ini, section, QStringLiteral("PalColor%1").arg(i), 0xFFFFFF);
        m_stops.push_back(std::unique_ptr<TGradientEntry>(new TGradientEntry(
            this, ClampPosition(position), TColor::FromRef(static_cast<uint32_t>(color)))));
    }
    EnforceEnds();
    EndUpdate();
}

void TGradientpalette::WriteToIni(TMyMemIniFile &ini, const QString &section) const
{
    // Written as decimal text; ReadIniInteger also accepts $ and 0x hexadecimal.
    ini.WriteString(section, QStringLiteral("Streifen"), QString::number(m_colorCount));
    ini.WriteString(section, QStringLiteral("PalNumColor"), QString::number(m_stops.size()));
    for (size_t i = 0; i < m_stops.size(); ++i) {
        ini.WriteString(section, QStringLiteral("PalPos%1").arg(i), QString::number(m_stops[i]->m_position));
        ini.WriteString(section, QStringLiteral("PalColor%1").arg(i),
                        QString::number(m_stops[i]->m_color.Stored()));
    }
}

int TGradientpalette::ReadIniInteger(const TMyMemIniFile &ini, const QString &section, const QString &key,
                                     int def)
{
    // Examples: "$FF" gives 255, "0x1A" gives 26, and "12abc" gives def.
    const QString text = ini.ReadString(section, key, QString()).trimmed();
    if (text.isEmpty())
        return def;
    bool ok = false;
    int value = 0;
    if (text.startsWith(QLatin1Char('$')))
        value = static_cast<int>(text.mid(1).toUInt(&ok, 16));
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = static_cast<int>(text.mid(2).toUInt(&ok, 16));
    else
        value = text.toInt(&ok, 10);
    return ok ? value : def;
}
