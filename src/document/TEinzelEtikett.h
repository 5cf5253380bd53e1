#pragma once
// A single label ("Design"): the ordered figures drawn on one label of the
// sheet, the current selection, the undo list and the field list and
// placeholder table of the field texts. Every editing command of the editor
// that changes figures goes through an operation here: it records one undo
// item first, changes the selected figures and marks the label modified.
//
// Invariants kept by every operation:
//   - every figure in the selection is in Figures;
//   - KindCounts equals the per-type count of the selection;
//   - a figure's own selected flag is set exactly when it is selected.
//
// The label reaches its window only through ViewContext (none in tests and
// ravelin-batch: the measuring canvas stands in, repainting and tool states
// do nothing), the user through UiServices() and the dialog registry, its
// document through TLabelDocument and the clipboard through TLabelClipboard.
#include "core/TColor.h"
#include "document/uZKUndo.h"
#include "geometry/GdiTypes.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TEtikett;
class TFeldListe;
class TFigure;
class TFillData;
class TScaleCanvas;
class TSuchTabelle;
class TTypedFieldWriter;
class ViewContext;
class TEinzelEtikett;

// The document a label belongs to, as the label sees it.
class TLabelDocument {
public:
    virtual ~TLabelDocument() = default;
    // A label was modified: the document is modified too.
    virtual void LabelModified(TEinzelEtikett &label) = 0;
    // The document's stock (the label's width and height, ring layouts).
    virtual const TEtikett &Stock() const = 0;
};

// The clipboard code of the document file format: the label only hands it
// the selection and takes the figures it reads.
class TLabelClipboard {
public:
    virtual ~TLabelClipboard() = default;
    // Writes the selection (SaveSelection) to the clipboard; false when that
    // failed.
    virtual bool CopyFigures(const TEinzelEtikett &label) = 0;
    // Reads the figures on the clipboard for the label (its window owns
    // them; a pasted picture is placed on it); none when there are none.
    virtual std::vector<std::unique_ptr<TFigure>> PasteFigures(const TEinzelEtikett &label) = 0;
};

// A rectangle in millimetres.
struct TMMRect {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool operator==(const TMMRect &) const = default;
};

class TEinzelEtikett : private TUndoTarget {
public:
    static constexpr int kKinds = 18;
    // Selection keys are this plus the figure's index.
    static constexpr int kSelectionKeyBase = 100000;

    // view: the document window (none headless); document: none until the
    // document exists.
    explicit TEinzelEtikett(ViewContext *view = nullptr, TLabelDocument *document = nullptr);
    ~TEinzelEtikett() override;
    TEinzelEtikett(const TEinzelEtikett &) = delete;
    TEinzelEtikett &operator=(const TEinzelEtikett &) = delete;

    // The clipboard code; none until the document's file format installs it
    // (copy, cut and paste then beep).
    static void SetClipboard(TLabelClipboard *clipboard);

    // --- fields -----------------------------------------------------------------
    ViewContext *View() const { return m_view; }
    // Also moves every figure into that window.
    void SetView(ViewContext *view);
    TLabelDocument *Document() const { return m_document; }
    void SetDocument(TLabelDocument *document) { m_document = document; }
    bool HandlesShown() const { return m_handlesShown; }
    bool Modified() const { return m_modified; }
    // Switching on also marks the document modified; the same value does
    // nothing.
    void SetModified(bool on);
    int FigureCount() const { return static_cast<int>(m_figures.size()); }
    TFigure &Figure(int index) const { return *m_figures.at(static_cast<std::size_t>(index)); }
    int IndexOf(const TFigure *figure) const;
    int SelectionCount() const { return static_cast<int>(m_selection.size()); }
    TFigure &SelectedFigure(int j) const { return *m_selection.at(static_cast<std::size_t>(j)).figure; }
    const QString &SelectionKey(int j) const { return m_selection.at(static_cast<std::size_t>(j)).key; }
    // How many selected figures have the type code (1 ... 18); 0 otherwise.
    int KindCount(int typeCode) const;
    TFeldListe &Fields() const { return *m_fields; }
    TSuchTabelle &SearchTable() const { return *m_searchTable; }
    bool UndoSuspended() const { return m_undoSuspended > 0; }
    // Empty when the invariants hold, else what is wrong (for tests and
    // debugging).
    QString CheckInvariants() const;

    // --- selection ------------------------------------------------------------------
    void ClearSelection();
    void SelectIndex(int index);
    void DeselectEntry(int j);
    void ToggleIndex(int index);
    // A rectangle of view pixels (any corner order).
    void SelectInRect(const TRect &rect);
    void SelectAll();
    void SelectNext();
    void SelectPrevious();
    void SetHandles(bool on);
    // 0 none, 1 exactly one, 2 several.
    int SelectionState() const;
    int HitSelected(const QPoint &point) const;
    int HitAny(const QPoint &point) const;
    // Millimetres, measured on the 1/100 mm canvas; all zeros when empty.
    TMMRect SelectionBounds() const;
    TMMRect AllBounds() const;
    // On the given canvas; (0, 0, 1, 1) when empty.
    TRect SelectionDeviceBounds(const TScaleCanvas &canvas) const;
    // The view's canvas, or the measuring canvas without a view.
    TScaleCanvas &ViewCanvas() const;

    // --- availability -----------------------------------------------------------------
    bool CanTextAlign() const;
    bool CanProperties() const;
    bool CanFill() const;
    bool CanPen() const;
    bool CanEditText() const;
    bool CanFont() const;

    // --- editing ----------------------------------------------------------------------------
    void SetPenColor(TColor color);
    void SetPenWidth(float mm);
    void SetFillColor(TColor color);
    void SetFillStyle(int style);
    void SetFill(const TFillData &fill);
    void SetFontName(const QString &name);
    void SetFontSize(int size);
    // The bits of mask are set from style, the others stay.
    void SetFontStyle(uint8_t style, uint8_t mask);
    void SetFontColor(TColor color);
    void SetTextAlign(int horizontal, int vertical);
    void MoveSelectionBy(double dx, double dy);
    void DragSelectionBy(const QPoint &from, const QPoint &to);
    void CenterSelectionAt(double x, double y);
    void RotateSelection(double degrees);
    void GrowSelection(double dw, double dh);
    // AlignFlag bits (LabelDialogRequests.h).
    void AlignSelection(uint32_t flags);
    // "Elemente ausrichten": the dialog's flag word goes to AlignSelection;
    // an empty selection beeps, a cancelled dialog records nothing.
    void AlignSelectionDialog();
    void OneUp();
    void ToFront();
    void OneDown();
    void ToBack();
    void DeleteSelection();
    void DuplicateSelection();
    void GroupSelection();
    void UngroupSelection();
    // Appended on top; select: it becomes the only selected figure.
    void AddFigure(std::unique_ptr<TFigure> figure, bool select);

    // Dialog-driven edits: no figure that qualifies beeps and records
    // nothing; a cancelled dialog leaves no undo item.
    void EditText();
    void EditField();
    void EditFigure();
    void EditObjectProperties();
    void PenDialog();
    void PenColorDialog();
    // current: the main window's current fill, taken when not exactly one
    // figure with a fill is selected.
    void FillDialog(const TFillData &current);
    void FontDialog();
    void AlignDialog();

    // --- clipboard -------------------------------------------------------------------------------
    void CopySelection();
    void CutSelection();
    void Paste();

    // --- painting ------------------------------------------------------------------------------------
    // Every figure on its view.
    void PaintAll();
    // Every figure's outline in silver, then the pen is black again.
    void PaintOutlines(TScaleCanvas &canvas);
    // The selected figures' outlines with the caller's pen.
    void PaintSelectionFeedback(TScaleCanvas &canvas);
    // aborted: asked after each figure; painting stops when it says so.
    void PrintAll(TScaleCanvas &canvas, const std::function<bool()> &aborted = {});
    void PrintSelected(TScaleCanvas &canvas, const std::function<bool()> &aborted = {});
    // The selection sorted into painting order first.
    void ExportSelection(TScaleCanvas &canvas);

    // --- persistence ---------------------------------------------------------------------------------
    void SaveFigures(TTypedFieldWriter &out) const;
    void SaveSelection(TTypedFieldWriter &out) const;

    // --- fields ---------------------------------------------------------------------------------------
    // Empty key: every field text.
    void RefreshFieldTexts(const QString &fieldKey = {});
    void EditFieldList();
    void SwitchFieldType(int i);

    // --- undo ---------------------------------------------------------------------------------------------
    // Each does nothing while undo is suspended. The captions are text keys.
    void RecordProperty(const QString &captionKey);
    void RecordCreate(const QString &captionKey);
    void RecordLayers(const QString &captionKey);
    void DropLastUndo();
    // Empty without an item.
    QString UndoCaption() const;
    int UndoCount() const { return static_cast<int>(m_undoList.size()); }
    const TZKUndoItem &UndoItem(int i) const { return *m_undoList.at(static_cast<std::size_t>(i)); }
    void Undo();
    // After loading: the items are dropped (their figures released).
    void ClearUndo();
    // The edit menu's entry: "Rückgängig" alone when the list is empty
    // (disabled), else "Rückgängig - " and the caption.
    QString UndoMenuText() const;
    bool UndoMenuEnabled() const { return !m_undoList.empty(); }

    // Suspends undo recording for its lifetime (also when an exception
    // leaves the compound operation).
    class UndoSuspension {
    public:
        explicit UndoSuspension(TEinzelEtikett &label) : m_label(label) { ++m_label.m_undoSuspended; }
        ~UndoSuspension() { --m_label.m_undoSuspended; }
        UndoSuspension(const UndoSuspension &) = delete;
        UndoSuspension &operator=(const UndoSuspension &) = delete;

    private:
        TEinzelEtikett &m_label;
    };

private:
    struct SelEntry {
        QString key;
        TFigure *figure;
    };

    // Tool-state refreshes are requested once per operation: nested
    // operations only mark one as due.
    class ToolStateBatch {
    public:
        explicit ToolStateBatch(TEinzelEtikett &label);
        ~ToolStateBatch();
        ToolStateBatch(const ToolStateBatch &) = delete;
        ToolStateBatch &operator=(const ToolStateBatch &) = delete;

    private:
        TEinzelEtikett &m_label;
    };
    void RefreshToolStates();

    // The common pattern of the style setters.
    template <class Setter> void ApplyStyle(const char *key, Setter setter);
    // The position, angle and size operations.
    template <class Change> void ApplyGeometry(const char *key, Change change);
    void CountKind(const TFigure &figure, int delta);
    void AppendUndo(std::unique_ptr<TZKUndoItem> item);
    std::vector<int> SelectedIndices() const;
    void RekeySelection();
    // The box of a figure in millimetres on the measuring canvas.
    static TMMRect MeasuredBox(const TFigure &figure);
    // W and H of the label as shown.
    void LabelSize(double &w, double &h) const;
    // The single selected figure, or none.
    TFigure *SingleSelected() const;
    // Runs a dialog-driven edit of the single selected figure: records a
    // property item, marks modified, drops the item unless run confirms.
    template <class Run> void EditSingle(const char *key, Run run);

    // TUndoTarget
    int UndoFigureCount() const override { return FigureCount(); }
    TFigure *UndoFigureAt(int index) const override;
    std::unique_ptr<TFigure> UndoTakeFigure(int index) override;
    void UndoInsertFigure(int index, std::unique_ptr<TFigure> figure) override;
    void UndoReorder(const std::vector<TFigure *> &order) override;
    void UndoClearSelection() override { ClearSelection(); }
    void UndoSelectIndex(int index) override { SelectIndex(index); }
    void UndoShowHandles() override { SetHandles(true); }
    void UndoRepaint() override;

    ViewContext *m_view;
    TLabelDocument *m_document;
    bool m_handlesShown = false;
    bool m_modified = false;
    std::vector<std::unique_ptr<TFigure>> m_figures;
    std::vector<SelEntry> m_selection;
    std::array<int, kKinds + 1> m_kindCounts{};
    std::vector<std::unique_ptr<TZKUndoItem>> m_undoList;
    std::unique_ptr<TFeldListe> m_fields;
    std::unique_ptr<TSuchTabelle> m_searchTable;
    int m_undoSuspended = 0;
    int m_toolStateDepth = 0;
    bool m_toolStateDue = false;
};
