/*
 * Keeps a label's selection as entries pairing a key string with a figure pointer, and mirrors it
 * in each figure's own selected flag and tracker handles. Select, Deselect, Toggle and Clear
 * update entries, flags and per-kind counts together, then call the changed callback. Forget drops
 * entries without touching figures or calling back. Keys are set on selection and refreshed by
 * Rekey, so SortByKey must run after the list is reordered to give painting order.
 */
#include "document/TLabelSelection.h"

#include "figures/TCustomTracker.h"
#include "figures/TFigure.h"
#include "geometry/TScaleCanvas.h"
#include "geometry/uMMCalcScaleCanvas.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Smallest rectangle holding both, assuming each has left <= right and top <= bottom.
TRect Unite(const TRect &a, const TRect &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

// Only a reference to the list is kept, so the list must outlive this object.
TLabelSelection::TLabelSelection(const std::vector<std::unique_ptr<TFigure>> &figures,
                                 std::function<void()> changed)
    : m_figures(figures), m_changed(std::move(changed))
{
}

// Scans from the end and returns the last position holding the pointer, or -1; only
// CheckInvariants uses it, for its message.
int TLabelSelection::IndexOf(const TFigure *figure) const
{
    for (int i = static_cast<int>(m_figures.size()) - 1; i >= 0; --i)
        if (m_figures[static_cast<std::size_t>(i)].get() == figure)
            return i;
    return -1;
}

int TLabelSelection::KindCount(int typeCode) const
{
    // Codes outside 1 ... kKinds are never counted and report 0; slot 0 of the array stays unused.
    return (typeCode >= 1 && typeCode <= kKinds) ? m_kindCounts[static_cast<std::size_t>(typeCode)] : 0;
}

int TLabelSelection::State() const
{
    return m_entries.empty() ? 0 : (m_entries.size() == 1 ? 1 : 2);
}

TFigure *TLabelSelection::Single() const
{
    return m_entries.size() == 1 ? m_entries.front().figure : nullptr;
}

std::vector<int> TLabelSelection::Indices() const
{
    std::vector<int> out;
    // Built from the figures' own flags in list order, not from the entries, so selection order
    // does not matter.
    for (int i = 0; i < static_cast<int>(m_figures.size()); ++i)
        if (m_figures[static_cast<std::size_t>(i)]->Selected())
            out.push_back(i);
    return out;
}

void TLabelSelection::CountKind(const TFigure &figure, int delta)
{
    const int t = figure.TypeTag();
    // Figures with a tag outside 1 ... kKinds can be selected but are not counted; CheckInvariants
    // uses the same range.
    if (t >= 1 && t <= kKinds)
        m_kindCounts[static_cast<std::size_t>(t)] += delta;
}

void TLabelSelection::Clear()
{
    // Handles go first, while the entries still name the figures showing them. The callback runs
    // even when nothing was selected.
    SetHandles(false);
    for (const Entry &e : m_entries)
        e.figure->Deselect();
    m_entries.clear();
    m_kindCounts.fill(0);
    m_handlesShown = false;
    m_changed();
}

void TLabelSelection::Select(int index)
{
    if (index < 0 || index >= static_cast<int>(m_figures.size()))
        return;
    TFigure &f = *m_figures[static_cast<std::size_t>(index)];
    // An already selected figure is not added again, so no figure gets two entries.
    if (f.Selected())
        return;
    // The key is fixed at selection time; index 7 gives "100007".
    m_entries.push_back({QString::number(kKeyBase + index), &f});
    f.Select();
    CountKind(f, +1);
    m_changed();
}

void TLabelSelection::Deselect(int j)
{
    if (j < 0 || j >= Count())
        return;
    TFigure *f = m_entries[static_cast<std::size_t>(j)].figure;
    f->Deselect();
    // Handles are hidden even if they were not shown; an emptied selection also resets the shown
    // flag.
    f->Tracker().HideHandles();
    CountKind(*f, -1);
    m_entries.erase(m_entries.begin() + j);
    if (m_entries.empty())
        m_handlesShown = false;
    m_changed();
}

void TLabelSelection::Toggle(int index)
{
    if (index < 0 || index >= static_cast<int>(m_figures.size()))
        return;
    const TFigure *f = m_figures[static_cast<std::size_t>(index)].get();
    if (!f->Selected()) {
        Select(index);
        return;
    }
    // An entry's position differs from the figure's list index, so the entry is found by pointer.
    for (int j = 0; j < Count(); ++j)
        if (m_entries[static_cast<std::size_t>(j)].figure == f) {
            Deselect(j);
            return;
        }
}

void TLabelSelection::SetHandles(bool on)
{
    // Turning on with no entries, or off when already hidden, does nothing, so m_handlesShown
    // records only a state that was applied.
    if ((on && m_entries.empty()) || (!on && !m_handlesShown))
        return;
    m_handlesShown = on;
    for (const Entry &e : m_entries) {
        if (on)
            e.figure->Tracker().ShowHandles();
        else
            e.figure->Tracker().HideHandles();
    }
}

void TLabelSelection::Forget()
{
    m_entries.clear();
    m_kindCounts.fill(0);
    m_handlesShown = false;
}

void TLabelSelection::Rekey()
{
    if (m_entries.empty())
        return;
    // Maps each figure pointer to its current list index so that every entry is looked up once;
    // index.at throws std::out_of_range when an entry's figure is no longer in the list.
    std::unordered_map<const TFigure *, int> index;
    index.reserve(m_figures.size());
    for (int i = 0; i < static_cast<int>(m_figures.size()); ++i)
        index.emplace(m_figures[static_cast<std::size_t>(i)].get(), i);
    for (Entry &e : m_entries)
        e.key = QString::number(kKeyBase + index.at(e.figure));
}

void TLabelSelection::SortByKey()
{
    Rekey();
    // Keys compare as strings; the base makes them six digits for indices up to 899999, so
    // "100002" sorts before "100010", which "2" and "10" would not. stable_sort keeps selection
    // order for equal keys.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry &a, const Entry &b) { return a.key < b.key; });
}

int TLabelSelection::Hit(const QPoint &point) const
{
    // Returns an entry position, not a list index; scanning from the end prefers the most recently
    // selected figure.
    for (int j = Count() - 1; j >= 0; --j)
        if (m_entries[static_cast<std::size_t>(j)].figure->HitTest(point))
            return j;
    return -1;
}

TMMRect TLabelSelection::Bounds() const
{
    if (m_entries.empty())
        return {};
    // Device rectangles are measured on the shared millimetre canvas and converted back corner by
    // corner.
    const TScaleCanvas &m = MMCalcScaleCanvas();
    TRect u = m_entries.front().figure->GetDeviceRect(m);
    for (const Entry &e : m_entries)
        u = Unite(u, e.figure->GetDeviceRect(m));
    return {m.PixelToMMX(u.left), m.PixelToMMY(u.top), m.PixelToMMX(u.right), m.PixelToMMY(u.bottom)};
}

TRect TLabelSelection::DeviceBounds(const TScaleCanvas &canvas) const
{
    if (m_entries.empty())
        return {0, 0, 1, 1};
    TRect u = m_entries.front().figure->GetDeviceRect(canvas);
    for (const Entry &e : m_entries)
        u = Unite(u, e.figure->GetDeviceRect(canvas));
    return u;
}

QString TLabelSelection::CheckInvariants() const
{
    // Checks run in this order: membership, duplicates, kind counts, then every figure's flag; the
    // first failure is returned.
    std::unordered_set<const TFigure *> inList;
    for (const auto &f : m_figures)
        inList.insert(f.get());
    std::array<int, kKinds + 1> counts{};
    std::unordered_set<const TFigure *> selected;
    for (const Entry &e : m_entries) {
        if (!inList.count(e.figure))
            return QStringLiteral("a selected figure is not in the list");
        if (!selected.insert(e.figure).second)
            return QStringLiteral("a figure is selected twice");
        const int t = e.figure->TypeTag();
        if (t >= 1 && t <= kKinds)
            ++counts[static_cast<std::size_t>(t)];
    }
    if (counts != m_kindCounts)
        return QStringLiteral("the kind counts differ from the selection");
    for (const auto &f : m_figures)
        if (f->Selected() != (selected.count(f.get()) != 0))
            return QStringLiteral("figure %1: selected flag %2 disagrees with the selection")
                .arg(IndexOf(f.get()))
                .arg(f->Selected());
    return {};
}
