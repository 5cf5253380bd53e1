#pragma once
// The selection of a single label: which of its figures are selected, in the
// order they were selected, each under a key of kKeyBase plus the figure's
// index (sorting the keys gives the painting order), the count of selected
// figures per kind, and whether their handles are shown.
//
// Invariants kept by every operation:
//   - every figure in the selection is in the label's figure list;
//   - KindCount equals the per-type count of the selection;
//   - a figure's own selected flag is set exactly when it is selected.
//
// The label owns the figure list and the selection; the selection reads the
// list and tells the label after each change (the label refreshes its tool
// states then).
#include "geometry/GdiTypes.h"

#include <QPoint>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TFigure;
class TScaleCanvas;

// A rectangle in millimetres.
struct TMMRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool operator==(const TMMRect &) const = default;
};

class TLabelSelection {
public:
    // The figure kinds (type codes 1 ... 18) counted.
    static constexpr int kKinds = 18;
    // Selection keys are this plus the figure's index.
    static constexpr int kKeyBase = 100000;

    struct Entry {
        QString key;
        TFigure *figure;
    };

    // figures: the label's list, which outlives the selection; changed:
    // called after every change of the selection.
    TLabelSelection(const std::vector<std::unique_ptr<TFigure>> &figures, std::function<void()> changed);
    TLabelSelection(const TLabelSelection &) = delete;
    TLabelSelection &operator=(const TLabelSelection &) = delete;

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    // In the order of selection.
    const std::vector<Entry> &Entries() const { return m_entries; }
    TFigure &Figure(int j) const { return *m_entries.at(static_cast<std::size_t>(j)).figure; }
    const QString &Key(int j) const { return m_entries.at(static_cast<std::size_t>(j)).key; }
    // How many selected figures have the type code (1 ... 18); 0 otherwise.
    int KindCount(int typeCode) const;
    // 0 none, 1 exactly one, 2 several.
    int State() const;
    // The single selected figure, or none.
    TFigure *Single() const;
    // The indices of the selected figures in painting order.
    std::vector<int> Indices() const;
    bool HandlesShown() const { return m_handlesShown; }

    // Hides the handles and deselects every figure.
    void Clear();
    // Adds the figure at index (nothing for a bad index or a selected one).
    void Select(int index);
    // Removes entry j and hides its handles.
    void Deselect(int j);
    // Selects the figure at index, or deselects it when it is selected.
    void Toggle(int index);
    // Shows or hides the handles of every selected figure (nothing to show
    // on an empty selection).
    void SetHandles(bool on);
    // Forgets every entry without touching the figures: the caller has
    // taken them out of the list and reset their flags already.
    void Forget();
    // The keys become the figures' current indices again after the list was
    // reordered, so that sorting them keeps giving the painting order.
    void Rekey();
    // Rekeys and sorts the entries by key: painting order.
    void SortByKey();

    // The last selected figure (in selection order) under the view point; -1
    // for none.
    int Hit(const QPoint &point) const;
    // Millimetres, measured on the 1/100 mm canvas; all zeros when empty.
    TMMRect Bounds() const;
    // On the given canvas; (0, 0, 1, 1) when empty.
    TRect DeviceBounds(const TScaleCanvas &canvas) const;

    // Empty when the invariants hold, else what is wrong.
    QString CheckInvariants() const;

private:
    void CountKind(const TFigure &figure, int delta);
    int IndexOf(const TFigure *figure) const;

    const std::vector<std::unique_ptr<TFigure>> &m_figures;
    std::function<void()> m_changed;
    std::vector<Entry> m_entries;
    std::array<int, kKinds + 1> m_kindCounts{};
    bool m_handlesShown = false;
};
