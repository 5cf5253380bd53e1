#pragma once
// The recording of a single label's undo items: before an editing operation
// changes anything it records an item (the selected figures' snapshots, the
// figure count, or the painting order), and "Rückgängig" takes the newest
// item back. Recording can be suspended for the length of a compound
// operation, so that it leaves one item, and while an item is reverted.
//
// The items live here, in order; the label reverts them (it owns the figure
// list the items change) and builds the items of the operations that move
// figures between the list and the item (delete, group, ungroup).
#include "document/uZKUndo.h"

#include <QString>
#include <memory>
#include <vector>

class TFigure;
class TLabelSelection;

class TUndoRecorder {
public:
    // figures and selection: the label's, which outlive the recorder.
    TUndoRecorder(const std::vector<std::unique_ptr<TFigure>> &figures, const TLabelSelection &selection);
    TUndoRecorder(const TUndoRecorder &) = delete;
    TUndoRecorder &operator=(const TUndoRecorder &) = delete;

    bool Suspended() const { return m_suspended > 0; }

    // Suspends undo recording for its lifetime (also when an exception
    // leaves the compound operation).
    class Suspension {
    public:
        explicit Suspension(TUndoRecorder &recorder) : m_recorder(recorder) { ++m_recorder.m_suspended; }
        ~Suspension() { --m_recorder.m_suspended; }
        Suspension(const Suspension &) = delete;
        Suspension &operator=(const Suspension &) = delete;

    private:
        TUndoRecorder &m_recorder;
    };

    // Each does nothing while recording is suspended. The captions are text
    // keys.
    // The snapshots of the selected figures.
    void RecordProperty(const QString &captionKey);
    // The figure count: undo releases the figures added above it.
    void RecordCreate(const QString &captionKey);
    // The painting order.
    void RecordLayers(const QString &captionKey);
    // An item the label built; the caller checks Suspended first.
    void Append(std::unique_ptr<TZKUndoItem> item);

    int Count() const { return static_cast<int>(m_items.size()); }
    const TZKUndoItem &Item(int i) const { return *m_items.at(static_cast<std::size_t>(i)); }
    // The newest item's caption; empty without an item.
    QString Caption() const;
    // The edit menu's entry: "Rückgängig" alone when the list is empty
    // (disabled), else "Rückgängig - " and the caption.
    QString MenuText() const;
    bool MenuEnabled() const { return !m_items.empty(); }

    // Drops the newest item (a command that changed nothing).
    void DropLast();
    // Takes the newest item off the list for the label to revert; none when
    // the list is empty.
    std::unique_ptr<TZKUndoItem> TakeLast();
    // Drops every item (their figures released), as after loading.
    void Clear();

private:
    const std::vector<std::unique_ptr<TFigure>> &m_figures;
    const TLabelSelection &m_selection;
    std::vector<std::unique_ptr<TZKUndoItem>> m_items;
    int m_suspended = 0;
};
