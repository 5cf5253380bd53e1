/*
 * Reverts the undo items of a label through the TUndoTarget interface, with one Revert per item
 * kind. Every Revert but the layer-order one first clears the label's selection and changes the
 * figure list only through the Undo* calls. It invalidates the figures it moves or rewrites, then
 * selects the figures it brought back and shows their handles. Figures move as std::unique_ptr
 * between the label, delete-item entries and groups. Property and group items find their figures
 * in the label by pointer, using a hash map for many lookups and a backward scan for one.
 */
#include "document/uZKUndo.h"

#include "core/Errors.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "figures/TFigureGroup.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Figure -> index in the label's list, built once per undo so that reverting
// thousands of entries stays linear.
std::unordered_map<const TFigure *, int> IndexMap(const TUndoTarget &label)
{
    std::unordered_map<const TFigure *, int> map;
    const int n = label.UndoFigureCount();
    map.reserve(static_cast<std::size_t>(n));
    // If a pointer appears twice, emplace keeps the first index found.
    for (int i = 0; i < n; ++i)
        map.emplace(label.UndoFigureAt(i), i);
    return map;
}

// Scans from the top of the list down, so the topmost match wins; -1 when the figure is not in the
// list.
int IndexOf(const TUndoTarget &label, const TFigure *figure)
{
    for (int i = label.UndoFigureCount() - 1; i >= 0; --i)
        if (label.UndoFigureAt(i) == figure)
            return i;
    return -1;
}

} // namespace

// --- TZKUndoFigureList --------------------------------------------------------------

TZKUndoFigureData &TZKUndoFigureList::Add()
{
    // Entries live on the heap, so the returned reference stays valid while later Adds or Deletes
    // of other entries reshape the vector.
    m_items.push_back(std::make_unique<TZKUndoFigureData>());
    return *m_items.back();
}

// Out-of-range indices are ignored; erasing destroys the entry together with any figure it still
// holds in Owned.
void TZKUndoFigureList::Delete(int i)
{
    if (i >= 0 && i < Count())
        m_items.erase(m_items.begin() + i);
}

// --- property ---------------------------------------------------------------------------

void TZKUndoPropertyItem::AddSnapshot(TFigure &figure)
{
    // The entry keeps a plain pointer to the figure and a byte copy of its current stream state,
    // which Revert reads back into that same figure.
    TZKUndoFigureData &e = Entries.Add();
    e.Figure = &figure;
    TByteWriter out;
    figure.WriteToStream(out);
    e.Snapshot.Data = out.TakeData();
}

void TZKUndoPropertyItem::Revert(TUndoTarget &label)
{
    label.UndoClearSelection();
    // The map is built once. A property revert never changes the list, so its indices stay valid
    // for the whole loop.
    const auto indices = IndexMap(label);
    for (int i = 0; i < Entries.Count(); ++i) {
        TZKUndoFigureData &e = Entries.Items(i);
        const auto it = indices.find(e.Figure);
        if (it == indices.end())
            continue; // no longer in the label
        // Invalidating before the read marks the current state's area; the call after the read
        // marks the restored one.
        e.Figure->Invalidate();
        try {
            TByteReader in(e.Snapshot.Data);
            e.Figure->ReadFromStream(in);
        } catch (const EReadError &) {
            // The figure's own copy did not read back (it checks before it
            // changes anything): the figure stays as it is.
        }
        // Selects by the mapped index unless the figure already reports itself selected.
        if (!e.Figure->Selected())
            label.UndoSelectIndex(it->second);
        e.Figure->Invalidate();
    }
    label.UndoShowHandles();
}

// --- create -------------------------------------------------------------------------------

void TZKUndoCreateItem::Revert(TUndoTarget &label)
{
    label.UndoClearSelection();
    // Count is the list size before the creation. Indices from Count upward are taken from the top
    // down, so a removal never shifts an index still to visit. Example: Count 3 with 5 figures
    // takes index 4, then 3. A negative Count is treated as 0.
    for (int i = label.UndoFigureCount() - 1; i >= std::max(Count, 0); --i) {
        std::unique_ptr<TFigure> f = label.UndoTakeFigure(i);
        // The taken figure is invalidated and then destroyed at the end of the pass.
        if (f)
            f->Invalidate();
    }
}

// --- layer order ------------------------------------------------------------------------------

void TZKUndoSchichtenItem::Revert(TUndoTarget &label)
{
    label.UndoReorder(Order);
    label.UndoRepaint();
}

// --- delete ----------------------------------------------------------------------------------------

void TZKUndoDeleteItem::Revert(TUndoTarget &label)
{
    label.UndoClearSelection();
    std::vector<int> inserted;
    // Walks the entries from last to first. Each owned figure goes back at its recorded index,
    // clamped to the current size. Example: inserting at 5 and then at 2 turns the tracked indices
    // {5} into {6, 2}.
    for (int i = Entries.Count() - 1; i >= 0; --i) {
        TZKUndoFigureData &e = Entries.Items(i);
        if (e.Owned) {
            const int at = std::clamp(e.Index, 0, label.UndoFigureCount());
            // The raw pointer is taken before the move, because Owned is empty afterwards.
            TFigure *f = e.Owned.get();
            label.UndoInsertFigure(at, std::move(e.Owned));
            f->Invalidate();
            // Later insertions below shift the figures already back.
            for (int &k : inserted)
                if (k >= at)
                    ++k;
            inserted.push_back(at);
        }
        // Each entry is deleted after use, so the item ends empty; deleting while walking down
        // leaves the lower indices unchanged.
        Entries.Delete(i);
    }
    // Selection waits until every insertion is done, when the tracked indices are final.
    for (int k : inserted)
        label.UndoSelectIndex(k);
    label.UndoShowHandles();
}

// --- selection to group ------------------------------------------------------------------------------

void TZKUndoSelectionToGroupItem::Revert(TUndoTarget &label)
{
    label.UndoClearSelection();
    std::vector<std::unique_ptr<TFigure>> members;
    const int g = IndexOf(label, Group);
    if (g >= 0) {
        std::unique_ptr<TFigure> owned = label.UndoTakeFigure(g);
        auto *group = static_cast<TFigureGroup *>(owned.get());
        group->Invalidate();
        members = group->TakeMembers();
        // The group goes here, after its members left it.
    }
    // Cleared whether or not the group was found; the group itself is destroyed when owned leaves
    // its scope.
    Group = nullptr;
    std::vector<int> inserted;
    // Same clamp-insert-shift bookkeeping as the delete revert.
    auto insert = [&](int index, std::unique_ptr<TFigure> f) {
        const int at = std::clamp(index, 0, label.UndoFigureCount());
        TFigure *raw = f.get();
        label.UndoInsertFigure(at, std::move(f));
        raw->Invalidate();
        for (int &k : inserted)
            if (k >= at)
                ++k;
        inserted.push_back(at);
    };
    for (int i = 0; i < Entries.Count(); ++i) {
        TZKUndoFigureData &e = Entries.Items(i);
        const auto it = std::find_if(members.begin(), members.end(),
                                     [&](const std::unique_ptr<TFigure> &m) { return m.get() == e.Figure; });
        // Moving a member out leaves a null in members, so the loop that follows skips it.
        if (it != members.end())
            insert(e.Index, std::move(*it));
    }
    // Members the entries do not name (none, as long as every change records
    // its item) stay in the label on top instead of being lost.
    for (std::unique_ptr<TFigure> &m : members)
        if (m)
            insert(label.UndoFigureCount(), std::move(m));
    for (int k : inserted)
        label.UndoSelectIndex(k);
    label.UndoShowHandles();
}

// --- group to selection ---------------------------------------------------------------------------------

TZKUndoGroupToSelectionItem::TZKUndoGroupToSelectionItem() = default;

// The group holds no members while the item keeps it, so releasing it
// releases no figure of the label.
TZKUndoGroupToSelectionItem::~TZKUndoGroupToSelectionItem() = default;

void TZKUndoGroupToSelectionItem::Revert(TUndoTarget &label)
{
    label.UndoClearSelection();
    // Without an owned group only the selection is cleared.
    if (!Group)
        return;
    // taken runs parallel to Members, so the group receives its members in Members order whatever
    // their order in the list.
    std::vector<std::unique_ptr<TFigure>> taken(Members.size());
    // Downward, so taking a figure never shifts an index still to visit.
    for (int i = label.UndoFigureCount() - 1; i >= 0; --i) {
        const auto it = std::find(Members.begin(), Members.end(), label.UndoFigureAt(i));
        if (it != Members.end()) {
            auto &slot = taken[static_cast<std::size_t>(it - Members.begin())];
            slot = label.UndoTakeFigure(i);
            slot->Invalidate();
        }
    }
    for (std::size_t i = 0; i < taken.size(); ++i)
        if (taken[i])
            Group->AddMember(Keys[i], std::move(taken[i]));
    // Index is clamped after the members have left the list.
    const int at = std::clamp(Index, 0, label.UndoFigureCount());
    TFigure *group = Group.get();
    label.UndoInsertFigure(at, std::move(Group));
    group->Invalidate();
    label.UndoSelectIndex(at);
    label.UndoShowHandles();
}
