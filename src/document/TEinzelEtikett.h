#pragma once
// A single label ("Design"): the ordered figures drawn on one label of the
// sheet, its selection (TLabelSelection), its undo items (TUndoRecorder) and
// the field list and placeholder table of the field texts. Every editing
// command of the editor that changes figures goes through an operation here:
// it records one undo item first, changes the selected figures and marks the
// label modified. The selection's invariants hold after every operation.
//
// The label reaches its window only through ViewContext (none in tests and
// ravelin-batch: the measuring canvas stands in, repainting and tool states
// do nothing), the user through UiServices() and the dialog registry, its
// document through TLabelDocument and the clipboard through TLabelClipboard.
#include "core/TColor.h"
#include "document/TLabelSelection.h"
#include "document/TUndoRecorder.h"
#include "document/uZKUndo.h"
#include "geometry/GdiTypes.h"

#include <QPoint>
#include <QString>
#include <QStringList>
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

class TEinzelEtikett : private TUndoTarget {
public:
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
    bool Modified() const { return m_modified; }
    // Switching on also marks the document modified; the same value does
    // nothing.
    void SetModified(bool on);
    int FigureCount() const { return static_cast<int>(m_figures.size()); }
    TFigure &Figure(int index) const { return *m_figures.at(static_cast<std::size_t>(index)); }
    int IndexOf(const TFigure *figure) const;
    TFeldListe &Fields() const { return *m_fields; }
    TSuchTabelle &SearchTable() const { return *m_searchTable; }
    // Empty when the invariants hold, else what is wrong (for tests and
    // debugging).
    QString CheckInvariants() const { return m_selection.CheckInvariants(); }

    // The selection and the undo items.
    TLabelSelection &Selection() { return m_selection; }
    const TLabelSelection &Selection() const { return m_selection; }
    TUndoRecorder &UndoRecorder() { return m_undo; }
    const TUndoRecorder &UndoRecorder() const { return m_undo; }

    // --- selection ------------------------------------------------------------------
    // The selection's most used operations, for the many callers. Clearing
    // and the commands below request one tool-state refresh each.
    int SelectionCount() const { return m_selection.Count(); }
    bool HandlesShown() const { return m_selection.HandlesShown(); }
    void ClearSelection();
    void SelectIndex(int index) { m_selection.Select(index); }
    void ToggleIndex(int index) { m_selection.Toggle(index); }
    void SetHandles(bool on) { m_selection.SetHandles(on); }
    // A rectangle of view pixels (any corner order).
    void SelectInRect(const TRect &rect);
    void SelectAll();
    void SelectNext();
    void SelectPrevious();
    // The topmost figure under the view point; -1 for none.
    int HitAny(const QPoint &point) const;
    // Millimetres, measured on the 1/100 mm canvas; all zeros when empty.
    TMMRect AllBounds() const;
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
    // "Rückgängig": reverts the newest item and discards it.
    void Undo();
    // The undo list's most used queries, for the many callers.
    int UndoCount() const { return m_undo.Count(); }
    // Empty without an item.
    QString UndoCaption() const { return m_undo.Caption(); }
    // After loading: the items are dropped (their figures released).
    void ClearUndo() { m_undo.Clear(); }

private:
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
    // The box of a figure in millimetres on the measuring canvas.
    static TMMRect MeasuredBox(const TFigure &figure);
    // W and H of the label as shown.
    void LabelSize(double &w, double &h) const;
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
    void UndoSelectIndex(int index) override { m_selection.Select(index); }
    void UndoShowHandles() override { SetHandles(true); }
    void UndoRepaint() override;

    ViewContext *m_view;
    TLabelDocument *m_document;
    bool m_modified = false;
    // The selection and the undo items refer to the figures: they come after
    // them, so that they go first.
    std::vector<std::unique_ptr<TFigure>> m_figures;
    TLabelSelection m_selection;
    TUndoRecorder m_undo;
    std::unique_ptr<TFeldListe> m_fields;
    std::unique_ptr<TSuchTabelle> m_searchTable;
    int m_toolStateDepth = 0;
    bool m_toolStateDue = false;
};
