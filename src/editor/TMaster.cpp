/*
 * Main window of the label editor: a QMainWindow whose QMdiArea holds one TChild per open
 * document, with menus, tool bars, a tool column and a colour palette around it. BuildActions
 * creates every command as a named QAction kept in a map, and the menu and tool bar builders then
 * look those actions up by name, so it has to run first. Commands reach the active document
 * through OnLabel or OnChild. Every command, window switch or clipboard change then asks for one
 * queued RefreshToolStates, which enables and shows the controls for the active document and its
 * selection. The formatting controls write m_toolDefaults, which every child reads through a
 * pointer, and also apply the change to the current selection. Settings are read during
 * construction and saved once, by closeEvent or else by the destructor.
 */
#include "editor/TMaster.h"
#include "editor/PaintedIconEngine.h"

#include "core/DialogRegistry.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "core/UiServices.h"
#include "core/Version.h"
#include "document/FigureClipboard.h"
#include "document/LabelDialogRequests.h"
#include "document/TDocument.h"
#include "document/TEinzelEtikett.h"
#include "document/TEtikettFiler.h"
#include "document/dialogs/TDlgSelEtikett.h"
#include "document/uWasserzeichen.h"
#include "editor/DisabledIconLook.h"
#include "editor/EditorTools.h"
#include "editor/ErrorDisplay.h"
#include "editor/MasterIcons.h"
#include "editor/MasterOpenDialog.h"
#include "editor/PaletteColumn.h"
#include "editor/TChild.h"
#include "editor/ToolbarColorButton.h"
#include "figures/TFigure.h"
#include "figures/TFigureGroup.h"
#include "geometry/Rasten.h"
#include "printing/SelectionExport.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/PrintCommand.h"
#include "printing/dialogs/PrinterCommands.h"
#include "services/SettingsNames.h"
#include "services/TLocalizer.h"
#include "services/TPlatformTextTranslator.h"
#include "services/TZKRegIniFile.h"
#include "services/dialogs/SaveposiForm.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QIconEngine>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QUrl>

namespace {

// Looks a text up in the shared Localizer by its Latin-1 key; the key constants come from the
// header.
QString Text(const char *key)
{
    return Localizer().GetText(QString::fromLatin1(key));
}

// The user's documents folder: where a new user's documents go. A profile
// without one (no ~/Documents) gets the home folder: a folder that does not
// exist would reach the open dialog as a file name to type over.
QString DocumentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The empty check comes first: QStandardPaths gives an empty string when the platform has no
    // such location, and QFileInfo of an empty path is no directory either.
    return !docs.isEmpty() && QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

// The message of a load that failed always names the file: the load error
// first ("Die Datei ... konnte nicht geladen werden."), then what was wrong
// ("Die Datei hat nicht das richtige Format.", the reader's reason).
QString LoadErrorText(const QString &fileName, const QString &message, const QString &reason)
{
    // Example: path "/x/a.rvn", message "Bad header", reason "Wrong format" gives three lines: the
    // filer's cannot-read line naming the path, then the message, then the reason. A message that
    // already contains the path skips the first line, so the name is not repeated. An empty
    // message still gets the cannot-read line, because it does not contain the path.
    QStringList lines;
    if (!message.contains(fileName))
        lines << FilerText(TEtikettFiler::kCannotReadKey, fileName);
    if (!message.isEmpty())
        lines << message;
    if (!reason.isEmpty())
        lines << reason;
    return lines.join(QLatin1Char('\n'));
}

// "SaveDir" when it names an existing folder, else the documents folder.
QString SaveFolder()
{
    // SaveDir is written by OpenDocument after each file chosen, so opening and new-document names
    // follow the last folder used.
    const QString dir = Settings().ReadString(RegSection::Allgemein, RegKey::SaveDir, QString());
    return !dir.isEmpty() && QFileInfo(dir).isDir() ? dir : DocumentsFolder();
}

// A number as the tool bar shows it: "0.18", "1.0", "5.0".
QString MM(double value, int decimals)
{
    // Fixed-point format with exactly the given decimals, e.g. MM(1.0, 1) gives "1.0" and MM(5, 1)
    // gives "5.0"; UpdatePenWidthMenu uses it only for widths of 1 mm or more.
    return QString::number(value, 'f', decimals);
}

} // namespace

// ---------------------------------------------------------------------------
// construction

TMaster::TMaster(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Master"));
    // The saved language first, so the window is built in it; a language
    // that cannot be loaded any more leaves German.
    TLocalizer &loc = Localizer();
    // In dump mode the saved language is not applied at all.
    if (!loc.DumpMode()) {
        const int saved = Settings().ReadInteger(RegSection::Product, RegKey::Sprache, RegDefault::Sprache);
        // A stored index outside the language table is ignored, and so is one equal to the
        // language already active, which would only reload it.
        if (saved >= 0 && saved < TLocalizer::LanguageCount && saved != loc.CurrentLanguage()) {
            // SetLanguage reports a language that cannot be loaded with an ERavelinError; it is
            // swallowed here, so the current language stays.
            try {
                loc.SetLanguage(saved);
            } catch (const ERavelinError &) {
            }
        }
    }
    // The program starts without an installed printer: the list always holds
    // the built-in PDF printer.
    TPrinterSupport::Instance();
    TFigureClipboard::Install();
    InstallSelectionBitmap();
    // Pasted text becomes a text figure in the tool bar's font.
    TFigureClipboard::Instance().SetTextStyler([this](TFigure &figure) {
        EditorTools::ApplyToolDefaults(figure, m_toolDefaults, EditorTools::Takes::Font);
    });
    // While the filer loads or saves, its status texts appear in this window's status line.
    TEtikettFiler::SetDefaultProgress([this](const QString &status) { ShowHint(status); });

    // The MDI area is the central widget; its activation signal lets the stock-dependent View
    // actions follow whichever document becomes active.
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MdiArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TMaster::SubWindowActivated);

    // The order matters: BuildMenus and BuildToolBars fetch actions by name through Action(),
    // which yields nullptr for a name not created yet, and the fading loop below needs all three
    // tool bars to exist.
    BuildActions();
    BuildMenus();
    BuildToolBars();
    BuildToolColumn();
    BuildStatusLine();
    // Disabled buttons fade (the style keeps black line art black).
    for (QToolBar *tb : {m_tbStandard, m_tbFormat, m_tbTools})
        for (QAction *a : tb->actions())
            a->setIcon(DisabledIconLook::Faded(a->icon()));

    // Directory trees, circular text and track tables are offered; the
    // field-text tool is not.
    if (QAction *a = ToolAction(12))
        a->setVisible(false);

    // A default size centred on the screen's free area; ReadSettings runs afterwards, so a
    // placement it restores is applied after this default.
    resize(1000, 720);
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
    // Runs after the actions exist, since it sets their check states from the stored options.
    ReadSettings();
    setAcceptDrops(true);
    // "Einfügen" follows what other programs put on the clipboard.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &TMaster::RequestToolStateRefresh);
    // Installed on the whole application, so eventFilter sees events of every widget, including
    // the document views inside the MDI area.
    qApp->installEventFilter(this);
    // The running version is written on every start.
    Settings().WriteString(RegSection::Product, RegKey::Version, Version::Text());

    // The end of a resize: the last size event 250 ms ago.
    m_sizingTimer = new QTimer(this);
    // resizeEvent restarts this timer on each size event; while it runs, mainWindowSizing stays
    // true in every child's view options, and its single timeout switches it back off.
    m_sizingTimer->setSingleShot(true);
    m_sizingTimer->setInterval(250);
    connect(m_sizingTimer, &QTimer::timeout, this,
            [this] { SetViewOption(&TViewOptions::mainWindowSizing, false); });

    // m_built gates RefreshToolStates, Localize and resizeEvent, which all do nothing until the
    // window is complete, so it is set only after every control exists.
    m_built = true;
    Loaded();
    // Called directly rather than queued, so the window is first shown with its controls already
    // enabled or hidden correctly.
    RefreshToolStates();
}

TMaster::~TMaster()
{
    // m_closing stops SubWindowActivated and RequestToolStateRefresh from reacting while the
    // sub-windows are deleted below.
    m_closing = true;
    // The Qt translator is removed from the application before the unique_ptr frees it.
    if (m_qtTexts)
        QCoreApplication::removeTranslator(m_qtTexts.get());
    // closeEvent has usually saved the settings already; this covers a window destroyed without a
    // close event.
    if (!m_settingsSaved)
        SaveSettings();
    // Both callbacks captured this, so they are reset before the window is gone.
    TEtikettFiler::SetDefaultProgress({});
    TFigureClipboard::Instance().SetTextStyler({});
    // The document windows go first: they hold a pointer to the tool
    // defaults of this window.
    if (m_mdi)
        for (QMdiSubWindow *sub : m_mdi->subWindowList())
            delete sub;
}

// Registers the factory for this form and the handlers that DialogRegistry::Run uses for
// new-document and open-document requests.
void TMaster::Install()
{
    RegisterLocalizedForm(QStringLiteral("TMaster"), [] { return new TMaster; });
    // The stock dialog has three outcomes: Cancelled makes the request fail, OpenRequested
    // succeeds with openRequested set so NewDocument switches to the open dialog, and any other
    // result succeeds with the chosen stock in the request.
    DialogRegistry::Register<TNewDocumentRequest>([](TNewDocumentRequest &request) {
        const auto result =
            TDlgSelEtikett::Execute(request.stock, QApplication::activeWindow(), request.offerOpen);
        request.openRequested = result == TDlgSelEtikett::Result::OpenRequested;
        return result != TDlgSelEtikett::Result::Cancelled;
    });
    DialogRegistry::Register<TOpenDocumentRequest>([](TOpenDocumentRequest &request) {
        return MasterOpenDialog::Run(request, QApplication::activeWindow());
    });
}

// Every action is owned by the window and stored in m_actions under its object name, which is how
// Action() and all the builders find it later; a second action with the same name would replace
// the first in the map. An empty key list leaves the action without a shortcut.
QAction *TMaster::MakeAction(const char *name, const QString &caption, const QList<QKeySequence> &keys,
                             std::function<void()> run, bool checkable)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcuts(keys);
    a->setCheckable(checkable);
    // The hint of the entry the mouse was on is done with once it runs.
    connect(a, &QAction::triggered, this, [this, run = std::move(run)] {
        ShowHint(QString());
        run();
    });
    // The hint is the tool tip, or the icon text when no tool tip is set; Qt derives the icon text
    // from the caption without its ampersands.
    connect(a, &QAction::hovered, this,
            [this, a] { ShowHint(a->toolTip().isEmpty() ? a->iconText() : a->toolTip()); });
    m_actions[a->objectName()] = a;
    return a;
}

// A menu without a parent goes on the menu bar, otherwise it becomes a submenu; like actions,
// menus are kept by object name for Menu().
QMenu *TMaster::MakeMenu(const char *name, const QString &title, QMenu *parent)
{
    auto *m = new QMenu(title, this);
    m->setObjectName(QString::fromLatin1(name));
    if (parent)
        parent->addMenu(m);
    else
        menuBar()->addMenu(m);
    // The hints of its entries go when the menu closes.
    connect(m, &QMenu::aboutToHide, this, [this] { ShowHint(QString()); });
    m_menus[m->objectName()] = m;
    return m;
}

void TMaster::BuildActions()
{
    using K = QKeySequence;
    // Turns a TEinzelEtikett member function into a command that runs on the active document's
    // label through OnLabel, e.g. label(&TEinzelEtikett::Undo) calls Undo on it.
    auto label = [this](void (TEinzelEtikett::*f)()) {
        return [this, f] { OnLabel([f](TEinzelEtikett &l) { (l.*f)(); }); };
    };
    // The same for TChild members, run on the active document window itself through OnChild.
    auto child = [this](void (TChild::*f)()) { return [this, f] { OnChild([f](TChild &c) { (c.*f)(); }); }; };

    // Datei
    MakeAction("cmdNeu", QStringLiteral("&Neu..."), {K(Qt::CTRL | Qt::Key_N)}, [this] {
        NewDocument();
    })->setIcon(MasterIcons::Icon(QStringLiteral("neu")));
    MakeAction("cmdOeffnen", QStringLiteral("&Öffnen..."), {K(Qt::CTRL | Qt::Key_O)}, [this] {
        OpenDocument();
    })->setIcon(MasterIcons::Icon(QStringLiteral("oeffnen")));
    MakeAction("cmdSpeichern", QStringLiteral("&Speichern"), {K(Qt::CTRL | Qt::Key_S)}, [this] {
        Save(false);
    })->setIcon(MasterIcons::Icon(QStringLiteral("speichern")));
    MakeAction("cmdSpeichernUnter", QStringLiteral("Speichern &unter..."), {}, [this] { Save(true); });
    MakeAction("cmdSchliessen", QStringLiteral("Sch&ließen"), {K(Qt::CTRL | Qt::Key_F4)},
               [this] { CloseActive(); });
    // The selection as a metafile where the user chooses.
    MakeAction("cmdExport", QStringLiteral("E&xport..."), {},
               [this] { OnLabel([](TEinzelEtikett &l) { ExportSelectionToFile(l); }); });
    // Printing is skipped while the active view is dragging; the view's clip-ring setting travels
    // to the print code with the document.
    MakeAction("cmdDrucken", QStringLiteral("&Drucken..."), {K(Qt::CTRL | Qt::Key_P)}, [this] {
        TChild *child = ActiveChild();
        if (child && !child->Dragging())
            PrintDocument(this, child->Document(), child->ClipRings());
    })->setIcon(MasterIcons::Icon(QStringLiteral("drucken")));
    MakeAction("cmdDruckereinrichtung", QStringLiteral("Drucker&einrichtung..."), {},
               [this] { ShowPrinterSetup(this); });
    // Without a document the print-position dialog gets a null stock pointer.
    MakeAction("cmdDruckposition", QStringLiteral("Druck&position..."), {}, [this] {
        TChild *child = ActiveChild();
        ShowPrintPosition(this, child ? &child->Document().Stock() : nullptr);
    });
    MakeAction("cmdBeenden", QStringLiteral("&Beenden"), {K(Qt::ALT | Qt::Key_F4)}, [this] { close(); });

    // Bearbeiten
    MakeAction("cmdRueckgaengig", QStringLiteral("Rückgängig"), {K(Qt::CTRL | Qt::Key_Z)},
               label(&TEinzelEtikett::Undo))
        ->setIcon(MasterIcons::Icon(QStringLiteral("undo")));
    MakeAction("cmdAusschneiden", QStringLiteral("&Ausschneiden"), {K(Qt::CTRL | Qt::Key_X)},
               label(&TEinzelEtikett::CutSelection))
        ->setIcon(MasterIcons::Icon(QStringLiteral("cut")));
    MakeAction("cmdKopieren", QStringLiteral("&Kopieren"), {K(Qt::CTRL | Qt::Key_C)},
               label(&TEinzelEtikett::CopySelection))
        ->setIcon(MasterIcons::Icon(QStringLiteral("copy")));
    MakeAction("cmdEinfuegen", QStringLiteral("&Einfügen"), {K(Qt::CTRL | Qt::Key_V)},
               label(&TEinzelEtikett::Paste))
        ->setIcon(MasterIcons::Icon(QStringLiteral("paste")));
    MakeAction("cmdLoeschen", QStringLiteral("&Löschen"), {K(Qt::Key_Delete)},
               label(&TEinzelEtikett::DeleteSelection));
    MakeAction("cmdAusrichten", QStringLiteral("Elemente ausrichten..."),
               {K(Qt::CTRL | Qt::SHIFT | Qt::Key_A)}, label(&TEinzelEtikett::AlignSelectionDialog));
    MakeAction("cmdAllesAuswaehlen", QStringLiteral("A&lles auswählen"), {K(Qt::CTRL | Qt::Key_A)},
               label(&TEinzelEtikett::SelectAll));
    MakeAction("cmdEinsNachVorne", QStringLiteral("Eins nach v&orne"), {K(Qt::CTRL | Qt::Key_PageUp)},
               label(&TEinzelEtikett::OneUp))
        ->setIcon(MasterIcons::Icon(QStringLiteral("einsvor")));
    MakeAction("cmdNachVorne", QStringLiteral("Nach &vorne setzen"), {K(Qt::SHIFT | Qt::Key_PageUp)},
               label(&TEinzelEtikett::ToFront))
        ->setIcon(MasterIcons::Icon(QStringLiteral("vorne")));
    MakeAction("cmdEinsNachHinten", QStringLiteral("Eins nach h&inten"), {K(Qt::CTRL | Qt::Key_PageDown)},
               label(&TEinzelEtikett::OneDown))
        ->setIcon(MasterIcons::Icon(QStringLiteral("einszurueck")));
    MakeAction("cmdNachHinten", QStringLiteral("Nach &hinten setzen"), {K(Qt::SHIFT | Qt::Key_PageDown)},
               label(&TEinzelEtikett::ToBack))
        ->setIcon(MasterIcons::Icon(QStringLiteral("hinten")));
    MakeAction("cmdGruppieren", QStringLiteral("Gruppieren"), {K(Qt::CTRL | Qt::Key_G)},
               label(&TEinzelEtikett::GroupSelection));
    MakeAction("cmdGruppierungAufloesen", QStringLiteral("Gruppierung auflösen"), {K(Qt::CTRL | Qt::Key_U)},
               label(&TEinzelEtikett::UngroupSelection));
    MakeAction("cmdUmbenennen", QStringLiteral("Etikett &umbenennen..."), {K(Qt::CTRL | Qt::Key_E)},
               child(&TChild::RenameDesign));

    // Ansicht
    MakeAction("cmdNeuZeichnen", QStringLiteral("Neu zeichnen"), {K(Qt::CTRL | Qt::Key_W)},
               child(&TChild::RepaintView));
    // A zoom factor of 1.0 is original size, as the Zoom submenu's 100 % also gives.
    MakeAction("cmdOriginalgroesse", QStringLiteral("Originalgröße"), {},
               [this] { OnChild([](TChild &c) { c.SetZoom(1.0); }); });
    MakeAction("cmdVorlagenbreite", QStringLiteral("Vorlagenbreite"), {}, child(&TChild::ZoomFitWidth));
    MakeAction("cmdVorlagenhoehe", QStringLiteral("Vorlagenhöhe"), {}, child(&TChild::ZoomFitHeight));
    MakeAction("cmdGanzeVorlage", QStringLiteral("Ganze Vorlage"), {K(Qt::SHIFT | Qt::Key_F4)},
               child(&TChild::ZoomFitLabel));
    MakeAction("cmdZoomAlle", QStringLiteral("Auf alle Objekte zoomen"), {K(Qt::Key_F4)},
               child(&TChild::ZoomToAll));
    MakeAction("cmdZoomAuswahl", QStringLiteral("Auf Auswahl zoomen"), {K(Qt::SHIFT | Qt::Key_F2)},
               child(&TChild::ZoomToSelection));
    // The two zoom buttons pass the same step with opposite signs to ZoomBy.
    MakeAction("cmdVergroessern", QStringLiteral("Ansicht vergrößern"), {}, [this] {
        OnChild([](TChild &c) { c.ZoomBy(0.3); });
    })->setIcon(MasterIcons::Icon(QStringLiteral("zoomplus")));
    MakeAction("cmdVerkleinern", QStringLiteral("Ansicht verkleinern"), {}, [this] {
        OnChild([](TChild &c) { c.ZoomBy(-0.3); });
    })->setIcon(MasterIcons::Icon(QStringLiteral("zoomminus")));
    // For a checkable action Qt changes the check state before emitting triggered, so the handler
    // reads the new state; SetViewOption then copies it to every open document.
    MakeAction(
        "cmdDruckerraender", QStringLiteral("Druckerränder"), {},
        [this] {
            SetViewOption(&TViewOptions::printerMarginsShown,
                          Action(QStringLiteral("cmdDruckerraender"))->isChecked());
        },
        true)
        ->setIcon(MasterIcons::Icon(QStringLiteral("raender")));
    MakeAction(
        "cmdGitter", QStringLiteral("Gitter"), {},
        [this] { SetViewOption(&TViewOptions::gridShown, Action(QStringLiteral("cmdGitter"))->isChecked()); },
        true)
        ->setIcon(MasterIcons::Icon(QStringLiteral("gitter")));
    // Unlike the other view toggles this one goes only to the active document;
    // m_viewOptions.clipRings is kept, but AddChild starts every new window with clip rings on,
    // and SubWindowActivated shows each document's own state.
    MakeAction(
        "cmdAbgrenzen", QStringLiteral("Etiketten abgrenzen"), {},
        [this] {
            const bool on = Action(QStringLiteral("cmdAbgrenzen"))->isChecked();
            m_viewOptions.clipRings = on;
            OnChild([on](TChild &c) { c.SetClipRings(on); });
        },
        true)
        ->setIcon(MasterIcons::Icon(QStringLiteral("abgrenzen")));
    // The document toggles its stock's back side; the check mark is set again from the child's
    // backSideChecked signal, wired in AddChild.
    MakeAction(
        "cmdBogenrueckseite", QStringLiteral("Bogenrueckseite anzeigen"), {},
        [this] { OnChild([](TChild &c) { c.Document().ToggleBackSide(); }); }, true);
    MakeAction(
        "cmdBogenGedreht", QStringLiteral("Bogen gedreht anzeigen"), {},
        [this] { OnChild([](TChild &c) { c.Document().ToggleRotated(); }); }, true);
    MakeAction(
        "cmdHintergrund", QStringLiteral("Im Hintergrund zeichnen"), {},
        [this] {
            SetViewOption(&TViewOptions::offscreen, Action(QStringLiteral("cmdHintergrund"))->isChecked());
        },
        true);

    // Format
    MakeAction("cmdGroesse", QStringLiteral("Größe und Position..."), {}, label(&TEinzelEtikett::EditFigure));
    MakeAction("cmdStiftfarbe", QStringLiteral("Stiftfarbe..."), {}, label(&TEinzelEtikett::PenColorDialog));
    MakeAction("cmdStiftdicke", QStringLiteral("Stiftdicke..."), {}, label(&TEinzelEtikett::PenDialog));
    // The fill dialog starts from m_currentFill, which OtherFillColor also updates.
    MakeAction("cmdFuellung", QStringLiteral("Füllung..."), {},
               [this] { OnLabel([this](TEinzelEtikett &l) { l.FillDialog(m_currentFill); }); });
    MakeAction("cmdText", QStringLiteral("Text..."), {K(Qt::CTRL | Qt::Key_T)},
               label(&TEinzelEtikett::EditText));
    MakeAction("cmdFont", QStringLiteral("Font..."), {K(Qt::CTRL | Qt::Key_F)},
               label(&TEinzelEtikett::FontDialog));
    MakeAction("cmdTextausrichtung", QStringLiteral("Ausrichtung..."), {},
               label(&TEinzelEtikett::AlignDialog));
    MakeAction("cmdFeld", QStringLiteral("Feld..."), {}, label(&TEinzelEtikett::EditField));
    // Alt with either Return key.
    MakeAction("cmdEigenschaften", QStringLiteral("Eigenschaften..."),
               {K(Qt::ALT | Qt::Key_Return), K(Qt::ALT | Qt::Key_Enter)},
               label(&TEinzelEtikett::EditObjectProperties));
    MakeAction("cmdEtikettentyp", QStringLiteral("Etikettentyp..."), {}, child(&TChild::ChangeStock));
    MakeAction("cmdFelderBearbeiten", QStringLiteral("&Bearbeiten"), {K(Qt::CTRL | Qt::Key_B)},
               child(&TChild::EditFieldList));
    MakeAction(
        "cmdFeldliste", QStringLiteral("Feldliste anzeigen"), {},
        [this] {
            SetViewOption(&TViewOptions::fieldListShown, Action(QStringLiteral("cmdFeldliste"))->isChecked());
        },
        true);
    // Field names are written to the settings at once, while SaveSettings stores only the grid,
    // offscreen, grid and printer-margin options.
    MakeAction(
        "cmdFeldnamen", QStringLiteral("Feldnamen anzeigen"), {},
        [this] {
            const bool on = Action(QStringLiteral("cmdFeldnamen"))->isChecked();
            Settings().WriteBool(RegSection::Felder, RegKey::NamenZeigen, on);
            SetViewOption(&TViewOptions::fieldNamesShown, on);
        },
        true);

    // Fenster
    MakeAction("cmdUebereinander", QStringLiteral("&Übereinander"), {}, [this] { ArrangeStacked(true); });
    MakeAction("cmdNebeneinander", QStringLiteral("&Nebeneinander"), {}, [this] { ArrangeStacked(false); });
    MakeAction("cmdUeberlappend", QStringLiteral("Ü&berlappend"), {}, [this] { m_mdi->cascadeSubWindows(); });
    MakeAction("cmdSymbole", QStringLiteral("&Symbole anordnen"), {}, [this] { ArrangeIcons(); });

    // Sprache
    m_languageGroup = new QActionGroup(this);
    for (int i = 0; i < TLocalizer::LanguageCount; ++i) {
        const QByteArray name = "cmdSprache" + QByteArray::number(i);
        QAction *a = MakeAction(
            name.constData(), TLocalizer::LanguageCaption(i), {}, [this, i] { ChooseLanguage(i); }, true);
        m_languageGroup->addAction(a);
    }
    // The group's check starts on the language that is active after the constructor's SetLanguage.
    if (QAction *a = Action(QStringLiteral("cmdSprache%1").arg(Localizer().CurrentLanguage())))
        a->setChecked(true);

    // Hilfe
    MakeAction("cmdAnleitung", QStringLiteral("&Anleitung"), {}, [this] { ShowManual(); });
    MakeAction("cmdUeber", QStringLiteral("&Über"), {}, [this] { ShowAbout(); });

    // The formatting buttons.
    MakeAction(
        "cmdFett", QStringLiteral("Fett"), {},
        [this] { FontStyleToggled(FontStyle::Bold, Action(QStringLiteral("cmdFett"))->isChecked()); }, true);
    MakeAction(
        "cmdKursiv", QStringLiteral("Kursiv"), {},
        [this] { FontStyleToggled(FontStyle::Italic, Action(QStringLiteral("cmdKursiv"))->isChecked()); },
        true);
    MakeAction(
        "cmdUnterstrichen", QStringLiteral("Unterstrichen"), {},
        [this] {
            FontStyleToggled(FontStyle::Underline, Action(QStringLiteral("cmdUnterstrichen"))->isChecked());
        },
        true);
    // Each group is exclusive, so exactly one horizontal and one vertical entry stays checked;
    // AlignmentChosen reads those checks rather than knowing which button was pressed.
    auto *hGroup = new QActionGroup(this);
    auto *vGroup = new QActionGroup(this);
    const struct {
        const char *name;
        const char *caption;
        const char *icon;
        QActionGroup *group;
    } aligns[] = {
        {"cmdLinks", "Linksbündig", "links", hGroup},      {"cmdZentriert", "Zentriert", "zentriert", hGroup},
        {"cmdRechts", "Rechtsbündig", "rechts", hGroup},   {"cmdBlocksatz", "Blocksatz", "blocksatz", hGroup},
        {"cmdOben", "Oben ausrichten", "oben", vGroup},    {"cmdMitte", "Mittig ausrichten", "mitte", vGroup},
        {"cmdUnten", "Unten ausrichten", "unten", vGroup},
    };
    // Action order here is the order AlignmentChosen uses as alignment values: Links, Zentriert,
    // Rechts, Blocksatz give 0 to 3; Oben, Mitte, Unten give 0 to 2.
    for (const auto &a : aligns) {
        QAction *act = MakeAction(
            a.name, QString::fromUtf8(a.caption), {}, [this] { AlignmentChosen(); }, true);
        act->setIcon(MasterIcons::Icon(QString::fromLatin1(a.icon)));
        a.group->addAction(act);
    }
    // The starting checks, centred and middle, are the ones shown before the user picks an
    // alignment.
    Action(QStringLiteral("cmdZentriert"))->setChecked(true);
    Action(QStringLiteral("cmdMitte"))->setChecked(true);

    // The colour buttons' menus.
    MakeAction("cmdStiftOhne", QStringLiteral("- ohne -"), {}, [this] { PenColorChosen(TColor::None()); });
    MakeAction("cmdStiftAndere", QStringLiteral("andere Farbe..."), {}, [this] { OtherPenColor(); });
    MakeAction("cmdFuellOhne", QStringLiteral("- ohne -"), {}, [this] { FillColorChosen(TColor::None()); });
    MakeAction("cmdFuellAndere", QStringLiteral("andere Farbe..."), {}, [this] { OtherFillColor(); });
    // The gradient page comes with the fill dialog of its own.
    MakeAction("cmdFarbverlauf", QStringLiteral("Farbverlauf..."), {}, [] {})->setVisible(false);
    MakeAction("cmdSchriftAndere", QStringLiteral("andere Farbe..."), {}, [this] { OtherFontColor(); });
    // A second action for the pen dialog, since each name holds a single action in m_actions; this
    // one ends up in the pen-width button's menu.
    MakeAction("cmdStiftdickeAndere", QStringLiteral("Stiftdicke..."), {}, label(&TEinzelEtikett::PenDialog));
}

void TMaster::BuildMenus()
{
    // Looks each entry up by its action name, so a menu can only list actions already made in
    // BuildActions.
    auto add = [this](QMenu *m, const char *name) { m->addAction(Action(QString::fromLatin1(name))); };

    QMenu *datei = MakeMenu("mnuDatei", QStringLiteral("&Datei"));
    for (const char *n : {"cmdNeu", "cmdOeffnen", "cmdSpeichern", "cmdSpeichernUnter", "cmdSchliessen"})
        add(datei, n);
    datei->addSeparator();
    add(datei, "cmdExport");
    datei->addSeparator();
    for (const char *n : {"cmdDrucken", "cmdDruckereinrichtung", "cmdDruckposition"})
        add(datei, n);
    // Two separators in a row: UpdateRecentMenu inserts the recent files before m_quitSeparator,
    // so they sit between the two, and it hides m_recentSeparator while the list is empty.
    m_recentSeparator = datei->addSeparator();
    m_quitSeparator = datei->addSeparator();
    add(datei, "cmdBeenden");

    QMenu *bearbeiten = MakeMenu("mnuBearbeiten", QStringLiteral("&Bearbeiten"));
    add(bearbeiten, "cmdRueckgaengig");
    bearbeiten->addSeparator();
    for (const char *n : {"cmdAusschneiden", "cmdKopieren", "cmdEinfuegen", "cmdLoeschen"})
        add(bearbeiten, n);
    bearbeiten->addSeparator();
    add(bearbeiten, "cmdAusrichten");
    add(bearbeiten, "cmdAllesAuswaehlen");
    bearbeiten->addSeparator();
    for (const char *n : {"cmdEinsNachVorne", "cmdNachVorne", "cmdEinsNachHinten", "cmdNachHinten"})
        add(bearbeiten, n);
    bearbeiten->addSeparator();
    add(bearbeiten, "cmdGruppieren");
    add(bearbeiten, "cmdGruppierungAufloesen");
    bearbeiten->addSeparator();
    add(bearbeiten, "cmdUmbenennen");

    QMenu *ansicht = MakeMenu("mnuAnsicht", QStringLiteral("&Ansicht"));
    add(ansicht, "cmdNeuZeichnen");
    ansicht->addSeparator();
    for (const char *n : {"cmdOriginalgroesse", "cmdVorlagenbreite", "cmdVorlagenhoehe", "cmdGanzeVorlage",
                          "cmdZoomAlle", "cmdZoomAuswahl"})
        add(ansicht, n);
    // The percent entries are plain actions, not kept in m_actions; e.g. 150 sets the zoom to 150
    // / 100.0 = 1.5.
    QMenu *zoom = MakeMenu("mnuZoom", QStringLiteral("Zoom"), ansicht);
    for (int percent : {50, 75, 100, 150, 200, 400}) {
        QAction *a = zoom->addAction(QString::number(percent) + QStringLiteral(" %"));
        connect(a, &QAction::triggered, this,
                [this, percent] { OnChild([percent](TChild &c) { c.SetZoom(percent / 100.0); }); });
    }
    ansicht->addSeparator();
    for (const char *n : {"cmdDruckerraender", "cmdGitter", "cmdAbgrenzen", "cmdBogenrueckseite",
                          "cmdBogenGedreht", "cmdHintergrund"})
        add(ansicht, n);

    QMenu *format = MakeMenu("mnuFormat", QStringLiteral("F&ormat"));
    for (const char *n : {"cmdGroesse", "cmdStiftfarbe", "cmdStiftdicke", "cmdFuellung", "cmdText", "cmdFont",
                          "cmdTextausrichtung", "cmdFeld", "cmdEigenschaften"})
        add(format, n);
    format->addSeparator();
    add(format, "cmdEtikettentyp");
    QMenu *felder = MakeMenu("mnuFelder", QStringLiteral("Fe&lder"), format);
    for (const char *n : {"cmdFelderBearbeiten", "cmdFeldliste", "cmdFeldnamen"})
        add(felder, n);

    QMenu *fenster = MakeMenu("mnuFenster", QStringLiteral("&Fenster"));
    for (const char *n : {"cmdUebereinander", "cmdNebeneinander", "cmdUeberlappend", "cmdSymbole"})
        add(fenster, n);
    // UpdateWindowMenu appends the window list after this separator each time the menu opens, and
    // hides it when there is no window.
    m_windowSeparator = fenster->addSeparator();
    connect(fenster, &QMenu::aboutToShow, this, &TMaster::UpdateWindowMenu);

    QMenu *sprache = MakeMenu("mnuSprache", QStringLiteral("&Sprache"));
    // The language entries are the group's actions, so their exclusive check carries into the
    // menu.
    sprache->addActions(m_languageGroup->actions());
    connect(sprache, &QMenu::aboutToShow, this, &TMaster::UpdateLanguageMenu);

    QMenu *hilfe = MakeMenu("mnuHilfe", QStringLiteral("&Hilfe"));
    add(hilfe, "cmdAnleitung");
    add(hilfe, "cmdUeber");
}

void TMaster::BuildToolBars()
{
    m_tbStandard = addToolBar(QStringLiteral("Standard"));
    m_tbStandard->setObjectName(QStringLiteral("tbStandard"));
    m_tbStandard->setIconSize(QSize(16, 16));
    // Like the menu helper, this fetches by name, so only actions from BuildActions can be placed.
    auto add = [this](QToolBar *tb, const char *name) { tb->addAction(Action(QString::fromLatin1(name))); };
    for (const char *n : {"cmdNeu", "cmdOeffnen", "cmdSpeichern", "cmdDrucken"})
        add(m_tbStandard, n);
    m_tbStandard->addSeparator();
    for (const char *n : {"cmdAusschneiden", "cmdKopieren", "cmdEinfuegen", "cmdRueckgaengig"})
        add(m_tbStandard, n);
    m_tbStandard->addSeparator();
    for (const char *n : {"cmdEinsNachVorne", "cmdNachVorne", "cmdEinsNachHinten", "cmdNachHinten"})
        add(m_tbStandard, n);
    m_tbStandard->addSeparator();
    add(m_tbStandard, "cmdVergroessern");
    add(m_tbStandard, "cmdVerkleinern");
    m_tbStandard->addSeparator();
    for (const char *n : {"cmdDruckerraender", "cmdGitter", "cmdAbgrenzen"})
        add(m_tbStandard, n);

    // The grid button opens a menu with one checkable entry per kGridSpacings value, held in the
    // action's data; the entries are not grouped, and UpdateGridMenu sets their texts and keeps
    // the check on the current spacing.
    m_gridButton = new QToolButton(this);
    m_gridButton->setObjectName(QStringLiteral("btnRaster"));
    m_gridButton->setToolTip(QStringLiteral("Rasterweite"));
    m_gridButton->setPopupMode(QToolButton::InstantPopup);
    m_gridButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *gridMenu = new QMenu(m_gridButton);
    for (double mm : kGridSpacings) {
        QAction *a = gridMenu->addAction(QString());
        a->setCheckable(true);
        a->setData(mm);
        connect(a, &QAction::triggered, this, [this, mm] { SetGridSpacing(mm); });
        m_gridActions << a;
    }
    m_gridButton->setMenu(gridMenu);
    m_tbStandard->addWidget(m_gridButton);

    // Starts a new tool bar row, so the format bar sits below the standard bar.
    addToolBarBreak();
    m_tbFormat = addToolBar(QStringLiteral("Format"));
    m_tbFormat->setObjectName(QStringLiteral("tbFormat"));
    m_tbFormat->setIconSize(QSize(16, 16));

    m_fontBox = new QFontComboBox(this);
    m_fontBox->setObjectName(QStringLiteral("cbFontName"));
    m_fontBox->setToolTip(QStringLiteral("Schriftart"));
    m_fontBox->setMaximumWidth(200);
    // "Arial" matches the font name ReadSettings sets in the tool defaults, so box and defaults
    // agree at start.
    m_fontBox->setEditText(QStringLiteral("Arial"));
    // textActivated comes only from the user's choice or Return, not from setting the text in
    // code.
    connect(m_fontBox, &QComboBox::textActivated, this, &TMaster::FontNameChosen);
    m_tbFormat->addWidget(m_fontBox);

    m_fontSizeBox = new QComboBox(this);
    m_fontSizeBox->setObjectName(QStringLiteral("cbFontSize"));
    m_fontSizeBox->setToolTip(QStringLiteral("Schriftgröße"));
    m_fontSizeBox->setEditable(true);
    // The preset sizes; any other whole number can be typed and is checked in FontSizeChosen.
    for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        m_fontSizeBox->addItem(QString::number(size));
    m_fontSizeBox->setCurrentText(QStringLiteral("10"));
    m_fontSizeBox->setMinimumContentsLength(3);
    // Typed sizes are taken on Return; they do not join the list.
    m_fontSizeBox->setInsertPolicy(QComboBox::NoInsert);
    connect(m_fontSizeBox, &QComboBox::textActivated, this, &TMaster::FontSizeChosen);
    m_tbFormat->addWidget(m_fontSizeBox);
    m_tbFormat->addSeparator();

    for (const char *n : {"cmdFett", "cmdKursiv", "cmdUnterstrichen"})
        add(m_tbFormat, n);
    m_tbFormat->addSeparator();
    for (const char *n : {"cmdLinks", "cmdZentriert", "cmdRechts", "cmdBlocksatz"})
        add(m_tbFormat, n);
    m_tbFormat->addSeparator();
    for (const char *n : {"cmdOben", "cmdMitte", "cmdUnten"})
        add(m_tbFormat, n);
    m_tbFormat->addSeparator();

    m_penWidthButton = new QToolButton(this);
    m_penWidthButton->setObjectName(QStringLiteral("btnStiftdicke"));
    m_penWidthButton->setToolTip(QStringLiteral("Stiftdicke"));
    m_penWidthButton->setIcon(DisabledIconLook::Faded(MasterIcons::Icon(QStringLiteral("stiftdicke"))));
    m_penWidthButton->setPopupMode(QToolButton::InstantPopup);
    auto *widthMenu = new QMenu(m_penWidthButton);
    // One checkable entry per kPenWidths value, with the width in the action's data;
    // UpdatePenWidthMenu writes the texts and the check.
    for (double mm : kPenWidths) {
        QAction *a = widthMenu->addAction(QString());
        a->setCheckable(true);
        a->setData(mm);
        connect(a, &QAction::triggered, this, [this, mm] { PenWidthChosen(mm); });
        m_penWidthActions << a;
    }
    widthMenu->addSeparator();
    widthMenu->addAction(Action(QStringLiteral("cmdStiftdickeAndere")));
    m_penWidthButton->setMenu(widthMenu);
    m_tbFormat->addWidget(m_penWidthButton);

    // The three colour buttons start with the tool defaults' colours; a click on a button's colour
    // part sends ColorClicked, handled like a choice from its menu.
    m_penColor = new TToolbarColorButton(QStringLiteral("P"), m_toolDefaults.penColor, this);
    m_penColor->setObjectName(QStringLiteral("btnStiftfarbe"));
    m_penColor->setToolTip(QStringLiteral("Stiftfarbe"));
    auto *penMenu = new QMenu(m_penColor);
    penMenu->addAction(Action(QStringLiteral("cmdStiftOhne")));
    penMenu->addAction(Action(QStringLiteral("cmdStiftAndere")));
    m_penColor->setMenu(penMenu);
    connect(m_penColor, &TToolbarColorButton::ColorClicked, this, &TMaster::PenColorChosen);
    m_tbFormat->addWidget(m_penColor);

    m_fillColor = new TToolbarColorButton(QStringLiteral("F"), m_toolDefaults.fillColor, this);
    m_fillColor->setObjectName(QStringLiteral("btnFuellfarbe"));
    m_fillColor->setToolTip(QStringLiteral("Füllfarbe"));
    auto *fillMenu = new QMenu(m_fillColor);
    fillMenu->addAction(Action(QStringLiteral("cmdFuellOhne")));
    fillMenu->addAction(Action(QStringLiteral("cmdFuellAndere")));
    // The hidden gradient entry is added too, so it shows up once it is made visible.
    fillMenu->addAction(Action(QStringLiteral("cmdFarbverlauf")));
    m_fillColor->setMenu(fillMenu);
    connect(m_fillColor, &TToolbarColorButton::ColorClicked, this, &TMaster::FillColorChosen);
    m_tbFormat->addWidget(m_fillColor);

    m_fontColor = new TToolbarColorButton(QStringLiteral("A"), m_toolDefaults.fontColor, this);
    m_fontColor->setObjectName(QStringLiteral("btnSchriftfarbe"));
    m_fontColor->setToolTip(QStringLiteral("Schriftfarbe"));
    auto *fontMenu = new QMenu(m_fontColor);
    fontMenu->addAction(Action(QStringLiteral("cmdSchriftAndere")));
    m_fontColor->setMenu(fontMenu);
    connect(m_fontColor, &TToolbarColorButton::ColorClicked, this, &TMaster::FontColorChosen);
    m_tbFormat->addWidget(m_fontColor);
}

void TMaster::BuildToolColumn()
{
    // The tool column is a vertical bar on the left, the colour palette a vertical bar on the
    // right.
    m_tbTools = new QToolBar(QStringLiteral("Werkzeuge"), this);
    m_tbTools->setObjectName(QStringLiteral("tbWerkzeuge"));
    m_tbTools->setOrientation(Qt::Vertical);
    m_tbTools->setIconSize(QSize(16, 16));
    addToolBar(Qt::LeftToolBarArea, m_tbTools);
    m_toolGroup = new QActionGroup(this);
    // Each entry pairs a tool-button number with its caption and icon; the numbers feed
    // EditorTools::ToolOfButton, name the action "cmdWerkzeug" plus the number, and key
    // m_toolActions, while the table order is the column's order.
    const struct {
        int button;
        const char *caption;
        const char *icon;
    } tools[] = {
        {1, "Auswahl", "t_auswahl"},
        {2, "Linie", "t_linie"},
        {3, "Rechteck", "t_rechteck"},
        {4, "Ellipse", "t_ellipse"},
        {5, "Text", "t_text"},
        {9, "Text im Kreis", "t_kreistext"},
        {12, "Feldtext", "t_feldtext"},
        {14, "Formatierter Text", "t_rtf"},
        {8, "Bild", "t_bild"},
        {15, "AutoFormen", "t_autoform"},
        {10, "Verzeichnisbaum", "t_verzeichnis"},
        {16, "WordArt", "t_wordart"},
        {17, "Barcode", "t_barcode"},
        {19, "Sonderzeichen", "t_symbol"},
        {20, "Titelliste", "t_titel"},
        {11, "Zoom", "t_zoom"},
    };
    for (const auto &t : tools) {
        const QByteArray name = "cmdWerkzeug" + QByteArray::number(t.button);
        const int button = t.button;
        QAction *a = MakeAction(
            name.constData(), QString::fromUtf8(t.caption), {}, [this, button] { ToolButtonClicked(button); },
            true);
        a->setIcon(MasterIcons::Icon(QString::fromLatin1(t.icon)));
        m_toolGroup->addAction(a);
        m_tbTools->addAction(a);
        // The button number, not the position in the table, is the key, e.g. the "Bild" action is
        // m_toolActions[8].
        m_toolActions[button] = a;
    }
    // The selection tool is checked first, matching the tool AddChild gives each new document.
    m_toolActions[1]->setChecked(true);

    m_palette = new TPaletteColumn(this);
    m_palette->setObjectName(QStringLiteral("pnlPalette"));
    m_palette->setToolTip(
        QStringLiteral("Linke Maustaste - Füllung\nRechte Maustaste - Umriß\nStrg + linke Maustaste - Text"));
    // The palette reports a colour with its target; the target travels as an int into
    // ApplyPaletteColor, which turns it back.
    connect(m_palette, &TPaletteColumn::ColorChosen, this,
            [this](TColor color, TPaletteColumn::Target target) { ApplyPaletteColor(color, int(target)); });
    auto *paletteBar = new QToolBar(QStringLiteral("Farben"), this);
    paletteBar->setObjectName(QStringLiteral("tbFarben"));
    paletteBar->setOrientation(Qt::Vertical);
    paletteBar->addWidget(m_palette);
    addToolBar(Qt::RightToolBarArea, paletteBar);
}

void TMaster::BuildStatusLine()
{
    // Stretch factor 1 gives the hint label the whole width of the status bar.
    m_statusLabel = new QLabel(this);
    statusBar()->addWidget(m_statusLabel, 1);
}

// Yields nullptr for a number without a tool action, which CheckToolButton relies on.
QAction *TMaster::ToolAction(int button) const
{
    const auto it = m_toolActions.find(button);
    return it == m_toolActions.end() ? nullptr : it->second;
}

QAction *TMaster::Action(const QString &name) const
{
    const auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

QMenu *TMaster::Menu(const QString &name) const
{
    const auto it = m_menus.find(name);
    return it == m_menus.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------
// settings

void TMaster::ReadSettings()
{
    // The grid spacing goes through SetGridSpacing so the grid menu's check and caption follow the
    // stored value.
    TZKRegIniFile &s = Settings();
    RestoreFormPlacement(this, RegSection::MDIFrame);
    SetGridSpacing(s.ReadFloat(RegSection::Raster, RegKey::Gitterweite2, RegDefault::Gitterweite2));
    m_viewOptions.offscreen = s.ReadBool(RegSection::Allgemein, RegKey::OffscreenBMP, true);
    m_viewOptions.gridShown = s.ReadBool(RegSection::Allgemein, RegKey::Gitter, true);
    m_viewOptions.printerMarginsShown = s.ReadBool(RegSection::Allgemein, RegKey::DruckerRand, true);
    m_viewOptions.fieldNamesShown = s.ReadBool(RegSection::Felder, RegKey::NamenZeigen, false);
    Action(QStringLiteral("cmdHintergrund"))->setChecked(m_viewOptions.offscreen);
    Action(QStringLiteral("cmdGitter"))->setChecked(m_viewOptions.gridShown);
    Action(QStringLiteral("cmdDruckerraender"))->setChecked(m_viewOptions.printerMarginsShown);
    // Clip rings are not read from the settings; the action only mirrors the option's starting
    // value.
    Action(QStringLiteral("cmdAbgrenzen"))->setChecked(m_viewOptions.clipRings);
    Action(QStringLiteral("cmdFeldnamen"))->setChecked(m_viewOptions.fieldNamesShown);
    // Font name and size of new figures are fixed at start, matching the font boxes.
    m_toolDefaults.fontName = QStringLiteral("Arial");
    m_toolDefaults.fontSize = 10;
    // The recent files are loaded and then listed in the File menu.
    m_recent.Load(s);
    UpdateRecentMenu();
}

void TMaster::SaveSettings()
{
    // Set first, so the destructor does not save a second time after closeEvent.
    m_settingsSaved = true;
    TZKRegIniFile &s = Settings();
    SaveFormPlacement(this, RegSection::MDIFrame);
    s.WriteFloat(RegSection::Raster, RegKey::Gitterweite2, Rasten::GridSpacing());
    s.WriteBool(RegSection::Allgemein, RegKey::OffscreenBMP, m_viewOptions.offscreen);
    s.WriteBool(RegSection::Allgemein, RegKey::Gitter, m_viewOptions.gridShown);
    s.WriteBool(RegSection::Allgemein, RegKey::DruckerRand, m_viewOptions.printerMarginsShown);
    m_recent.Save(s);
    // UpdateFile flushes the written values to the settings file.
    s.UpdateFile();
}

// ---------------------------------------------------------------------------
// documents

QString TMaster::NewDocumentName(int counter) const
{
    // The name of a new document: the save folder plus the localized name text, the counter and
    // the localized extension, e.g. counter 3 gives "<name>3.<ext>" in that folder.
    return QDir(SaveFolder())
        .filePath(Text(kFileNameKey) + QString::number(counter) + QLatin1Char('.') + Text(kFileExtKey));
}

// NewDocument passes a null document and then works on child->Document(), while OpenFile hands
// over the loaded one.
TChild *TMaster::AddChild(std::unique_ptr<TDocument> document)
{
    auto *child = new TChild(std::move(document));
    // Each child keeps a pointer to this window's tool defaults, which is why the destructor
    // deletes the sub-windows before anything else.
    child->SetToolDefaults(&m_toolDefaults);
    TViewOptions options = m_viewOptions;
    // Every new window starts with clip rings on, whatever the toggle shows for the previous
    // document.
    options.clipRings = true;
    child->SetViewOptions(options);
    auto *sub = new QMdiSubWindow;
    sub->setWidget(child);
    // Closing a sub-window deletes it with its TChild; the child's destroyed signal, wired below,
    // then refreshes the tool states.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(child->Caption());
    // The system menu would close on QKeySequence::Close (Ctrl+F4 and Ctrl+W
    // here): with a maximised window those keys would be ambiguous with
    // "Schließen" and "Neu zeichnen", and neither would fire.
    if (QMenu *system = sub->systemMenu())
        for (QAction *a : system->actions())
            a->setShortcuts({});
    m_mdi->addSubWindow(sub);

    connect(child, &TChild::toolStateRefreshRequested, this, &TMaster::RequestToolStateRefresh);
    connect(child, &TChild::arrowToolRequested, this, [this] { CheckToolButton(EditorTools::Selection); });
    connect(child, &TChild::statusTextChanged, this, [this](const QString &text) { ShowHint(text); });
    connect(child, &TChild::titleChanged, sub, [sub](const QString &title) { sub->setWindowTitle(title); });
    connect(child, &TChild::fileSaved, this, &TMaster::AddRecentFile);
    // Stock signals from a document in the background are ignored, since the View actions show
    // only the active document; SubWindowActivated sets them again on each switch.
    connect(child, &TChild::stockMenusChanged, this, [this, child](bool backSide, bool rotated) {
        if (child != ActiveChild())
            return;
        Action(QStringLiteral("cmdBogenrueckseite"))->setVisible(backSide);
        Action(QStringLiteral("cmdBogenGedreht"))->setVisible(rotated);
    });
    connect(child, &TChild::backSideChecked, this, [this, child](bool on) {
        if (child == ActiveChild())
            Action(QStringLiteral("cmdBogenrueckseite"))->setChecked(on);
    });
    connect(child, &TChild::rotatedChecked, this, [this, child](bool on) {
        if (child == ActiveChild())
            Action(QStringLiteral("cmdBogenGedreht"))->setChecked(on);
    });
    // After a window is gone the controls are brought up to date for what remains.
    connect(child, &QObject::destroyed, this, [this] { RequestToolStateRefresh(); });

    // The first document opens maximised, later ones as normal windows.
    if (m_mdi->subWindowList().size() == 1)
        sub->showMaximized();
    else
        sub->show();
    m_mdi->setActiveSubWindow(sub);
    // A new window starts with the selection tool, and the tool column is checked to match.
    child->SetTool(EditorTools::Selection);
    CheckToolButton(EditorTools::Selection);
    RequestToolStateRefresh();
    return child;
}

// Only the first new-document dialog of a session offers to open a file instead; m_firstNew is
// cleared on both paths.
TChild *TMaster::NewDocument()
{
    TNewDocumentRequest request;
    request.offerOpen = m_firstNew;
    if (!DialogRegistry::Run(request))
        return nullptr;
    if (request.openRequested) {
        m_firstNew = false;
        return OpenDocument();
    }
    m_firstNew = false;
    TChild *child = AddChild(nullptr);
    // The proposed name uses the counter before it is incremented, so each new document of the
    // session gets its own number.
    child->Document().SetUntitledName(NewDocumentName(m_newCounter));
    ++m_newCounter;
    // The chosen stock as "Etikettentyp..." applies it, without its checks:
    // a new document has one empty design.
    child->Document().ApplyStock(request.stock);
    // Zoomed to show the whole label, as OpenFile does after a load.
    child->ZoomFitLabel();
    RequestToolStateRefresh();
    return child;
}

TChild *TMaster::OpenDocument()
{
    TOpenDocumentRequest request;
    // The dialog starts in the save folder and with the last preview choice; a cancelled dialog or
    // an empty file name opens nothing.
    request.directory = SaveFolder();
    request.preview = Settings().ReadBool(RegSection::Allgemein, RegKey::Preview, true);
    if (!DialogRegistry::Run(request) || request.fileName.isEmpty())
        return nullptr;
    // The chosen file's folder becomes SaveDir, so the next open dialog and new-document names
    // start there.
    Settings().WriteString(RegSection::Allgemein, RegKey::SaveDir,
                           QFileInfo(request.fileName).absolutePath());
    Settings().WriteBool(RegSection::Allgemein, RegKey::Preview, request.preview);
    return OpenFile(request.fileName);
}

TChild *TMaster::OpenFile(const QString &fileName)
{
    // Two windows on one file would each save over what the other saved.
    if (TChild *open = ChildOfFile(fileName)) {
        // An already open file is brought forward, a minimised window restored, and the file moved
        // into the recent list again instead of loading a second copy.
        if (QMdiSubWindow *sub = SubWindowOf(open)) {
            if (sub->isMinimized())
                sub->showNormal();
            m_mdi->setActiveSubWindow(sub);
        }
        AddRecentFile(open->Document().FileName());
        return open;
    }
    // Loaded by absolute path, so a relative name from a drop or the command line still names the
    // same file later.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    std::unique_ptr<TDocument> document;
    {
        // The wait cursor lasts only for the load; the braces end it before the window is built.
        TWaitCursor wait;
        try {
            document = TDocument::Load(path);
        } catch (const EFileLoadError &error) {
            // A status text the filer's progress callback left in the status line is cleared
            // before the message.
            ShowHint(QString());
            UiServices().Message(LoadErrorText(path, error.Message(), error.Reason()),
                                 IUiServices::MessageKind::Error);
            return nullptr;
        } catch (const ERavelinError &error) {
            ShowHint(QString());
            UiServices().Message(LoadErrorText(path, error.Message(), QString()),
                                 IUiServices::MessageKind::Error);
            return nullptr;
        }
    }
    ShowHint(QString());
    // The name is read before the document is moved into the child.
    const QString name = document->FileName();
    TChild *child = AddChild(std::move(document));
    AddRecentFile(name);
    child->ZoomFitLabel();
    return child;
}

void TMaster::OpenFiles(const QStringList &fileNames)
{
    // Each file is opened on its own: one that fails shows its message and the rest still open.
    for (const QString &name : fileNames)
        OpenFile(name);
}

TChild *TMaster::ChildOfFile(const QString &fileName) const
{
    // canonicalFilePath is empty for a file that does not exist, so such a name never matches;
    // relative paths and symbolic links to the same file give the same canonical path.
    const QString canonical = QFileInfo(fileName).canonicalFilePath();
    if (canonical.isEmpty())
        return nullptr;
    for (TChild *child : Children()) {
        const TDocument &document = child->Document();
        // A new document's proposed name is no file of its own yet; a window
        // that was closed waits hidden for its deletion.
        if (!document.HasFileName())
            continue;
        if (const QMdiSubWindow *sub = SubWindowOf(child); sub && sub->isHidden())
            continue;
        if (QFileInfo(document.FileName()).canonicalFilePath() == canonical)
            return child;
    }
    return nullptr;
}

bool TMaster::CloseQuery()
{
    // The active window first, then the others; a Cancel keeps them all.
    QList<TChild *> children = Children();
    // The active document is moved to the front, so its question comes first.
    if (TChild *active = ActiveChild()) {
        children.removeAll(active);
        children.prepend(active);
    }
    for (TChild *child : children)
        if (!child->CloseQuery())
            return false;
    return true;
}

TChild *TMaster::ActiveChild() const
{
    // activeSubWindow is null while the main window itself is not active, e.g. with a dialog open;
    // currentSubWindow then still names the window last active.
    QMdiSubWindow *sub = m_mdi ? m_mdi->activeSubWindow() : nullptr;
    if (!sub && m_mdi && !m_mdi->subWindowList().isEmpty())
        sub = m_mdi->currentSubWindow();
    // A window that was closed waits hidden for its deletion.
    if (sub && sub->isHidden())
        sub = nullptr;
    return sub ? qobject_cast<TChild *>(sub->widget()) : nullptr;
}

QList<TChild *> TMaster::Children() const
{
    // In creation order, skipping any sub-window whose widget is not a TChild.
    QList<TChild *> out;
    if (!m_mdi)
        return out;
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto *child = qobject_cast<TChild *>(sub->widget()))
            out << child;
    return out;
}

QMdiSubWindow *TMaster::SubWindowOf(const TChild *child) const
{
    // A linear search over the sub-windows; nullptr when the child has none.
    for (QMdiSubWindow *sub : m_mdi->subWindowList())
        if (sub->widget() == child)
            return sub;
    return nullptr;
}

void TMaster::SubWindowActivated(QMdiSubWindow *window)
{
    // Ignored during shutdown, when deleting the windows also sends activation changes.
    if (m_closing)
        return;
    // A null window means the area lost activation; m_lastActive keeps the last real one.
    if (window)
        m_lastActive = window;
    if (TChild *child = ActiveChild()) {
        const TEtikett &stock = child->Document().Stock();
        // The back-side and rotated entries show only when the stock's capability bits offer them,
        // and their checks, the clip rings toggle and the tool button all follow the newly active
        // document.
        Action(QStringLiteral("cmdBogenrueckseite"))->setVisible(stock.Capabilities() & StockCaps::BackSide);
        Action(QStringLiteral("cmdBogenGedreht"))
            ->setVisible(stock.Capabilities() & StockCaps::RotatedVariant);
        Action(QStringLiteral("cmdBogenrueckseite"))->setChecked(stock.BackSide());
        Action(QStringLiteral("cmdBogenGedreht"))->setChecked(stock.Rotated());
        Action(QStringLiteral("cmdAbgrenzen"))->setChecked(child->ClipRings());
        CheckToolButton(child->Tool());
    }
    RequestToolStateRefresh();
}

void TMaster::OnLabel(const std::function<void(TEinzelEtikett &)> &command)
{
    // The child runs the command on its current label; the refresh is queued even when no document
    // is open.
    if (TChild *child = ActiveChild())
        child->RunCommand(command);
    RequestToolStateRefresh();
}

void TMaster::OnChild(const std::function<void(TChild &)> &command)
{
    if (TChild *child = ActiveChild())
        command(*child);
    RequestToolStateRefresh();
}

void TMaster::Save(bool as)
{
    TChild *child = ActiveChild();
    // Saving is skipped while the active view is dragging, like printing.
    if (!child || child->Dragging())
        return;
    if (as)
        child->Document().SaveAs();
    else
        child->Document().Save();
    RequestToolStateRefresh();
}

void TMaster::CloseActive()
{
    // close() goes through the sub-window's normal close handling; with WA_DeleteOnClose an
    // accepted close deletes it.
    if (QMdiSubWindow *sub = m_mdi->activeSubWindow())
        sub->close();
}

void TMaster::closeEvent(QCloseEvent *event)
{
    // Every document is asked first; a single refusal keeps the main window and all documents
    // open.
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    m_closing = true;
    for (TChild *child : Children())
        child->Document().SetShuttingDown(true);
    SaveSettings();
    // Every document said yes: the windows go without asking again.
    for (QMdiSubWindow *sub : m_mdi->subWindowList())
        delete sub;
    event->accept();
}

void TMaster::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Size events during construction, while the window is hidden or with no document open are
    // ignored.
    if (!m_built || !isVisible() || Children().isEmpty())
        return;
    // The option is set only on the first event of a resize, while each further event just
    // restarts the 250 ms timer.
    if (!m_viewOptions.mainWindowSizing)
        SetViewOption(&TViewOptions::mainWindowSizing, true);
    m_sizingTimer->start();
}

namespace {

QStringList LocalFiles(const QMimeData *mime)
{
    // Only local file URLs count; web links are dropped, and null mime data gives an empty list.
    QStringList files;
    if (mime)
        for (const QUrl &url : mime->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

} // namespace

void TMaster::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag is accepted only when it carries at least one local file.
    if (!LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMaster::dropEvent(QDropEvent *event)
{
    if (OpenDroppedFiles(event->mimeData()))
        event->acceptProposedAction();
}

bool TMaster::OpenDroppedFiles(const QMimeData *mime)
{
    // The file list is copied into the queued lambda, since the mime data lives only as long as
    // the drop.
    const QStringList files = LocalFiles(mime);
    if (files.isEmpty())
        return false;
    // The drop is answered first: a message box shown inside the drop would
    // hold the program the files were dragged from until it closes.
    QMetaObject::invokeMethod(
        this, [this, files] { OpenFiles(files); }, Qt::QueuedConnection);
    return true;
}

bool TMaster::eventFilter(QObject *watched, QEvent *event)
{
    // A tool-bar button's hint goes when the mouse leaves the button.
    if (event->type() == QEvent::Leave && qobject_cast<QToolButton *>(watched) &&
        static_cast<QWidget *>(watched)->window() == this)
        ShowHint(QString());
    // Files dropped anywhere on the window open, also over a document's
    // view (which takes only field captions itself).
    const QEvent::Type type = event->type();
    // DragEnter and DragMove must be accepted as well, or the drop would be refused before it
    // arrives; returning true keeps file drags away from the widget underneath, while drags
    // without local files pass on to it.
    if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) &&
        watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList files = LocalFiles(drop->mimeData());
        if (!files.isEmpty()) {
            drop->acceptProposedAction();
            if (type == QEvent::Drop)
                OpenDroppedFiles(drop->mimeData());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// recent files

void TMaster::AddRecentFile(const QString &fileName)
{
    // Updates the list, the menu and the settings in one step; OpenFile and each saved file call
    // it.
    m_recent.Add(fileName);
    UpdateRecentMenu();
    // Kept at once, so another running copy sees it too.
    m_recent.Save(Settings());
}

void TMaster::UpdateRecentMenu()
{
    QMenu *datei = Menu(QStringLiteral("mnuDatei"));
    // The old entries go with deleteLater: the action that triggered OpenFile, and through it this
    // rebuild, is still running its slot.
    for (QAction *a : m_recentActions) {
        datei->removeAction(a);
        a->deleteLater();
    }
    m_recentActions.clear();
    m_recentSeparator->setVisible(m_recent.Count() > 0);
    for (int i = 0; i < m_recent.Count(); ++i) {
        const QString file = m_recent.File(i);
        auto *a = new QAction(TLast4Files::MenuCaption(i, file), datei);
        connect(a, &QAction::triggered, this, [this, file] { OpenFile(file); });
        // Inserting each entry before m_quitSeparator keeps the list order between the two
        // separators.
        datei->insertAction(m_quitSeparator, a);
        m_recentActions << a;
    }
}

// ---------------------------------------------------------------------------
// the window list

void TMaster::UpdateWindowMenu()
{
    // Rebuilt each time the menu opens, using deleteLater for the same reason as the recent list.
    QMenu *fenster = Menu(QStringLiteral("mnuFenster"));
    for (QAction *a : m_windowActions) {
        fenster->removeAction(a);
        a->deleteLater();
    }
    m_windowActions.clear();
    const TChild *active = ActiveChild();
    int number = 0;
    for (TChild *child : Children()) {
        QMdiSubWindow *sub = SubWindowOf(child);
        // Closed windows waiting hidden for deletion are left out and get no number.
        if (!sub || sub->isHidden())
            continue;
        ++number;
        QString caption = child->Caption();
        // Doubled ampersands show as "&" instead of marking a mnemonic.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        // Windows 1 to 9 get their number as mnemonic, e.g. "&3 Name"; from 10 on the number is
        // plain text.
        caption = (number < 10 ? QStringLiteral("&%1 ") : QStringLiteral("%1 ")).arg(number) + caption;
        auto *a = new QAction(caption, fenster);
        a->setCheckable(true);
        a->setChecked(child == active);
        // A QPointer, because the window may be deleted between opening the menu and choosing the
        // entry.
        connect(a, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(sub)] {
            if (!window)
                return;
            if (window->isMinimized())
                window->showNormal();
            m_mdi->setActiveSubWindow(window);
        });
        fenster->addAction(a);
        m_windowActions << a;
    }
    m_windowSeparator->setVisible(!m_windowActions.isEmpty());
}

// ---------------------------------------------------------------------------
// tool states

void TMaster::RequestToolStateRefresh()
{
    // Coalesces requests: any number of them in one pass of the event loop lead to a single queued
    // RefreshToolStates.
    if (m_closing || m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &TMaster::RefreshToolStates, Qt::QueuedConnection);
}

void TMaster::RefreshToolStates()
{
    // Cleared first, so a request made while this refresh runs queues another one.
    m_refreshPending = false;
    if (m_closing || !m_built)
        return;
    TChild *child = ActiveChild();
    const bool hasChild = child != nullptr;
    TEinzelEtikett *label = hasChild ? child->CurrentLabel() : nullptr;

    // Menus and entries that need a document.
    for (const char *m : {"mnuBearbeiten", "mnuAnsicht", "mnuFormat", "mnuFenster"})
        Menu(QString::fromLatin1(m))->menuAction()->setVisible(hasChild);
    for (const char *a : {"cmdSpeichern", "cmdSpeichernUnter", "cmdSchliessen", "cmdExport", "cmdDrucken",
                          "cmdDruckereinrichtung", "cmdDruckposition"})
        Action(QString::fromLatin1(a))->setVisible(hasChild);

    // Every control of the tool bars but "Neu" and "Öffnen" needs one too.
    for (QToolBar *tb : {m_tbStandard, m_tbFormat, m_tbTools})
        for (QAction *a : tb->actions())
            a->setEnabled(hasChild);
    for (QWidget *w : std::initializer_list<QWidget *>{m_fontBox, m_fontSizeBox, m_penWidthButton, m_penColor,
                                                       m_fillColor, m_fontColor, m_gridButton, m_palette})
        w->setEnabled(hasChild);
    Action(QStringLiteral("cmdNeu"))->setEnabled(true);
    Action(QStringLiteral("cmdOeffnen"))->setEnabled(true);
    // Done before the early return, so the undo entry falls back to its plain caption when no
    // document is open.
    UpdateUndoCaption();
    if (!hasChild)
        return;

    // The tools: buttons of tools without a figure class stay disabled.
    for (const auto &[button, action] : m_toolActions) {
        // Button 15 maps to the AutoShape tool directly; other buttons go through ToolOfButton,
        // where a negative result means no tool and leaves the button disabled.
        const int tool = button == 15 ? int(EditorTools::AutoShape) : EditorTools::ToolOfButton(button);
        action->setEnabled(tool >= 0 && EditorTools::ToolAvailable(tool));
    }
    CheckToolButton(child->Tool());

    const bool selected = label && label->SelectionCount() > 0;
    for (const char *a :
         {"cmdAusschneiden", "cmdKopieren", "cmdLoeschen", "cmdEinsNachVorne", "cmdNachVorne",
          "cmdEinsNachHinten", "cmdNachHinten", "cmdZoomAuswahl", "cmdGroesse", "cmdAusrichten", "cmdExport"})
        Action(QString::fromLatin1(a))->setEnabled(selected);
    // Grouping needs two or more selected figures.
    Action(QStringLiteral("cmdGruppieren"))->setEnabled(label && label->SelectionCount() > 1);
    // Only a group can be dissolved.
    Action(QStringLiteral("cmdGruppierungAufloesen"))
        ->setEnabled(label && label->SelectionCount() == 1 &&
                     label->Selection().KindCount(TFigureGroup::kTypeTag) == 1);
    // Paste follows the clipboard content, which the clipboard's dataChanged signal also
    // refreshes.
    Action(QStringLiteral("cmdEinfuegen"))->setEnabled(label && TFigureClipboard::Instance().CanPaste());
    Action(QStringLiteral("cmdAllesAuswaehlen"))->setEnabled(label && label->FigureCount() > 0);
    Action(QStringLiteral("cmdZoomAlle"))->setEnabled(label && label->FigureCount() > 0);
    Action(QStringLiteral("cmdRueckgaengig"))->setEnabled(label && label->UndoRecorder().MenuEnabled());

    // The formatting controls follow what the selection can take; with
    // nothing selected they set what new figures take.
    const bool font = !selected || label->CanFont();
    const bool align = !selected || label->CanTextAlign();
    const bool pen = !selected || label->CanPen();
    const bool fill = !selected || label->CanFill();
    m_fontBox->setEnabled(font);
    m_fontSizeBox->setEnabled(font);
    m_fontColor->setEnabled(font);
    for (const char *a : {"cmdFett", "cmdKursiv", "cmdUnterstrichen"})
        Action(QString::fromLatin1(a))->setEnabled(font);
    for (const char *a :
         {"cmdLinks", "cmdZentriert", "cmdRechts", "cmdBlocksatz", "cmdOben", "cmdMitte", "cmdUnten"})
        Action(QString::fromLatin1(a))->setEnabled(align);
    m_penWidthButton->setEnabled(pen);
    m_penColor->setEnabled(pen);
    m_fillColor->setEnabled(fill);
    // The menu dialogs act on the selection, so unlike the tool bar they need one.
    Action(QStringLiteral("cmdStiftfarbe"))->setEnabled(selected && label->CanPen());
    Action(QStringLiteral("cmdStiftdicke"))->setEnabled(selected && label->CanPen());
    Action(QStringLiteral("cmdFuellung"))->setEnabled(selected && label->CanFill());
    Action(QStringLiteral("cmdText"))->setEnabled(selected && label->CanEditText());
    Action(QStringLiteral("cmdFont"))->setEnabled(selected && label->CanFont());
    Action(QStringLiteral("cmdTextausrichtung"))->setEnabled(selected && label->CanTextAlign());
    Action(QStringLiteral("cmdEigenschaften"))->setEnabled(selected && label->CanProperties());
    Action(QStringLiteral("cmdFeld"))->setEnabled(selected);
}

void TMaster::UpdateUndoCaption()
{
    TChild *child = ActiveChild();
    TEinzelEtikett *label = child ? child->CurrentLabel() : nullptr;
    // The undo recorder supplies the caption naming its step; without a label the localized plain
    // caption is shown.
    Action(QStringLiteral("cmdRueckgaengig"))
        ->setText(label ? label->UndoRecorder().MenuText()
                        : Localizer().GetText(QStringLiteral("IDS_MNURUECKGAENGIG")));
}

void TMaster::CheckToolButton(int tool)
{
    // The reverse of the mapping in RefreshToolStates; a tool without a button finds no action and
    // changes nothing.
    const int button = tool == EditorTools::AutoShape ? 15 : EditorTools::ButtonOfTool(tool);
    // The tool group is exclusive, so checking one button unchecks the one before.
    if (QAction *a = ToolAction(button))
        a->setChecked(true);
}

void TMaster::ToolButtonClicked(int button)
{
    const int tool = button == 15 ? int(EditorTools::AutoShape) : EditorTools::ToolOfButton(button);
    TChild *child = ActiveChild();
    // By now Qt has already checked the clicked button; if there is no document, no tool, or the
    // child refuses the tool, the button of the current tool (or of 0 without a document) is
    // checked again.
    if (!child || tool < 0 || !child->SetTool(tool)) {
        CheckToolButton(child ? child->Tool() : 0);
        return;
    }
    RequestToolStateRefresh();
}

namespace {

// A style letter in the box of rect: 12 pixels of DejaVu Sans in 16, in the
// style it stands for.
void PaintStyleLetter(QPainter &p, const QRect &rect, const QString &letter, uint8_t style)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // The letter takes 12/16 of the box height, e.g. 24 pixels in a 32 pixel box, and never less
    // than 1 pixel.
    font.setPixelSize(std::max(1, rect.height() * 12 / 16));
    font.setBold(style & FontStyle::Bold);
    font.setItalic(style & FontStyle::Italic);
    font.setUnderline(style & FontStyle::Underline);
    p.save();
    p.setFont(font);
    p.setPen(Qt::black);
    // At most two characters are drawn, centred in the box.
    p.drawText(rect, Qt::AlignCenter, letter.left(2));
    p.restore();
}

// Paints the letter at whatever size the icon is asked for, instead of scaling a fixed bitmap.
class TStyleLetterIconEngine : public TPaintedIconEngine {
public:
    TStyleLetterIconEngine(const QString &letter, uint8_t style) : m_letter(letter), m_style(style) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        PaintStyleLetter(*painter, rect, m_letter, m_style);
    }

    // Qt copies icons through clone, so the copy needs the same letter and style.
    QIconEngine *clone() const override { return new TStyleLetterIconEngine(m_letter, m_style); }

private:
    QString m_letter;
    uint8_t m_style;
};

} // namespace

QIcon TMaster::StyleLetterIcon(const QString &letter, uint8_t style)
{
    return QIcon(new TStyleLetterIconEngine(letter, style));
}

QImage TMaster::StyleLetterImage(const QString &letter, uint8_t style)
{
    // A fixed 16 by 16 transparent image, the tool bars' icon size.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    PaintStyleLetter(p, image.rect(), letter, style);
    return image;
}

void TMaster::ShowHint(const QString &hint)
{
    // A non-empty hint gets one leading space before it; an empty one clears the label.
    m_statusLabel->setText(hint.isEmpty() ? QString() : QLatin1Char(' ') + hint);
}

// ---------------------------------------------------------------------------
// view options, grid

void TMaster::SetViewOption(bool TViewOptions::*option, bool on)
{
    // The member pointer lets one function set any boolean option; each child gets a copy of its
    // own options with just that field changed, so its other settings, such as clip rings, stay as
    // they are.
    m_viewOptions.*option = on;
    for (TChild *child : Children()) {
        TViewOptions options = child->ViewOptions();
        options.*option = on;
        child->SetViewOptions(options);
    }
}

void TMaster::SetGridSpacing(double mm)
{
    // Rasten holds the one grid spacing used by every document.
    Rasten::SetGridSpacing(mm);
    UpdateGridMenu();
}

void TMaster::UpdateGridMenu()
{
    const double current = Rasten::GridSpacing();
    for (QAction *a : m_gridActions) {
        const double mm = a->data().toDouble();
        a->setText(Localizer().FormatText(QString::fromLatin1(kGridItemKey), {mm}));
        // Spacings are compared within 1e-9; a stored spacing outside the list leaves no entry
        // checked, though the button text still shows it.
        a->setChecked(qAbs(mm - current) < 1e-9);
    }
    m_gridButton->setText(Localizer().FormatText(QString::fromLatin1(kGridItemKey), {current}));
}

void TMaster::UpdatePenWidthMenu()
{
    for (QAction *a : m_penWidthActions) {
        const double mm = a->data().toDouble();
        // Widths below 1 mm use the shortest form and the rest one decimal, e.g. 0.18 gives "0.18"
        // and 1 gives "1.0".
        const QString number = mm < 1.0 ? QString::number(mm) : MM(mm, 1);
        a->setText(Localizer().FormatText(QString::fromLatin1(kPenWidthItemKey), {number}));
        // The tolerance is wider here because penWidth is a float: 0.18 stored as a float differs
        // from the double 0.18 by about 7e-9, which a 1e-9 test would miss.
        a->setChecked(qAbs(mm - m_toolDefaults.penWidth) < 1e-6);
    }
}

// ---------------------------------------------------------------------------
// formatting controls

void TMaster::FontNameChosen(const QString &name)
{
    // Ignored while m_updatingControls is set and for blank text; the tool default changes even
    // with nothing selected.
    if (m_updatingControls || name.trimmed().isEmpty())
        return;
    m_toolDefaults.fontName = name;
    OnLabel([name](TEinzelEtikett &l) {
        if (l.SelectionCount() > 0)
            l.SetFontName(name);
    });
}

void TMaster::FontSizeChosen(const QString &text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    // Only whole numbers from 1 to 1638 are taken: " 12 " gives 12, while "12.5" or "0" is
    // ignored.
    if (m_updatingControls || !ok || size <= 0 || size > 1638)
        return;
    m_toolDefaults.fontSize = size;
    OnLabel([size](TEinzelEtikett &l) {
        if (l.SelectionCount() > 0)
            l.SetFontSize(size);
    });
}

void TMaster::FontStyleToggled(uint8_t bit, bool on)
{
    if (bit == FontStyle::Bold)
        m_toolDefaults.bold = on;
    else if (bit == FontStyle::Italic)
        m_toolDefaults.italic = on;
    else if (bit == FontStyle::Underline)
        m_toolDefaults.underline = on;
    OnLabel([bit, on](TEinzelEtikett &l) {
        if (l.SelectionCount() > 0)
            l.SetFontStyle(on ? bit : 0, bit);
    });
}

void TMaster::AlignmentChosen()
{
    const char *horizontal[] = {"cmdLinks", "cmdZentriert", "cmdRechts", "cmdBlocksatz"};
    const char *vertical[] = {"cmdOben", "cmdMitte", "cmdUnten"};
    // The checked entry's position becomes the value; with no entry checked in a group the
    // previous default stays.
    for (int i = 0; i < 4; ++i)
        if (Action(QString::fromLatin1(horizontal[i]))->isChecked())
            m_toolDefaults.horizontalAlignment = i;
    for (int i = 0; i < 3; ++i)
        if (Action(QString::fromLatin1(vertical[i]))->isChecked())
            m_toolDefaults.verticalAlignment = i;
    const int h = m_toolDefaults.horizontalAlignment;
    const int v = m_toolDefaults.verticalAlignment;
    OnLabel([h, v](TEinzelEtikett &l) {
        if (l.SelectionCount() > 0)
            l.SetTextAlign(h, v);
    });
}

void TMaster::PenWidthChosen(double mm)
{
    // The menu works in double, the tool defaults and figures in float.
    m_toolDefaults.penWidth = float(mm);
    UpdatePenWidthMenu();
    OnLabel([mm](TEinzelEtikett &l) {
        if (l.SelectionCount() > 0)
            l.SetPenWidth(float(mm));
    });
}

void TMaster::PenColorChosen(TColor color)
{
    m_toolDefaults.penColor = color;
    // The button's colour is updated with the default, so a later click on the button applies the
    // same colour.
    m_penColor->SetColor(color);
    OnLabel([color](TEinzelEtikett &l) {
        if (l.SelectionCount() > 0)
            l.SetPenColor(color);
    });
}

void TMaster::FillColorChosen(TColor color)
{
    m_toolDefaults.fillColor = color;
    m_fillColor->SetColor(color);
    OnLabel([color](TEinzelEtikett &l) {
        if (l.SelectionCount() > 0)
            l.SetFillColor(color);
    });
}

void TMaster::FontColorChosen(TColor color)
{
    m_toolDefaults.fontColor = color;
    m_fontColor->SetColor(color);
    OnLabel([color](TEinzelEtikett &l) {
        if (l.SelectionCount() > 0)
            l.SetFontColor(color);
    });
}

void TMaster::OtherPenColor()
{
    TColorRequest request;
    request.purpose = TColorRequest::Purpose::Pen;
    // The dialog starts at the button's current colour; a cancelled dialog changes nothing.
    request.color = m_penColor->Color();
    if (DialogRegistry::Run(request))
        PenColorChosen(request.color);
}

void TMaster::OtherFillColor()
{
    // The colour page of the fill dialog: until the fill dialog of its own
    // exists, the colour dialog; the fill becomes solid in that colour.
    TColorRequest request;
    request.purpose = TColorRequest::Purpose::Fill;
    request.color = m_fillColor->Color();
    if (!DialogRegistry::Run(request))
        return;
    // m_currentFill, which the Füllung dialog starts from, becomes a solid fill of the chosen
    // colour.
    m_currentFill.SetKind(TFillKind::Solid);
    m_currentFill.SetColor(request.color);
    FillColorChosen(request.color);
}

void TMaster::OtherFontColor()
{
    TColorRequest request;
    request.purpose = TColorRequest::Purpose::Font;
    request.color = m_fontColor->Color();
    if (DialogRegistry::Run(request))
        FontColorChosen(request.color);
}

void TMaster::ApplyPaletteColor(TColor color, int target)
{
    // The int from the palette connection is turned back into the palette's target; the three
    // targets go to the fill, pen and font colour handlers.
    switch (TPaletteColumn::Target(target)) {
    case TPaletteColumn::Target::Fill:
        FillColorChosen(color);
        break;
    case TPaletteColumn::Target::Pen:
        PenColorChosen(color);
        break;
    case TPaletteColumn::Target::Font:
        FontColorChosen(color);
        break;
    }
}

// ---------------------------------------------------------------------------
// language, manual, about, windows

void TMaster::UpdateLanguageMenu()
{
    for (int i = 0; i < TLocalizer::LanguageCount; ++i) {
        QAction *a = Action(QStringLiteral("cmdSprache%1").arg(i));
        // German is built in; another language needs its file.
        a->setVisible(i == 0 || QFile::exists(TLocalizer::LanguageFilePath(i)));
        a->setChecked(i == Localizer().CurrentLanguage());
    }
}

void TMaster::ChooseLanguage(int index)
{
    try {
        Localizer().SetLanguage(index);
    } catch (const ERavelinError &error) {
        UiServices().Message(error.Message(), IUiServices::MessageKind::Error);
        UpdateLanguageMenu();
        return;
    }
    // The index is stored only after a successful switch, so the next start uses it.
    Settings().WriteInteger(RegSection::Product, RegKey::Sprache, index);
    UpdateLanguageMenu();
}

void TMaster::ShowManual()
{
    const QString path = QDir(Paths::ProgramDataDir()).filePath(QString::fromLatin1(kManualName));
    // A missing manual and a missing PDF viewer get separate messages.
    if (!QFileInfo(path).isFile()) {
        UiServices().Message(Text(kNoPdfKey), IUiServices::MessageKind::Error);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        UiServices().Message(Text(kNoViewerKey), IUiServices::MessageKind::Error);
}

void TMaster::ShowAbout()
{
    // The version text is filled into the localized about text.
    UiServices().Message(Localizer().FormatText(QString::fromLatin1(kAboutKey), {Version::Text()}),
                         IUiServices::MessageKind::Information);
}

void TMaster::ArrangeStacked(bool vertical)
{
    QList<QMdiSubWindow *> windows;
    // Minimised windows keep their place; the others are laid out in stacking order.
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::StackingOrder))
        if (!sub->isMinimized())
            windows << sub;
    if (windows.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *sub = windows[i];
        // showNormal first, because a maximised window would ignore the new geometry.
        sub->showNormal();
        if (vertical) {
            // Integer division leaves any rest unused: three windows in 700 pixels get 233 each,
            // at 0, 233 and 466, with one pixel spare.
            const int h = area.height() / n;
            sub->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            sub->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void TMaster::ArrangeIcons()
{
    int x = 0;
    const int bottom = m_mdi->viewport()->height();
    // Minimised windows are lined up left to right along the bottom of the viewport, each taking
    // its own width; the row does not wrap.
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        sub->move(x, bottom - sub->height());
        x += sub->width();
    }
}

QString TMaster::QtLanguageCode(int language)
{
    // In the order of the language menu: German, English, French, Italian,
    // Spanish, Portuguese, Polish, Hungarian, Czech.
    static const char *const kCodes[TLocalizer::LanguageCount] = {"de", "",   "fr", "it", "es",
                                                                  "pt", "pl", "hu", "cs"};
    // An empty code, as for index 1 or an index out of range, makes LoadQtTexts install no Qt
    // translation.
    return language >= 0 && language < TLocalizer::LanguageCount ? QString::fromLatin1(kCodes[language])
                                                                 : QString();
}

void TMaster::LoadQtTexts()
{
    // The previous Qt translation is removed before a new one is loaded, so only one is installed
    // at a time.
    if (m_qtTexts) {
        QCoreApplication::removeTranslator(m_qtTexts.get());
        m_qtTexts.reset();
    }
    const QString code = QtLanguageCode(Localizer().CurrentLanguage());
    if (!code.isEmpty()) {
        auto texts = std::make_unique<QTranslator>();
        // qtbase_ plus the code is looked for in Qt's translation folder; a failed load leaves no
        // Qt translation and m_qtTexts empty.
        if (texts->load(QStringLiteral("qtbase_") + code,
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(texts.get());
            m_qtTexts = std::move(texts);
        }
    }
    // Our own key names and button captions stay in front of Qt's.
    TPlatformTextTranslator::Install();
}

void TMaster::Localize()
{
    // Does nothing until construction is done, when all the controls it retranslates exist.
    if (!m_built)
        return;
    LoadQtTexts();
    // The caption only. No application display name: the desktop appends
    // that to every window title, and a maximised document already puts the
    // caption before its name ("Ravelin - [Datei1.rvn]"), which then showed
    // the program's name twice.
    setWindowTitle(Text(kCaptionKey));
    // The style buttons show the language's initials ("F", "K", "U"), drawn
    // at the size asked for, so they stay sharp at every screen scale.
    const struct {
        const char *action;
        const char *key;
        uint8_t style;
    } styles[] = {{"cmdFett", kBoldLetterKey, FontStyle::Bold},
                  {"cmdKursiv", kItalicLetterKey, FontStyle::Italic},
                  {"cmdUnterstrichen", kUnderlineLetterKey, FontStyle::Underline}};
    // Each style button gets a painted icon from the localized letter, faded like the other
    // buttons when disabled.
    for (const auto &st : styles)
        Action(QString::fromLatin1(st.action))
            ->setIcon(DisabledIconLook::Faded(StyleLetterIcon(Text(st.key), st.style)));
    // A hint shown before the switch would stay in the old language.
    ShowHint(QString());
    // Sets the language checks again, since the switch may have come from somewhere other than
    // this menu.
    for (int i = 0; i < TLocalizer::LanguageCount; ++i)
        Action(QStringLiteral("cmdSprache%1").arg(i))->setChecked(i == Localizer().CurrentLanguage());
    // Grid and pen-width entries, recent-file captions and the undo caption are built in code from
    // localized texts, so they are rebuilt here.
    UpdateGridMenu();
    UpdatePenWidthMenu();
    UpdateRecentMenu();
    UpdateUndoCaption();
}
