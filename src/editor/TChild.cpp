/*
 * Hosts one document in an editor window. The window holds a TDocView drawing area, a zoom button
 * row, a tab bar with one tab per design, buttons to add and delete designs, and a field list
 * panel shown only when the options ask for it. TChild is also the document's observer, so the
 * document's changes to designs, stock, file name, back side and rotation flow back into the tabs,
 * the view and this window's signals. Mouse input from the view drives a drag state: ViewMouseDown
 * starts it, DragTo updates it and draws feedback on the view's overlay, and FinishDrag or
 * TrackerDragEnded end it through EndMouseOperation. Most commands do nothing while Dragging() is
 * true. ReportModified turns the document's modified flag into the '*' on the caption and into
 * signals to the main window.
 */
#include "editor/TChild.h"

#include "core/UiServices.h"
#include "document/RingOperations.h"
#include "document/TEinzelEtikett.h"
#include "editor/ChildPrinterBorder.h"
#include "editor/EditorTools.h"
#include "editor/FieldListPanel.h"
#include "editor/TDocView.h"
#include "editor/ZoomButtons.h"
#include "figures/TFeldListe.h"
#include "figures/TFieldText.h"
#include "figures/TFigure.h"
#include "geometry/Rasten.h"
#include "geometry/TFillData.h"
#include "geometry/TScaleCanvas.h"
#include "services/TLocalizer.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The section under which Text looks up this window's captions and menu entries.
const QString kSection = QStringLiteral("TChild");

QString Text(const char *key)
{
    return Localizer().GetTextIn(kSection, QString::fromLatin1(key));
}

// The rubber band's pen: thin, black, dotted; the overlay inverts it.
TPen BandPen()
{
    TPen pen;
    pen.style = PenStyle::Dot;
    pen.width = 0;
    pen.color = TColor::FromRgb(0, 0, 0);
    return pen;
}

// Line and move feedback: thin and blue.
TPen BluePen()
{
    TPen pen;
    pen.style = PenStyle::Solid;
    pen.width = 0;
    pen.color = TColor::FromRgb(0, 0, 255);
    return pen;
}

TBrush ClearBrush()
{
    TBrush brush;
    brush.style = BrushStyle::Clear;
    return brush;
}

// The zoom steps of the keyboard and of the zoom tool.
constexpr double kKeyZoomStep = 0.25;
constexpr double kZoomOutStep = 0.3;
// The zoom tool's factor: Ctrl on release multiplies the zoom by 0.7, and a click divides by it,
// so 1.0 becomes about 1.43.
constexpr double kZoomToolFactor = 0.7;
// Ctrl+Left and Ctrl+Right turn by this many degrees.
constexpr double kKeyRotation = 15.0;
// The caption of the stock sits this far below the label.
constexpr int kCaptionGap = 10;
// The point size of the stock's caption. PaintCaption converts it to device pixels with the
// canvas's font resolution.
constexpr int kCaptionPoints = 8;
// A zoom band smaller than this (pixels) zooms in about its centre.
constexpr int kZoomClick = 2;

} // namespace

// --- creation -----------------------------------------------------------------------

TChild::TChild(std::unique_ptr<TDocument> document, QWidget *parent)
    : QWidget(parent), m_document(document ? std::move(document) : TDocument::NewDocument())
{
    // A null document was already replaced by TDocument::NewDocument in the initializer, so
    // m_document is set from here until destruction. Tool factories are registered before the view
    // exists, and CreateFigure later looks them up through EditorTools::ToolFactory.
    EditorTools::RegisterBuiltInToolFactories();

    m_view = new TDocView(*this, this);
    m_zoomRow = new ZoomButtonRow(this);
    m_tabs = new QTabBar(this);
    // The tabs sit below the view, in the bottom row beside the zoom buttons.
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    // Right-clicks on the tabs reach ShowTabMenu through customContextMenuRequested.
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    m_btnNew = new QPushButton(this);
    m_btnDelete = new QPushButton(this);
    m_fieldPanel = new FieldListPanel(this);
    // Stays hidden until UpdateFieldPanel applies m_options.fieldListShown.
    m_fieldPanel->hide();

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_zoomRow);
    bottom->addWidget(m_tabs, 1);
    bottom->addWidget(m_btnNew);
    bottom->addWidget(m_btnDelete);
    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(m_view, 1);
    left->addLayout(bottom);
    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(2);
    main->addLayout(left, 1);
    // The view sits above a bottom row on the left: zoom buttons, then tabs taking the spare
    // width, then New and Delete. The field panel sits to the right.
    main->addWidget(m_fieldPanel);

    connect(m_zoomRow, &ZoomButtonRow::fitLabelRequested, this, [this] { ZoomFitLabel(); });
    connect(m_zoomRow, &ZoomButtonRow::zoomRectRequested, this, [this](const TMMRect &r) { ZoomToRect(r); });
    // m_updatingTabs is set while this class moves the tab itself, in RebuildTabs and
    // CurrentDesignChanged, so only a user's tab click selects a design. A click on the design
    // that is already current does nothing.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (m_updatingTabs || index < 0 || index == m_document->CurrentDesign())
            return;
        if (Dragging()) {
            // The design cannot change under a running drag.
            m_updatingTabs = true;
            m_tabs->setCurrentIndex(m_document->CurrentDesign());
            m_updatingTabs = false;
            return;
        }
        m_document->SelectDesign(index);
        RequestToolStateRefresh();
    });
    connect(m_tabs, &QTabBar::customContextMenuRequested, this,
            [this](const QPoint &p) { ShowTabMenu(m_tabs->mapToGlobal(p)); });
    connect(m_btnNew, &QPushButton::clicked, this, [this] { AddDesign(); });
    connect(m_btnDelete, &QPushButton::clicked, this, [this] { DeleteDesign(); });
    connect(m_fieldPanel, &FieldListPanel::valueChanged, this, [this] { ReportModified(); });
    // Any zoom change asks the main window to refresh its tool state.
    connect(m_view, &TMMWindow::ZoomChanged, this, [this] { RequestToolStateRefresh(); });
    // Another printer (or its settings): the printable-area guide is drawn anew.
    ChildPrinterBorder::FollowPrinter(this, [this] {
        // Repaints only while the printable-area guide is shown.
        if (m_options.printerMarginsShown)
            RepaintView();
    });

    // The document gets the view and this window as observer before anything is drawn. A document
    // that has designs but no current one gets its first design selected.
    m_document->SetView(m_view);
    m_document->SetObserver(this);
    if (m_document->DesignCount() > 0 && m_document->CurrentDesign() < 0)
        m_document->SelectDesign(0);

    m_view->SetBackgroundDrawing(m_options.offscreen);
    const TEtikett &stock = m_document->Stock();
    const bool landscape = stock.Landscape();
    // Called directly with the label's shown size, which swaps width and height in landscape: a
    // 100 x 50 label shows as 50 wide and 100 high. This sets the view's template size and the
    // zoom buttons, and emits the stock menu state.
    StockChanged(landscape ? stock.LabelHeight() : stock.LabelWidth(),
                 landscape ? stock.LabelWidth() : stock.LabelHeight(),
                 (stock.Capabilities() & StockCaps::BackSide) != 0,
                 (stock.Capabilities() & StockCaps::RotatedVariant) != 0);
    RebuildTabs();
    DesignCommandsEnabled(m_document->CanAddDesign(), m_document->CanDeleteDesign());
    UpdateFieldPanel();
    // The baseline for ReportModified, which signals only when the flag differs from this value.
    m_lastModified = m_document->Modified();
    Localize();
    // Sets zoom 1 first and then fits. showEvent repeats the fit once the window has its real
    // size.
    m_view->SetZoom(1.0);
    m_view->FitWhole();
    m_view->setFocus();
}

TChild::~TChild()
{
    // Set first, so RequestToolStateRefresh emits nothing while the window is torn down.
    m_closing = true;
    if (m_view && m_view->Tracking())
        m_view->EndTracking();
    // The figures' trackers belong to the view: the designs go first.
    m_document->SetObserver(nullptr);
    // After the reset, ReportModified and CurrentLabel see a null document and return early.
    m_document.reset();
    if (m_view)
        m_view->DetachChild();
}

TEinzelEtikett *TChild::CurrentLabel() const
{
    // Null once the document is gone or when it has no current label.
    return m_document ? m_document->CurrentLabel() : nullptr;
}

QStringList TChild::ZoomRowCaptions() const
{
    // A hidden row reports no captions.
    return m_zoomRow->isHidden() ? QStringList() : m_zoomRow->Captions();
}

QToolButton *TChild::ZoomButton(const QString &caption) const
{
    return m_zoomRow->Button(caption);
}

// --- tools --------------------------------------------------------------------------

bool TChild::SetTool(int tool)
{
    // Changing tools is refused during a drag or for an unavailable tool. Choosing the current
    // tool again counts as success and changes nothing.
    if (Dragging() || !EditorTools::ToolAvailable(tool))
        return false;
    if (tool == m_tool)
        return true;
    m_tool = tool;
    // The selection and zoom tools show handles on the current selection. Any other tool clears
    // the selection.
    if (TEinzelEtikett *label = CurrentLabel()) {
        if (tool == EditorTools::Selection || tool == EditorTools::Zoom)
            label->SetHandles(true);
        else
            label->ClearSelection();
    }
    m_view->SetViewCursor(tool == EditorTools::Selection ? QCursor(Qt::ArrowCursor)
                                                         : QCursor(Qt::CrossCursor));
    RequestToolStateRefresh();
    return true;
}

const TToolDefaults &TChild::ToolDefaults() const
{
    static const TToolDefaults builtIn;
    // Without tool defaults set, one shared, default-constructed TToolDefaults is used.
    return m_toolDefaults ? *m_toolDefaults : builtIn;
}

// --- view options -------------------------------------------------------------------

void TChild::SetViewOptions(const TViewOptions &options)
{
    // Only the parts that changed are applied, and any change at all triggers a repaint.
    const TViewOptions old = m_options;
    m_options = options;
    if (old.offscreen != options.offscreen)
        m_view->SetBackgroundDrawing(options.offscreen);
    if (old.fieldListShown != options.fieldListShown)
        UpdateFieldPanel();
    if (!(old == options))
        m_view->InvalidateView();
}

void TChild::SetClipRings(bool on)
{
    if (m_options.clipRings == on)
        return;
    m_options.clipRings = on;
    m_view->InvalidateView();
}

// --- zoom ---------------------------------------------------------------------------

double TChild::Zoom() const
{
    return m_view->Zoom();
}

int TChild::ZoomMode() const
{
    return m_view->ZoomMode();
}

void TChild::ZoomFitLabel()
{
    m_view->FitWhole();
}

void TChild::ZoomFitWidth()
{
    m_view->FitWidth();
}

void TChild::ZoomFitHeight()
{
    m_view->FitHeight();
}

void TChild::SetZoom(double zoom)
{
    // Non-finite values such as NaN or infinity are dropped without a call to the view.
    if (std::isfinite(zoom))
        m_view->SetZoom(zoom);
}

void TChild::ZoomBy(double delta)
{
    // Additive, not a factor: 1.0 with the keyboard step 0.25 gives 1.25.
    SetZoom(Zoom() + delta);
}

void TChild::ZoomToRect(const TMMRect &rect)
{
    m_view->ZoomToRect(rect.left, rect.top, rect.right, rect.bottom);
}

void TChild::ZoomToAll()
{
    TEinzelEtikett *label = CurrentLabel();
    // Does nothing without a label or on a design with no figures; ZoomToSelection likewise with
    // an empty selection.
    if (!label || label->FigureCount() == 0)
        return;
    ZoomToRect(label->AllBounds());
}

void TChild::ZoomToSelection()
{
    TEinzelEtikett *label = CurrentLabel();
    if (!label || label->SelectionCount() == 0)
        return;
    ZoomToRect(label->Selection().Bounds());
}

void TChild::RebuildZoomButtons()
{
    const TEtikett &stock = m_document->Stock();
    m_zoomRow->Build(stock.StockKey(), stock.Rotated());
}

void TChild::ZoomToLabelAndFigures()
{
    TEinzelEtikett *label = CurrentLabel();
    // With no figures this is the whole-label fit.
    if (!label || label->FigureCount() == 0) {
        ZoomFitLabel();
        return;
    }
    const TEtikett &stock = m_document->Stock();
    const bool landscape = stock.Landscape();
    const double w = landscape ? stock.LabelHeight() : stock.LabelWidth();
    const double h = landscape ? stock.LabelWidth() : stock.LabelHeight();
    const TMMRect all = label->AllBounds();
    // Fits the union of the label box, from (0,0) to its shown width and height, with all figure
    // bounds. A 100 x 50 label with a figure from (-10,5) to (60,70) zooms to (-10,0)-(100,70).
    ZoomToRect(
        {std::min(0.0, all.left), std::min(0.0, all.top), std::max(w, all.right), std::max(h, all.bottom)});
}

// --- commands -------------------------------------------------------------------------

bool TChild::RunCommand(const std::function<void(TEinzelEtikett &)> &command)
{
    // Every label command from keys and menus comes through here. It beeps and returns false
    // during a drag or without a label. Otherwise it runs the command and requests a tool state
    // refresh, which also reports a changed modified flag.
    TEinzelEtikett *label = CurrentLabel();
    if (Dragging() || !label) {
        UiServices().Beep();
        return false;
    }
    command(*label);
    RequestToolStateRefresh();
    return true;
}

void TChild::AddDesign()
{
    if (Dragging())
        return;
    m_document->AddDesign(true);
    ReportModified();
    RequestToolStateRefresh();
}

void TChild::DeleteDesign()
{
    if (Dragging())
        return;
    m_document->DeleteDesign();
    ReportModified();
    RequestToolStateRefresh();
}

void TChild::RenameDesign()
{
    if (Dragging())
        return;
    // Renaming and the two moves report a changed flag but request no tool state refresh.
    m_document->ChangeDesignName();
    ReportModified();
}

void TChild::MoveDesignLeft()
{
    if (Dragging())
        return;
    m_document->MoveDesignLeft();
    ReportModified();
}

void TChild::MoveDesignRight()
{
    if (Dragging())
        return;
    m_document->MoveDesignRight();
    ReportModified();
}

void TChild::ChangeStock()
{
    if (Dragging())
        return;
    m_document->ChangeStock();
    ReportModified();
    RequestToolStateRefresh();
}

void TChild::EditFieldList()
{
    // The panel and the view are refreshed only when the command actually ran.
    if (!RunCommand([](TEinzelEtikett &label) { label.EditFieldList(); }))
        return;
    m_fieldPanel->Refresh();
    m_view->InvalidateView();
    ReportModified();
}

void TChild::RepaintView()
{
    m_view->InvalidateView();
}

bool TChild::CloseQuery()
{
    // A running drag or tracker is ended first, without creating a figure, before the document is
    // asked.
    CancelDrag();
    const bool ok = m_document->CloseQuery();
    // Any change the query made to the modified flag reaches the caption and the signals.
    ReportModified();
    return ok;
}

QString TChild::Title() const
{
    const QString &name = m_document->FileName();
    // Takes the part after the last '/', so "dir/Doc.rvn" gives "Doc.rvn". A name without '/' is
    // returned whole.
    const int slash = int(name.lastIndexOf(QLatin1Char('/')));
    return slash >= 0 ? name.mid(slash + 1) : name;
}

QString TChild::Caption() const
{
    return m_document->Modified() ? Title() + QLatin1Char('*') : Title();
}

void TChild::Localize()
{
    m_btnNew->setText(Text("BtnNeu"));
    m_btnDelete->setText(Text("BtnLoeschen"));
    m_zoomRow->Localize();
    m_fieldPanel->Localize();
    setWindowTitle(Caption());
}

// --- Qt -------------------------------------------------------------------------------

void TChild::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open when CloseQuery answers no.
    if (CloseQuery())
        event->accept();
    else
        event->ignore();
}

void TChild::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Losing activation ends a running drag without creating a figure.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        CancelDrag();
}

void TChild::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The fit of the constructor saw no real client size yet.
    if (!m_fittedOnShow) {
        m_fittedOnShow = true;
        // Fits only if the view is still in fit-whole mode, so a zoom chosen before the first show
        // stays.
        if (ZoomMode() == TMMWindow::ZoomWhole)
            m_view->FitWhole();
    }
}

// --- bookkeeping -------------------------------------------------------------------------

void TChild::RequestToolStateRefresh()
{
    // Nothing is reported once destruction has begun.
    if (m_closing)
        return;
    ReportModified();
    Q_EMIT toolStateRefreshRequested();
}

void TChild::RequestArrowTool()
{
    // Falls back to the arrow tool unless a drag runs. The signal goes out either way.
    if (m_tool != EditorTools::Selection && !Dragging()) {
        m_tool = EditorTools::Selection;
        m_view->SetViewCursor(QCursor(Qt::ArrowCursor));
    }
    Q_EMIT arrowToolRequested();
}

void TChild::ReportModified()
{
    if (!m_document)
        return;
    const bool modified = m_document->Modified();
    // Signals only when the flag changes, so frequent calls neither reset the title nor repeat
    // signals.
    if (modified == m_lastModified)
        return;
    m_lastModified = modified;
    // The caption carries the mark itself ("*" after the name): the sub-window
    // and the window list show it as it is.
    setWindowTitle(Caption());
    Q_EMIT modifiedChanged(modified);
    Q_EMIT titleChanged(Caption());
}

void TChild::RebuildTabs()
{
    m_updatingTabs = true;
    // Tabs are reused: extra ones are removed from the end, existing ones renamed and missing ones
    // appended. All of this runs under the guard, so currentChanged selects no design.
    while (m_tabs->count() > m_document->DesignCount())
        m_tabs->removeTab(m_tabs->count() - 1);
    for (int i = 0; i < m_document->DesignCount(); ++i) {
        if (i < m_tabs->count())
            m_tabs->setTabText(i, m_document->DesignName(i));
        else
            m_tabs->addTab(m_document->DesignName(i));
    }
    m_tabs->setCurrentIndex(m_document->CurrentDesign());
    m_updatingTabs = false;
}

void TChild::UpdateFieldPanel()
{
    m_fieldPanel->setVisible(m_options.fieldListShown);
    // The label is handed over whether or not the panel is visible.
    m_fieldPanel->SetLabel(CurrentLabel());
}

void TChild::ShowTabMenu(const QPoint &globalPos)
{
    if (Dragging())
        return;
    // A modal menu on the stack; its actions run the design commands of this window.
    QMenu menu(this);
    menu.addAction(Text("MnuUmbenennen"), this, [this] { RenameDesign(); });
    menu.addAction(Text("MnuTabLinks"), this, [this] { MoveDesignLeft(); });
    menu.addAction(Text("MnuTabRechts"), this, [this] { MoveDesignRight(); });
    menu.exec(globalPos);
}

void TChild::SetStatusText(const QString &text)
{
    if (text == m_statusText)
        return;
    m_statusText = text;
    Q_EMIT statusTextChanged(text);
}

// --- TDocumentObserver -------------------------------------------------------------------

void TChild::DesignsChanged()
{
    RebuildTabs();
}

void TChild::CurrentDesignChanged(int index)
{
    // Guarded like RebuildTabs, because the document has already switched designs and the tab only
    // follows.
    m_updatingTabs = true;
    m_tabs->setCurrentIndex(index);
    m_updatingTabs = false;
    m_fieldPanel->SetLabel(CurrentLabel());
    m_view->InvalidateView();
}

void TChild::ScrollTabsBack()
{
    // QTabBar keeps the current tab in sight by itself.
}

void TChild::DesignCommandsEnabled(bool canAdd, bool canDelete)
{
    m_btnNew->setEnabled(canAdd);
    m_btnDelete->setEnabled(canDelete);
}

void TChild::FileNameChanged(const QString &)
{
    setWindowTitle(Caption());
    Q_EMIT titleChanged(Caption());
}

void TChild::BackSideChecked(bool on)
{
    // Ring regions are invalidated before the repaint so they are rebuilt for the new state.
    m_view->InvalidateRings();
    m_view->InvalidateView();
    Q_EMIT backSideChecked(on);
}

void TChild::RotatedChecked(bool on)
{
    m_view->InvalidateRings();
    // Rotation also rebuilds the zoom buttons, which take the stock's Rotated state.
    RebuildZoomButtons();
    m_view->InvalidateView();
    Q_EMIT rotatedChecked(on);
}

void TChild::StockChanged(double labelWidth, double labelHeight, bool showBackSide, bool showRotated)
{
    // The template size is rounded to whole units: 99.6 x 38.1 gives 100 x 38.
    m_view->SetTemplateSize(int(std::lround(labelWidth)), int(std::lround(labelHeight)));
    m_view->InvalidateRings();
    RebuildZoomButtons();
    m_view->InvalidateView();
    Q_EMIT stockMenusChanged(showBackSide, showRotated);
}

void TChild::ZoomTo(const TMMRect &rect)
{
    ZoomToRect(rect);
}

void TChild::Repaint()
{
    m_view->InvalidateView();
}

void TChild::BringToFront()
{
    // Inside an MDI area the sub-window is activated and raised. A window without a sub-window
    // raises itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        sub->raise();
    } else {
        raise();
    }
}

void TChild::FileSaved(const QString &fileName)
{
    // The modified mark comes off the caption.
    ReportModified();
    Q_EMIT fileSaved(fileName);
}

// --- painting ------------------------------------------------------------------------------

void TChild::PaintScene(TScaleCanvas &canvas, const TRect &paintRect)
{
    (void)paintRect;
    // The painting order is fixed, and each step draws over the ones before it. The label guides
    // are drawn again after the grid and after the rings, so the outline stays on top.
    const TEtikett &stock = m_document->Stock();
    Surface *surface = canvas.GetSurface();
    // 2: the sheet and its caption.
    stock.DrawLabel(canvas, true);
    PaintCaption(canvas);
    // 3: the grid, then the outline again.
    if (m_options.gridShown) {
        PaintGrid(canvas);
        stock.DrawLabelGuides(canvas);
    }
    // 4: the figures.
    if (TEinzelEtikett *label = CurrentLabel()) {
        // Saved and restored around the figures, so any clip or drawing state they set does not
        // reach the rings and margins.
        surface->SaveState();
        // mainWindowSizing paints only the figures' outlines instead of the full figures.
        if (m_options.mainWindowSizing)
            label->PaintOutlines(canvas);
        else
            label->PaintAll();
        // Back to the clip of the place being rendered.
        surface->RestoreState();
    }
    // 5: the ring boundaries.
    if (m_options.clipRings) {
        const std::vector<Region> &rings = m_view->RingRegions();
        if (!rings.empty()) {
            TBrush frame;
            frame.color = TColor::FromRgb(128, 128, 128);
            for (const Region &ring : rings)
                surface->FrameRegion(ring, frame, 1, 1);
            stock.DrawLabelGuides(canvas);
        }
    }
    // 6: the printer's margins.
    if (m_options.printerMarginsShown)
        PaintPrinterMargins(canvas);
}

void TChild::PaintCaption(TScaleCanvas &canvas)
{
    const TEtikett &stock = m_document->Stock();
    Surface *surface = canvas.GetSurface();
    const TRect label = stock.LabelRect(canvas);
    surface->SaveState();
    LogFont font;
    font.faceName = QStringLiteral("Arial");
    // 8 points at a font resolution of 96 give round(10.67) = 11, stored as -11.
    font.height = -int(std::lround(kCaptionPoints * canvas.DeviceFontPpi() / 72.0));
    surface->SetFont(font);
    surface->SetTextColor(TColor::FromRgb(0, 0, 0));
    surface->SetBkMode(BkMode::Transparent);
    surface->SetTextAlign(TextAlign::Center | TextAlign::Top);
    // The caption is centred below whichever of the top and bottom edges is lower on screen, 10
    // pixels under it.
    surface->TextOut((label.left + label.right) / 2, std::max(label.top, label.bottom) + kCaptionGap,
                     stock.DisplayName());
    surface->RestoreState();
}

void TChild::PaintGrid(TScaleCanvas &canvas)
{
    const TEtikett &stock = m_document->Stock();
    Surface *surface = canvas.GetSurface();
    const bool landscape = stock.Landscape();
    const double w = landscape ? stock.LabelHeight() : stock.LabelWidth();
    const double h = landscape ? stock.LabelWidth() : stock.LabelHeight();
    // A zero, negative, NaN or infinite size draws no grid; with an infinite size the loops below
    // would never end.
    if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(w) || !std::isfinite(h))
        return;
    surface->SaveState();
    // Clipped to the label's shape when the stock gives a region, else to its rectangle.
    if (std::optional<Region> region = stock.LabelRegion(canvas))
        surface->SelectClip(*region);
    else
        surface->SelectClip(Region::FromRect(stock.LabelRect(canvas)));
    TPen pen;
    pen.color = TColor::FromRgb(0xF0, 0xF0, 0xF0);
    surface->SetPen(pen);
    const TRect box = stock.LabelRect(canvas);
    // Lines every 5 mm; a grid finer than 2 pixels would only grey the label.
    if (canvas.MMToPixelLength(float(kGridStepMM)) >= 2) {
        // Starts one step in, so no line falls on the edge at 0 and none at w itself: a width of
        // 12 with steps of 5 gives lines at 5 and 10.
        for (double x = kGridStepMM; x < w; x += kGridStepMM) {
            const int px = canvas.MMToPixelX(float(x));
            surface->MoveTo(px, box.top);
            surface->LineTo(px, box.bottom);
        }
        for (double y = kGridStepMM; y < h; y += kGridStepMM) {
            const int py = canvas.MMToPixelY(float(y));
            surface->MoveTo(box.left, py);
            surface->LineTo(box.right, py);
        }
    }
    surface->RestoreState();
}

void TChild::PaintPrinterMargins(TScaleCanvas &canvas)
{
    const TEtikett &stock = m_document->Stock();
    const std::optional<QMarginsF> border =
        ChildPrinterBorder::Query(QSizeF(stock.PageWidth(), stock.PageHeight()), stock.Landscape());
    // Draws nothing when no margins are reported or all four are zero.
    if (!border || border->isNull())
        return;
    // The printable area of the sheet, in the coordinates of the label shown
    // (which sits at its margins on the sheet).
    const bool landscape = stock.Landscape();
    const double pageW = landscape ? stock.PageHeight() : stock.PageWidth();
    const double pageH = landscape ? stock.PageWidth() : stock.PageHeight();
    const double left = border->left() - stock.MarginLeft();
    const double top = border->top() - stock.MarginTop();
    const double right = pageW - border->right() - stock.MarginLeft();
    const double bottom = pageH - border->bottom() - stock.MarginTop();
    Surface *surface = canvas.GetSurface();
    surface->SaveState();
    TPen pen;
    pen.style = PenStyle::Dash;
    pen.color = TColor::FromRgb(255, 0, 0);
    surface->SetPen(pen);
    surface->SetBrush(ClearBrush());
    surface->Rectangle(canvas.MMToPixelRect(float(left), float(top), float(right), float(bottom)));
    surface->RestoreState();
}

void TChild::PaintHandles(TScaleCanvas &, const TRect &)
{
    TEinzelEtikett *label = CurrentLabel();
    if (!label || !label->HandlesShown())
        return;
    // Trackers are drawn for every selected figure, and only while handles are shown.
    for (int j = 0; j < label->SelectionCount(); ++j)
        label->Selection().Figure(j).DrawTracker();
}

// --- feedback on the overlay ---------------------------------------------------------------

void TChild::DrawFeedback()
{
    // Draws from the snapshot in m_feedbackStart, m_feedbackCurrent and m_feedbackModifiers, not
    // from m_start and m_current. This way the second, erasing call redraws exactly what the first
    // drew, even after those fields have moved on.
    TScaleCanvas &overlay = m_view->Overlay();
    Surface *surface = overlay.GetSurface();
    surface->SaveState();
    surface->SetBrush(ClearBrush());
    const QPoint s = m_feedbackStart;
    const QPoint c = m_feedbackCurrent;
    // The mode picks the shape: moved outlines, the selection band, a line for the line tool, or
    // the drawing band for other tools. The selection tool with no mode draws nothing.
    if (m_dragMode == DragMove) {
        TEinzelEtikett *label = CurrentLabel();
        if (label) {
            const QPoint d = MoveDelta(c, m_feedbackModifiers);
            // The outlines offset by the move: the canvas's origin goes the
            // other way for the duration.
            const int ox = overlay.OriginX();
            const int oy = overlay.OriginY();
            overlay.SetOriginX(ox - d.x());
            overlay.SetOriginY(oy - d.y());
            surface->SetPen(BluePen());
            label->PaintSelectionFeedback(overlay);
            overlay.SetOriginX(ox);
            overlay.SetOriginY(oy);
        }
    } else if (m_dragMode == DragRubberBand) {
        surface->SetPen(BandPen());
        // Adds 1 on the right and bottom so the band covers both end pixels. From (10,10) to
        // (4,20) the rectangle is (4,10)-(11,21).
        surface->Rectangle(TRect{std::min(s.x(), c.x()), std::min(s.y(), c.y()), std::max(s.x(), c.x()) + 1,
                                 std::max(s.y(), c.y()) + 1});
    } else if (m_tool == EditorTools::Line) {
        surface->SetPen(BluePen());
        surface->MoveTo(s.x(), s.y());
        surface->LineTo(c.x(), c.y());
    } else if (m_tool != EditorTools::Selection) {
        QPoint p1;
        QPoint p2;
        DrawingBand(s, c, m_feedbackModifiers, p1, p2);
        surface->SetPen(BandPen());
        surface->Rectangle(TRect{std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y()),
                                 std::max(p1.x(), p2.x()) + 1, std::max(p1.y(), p2.y()) + 1});
    }
    surface->RestoreState();
    m_view->OverlayChanged();
}

void TChild::ShowFeedback(bool on)
{
    // Repeated calls with the same state do nothing, which keeps each draw paired with one erase.
    if (on == m_feedbackShown)
        return;
    if (on) {
        // The snapshot is taken only when switching on, so the later erase uses the same points.
        m_feedbackStart = m_start;
        m_feedbackCurrent = m_current;
        m_feedbackModifiers = m_modifiers;
    }
    // Drawing the same shapes again takes them off.
    DrawFeedback();
    m_feedbackShown = on;
}

void TChild::BeforeViewChange()
{
    // Runs before the view scrolls or zooms, so the feedback is erased while the old origin still
    // holds.
    m_scrollBefore = QPoint(m_view->ScrollX(), m_view->ScrollY());
    m_zoomBefore = m_view->Zoom();
    if (m_dragging)
        ShowFeedback(false);
}

void TChild::AfterViewChange()
{
    if (!m_dragging)
        return;
    // The operation's start stays on the same spot of the label.
    if (m_view->Zoom() == m_zoomBefore) {
        const QPoint d = m_scrollBefore - QPoint(m_view->ScrollX(), m_view->ScrollY());
        m_start += d;
    }
    // Redrawn only once the drag has moved, as in DragTo.
    if (m_moved)
        ShowFeedback(true);
}

// --- the mouse -------------------------------------------------------------------------------

void TChild::ViewMouseDown(const ViewMouse &m)
{
    TEinzelEtikett *label = CurrentLabel();
    // Only the left button starts an operation, and only one at a time.
    if (m.button != Qt::LeftButton || !label || m_dragging)
        return;
    m_view->setFocus();
    m_dragging = true;
    m_moved = false;
    m_dragMode = DragNone;
    m_modifiers = m.modifiers;
    if (m_tool == EditorTools::Selection) {
        BeginSelectionDrag(m.Pos(), m.modifiers);
        return;
    }
    // The points of drawing tools pass through Rasten::SnapPoint; the zoom tool uses the raw
    // point.
    const QPoint p = m_tool == EditorTools::Zoom ? m.Pos() : Rasten::SnapPoint(m.Pos(), m_view->Canvas());
    m_start = p;
    m_current = p;
}

void TChild::BeginSelectionDrag(const QPoint &point, Qt::KeyboardModifiers modifiers)
{
    // Called only from ViewMouseDown, which has already checked that a current label exists.
    TEinzelEtikett &label = *CurrentLabel();
    m_start = point;
    m_current = point;
    // A handle of a selected figure: its tracker runs the drag.
    if (label.HandlesShown()) {
        // Searched from the last selected figure backward. A hit hands the drag to that figure's
        // tracker.
        for (int j = label.SelectionCount() - 1; j >= 0; --j) {
            TFigure &figure = label.Selection().Figure(j);
            if (figure.Tracker().TrackAt(point.x(), point.y())) {
                m_dragMode = DragTracker;
                if (!m_view->Tracking()) // the drag is already over
                    TrackerDragEnded();
                return;
            }
        }
    }
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    // With a selection, Shift on a figure toggles it without moving, and Shift on empty space
    // starts a band. A plain click on a selected figure starts a move, and a click elsewhere
    // clears the selection before a fresh hit test.
    if (label.Selection().State() > 0) {
        if (shift) {
            const int hit = label.HitAny(point);
            if (hit >= 0) {
                label.ToggleIndex(hit);
                label.SetHandles(true);
                m_dragMode = DragNone;
            } else {
                m_dragMode = DragRubberBand;
            }
            return;
        }
        if (label.Selection().Hit(point) >= 0) {
            m_dragMode = DragMove;
            return;
        }
        label.ClearSelection();
    }
    // With nothing selected, a hit selects that one figure and starts a move, and a miss starts a
    // band.
    const int hit = label.HitAny(point);
    if (hit >= 0) {
        label.SelectIndex(hit);
        label.SetHandles(true);
        m_dragMode = DragMove;
    } else {
        m_dragMode = DragRubberBand;
    }
}

void TChild::ViewMouseMove(const ViewMouse &m)
{
    const TScaleCanvas &canvas = m_view->Canvas();
    // The position goes out in millimetres on every move, whether or not a drag runs.
    Q_EMIT mousePositionChanged(QPointF(canvas.PixelToMMX(m.x), canvas.PixelToMMY(m.y)));
    if (!m_dragging) {
        UpdateCursor(m);
        return;
    }
    DragTo(m.Pos(), m.modifiers);
}

void TChild::DragTo(const QPoint &point, Qt::KeyboardModifiers modifiers)
{
    // Drawing means a non-selection tool with no drag mode. The zoom tool counts too and differs
    // only in not snapping.
    const bool drawing = m_tool != EditorTools::Selection && m_dragMode == DragNone;
    QPoint p = point;
    if (drawing && m_tool != EditorTools::Zoom)
        p = Rasten::SnapPoint(point, m_view->Canvas());
    // A tracker drag is run by the tracker and ends through TrackerDragEnded.
    if (m_dragMode == DragTracker)
        return;
    // A selection press that chose no mode, such as a Shift toggle, ignores movement.
    if (!drawing && m_dragMode == DragNone)
        return;
    // Erases at the old position before m_current changes.
    ShowFeedback(false);
    m_current = p;
    m_modifiers = modifiers;
    if (m_dragMode == DragMove) {
        const QPoint d = m_current - m_start;
        // A move begins only past kMoveThreshold on either axis. Until then nothing is drawn and
        // the handles stay.
        if (!m_moved && std::abs(d.x()) < kMoveThreshold && std::abs(d.y()) < kMoveThreshold)
            return;
        if (!m_moved) {
            m_moved = true;
            // Handles hide once the move begins and come back in FinishDrag.
            CurrentLabel()->SetHandles(false);
        }
    } else {
        m_moved = true;
    }
    if (drawing && m_tool != EditorTools::Line && m_tool != EditorTools::Zoom)
        SetStatusText(Localizer().GetText(QStringLiteral("IDS_CHILDMSG7")));
    ShowFeedback(true);
}

void TChild::ViewMouseUp(const ViewMouse &m)
{
    if (!m_dragging || m.button != Qt::LeftButton)
        return;
    // A tracker drag ends through TrackerDragEnded, not here.
    if (m_dragMode != DragTracker) {
        // The release point is applied as a last move before finishing.
        DragTo(m.Pos(), m.modifiers);
        FinishDrag(true);
    }
}

void TChild::FinishDrag(bool create)
{
    // Erased before any state changes, so the erase still sees the same mode and snapshot.
    ShowFeedback(false);
    m_dragging = false;
    TEinzelEtikett *label = CurrentLabel();
    const bool drawing = m_tool != EditorTools::Selection && m_dragMode == DragNone;
    if (label) {
        if (drawing && m_tool == EditorTools::Zoom) {
            if (create)
                FinishZoom();
        } else if (drawing) {
            if (create)
                FinishDrawing();
        } else if (m_dragMode == DragMove) {
            const QPoint d = MoveDelta(m_current, m_modifiers);
            // Applied only if the move, after the Ctrl axis lock, passes the threshold. A drag of
            // (20,3) with Ctrl becomes (20,0).
            if (m_moved && (std::abs(d.x()) >= kMoveThreshold || std::abs(d.y()) >= kMoveThreshold))
                label->DragSelectionBy(m_start, m_start + d);
            label->SetHandles(true);
        } else if (m_dragMode == DragRubberBand) {
            // Start and current are passed in drag order, not sorted into left/top and
            // right/bottom.
            label->SelectInRect(TRect{m_start.x(), m_start.y(), m_current.x(), m_current.y()});
            label->SetHandles(true);
        } else {
            label->SetHandles(true);
        }
    }
    EndMouseOperation();
}

void TChild::TrackerDragEnded()
{
    if (m_dragMode != DragTracker)
        return;
    // A second call after EndMouseOperation finds DragNone and returns at the guard above.
    m_dragging = false;
    if (TEinzelEtikett *label = CurrentLabel())
        label->SetHandles(true);
    EndMouseOperation();
}

void TChild::EndMouseOperation()
{
    m_dragging = false;
    m_dragMode = DragNone;
    m_moved = false;
    // Only marked off, with no erase: FinishDrag has already erased it, and a tracker drag drew
    // none here.
    m_feedbackShown = false;
    SetStatusText(QString());
    RequestToolStateRefresh();
}

void TChild::CancelDrag()
{
    // A running tracker is ended through the view, and nothing else is done here.
    if (m_view && m_view->Tracking()) {
        m_view->EndTracking();
        return;
    }
    if (!m_dragging)
        return;
    // Moves and bands end as if released; a figure is not created behind the
    // user's back (its dialog would open while the window closes).
    FinishDrag(false);
}

void TChild::ViewDoubleClick(const ViewMouse &m)
{
    // The second press of a double click starts no operation of its own.
    (void)m;
}

void TChild::UpdateCursor(const ViewMouse &m)
{
    if (m_tool == EditorTools::Zoom) {
        m_view->SetViewCursor(m.modifiers.testFlag(Qt::ControlModifier) ? QCursor(Qt::PointingHandCursor)
                                                                        : QCursor(Qt::CrossCursor));
        return;
    }
    if (m_tool != EditorTools::Selection) {
        m_view->SetViewCursor(QCursor(Qt::CrossCursor));
        return;
    }
    TEinzelEtikett *label = CurrentLabel();
    int cursor = 0;
    if (label && label->HandlesShown())
        for (int j = label->SelectionCount() - 1; j >= 0 && cursor == 0; --j)
            cursor = label->Selection().Figure(j).Tracker().CursorAt(m.x, m.y);
    m_view->SetTrackCursor(cursor);
    if (cursor == 0)
        m_view->SetViewCursor(label && label->HitAny(m.Pos()) >= 0 ? QCursor(Qt::SizeAllCursor)
                                                                   : QCursor(Qt::ArrowCursor));
}

// --- rubber bands and figure creation ----------------------------------------------------------

void TChild::DrawingBand(const QPoint &start, const QPoint &current, Qt::KeyboardModifiers modifiers,
                         QPoint &p1, QPoint &p2) const
{
    // Ctrl makes a square from the larger side and keeps each sign, so (30,-10) gives (30,-30).
    // Shift draws from the centre: start (100,100) with (30,-30) gives p1 (70,130) and p2
    // (130,70).
    int dx = current.x() - start.x();
    int dy = current.y() - start.y();
    if (modifiers.testFlag(Qt::ControlModifier)) {
        const int side = std::max(std::abs(dx), std::abs(dy));
        dx = dx < 0 ? -side : side;
        dy = dy < 0 ? -side : side;
    }
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        p1 = QPoint(start.x() - dx, start.y() - dy);
        p2 = QPoint(start.x() + dx, start.y() + dy);
    } else {
        p1 = start;
        p2 = QPoint(start.x() + dx, start.y() + dy);
    }
}

QPoint TChild::MoveDelta(const QPoint &current, Qt::KeyboardModifiers modifiers) const
{
    // Ctrl locks the move to the axis with the larger distance; a tie keeps x.
    QPoint d = current - m_start;
    if (modifiers.testFlag(Qt::ControlModifier)) {
        if (std::abs(d.x()) >= std::abs(d.y()))
            d.setY(0);
        else
            d.setX(0);
    }
    return d;
}

void TChild::FinishDrawing()
{
    const int tool = m_tool;
    QPoint p1 = m_start;
    QPoint p2 = m_current;
    // A line shorter than kMoveThreshold on both axes becomes a horizontal line kClickSize long.
    if (tool == EditorTools::Line) {
        if (std::abs(p2.x() - p1.x()) < kMoveThreshold && std::abs(p2.y() - p1.y()) < kMoveThreshold)
            p2.setX(p1.x() + kClickSize);
    } else {
        DrawingBand(m_start, m_current, m_modifiers, p1, p2);
        // For other tools, if either side of the band is under the threshold, the figure becomes a
        // kClickSize square at the start and the modifiers are dropped.
        if (std::abs(p2.x() - p1.x()) < kMoveThreshold || std::abs(p2.y() - p1.y()) < kMoveThreshold) {
            p1 = m_start;
            p2 = m_start + QPoint(kClickSize, kClickSize);
        }
    }
    CreateFigure(tool, p1, p2);
    // After every drawing the tool returns to the arrow, whether or not the figure was created.
    RequestArrowTool();
}

bool TChild::CreateFigure(int tool, const QPoint &p1, const QPoint &p2)
{
    TEinzelEtikett *label = CurrentLabel();
    const EditorTools::TToolFactory *factory = EditorTools::ToolFactory(tool);
    if (!label || !factory) {
        UiServices().Beep();
        return false;
    }
    // The view is passed as the figure's owner. The figure is placed in pixels and gets the
    // defaults the factory takes. If its dialog is cancelled, the unique_ptr frees it.
    std::unique_ptr<TFigure> figure = factory->create(m_view);
    if (!figure)
        return false;
    figure->SetFromPixels(p1.x(), p1.y(), p2.x(), p2.y());
    ApplyDefaults(*figure, factory->takes);
    if (factory->dialog && !factory->dialog(*figure))
        return false;
    // Only an accepted figure reaches the label, selected with handles, and marks the document
    // modified.
    label->AddFigure(std::move(figure), true);
    label->SetHandles(true);
    m_document->SetModified(true);
    return true;
}

void TChild::ApplyDefaults(TFigure &figure, uint8_t takes) const
{
    EditorTools::ApplyToolDefaults(figure, ToolDefaults(), takes);
}

void TChild::FinishZoom()
{
    TScaleCanvas &canvas = m_view->Canvas();
    // Ctrl on release zooms out by the factor, wherever the band was.
    if (m_modifiers.testFlag(Qt::ControlModifier)) {
        SetZoom(Zoom() * kZoomToolFactor);
        return;
    }
    const int l = std::min(m_start.x(), m_current.x());
    const int r = std::max(m_start.x(), m_current.x());
    const int t = std::min(m_start.y(), m_current.y());
    const int b = std::max(m_start.y(), m_current.y());
    // A band under 2 pixels on either side counts as a click, zooming in by 1/0.7 about its
    // centre. ZoomAt takes the y value first, then x.
    if (r - l < kZoomClick || b - t < kZoomClick) {
        m_view->ZoomAt(canvas.PixelToMMY((t + b) / 2), canvas.PixelToMMX((l + r) / 2),
                       Zoom() / kZoomToolFactor);
        return;
    }
    // A real band: its pixel corners are converted to millimetres and the view fits that
    // rectangle.
    ZoomToRect({canvas.PixelToMMX(l), canvas.PixelToMMY(t), canvas.PixelToMMX(r), canvas.PixelToMMY(b)});
}

void TChild::DropField(const QString &fieldKey, const QPoint &point)
{
    TEinzelEtikett *label = CurrentLabel();
    // Accepts only a key the label's field list knows, and never during a drag.
    if (!label || Dragging() || label->Fields().IndexOfKey(fieldKey) < 0)
        return;
    // The box scales with zoom, with l = 15 pixels per zoom unit. At zoom 2, l = 30 and the box is
    // 240 x 60 pixels, centred on the drop point.
    const int l = int(std::lround(Zoom() * 15.0));
    auto figure = std::make_unique<TFieldText>(m_view);
    figure->SetFromPixels(point.x() - 4 * l, point.y() - l, point.x() + 4 * l, point.y() + l);
    figure->SetFieldId(fieldKey);
    ApplyDefaults(*figure, EditorTools::Takes::Font);
    label->AddFigure(std::move(figure), true);
    label->SetHandles(true);
    m_document->SetModified(true);
    m_view->setFocus();
    RequestToolStateRefresh();
}

// --- the keyboard ------------------------------------------------------------------------------

bool TChild::ViewKeyDown(QKeyEvent *event)
{
    // During a drag every key is swallowed. Shift or Ctrl presses re-run DragTo at the current
    // point, so square, centre and axis lock apply without moving the mouse.
    if (m_dragging) {
        // Shift and Ctrl change the running band or move at once.
        if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control) {
            DragTo(m_current, event->modifiers());
            return true;
        }
        // No command while the drag runs.
        return true;
    }
    // Only Shift and Ctrl are passed on, so Alt or Meta alone count as no modifier.
    return RunKey(event->key(), event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
}

bool TChild::ViewKeyUp(QKeyEvent *event)
{
    if (m_dragging && (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control)) {
        DragTo(m_current, event->modifiers());
        return true;
    }
    return false;
}

bool TChild::RunKey(int key, Qt::KeyboardModifiers modifiers)
{
    // These are exact comparisons: Ctrl and Shift together match none of the three, so such keys
    // return false.
    const bool ctrl = modifiers == Qt::ControlModifier;
    const bool shift = modifiers == Qt::ShiftModifier;
    const bool plain = modifiers == Qt::NoModifier;
    // One grid step, used for arrow moves and grows.
    const double g = Rasten::GridSpacing();
    std::function<void(TEinzelEtikett &)> op;
    switch (key) {
    case Qt::Key_Delete:
        if (!plain)
            return false;
        op = [](TEinzelEtikett &l) { l.DeleteSelection(); };
        break;
    case Qt::Key_Space:
        if (!plain)
            return false;
        SetTool(EditorTools::Selection);
        RequestArrowTool();
        return true;
    case Qt::Key_F2:
        if (!plain)
            return false;
        SetTool(EditorTools::Zoom);
        return true;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        if (!ctrl)
            return false;
        ZoomBy(key == Qt::Key_Period ? kKeyZoomStep : -kKeyZoomStep);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Up uses sign -1: plain Up moves by -g, Shift+Up grows the height by +g, and Ctrl+Up
        // rotates by -AngleStep.
        const double sign = key == Qt::Key_Up ? -1.0 : 1.0;
        if (plain)
            op = [g, sign](TEinzelEtikett &l) { l.MoveSelectionBy(0.0, sign * g); };
        else if (ctrl)
            op = [sign](TEinzelEtikett &l) { l.RotateSelection(sign * Rasten::AngleStep()); };
        else if (shift)
            op = [g, sign](TEinzelEtikett &l) { l.GrowSelection(0.0, -sign * g); };
        else
            return false;
        break;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Left and Right: plain moves by one grid step, Ctrl turns by 15 degrees, and Shift
        // changes the width by one step.
        const double sign = key == Qt::Key_Left ? -1.0 : 1.0;
        if (plain)
            op = [g, sign](TEinzelEtikett &l) { l.MoveSelectionBy(sign * g, 0.0); };
        else if (ctrl)
            op = [sign](TEinzelEtikett &l) { l.RotateSelection(sign * kKeyRotation); };
        else if (shift)
            op = [g, sign](TEinzelEtikett &l) { l.GrowSelection(sign * g, 0.0); };
        else
            return false;
        break;
    }
    default:
        return false;
    }
    // Delete still runs on an empty selection, while the other keys return true without a command.
    // Without a label, RunCommand beeps.
    TEinzelEtikett *label = CurrentLabel();
    // Moving keys with nothing selected do nothing (and record nothing).
    if (label && label->SelectionCount() == 0 && key != Qt::Key_Delete)
        return true;
    RunCommand(op);
    return true;
}

// --- the pop-up menu ------------------------------------------------------------------------------

void TChild::ViewContextMenu(const QPoint &point, const QPoint &globalPos)
{
    TEinzelEtikett *label = CurrentLabel();
    if (!label || Dragging())
        return;
    if (m_tool == EditorTools::Zoom) {
        // The zoom tool's right button zooms out about the point; no menu.
        const TScaleCanvas &canvas = m_view->Canvas();
        m_view->ZoomAt(canvas.PixelToMMY(point.y()), canvas.PixelToMMX(point.x()), Zoom() - kZoomOutStep);
        return;
    }
    // The click first sets the selection and the menu mode. Then the menu is built, run modally
    // and deleted here.
    const int mode = RingOperations::SelectForContextMenu(*label, point);
    QMenu *menu = BuildViewMenu(mode, this);
    menu->exec(globalPos);
    delete menu;
    // Once the menu closes, the arrow tool is back and the tool state refreshes.
    RequestArrowTool();
    RequestToolStateRefresh();
}

QMenu *TChild::BuildViewMenu(int mode, QWidget *parent)
{
    // The caller owns the returned menu, and a current label must exist, as ViewContextMenu
    // checks. Entry visibility comes from RingOperations::EntriesFor, and each action runs through
    // RunCommand, so a drag or a missing label gets a beep.
    auto *menu = new QMenu(parent);
    TEinzelEtikett *label = CurrentLabel();
    const TEtikett &stock = m_document->Stock();
    TScaleCanvas &canvas = m_view->Canvas();
    const RingOperations::MenuEntries e = RingOperations::EntriesFor(*label, stock, canvas, mode);
    auto add = [this, menu](QMenu *into, const char *key, bool shown,
                            std::function<void(TEinzelEtikett &)> op) {
        if (!shown)
            return;
        into->addAction(Text(key), menu, [this, op] { RunCommand(op); });
    };
    // The fill dialog starts from a solid fill in the default fill colour, or from a default
    // TFillData when that colour is none. The value is captured when the menu is built.
    const TFillData current = [this] {
        TFillData f;
        if (!ToolDefaults().fillColor.IsNone()) {
            f.SetKind(TFillKind::Solid);
            f.SetColor(ToolDefaults().fillColor);
        }
        return f;
    }();
    add(menu, "MnuGroesse", e.sizeAndPosition, [](TEinzelEtikett &l) { l.EditFigure(); });
    add(menu, "MnuStiftdicke", e.penWidth, [](TEinzelEtikett &l) { l.PenDialog(); });
    add(menu, "MnuStiftfarbe", e.penColor, [](TEinzelEtikett &l) { l.PenColorDialog(); });
    add(menu, "MnuFuellung", e.fill, [current](TEinzelEtikett &l) { l.FillDialog(current); });
    add(menu, "MnuText", e.text, [](TEinzelEtikett &l) { l.EditText(); });
    add(menu, "MnuFont", e.font, [](TEinzelEtikett &l) { l.FontDialog(); });
    add(menu, "MnuAusrichtung", e.textAlign, [](TEinzelEtikett &l) { l.AlignDialog(); });
    add(menu, "MnuEigenschaften", e.properties, [](TEinzelEtikett &l) { l.EditObjectProperties(); });
    add(menu, "MnuFeld", e.field, [](TEinzelEtikett &l) { l.EditField(); });
    if (e.switchFieldType) {
        QMenu *sub = menu->addMenu(Text("MnuFeldtyp"));
        for (int i = 0; i < int(e.fieldTypes.size()); ++i)
            sub->addAction(e.fieldTypes.at(i), menu,
                           [this, i] { RunCommand([i](TEinzelEtikett &l) { l.SwitchFieldType(i); }); });
    }
    if (e.AnyRingCommand()) {
        // Ring entries number rings from 1: index r gives ring r + 1.
        static const char *const kRingKeys[RingOperations::kRings] = {"MnuRingOben", "MnuRingMitte",
                                                                      "MnuRingUnten"};
        auto ringMenu = [&](const char *key, const std::array<bool, RingOperations::kRings> &shown,
                            auto run) {
            // A ring submenu appears only if at least one ring is shown for it.
            if (std::none_of(shown.begin(), shown.end(), [](bool b) { return b; }))
                return;
            QMenu *sub = menu->addMenu(Text(key));
            for (int r = 0; r < RingOperations::kRings; ++r)
                if (shown[std::size_t(r)])
                    sub->addAction(Text(kRingKeys[r]), menu, [this, run, r] {
                        RunCommand([this, run, r](TEinzelEtikett &l) { run(l, r + 1); });
                    });
        };
        menu->addSeparator();
        ringMenu("MnuKopierenAuf", e.copyTo, [this](TEinzelEtikett &l, int ring) {
            RingOperations::CopyToRing(l, m_document->Stock(), m_view->Canvas(), ring);
        });
        ringMenu("MnuVerschiebenAuf", e.moveTo, [this](TEinzelEtikett &l, int ring) {
            RingOperations::MoveToRing(l, m_document->Stock(), m_view->Canvas(), ring);
        });
        ringMenu("MnuZentrierenAuf", e.centerOn, [this](TEinzelEtikett &l, int ring) {
            RingOperations::CenterOnRing(l, m_document->Stock(), ring);
        });
    }
    add(menu, "MnuZentrieren", e.center,
        [this](TEinzelEtikett &l) { RingOperations::CenterOnLabel(l, m_document->Stock()); });
    if (e.rotations) {
        menu->addSeparator();
        add(menu, "MnuDrehen90", true, [](TEinzelEtikett &l) { l.RotateSelection(90.0); });
        add(menu, "MnuDrehenMinus90", true, [](TEinzelEtikett &l) { l.RotateSelection(-90.0); });
        add(menu, "MnuDrehen180", true, [](TEinzelEtikett &l) { l.RotateSelection(180.0); });
    }
    // Adds a separator before the zoom submenu only when other entries came before it.
    if (!menu->isEmpty())
        menu->addSeparator();
    QMenu *zoom = menu->addMenu(Text("MnuZoom"));
    zoom->addAction(Text("MnuGanzesEtikett"), menu, [this] { ZoomFitLabel(); });
    zoom->addAction(Text("MnuEtikettenbreite"), menu, [this] { ZoomFitWidth(); });
    zoom->addAction(Text("Mnu50"), menu, [this] { SetZoom(0.5); });
    zoom->addAction(Text("Mnu100"), menu, [this] { SetZoom(1.0); });
    zoom->addAction(Text("Mnu200"), menu, [this] { SetZoom(2.0); });
    return menu;
}
