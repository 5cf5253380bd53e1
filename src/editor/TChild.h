#pragma once
// The document window: one document (a new one or a loaded one) edited in a
// zoomable, scrollable view, with the zoom button row of the special sheets,
// a tab per design with the buttons "Neu" and "Löschen", and the field list
// panel of the video labels. The main window places it in a QMdiSubWindow,
// routes its commands to it and keeps its tool bars in step through the
// signals below.
//
// Mouse and keyboard input in the view becomes the operations of the current
// single label or creates figures with the drawing tools. While a drag runs
// (Dragging) the document's commands are refused: a command that deleted the
// figure whose tracker runs would leave the drag on freed memory. Closing the
// window ends a running drag first and then asks the document's close query.
#include "document/TDocument.h"
#include "editor/TToolDefaults.h"
#include "editor/TViewOptions.h"
#include "services/dialogs/TLocalizerForm.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class FieldListPanel;
class QCloseEvent;
class QShowEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QMouseEvent;
class QPushButton;
class QTabBar;
class QToolButton;
class QWheelEvent;
class TDocView;
class TScaleCanvas;
struct ViewMouse;
class TEinzelEtikett;
class TFigure;
class ZoomButtonRow;

class TChild : public QWidget, public TLocalizerForm, private TDocumentObserver {
    Q_OBJECT
public:
    // Drag modes of the running mouse operation.
    enum DragMode : int { DragNone = 0, DragRubberBand = 1, DragMove = 2, DragTracker = 4 };
    // The mouse must move this far (pixels, either axis) before a move or a
    // band counts.
    static constexpr int kMoveThreshold = 4;
    // A click without a band creates a figure of this many pixels.
    static constexpr int kClickSize = 100;
    // The view's background (RGB FA FA FA) and grid colour (F0 F0 F0).
    static constexpr unsigned kBackground = 0xFAFAFA;
    static constexpr unsigned kGridColor = 0xF0F0F0;
    static constexpr double kGridStepMM = 5.0;

    // document: a loaded document, or none for a new one (NewDocument: the
    // settings' stock and one empty design). The window takes it over, shows
    // its first design and fits the whole label.
    explicit TChild(std::unique_ptr<TDocument> document = {}, QWidget *parent = nullptr);
    ~TChild() override;
    TChild(const TChild &) = delete;
    TChild &operator=(const TChild &) = delete;

    // --- what the window holds ---------------------------------------------
    TDocument &Document() const { return *m_document; }
    // The design being edited; none without designs.
    TEinzelEtikett *CurrentLabel() const;
    TDocView *View() const { return m_view; }
    QTabBar *TabBar() const { return m_tabs; }
    QPushButton *NewDesignButton() const { return m_btnNew; }
    QPushButton *DeleteDesignButton() const { return m_btnDelete; }
    FieldListPanel *FieldPanel() const { return m_fieldPanel; }
    // The zoom row's captions in order ("Zoom:", "Seite", "Ring 1", ...);
    // empty while the row is hidden.
    QStringList ZoomRowCaptions() const;
    // The zoom button with that caption, or none.
    QToolButton *ZoomButton(const QString &caption) const;

    // --- tools ---------------------------------------------------------------
    int Tool() const { return m_tool; }
    // Any tool but selection and zoom clears the selection; selection and
    // zoom show the handles again. Refused while a drag runs and for tools
    // that are not available (EditorTools::ToolAvailable).
    bool SetTool(int tool);
    // The auto-shape chosen in the main window's flyout ("TPfeilShape").
    const QString &AutoShapeClass() const { return m_autoShapeClass; }
    void SetAutoShapeClass(const QString &className) { m_autoShapeClass = className; }
    // The main window's value (not owned; it must outlive the window or be
    // set back to none); none: the built-in defaults.
    void SetToolDefaults(const TToolDefaults *defaults) { m_toolDefaults = defaults; }
    const TToolDefaults &ToolDefaults() const;

    // --- view options --------------------------------------------------------
    void SetViewOptions(const TViewOptions &options);
    const TViewOptions &ViewOptions() const { return m_options; }
    // "Etiketten abgrenzen" of this window.
    bool ClipRings() const { return m_options.clipRings; }
    void SetClipRings(bool on);

    // --- zoom ----------------------------------------------------------------
    double Zoom() const;
    // 0 free, 1 whole label, 2 label width, 3 label height.
    int ZoomMode() const;
    void ZoomFitLabel();
    void ZoomFitWidth();
    void ZoomFitHeight();
    // 1.0 is 100 %; clamped to 0.2 ... 4.0, non-finite values ignored.
    void SetZoom(double zoom);
    // The main window's "Ansicht vergrößern" / "verkleinern" (+-0.3).
    void ZoomBy(double delta);
    // A rectangle in millimetres.
    void ZoomToRect(const TMMRect &rect);
    // "Auf alle Objekte zoomen", "Auf Auswahl zoomen"; nothing without
    // figures (a selection).
    void ZoomToAll();
    void ZoomToSelection();
    // Built from the stock key (done whenever the stock changes).
    void RebuildZoomButtons();

    // --- state of the mouse operation --------------------------------------
    // The left button is down in the view.
    bool Dragging() const { return m_dragging; }
    int CurrentDragMode() const { return m_dragMode; }
    // Ends a running drag as if the button had been released where the mouse
    // last was (closing, deactivation, a lost grab).
    void CancelDrag();

    // --- commands ------------------------------------------------------------
    // Runs a command on the current label: refused (false, with a beep)
    // while a drag runs or without a label; afterwards the tool states are
    // refreshed and the modified state reported. The main window routes its
    // menu commands through it.
    bool RunCommand(const std::function<void(TEinzelEtikett &)> &command);
    // Design commands of the tab strip and the buttons; refused while a drag
    // runs.
    void AddDesign();
    void DeleteDesign();
    void RenameDesign();
    void MoveDesignLeft();
    void MoveDesignRight();
    // "Etikettentyp...": the stock catalogue.
    void ChangeStock();
    // "Felder bearbeiten".
    void EditFieldList();
    // "Neu zeichnen".
    void RepaintView();
    // The close query of the document (a running drag is ended first).
    bool CloseQuery();
    // The window title: the file name without its path.
    QString Title() const;
    // The caption of the window and of its entry in the window list: the
    // title, with "*" after it while the document has unsaved changes.
    QString Caption() const;
    // The status text the window shows during a drawing drag, else empty.
    const QString &StatusText() const { return m_statusText; }

    // --- localisation ------------------------------------------------------
    void Localize() override;

Q_SIGNALS:
    // Collapsed by the main window into one refresh of its tool bars.
    void toolStateRefreshRequested();
    // The main window presses its arrow button (the tool is 0 again).
    void arrowToolRequested();
    // Empty: the main window shows its own hint again.
    void statusTextChanged(const QString &text);
    // The mouse position over the view in millimetres on the label.
    void mousePositionChanged(const QPointF &mm);
    void modifiedChanged(bool modified);
    // The caption (Caption()) changed: a new name or the modified mark.
    void titleChanged(const QString &title);
    // The main window's "Bogenrueckseite anzeigen" / "Bogen gedreht anzeigen"
    // entries: shown by the stock's capabilities, checked by its flags.
    void stockMenusChanged(bool showBackSide, bool showRotated);
    void backSideChecked(bool on);
    void rotatedChecked(bool on);
    // For the recent-files list.
    void fileSaved(const QString &fileName);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class TDocView;

    // --- the view's input (from TDocView, view pixels) --------------------
    void ViewMouseDown(const ViewMouse &m);
    void ViewMouseMove(const ViewMouse &m);
    void ViewMouseUp(const ViewMouse &m);
    void ViewDoubleClick(const ViewMouse &m);
    // true when the key was one of the window's.
    bool ViewKeyDown(QKeyEvent *event);
    bool ViewKeyUp(QKeyEvent *event);
    void ViewContextMenu(const QPoint &point, const QPoint &globalPos);
    // The mapping is about to change and has changed (zoom, scrolling):
    // the window's own feedback comes off and goes on again.
    void BeforeViewChange();
    void AfterViewChange();
    // A tracker's drag ended (drag mode 4).
    void TrackerDragEnded();
    // Dropping a field caption of the panel.
    void DropField(const QString &fieldKey, const QPoint &point);

    // --- painting (TDocView's hooks) ------------------------------------------
    // Steps 1 to 6: sheet, caption, grid, figures, ring boundaries, printer
    // margins.
    void PaintScene(TScaleCanvas &canvas, const TRect &paintRect);
    // Step 7: the selection handles.
    void PaintHandles(TScaleCanvas &canvas, const TRect &paintRect);
    void PaintGrid(TScaleCanvas &canvas);
    void PaintCaption(TScaleCanvas &canvas);
    void PaintPrinterMargins(TScaleCanvas &canvas);

    // --- mouse algorithms ---------------------------------------------------
    void BeginSelectionDrag(const QPoint &point, Qt::KeyboardModifiers modifiers);
    void DragTo(const QPoint &point, Qt::KeyboardModifiers modifiers);
    void FinishDrag(bool create);
    void FinishDrawing();
    void FinishZoom();
    // The feedback of the running operation on the view's overlay for the
    // stored points; drawing it again removes it.
    void DrawFeedback();
    void ShowFeedback(bool on);
    // The rubber band of a drawing tool with Ctrl (square) and Shift (start
    // is the centre), as two corners.
    void DrawingBand(const QPoint &start, const QPoint &current, Qt::KeyboardModifiers modifiers, QPoint &p1,
                     QPoint &p2) const;
    // The move of drag mode 2 with the Ctrl constraint.
    QPoint MoveDelta(const QPoint &current, Qt::KeyboardModifiers modifiers) const;
    // Creates, sets up and adds the tool's figure from two corners.
    bool CreateFigure(int tool, const QPoint &p1, const QPoint &p2);
    void ApplyDefaults(TFigure &figure, uint8_t takes) const;
    void SetStatusText(const QString &text);
    void EndMouseOperation();
    void UpdateCursor(const ViewMouse &m);
    // The keyboard table; false for keys it does not hold.
    bool RunKey(int key, Qt::KeyboardModifiers modifiers);
    QMenu *BuildViewMenu(int mode, QWidget *parent);

    // --- bookkeeping --------------------------------------------------------
    void RequestToolStateRefresh();
    void RequestArrowTool();
    void ReportModified();
    void RebuildTabs();
    void UpdateFieldPanel();
    void ShowTabMenu(const QPoint &globalPos);
    // Zoom to the label joined with the figures' bounds.
    void ZoomToLabelAndFigures();

    // --- TDocumentObserver --------------------------------------------------
    void DesignsChanged() override;
    void CurrentDesignChanged(int index) override;
    void ScrollTabsBack() override;
    void DesignCommandsEnabled(bool canAdd, bool canDelete) override;
    void FileNameChanged(const QString &fileName) override;
    void BackSideChecked(bool on) override;
    void RotatedChecked(bool on) override;
    void StockChanged(double labelWidth, double labelHeight, bool showBackSide, bool showRotated) override;
    void ZoomTo(const TMMRect &rect) override;
    void Repaint() override;
    void BringToFront() override;
    void FileSaved(const QString &fileName) override;

    std::unique_ptr<TDocument> m_document;
    TDocView *m_view = nullptr;
    ZoomButtonRow *m_zoomRow = nullptr;
    QTabBar *m_tabs = nullptr;
    QPushButton *m_btnNew = nullptr;
    QPushButton *m_btnDelete = nullptr;
    FieldListPanel *m_fieldPanel = nullptr;

    const TToolDefaults *m_toolDefaults = nullptr;
    TViewOptions m_options;
    int m_tool = 0;
    QString m_autoShapeClass = QStringLiteral("TPfeilShape");

    // The running mouse operation (view pixels).
    int m_dragMode = DragNone;
    bool m_dragging = false;
    bool m_moved = false;
    QPoint m_start;
    QPoint m_current;
    Qt::KeyboardModifiers m_modifiers;
    // The feedback now on the overlay, and what it was drawn for.
    bool m_feedbackShown = false;
    QPoint m_feedbackStart;
    QPoint m_feedbackCurrent;
    Qt::KeyboardModifiers m_feedbackModifiers;
    // The scroll position when the mapping began to change.
    QPoint m_scrollBefore;
    double m_zoomBefore = 0.0;
    bool m_fittedOnShow = false;

    QString m_statusText;
    bool m_lastModified = false;
    bool m_updatingTabs = false;
    bool m_closing = false;
};
