#pragma once
// Undo of a single label: every editing operation records, before it changes
// anything, an item that knows how to get back; "Rückgängig" reverts the
// newest item and discards it. One list per label, no depth limit, no redo.
//
// Figures move between the label, the items and groups as std::unique_ptr,
// so each figure has exactly one owner at every moment:
//   property, create, layer-order items   own no figure;
//   delete item                           owns the figures it removed until
//                                         undo puts them back;
//   selection-to-group item               owns nothing (the group and its
//                                         members live in the label);
//   group-to-selection item               owns the dissolved group (without
//                                         members: those belong to the
//                                         label) and remembers the members;
//                                         undo hands them back to the group.
// Items hold plain pointers to figures the label owns. That is safe because
// undo is strictly last-in first-out and every change of the figure list
// records an item: when an item is reverted, everything recorded after it
// has been reverted already.
#include "figures/TFigure.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TFigureGroup;

// What the items need from the label while they revert: the figure list and
// the selection, without undo recording. The label implements it privately.
class TUndoTarget {
public:
    virtual ~TUndoTarget() = default;
    virtual int UndoFigureCount() const = 0;
    virtual TFigure *UndoFigureAt(int index) const = 0;
    // Takes the figure out of the list (nothing for a bad index).
    virtual std::unique_ptr<TFigure> UndoTakeFigure(int index) = 0;
    // Inserts at index, clamped to the list.
    virtual void UndoInsertFigure(int index, std::unique_ptr<TFigure> figure) = 0;
    // Puts the listed figures into this order; figures of the list that the
    // order does not name keep their relative order on top.
    virtual void UndoReorder(const std::vector<TFigure *> &order) = 0;
    virtual void UndoClearSelection() = 0;
    virtual void UndoSelectIndex(int index) = 0;
    virtual void UndoShowHandles() = 0;
    virtual void UndoRepaint() = 0;
};

// One figure snapshot: the figure's raw stream copy.
class TZKUndoStream {
public:
    QByteArray Data;
};

// One entry of an item: a figure, its snapshot and, where used, its index.
// Owned is set while the entry owns its figure (delete items).
class TZKUndoFigureData {
public:
    TFigure *Figure = nullptr;
    TZKUndoStream Snapshot;
    int32_t Index = 0;
    std::unique_ptr<TFigure> Owned;
};

class TZKUndoFigureList {
public:
    TZKUndoFigureData &Add();
    TZKUndoFigureData &Items(int i) const { return *m_items.at(static_cast<std::size_t>(i)); }
    int Count() const { return static_cast<int>(m_items.size()); }
    void Delete(int i);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TZKUndoFigureData>> m_items;
};

class TZKUndoItem {
public:
    virtual ~TZKUndoItem() = default;
    // The text the edit menu shows after "Rückgängig - ".
    QString Caption;
    // The kind-specific step of undo.
    virtual void Revert(TUndoTarget &label) = 0;
};

// The figures' state before a property change.
class TZKUndoPropertyItem : public TZKUndoItem {
public:
    TZKUndoFigureList Entries;
    // Adds an entry with the figure's snapshot written now.
    void AddSnapshot(TFigure &figure);
    void Revert(TUndoTarget &label) override;
};

// Figures added on top: undo releases everything above Count.
class TZKUndoCreateItem : public TZKUndoItem {
public:
    int32_t Count = 0;
    void Revert(TUndoTarget &label) override;
};

// The painting order before a layer change.
class TZKUndoSchichtenItem : public TZKUndoItem {
public:
    std::vector<TFigure *> Order;
    void Revert(TUndoTarget &label) override;
};

// Deleted figures with their indices; the item owns them.
class TZKUndoDeleteItem : public TZKUndoItem {
public:
    TZKUndoFigureList Entries;
    void Revert(TUndoTarget &label) override;
};

// A group that was formed: the former members and indices in painting order.
class TZKUndoSelectionToGroupItem : public TZKUndoItem {
public:
    TZKUndoFigureList Entries;
    TFigureGroup *Group = nullptr; // lives in the label
    void Revert(TUndoTarget &label) override;
};

// A group that was dissolved. The item owns the group, which holds no
// members meanwhile; Members and Keys say what undo gives back to it.
class TZKUndoGroupToSelectionItem : public TZKUndoItem {
public:
    TZKUndoGroupToSelectionItem();
    ~TZKUndoGroupToSelectionItem() override;
    std::unique_ptr<TFigureGroup> Group;
    int32_t Index = 0;
    std::vector<TFigure *> Members; // owned by the label
    std::vector<QString> Keys;
    void Revert(TUndoTarget &label) override;
};
