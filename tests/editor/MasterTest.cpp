// The main window offscreen, without printers: start-up state, new and
// opened documents, dropped files, the recent list, shortcuts with a
// maximised document, the language switch, the manual, the error display,
// and a whole editing session from "Neu" to reopening the saved file.
#include "MasterTestSupport.h"

#include "core/Errors.h"
#include "core/Paths.h"
#include "document/LabelDialogRequests.h"
#include "document/TEinzelEtikett.h"
#include "document/TEtikettFiler.h"
#include "editor/EditorTools.h"
#include "editor/ErrorDisplay.h"
#include "editor/MasterOpenDialog.h"
#include "editor/PaletteColumn.h"
#include "editor/TChild.h"
#include "editor/TRavelinApplication.h"
#include "editor/ToolbarColorButton.h"
#include "figures/TFigure.h"
#include "geometry/Rasten.h"
#include "services/LanguageFile.h"
#include "services/SettingsNames.h"
#include "services/TLocalizer.h"
#include "services/TZKRegIniFile.h"
#include "services/dialogs/FileDialogLook.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QFontComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// The hint on the status line.
QString StatusText(TMaster &m)
{
    // findChild may return any QLabel inside the status bar, so the hint label is expected to be
    // the only one; with none, a placeholder text comes back and the expectation fails with a
    // readable value instead of dereferencing null.
    const auto *label = m.statusBar()->findChild<QLabel *>();
    return label ? label->text().trimmed() : QStringLiteral("<no status label>");
}

// Builds the list from Children() in its own order and keeps only the file name part, so the drop
// tests can compare opening order without the temporary directory's path.
QStringList Titles(const TMaster &master)
{
    QStringList out;
    for (TChild *c : master.Children())
        out << QFileInfo(c->Document().FileName()).fileName();
    return out;
}

// A widget whose mouse press fails, as a figure's paint or a command can.
class FailingWidget : public QWidget {
public:
    // Runs first when set; left empty, a press does nothing but throw.
    std::function<void()> onPress;

protected:
    // Every press delivered to this widget ends in an EWriteError, so each call of Notify with it
    // takes the error path.
    void mousePressEvent(QMouseEvent *) override
    {
        if (onPress)
            onPress();
        throw EWriteError(QStringLiteral("/tmp/x.rvn: Platte voll"));
    }
};

// A substring test over every entry: an empty list or no match gives false.
bool Contains(const QStringList &list, const QString &part)
{
    for (const QString &s : list)
        if (s.contains(part))
            return true;
    return false;
}

} // namespace

TEST_F(MasterTest, StartsWithoutPrintersAndOffersOnlyNewAndOpen)
{
    // Start builds and shows the main window; it is visible at once, without an event loop turn.
    TMaster &m = Start();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.windowTitle(), "Ravelin");
    EXPECT_TRUE(m.Children().isEmpty());

    // Collects names toolbar by toolbar and in action order, so the exact comparison below proves
    // that these two are the only enabled buttons and that "Neu" comes before "Öffnen".
    QStringList enabled;
    for (QToolBar *tb : {m.StandardToolBar(), m.FormatToolBar(), m.ToolColumn()})
        for (QAction *a : tb->actions())
            if (!a->isSeparator() && a->isEnabled())
                enabled << a->objectName();
    EXPECT_EQ(enabled, QStringList({"cmdNeu", "cmdOeffnen"}));
    // The explicit element type lets pointers to different widget classes share one list.
    for (QWidget *w :
         std::initializer_list<QWidget *>{m.FontBox(), m.FontSizeBox(), m.Palette(), m.GridButton()})
        EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());

    // Without a document these menus are hidden, not merely disabled: their menu actions are
    // invisible.
    for (const char *menu : {"mnuBearbeiten", "mnuAnsicht", "mnuFormat", "mnuFenster"})
        EXPECT_FALSE(m.Menu(menu)->menuAction()->isVisible()) << menu;
    EXPECT_TRUE(m.Menu("mnuDatei")->menuAction()->isVisible());
    for (const char *entry : {"cmdSpeichern", "cmdSpeichernUnter", "cmdSchliessen", "cmdDrucken"})
        EXPECT_FALSE(m.Action(entry)->isVisible()) << entry;
    EXPECT_FALSE(m.Action("cmdExport")->isVisible());
    EXPECT_FALSE(m.Action("cmdFarbverlauf")->isVisible());
    for (QWidget *w :
         std::initializer_list<QWidget *>{m.PenColorButton(), m.FillColorButton(), m.FontColorButton()})
        EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
    // Starting the window stores the program's version text under the product section.
    EXPECT_EQ(Settings().ReadString(RegSection::Product, RegKey::Version, {}), Version::Text());

    // A document brings the menus; closing the last one takes them away.
    TChild *child = NewDocument(m);
    ASSERT_TRUE(child);
    for (const char *menu : {"mnuBearbeiten", "mnuAnsicht", "mnuFormat", "mnuFenster"})
        EXPECT_TRUE(m.Menu(menu)->menuAction()->isVisible()) << menu;
    EXPECT_TRUE(m.Action("cmdSpeichern")->isEnabled());
    // Tools without a figure class have their buttons disabled.
    EXPECT_TRUE(m.ToolAction(3)->isEnabled());
    EXPECT_FALSE(m.ToolAction(16)->isEnabled());
    EXPECT_TRUE(m.Action("cmdDrucken")->isEnabled());
    EXPECT_TRUE(m.Action("cmdDruckereinrichtung")->isEnabled());
    EXPECT_TRUE(m.Action("cmdDruckposition")->isEnabled());
    // "Export..." writes the selection: shown with a document, enabled when
    // something is selected.
    EXPECT_TRUE(m.Action("cmdExport")->isVisible());
    EXPECT_FALSE(m.Action("cmdExport")->isEnabled());
    // SetTool returns false when the tool cannot be chosen, which would make the drag below draw
    // nothing.
    ASSERT_TRUE(child->SetTool(EditorTools::Rectangle));
    // A drag from (200,200) to (260,240) in view coordinates spans 60 by 40 pixels and leaves the
    // new rectangle selected.
    DragInView(*child, QPoint(200, 200), QPoint(260, 240));
    Settle();
    ASSERT_EQ(child->CurrentLabel()->SelectionCount(), 1);
    EXPECT_TRUE(m.Action("cmdExport")->isEnabled());
    // A single figure that is no group cannot be ungrouped.
    EXPECT_FALSE(m.Action("cmdGruppierungAufloesen")->isEnabled());
    // Both the label's and the document's modified flags are cleared, so the close below asks no
    // question and needs no queued answer.
    child->CurrentLabel()->SetModified(false);
    child->Document().SetModified(false);

    // Closing the last document: the menus go, only "Neu" and "Öffnen" stay
    // enabled, and no hint of the closed document's commands stays behind.
    m.Action("cmdSchliessen")->hover();
    EXPECT_FALSE(StatusText(m).isEmpty());
    m.Action("cmdSchliessen")->trigger();
    Settle();
    ASSERT_TRUE(m.Children().isEmpty());
    EXPECT_EQ(StatusText(m), QString());
    for (const char *menu : {"mnuBearbeiten", "mnuAnsicht", "mnuFormat", "mnuFenster"})
        EXPECT_FALSE(m.Menu(menu)->menuAction()->isVisible()) << menu;
    EXPECT_FALSE(m.Action("cmdExport")->isVisible());
    enabled.clear();
    for (QToolBar *tb : {m.StandardToolBar(), m.FormatToolBar(), m.ToolColumn()})
        for (QAction *a : tb->actions())
            if (!a->isSeparator() && a->isEnabled())
                enabled << a->objectName();
    EXPECT_EQ(enabled, QStringList({"cmdNeu", "cmdOeffnen"}));
    for (QWidget *w :
         std::initializer_list<QWidget *>{m.FontBox(), m.FontSizeBox(), m.Palette(), m.GridButton(),
                                          m.PenColorButton(), m.FillColorButton(), m.FontColorButton()})
        EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
    // And they look it: a disabled button's picture is its own, faded (the
    // style alone left the black tools and letters as they were).
    const auto ink = [](const QImage &image) {
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qAlpha(image.pixel(x, y)) * (255 - qGray(image.pixel(x, y)));
        return sum;
    };
    for (QAction *a : {m.ToolAction(3), m.Action("cmdFett"), m.Action("cmdLinks"), m.Action("cmdKopieren")}) {
        // Converting to ARGB32 makes pixel() return a value with alpha, whatever format the icon
        // engine produced.
        const QImage normal =
            a->icon().pixmap(16, 16, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage disabled =
            a->icon().pixmap(16, 16, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        // The faded picture must carry less than half the ink: a normal icon worth 650250 (ten
        // black pixels) needs the disabled one under 325125.
        EXPECT_LT(ink(disabled) * 2, ink(normal)) << qPrintable(a->objectName());
    }
}

TEST_F(MasterTest, CommandTableCaptionsAndShortcuts)
{
    TMaster &m = Start();
    struct Row {
        const char *action;
        const char *caption;
        // An empty list means the command must have no shortcut at all.
        QList<QKeySequence> keys;
    };
    using K = QKeySequence;
    const Row rows[] = {
        {"cmdNeu", "&Neu...", {K(Qt::CTRL | Qt::Key_N)}},
        {"cmdSchliessen", "Sch&ließen", {K(Qt::CTRL | Qt::Key_F4)}},
        {"cmdNeuZeichnen", "Neu zeichnen", {K(Qt::CTRL | Qt::Key_W)}},
        {"cmdNachVorne", "Nach &vorne setzen", {K(Qt::SHIFT | Qt::Key_PageUp)}},
        {"cmdEinsNachHinten", "Eins nach h&inten", {K(Qt::CTRL | Qt::Key_PageDown)}},
        {"cmdAusrichten", "Elemente ausrichten...", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_A)}},
        {"cmdGruppierungAufloesen", "Gruppierung auflösen", {K(Qt::CTRL | Qt::Key_U)}},
        {"cmdUmbenennen", "Etikett &umbenennen...", {K(Qt::CTRL | Qt::Key_E)}},
        {"cmdGanzeVorlage", "Ganze Vorlage", {K(Qt::SHIFT | Qt::Key_F4)}},
        {"cmdZoomAlle", "Auf alle Objekte zoomen", {K(Qt::Key_F4)}},
        {"cmdZoomAuswahl", "Auf Auswahl zoomen", {K(Qt::SHIFT | Qt::Key_F2)}},
        {"cmdOriginalgroesse", "Originalgröße", {}},
        {"cmdVorlagenbreite", "Vorlagenbreite", {}},
        {"cmdVorlagenhoehe", "Vorlagenhöhe", {}},
        {"cmdFelderBearbeiten", "&Bearbeiten", {K(Qt::CTRL | Qt::Key_B)}},
        {"cmdEigenschaften", "Eigenschaften...", {K(Qt::ALT | Qt::Key_Return), K(Qt::ALT | Qt::Key_Enter)}},
    };
    for (const Row &r : rows) {
        QAction *a = m.Action(r.action);
        ASSERT_TRUE(a) << r.action;
        EXPECT_EQ(a->text(), QString::fromUtf8(r.caption)) << r.action;
        // shortcuts() is compared as a whole list, so both count and order of the keys matter.
        EXPECT_EQ(a->shortcuts(), r.keys) << r.action;
    }
    // Neither the zoom menu itself nor any of its entries may carry a shortcut.
    EXPECT_TRUE(m.Menu("mnuZoom")->menuAction()->shortcut().isEmpty());
    for (QAction *a : m.Menu("mnuZoom")->actions())
        EXPECT_TRUE(a->shortcut().isEmpty()) << qPrintable(a->text());
}

TEST_F(MasterTest, MaximisedOnlyDocumentKeepsCtrlF4AndCtrlW)
{
    TMaster &m = Start();
    TChild *child = NewDocument(m);
    ASSERT_TRUE(child);
    QMdiSubWindow *sub = m.SubWindowOf(child);
    ASSERT_TRUE(sub);
    // The only document opens maximised, the case in which the keys below must still reach the
    // actions.
    EXPECT_TRUE(sub->isMaximized());

    int repaints = 0;
    // Counting triggers shows that Ctrl+W sent to the main window runs the command exactly once.
    QObject::connect(m.Action("cmdNeuZeichnen"), &QAction::triggered, [&repaints] { ++repaints; });
    KeyClick(m, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(repaints, 1);

    // Ctrl+F4 runs the close query: Cancel keeps the window.
    child->Document().SetModified(true);
    // The answer is queued before the key, so the stubbed question returns Cancel when the close
    // query asks it.
    ui.ui.QueueAnswer(IUiServices::Answer::Cancel);
    KeyClick(m, Qt::Key_F4, Qt::ControlModifier);
    Settle();
    ASSERT_EQ(ui.ui.Asked().size(), 1);
    EXPECT_EQ(ui.ui.Asked()[0].call, "Question");
    // The question names the document by its proposed default file name.
    EXPECT_TRUE(ui.ui.Asked()[0].text.contains("Datei1.rvn"));
    ASSERT_EQ(m.Children().size(), 1);

    // No discards the changes: the window closes without saving and a second question was
    // recorded.
    ui.ui.QueueAnswer(IUiServices::Answer::No);
    KeyClick(m, Qt::Key_F4, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(ui.ui.Asked().size(), 2);
    EXPECT_TRUE(m.Children().isEmpty());
}

TEST_F(MasterTest, NewDocumentsCountOnAndJoinTheSaveFolder)
{
    TMaster &m = Start();
    QList<bool> offered;
    // For this scope the new-document dialog is replaced by the lambda, which records whether
    // "Öffnen..." was offered and picks a built-in stock; returning true lets the document be
    // created.
    TScopedDialog<TNewDocumentRequest> stock([&offered](TNewDocumentRequest &r) {
        offered << r.offerOpen;
        r.stock = BuiltInStock("QM-5101");
        return true;
    });
    TChild *first = m.NewDocument();
    ASSERT_TRUE(first);
    // The name is proposed in the save folder, yet HasFileName stays false until the document is
    // saved under a name.
    EXPECT_EQ(first->Document().FileName(), QDir(SaveDir()).filePath("Datei1.rvn"));
    EXPECT_FALSE(first->Document().HasFileName());
    EXPECT_EQ(first->Document().Stock().StockKey(), "QM-5101");
    // After closing, the counter is not reset: the next document is Datei2, not Datei1 again.
    CloseAll(m);
    TChild *second = m.NewDocument();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Document().FileName(), QDir(SaveDir()).filePath("Datei2.rvn"));
    // Only the first "Neu" of a run offers "Öffnen...".
    EXPECT_EQ(offered, QList<bool>({true, false}));
}

TEST_F(MasterTest, FirstNewOffersOpenWhichOpensTheOpenDialog)
{
    TMaster &m = Start();
    const QString file = WriteDocument("offen.rvn");
    TScopedDialog<TNewDocumentRequest> stock([](TNewDocumentRequest &r) {
        // Asking to open whenever it is offered turns this first "Neu" into the open dialog
        // instead of a blank document.
        r.openRequested = r.offerOpen;
        return true;
    });
    QString startedIn;
    TScopedDialog<TOpenDocumentRequest> open([&](TOpenDocumentRequest &r) {
        startedIn = r.directory;
        r.fileName = file;
        // Preview off is chosen in the dialog; the settings check below reads with default true,
        // so false there can only come from a write.
        r.preview = false;
        return true;
    });
    TChild *child = m.NewDocument();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->Document().FileName(), file);
    EXPECT_TRUE(child->Document().HasFileName());
    EXPECT_EQ(startedIn, SaveDir());
    EXPECT_FALSE(Settings().ReadBool(RegSection::Allgemein, RegKey::Preview, true));
    // The opened file becomes the only entry of the recent list.
    EXPECT_EQ(m.RecentFiles().Files(), QStringList({file}));
}

TEST_F(MasterTest, DroppedFilesOpenInOrderAndADamagedOneOnlyShowsItsError)
{
    TMaster &m = Start();
    const QString a = WriteDocument("a.rvn");
    const QString b = WriteDocument("b.rvn");
    // The upper-case extension is written on purpose: dropped files are accepted in either case.
    const QString c = WriteDocument("c.RVN");
    // Onto the empty document area.
    EXPECT_EQ(DropOn(m.MdiArea()->viewport(), {c, a, b}), std::make_pair(true, true));
    // The files open once the drop has been answered.
    Settle();
    // Documents open in the order the files were dropped, c before a before b.
    EXPECT_EQ(Titles(m), QStringList({"c.RVN", "a.rvn", "b.rvn"}));
    EXPECT_TRUE(ui.ui.Messages().isEmpty());
    // Newest first in the recent list.
    EXPECT_EQ(m.RecentFiles().Files(), QStringList({b, a, c}));
    CloseAll(m);

    QByteArray damaged = FileBytes(a);
    // Cutting the valid file to half its length gives a document that fails to load.
    damaged.truncate(damaged.size() / 2);
    const QString bad = WriteBytes("kaputt.rvn", damaged);
    // Onto a document's view, which itself takes only field captions.
    TChild *first = NewDocument(m);
    ASSERT_TRUE(first);
    auto *view = first->findChild<QAbstractScrollArea *>();
    ASSERT_TRUE(view);
    EXPECT_EQ(DropOn(view->viewport(), {a, bad, c}), std::make_pair(true, true));
    Settle();
    // The first child is the new document the drop landed on; the damaged file is skipped between
    // the two good ones.
    EXPECT_EQ(Titles(m).mid(1), QStringList({"a.rvn", "c.RVN"}));
    ASSERT_EQ(ui.ui.Messages().size(), 1);
    EXPECT_TRUE(ui.ui.Messages()[0].contains("kaputt.rvn"));
    // A file that failed to open is not added to the recent list.
    EXPECT_FALSE(m.RecentFiles().Files().contains(bad));

    // A drag without local files is refused and opens nothing.
    QMimeData text;
    text.setText(QStringLiteral("a.rvn"));
    // The drag carries only text, no file URLs.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // A fresh event starts accepted, so it is reset first; acceptance afterwards could then only
    // come from the handler.
    enter.setAccepted(false);
    QApplication::sendEvent(m.MdiArea()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    // Still three windows: the new document plus the two good dropped files.
    EXPECT_EQ(m.Children().size(), 3);
}

TEST_F(MasterTest, CommandLineArgumentsOpenLikeDroppedFiles)
{
    TMaster &m = Start();
    const QString a = WriteDocument("eins.rvn");
    const QString b = WriteDocument("zwei.rvn");
    // A missing file between two good ones costs one message and does not stop the rest from
    // opening in order.
    m.OpenFiles({a, Dir().filePath("fehlt.rvn"), b});
    EXPECT_EQ(Titles(m), QStringList({"eins.rvn", "zwei.rvn"}));
    EXPECT_EQ(ui.ui.Messages().size(), 1);
}

TEST_F(MasterTest, SettingsAreReadAtStartAndWrittenAtTheEnd)
{
    // These values are written before Start, so the window must read them while starting.
    Settings().WriteFloat(RegSection::Raster, RegKey::Gitterweite2, 2.0);
    Settings().WriteBool(RegSection::Allgemein, RegKey::OffscreenBMP, false);
    Settings().WriteString(RegSection::RecentFiles, "File0", "/d/Alt.rvn");
    Settings().WriteString(RegSection::RecentFiles, "File7", "/d/weg.rvn");
    {
        TMaster &m = Start();
        EXPECT_DOUBLE_EQ(Rasten::GridSpacing(), 2.0);
        // The grid spacing is shown with a decimal comma, in the German texts.
        EXPECT_EQ(m.GridButton()->text(), "2,0 mm");
        EXPECT_FALSE(m.ViewOptions().offscreen);
        // With no stored font choice the boxes show size 10 and Arial.
        EXPECT_EQ(m.FontSizeBox()->currentText(), "10");
        EXPECT_EQ(m.FontBox()->currentText(), "Arial");
        // Of the two stored entries only File0 becomes a menu item.
        ASSERT_EQ(m.RecentFileActions().size(), 1);
        EXPECT_EQ(m.RecentFileActions()[0]->text(), "&1 /d/Alt.rvn");
        // The grid spacing chosen from the button.
        QAction *half = m.GridButton()->menu()->actions().at(2);
        EXPECT_EQ(half->text(), "0,5 mm");
        half->trigger();
        // The offscreen option was read as false above; this command flips it, and the settings
        // check after Stop expects true.
        m.Action("cmdHintergrund")->trigger();
        EXPECT_TRUE(m.close());
    }
    // After Stop, the checks read what the closing window wrote: spacing, option, the recent list
    // with only File0, and the window state.
    Stop();
    EXPECT_EQ(Settings().ReadFloat(RegSection::Raster, RegKey::Gitterweite2, 0), 0.5);
    EXPECT_TRUE(Settings().ReadBool(RegSection::Allgemein, RegKey::OffscreenBMP, false));
    EXPECT_EQ(Settings().ReadSection(RegSection::RecentFiles), QStringList({"File0"}));
    EXPECT_TRUE(Settings().ValueExists(RegSection::MDIFrame, RegKey::WindowState));
}

TEST_F(MasterTest, LanguagesWithoutFileAreNotOfferedAndSwitchingRetranslatesEverything)
{
    // The English language file is taken from the source tree's data folder.
    const QByteArray english = FileBytes(QDir::cleanPath(RAVELIN_TEST_DATA "/../../data/ravelin_eng.lng"));
    ASSERT_FALSE(english.isEmpty());
    QTemporaryDir data;
    // The program data folder is pointed at a temporary one holding only the English file, so just
    // languages 0 and 1 can be offered.
    Paths::SetProgramDataDir(data.path());
    WriteBytesTo(data.filePath("ravelin_eng.lng"), english);

    TMaster &m = Start();
    TChild *one = NewDocument(m);
    TChild *two = NewDocument(m);
    ASSERT_TRUE(one && two);
    const QString germanButton = one->NewDesignButton()->text();
    // Qt's own dialogs (the file dialog of "Öffnen..." and "Speichern unter...")
    // speak the program's language too.
    auto qtText = [] { return QCoreApplication::translate("QFileDialog", "File &name:"); };
    EXPECT_EQ(qtText(), "Datei&name:");

    m.UpdateLanguageMenu();
    EXPECT_TRUE(m.Action("cmdSprache0")->isVisible());
    EXPECT_TRUE(m.Action("cmdSprache1")->isVisible());
    for (int i = 2; i < TLocalizer::LanguageCount; ++i)
        EXPECT_FALSE(m.Action(QStringLiteral("cmdSprache%1").arg(i))->isVisible()) << i;
    // A language whose file is missing cannot be switched to.
    m.ChooseLanguage(3);
    EXPECT_EQ(Localizer().CurrentLanguage(), 0);
    EXPECT_EQ(ui.ui.Messages().size(), 1);

    m.ChooseLanguage(1);
    ASSERT_EQ(Localizer().CurrentLanguage(), 1);
    // The chosen language is stored under the product section; -99 as the default proves the value
    // was written.
    EXPECT_EQ(Settings().ReadInteger(RegSection::Product, RegKey::Sprache, -99), 1);
    EXPECT_EQ(m.Menu("mnuDatei")->title(), "&File");
    EXPECT_EQ(m.Action("cmdNeu")->text(), "&New...");
    EXPECT_EQ(m.Action("cmdRueckgaengig")->text(), "Undo");
    EXPECT_EQ(m.Menu("mnuFelder")->title(), "Fie&lds");
    // Only the tooltip's first line is compared; the others are left unchecked.
    EXPECT_EQ(m.Palette()->toolTip().section('\n', 0, 0), "Left mouse button - fill");
    EXPECT_TRUE(m.Action("cmdSprache1")->isChecked());
    EXPECT_EQ(qtText(), "File &name:");
    // The style buttons show the English initials.
    const auto icon = [&m](const char *action) {
        return m.Action(action)->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const auto letter = [](const char *text, uint8_t style) {
        return TMaster::StyleLetterImage(QString::fromLatin1(text), style)
            .convertToFormat(QImage::Format_ARGB32);
    };
    // The icons must equal, pixel for pixel, the letter images drawn for the English initials.
    EXPECT_EQ(icon("cmdFett"), letter("B", FontStyle::Bold));
    EXPECT_EQ(icon("cmdKursiv"), letter("I", FontStyle::Italic));
    EXPECT_EQ(icon("cmdUnterstrichen"), letter("U", FontStyle::Underline));
    // The B and F pictures differ, so the icon comparisons can tell the languages apart.
    EXPECT_NE(letter("B", FontStyle::Bold), letter("F", FontStyle::Bold));
    // A hint shown in English goes with the switch back.
    m.Action("cmdSprache0")->hover();
    // The hint of "German" is shown in the current English texts.
    EXPECT_EQ(StatusText(m), "German");
    // Every open document window shows what a window made in English shows.
    const QString englishButton = TChild().NewDesignButton()->text();
    for (TChild *c : {one, two})
        EXPECT_EQ(c->NewDesignButton()->text(), englishButton);

    m.ChooseLanguage(0);
    // Switching back also clears the hint that was shown in English.
    EXPECT_EQ(StatusText(m), QString());
    EXPECT_EQ(icon("cmdFett"), letter("F", FontStyle::Bold));
    EXPECT_EQ(icon("cmdKursiv"), letter("K", FontStyle::Italic));
    EXPECT_EQ(m.Menu("mnuDatei")->title(), "&Datei");
    EXPECT_EQ(m.Action("cmdNeu")->text(), "&Neu...");
    EXPECT_EQ(m.Action("cmdRueckgaengig")->text(), "Rückgängig");
    EXPECT_EQ(m.Menu("mnuFelder")->title(), "Fe&lder");
    EXPECT_EQ(qtText(), "Datei&name:");
    for (TChild *c : {one, two})
        EXPECT_EQ(c->NewDesignButton()->text(), germanButton);
    // Resetting the data folder keeps later tests from reading the temporary one.
    Paths::SetProgramDataDir(QString());
}

TEST_F(MasterTest, ManualOpensThePdfOrSaysItIsMissing)
{
    QTemporaryDir data;
    Paths::SetProgramDataDir(data.path());
    TMaster &m = Start();
    m.Action("cmdAnleitung")->trigger();
    // Without a PDF in the data folder the command only reports the localized missing-file text.
    ASSERT_EQ(ui.ui.Messages().size(), 1);
    EXPECT_EQ(ui.ui.Messages()[0], Localizer().GetText("IDS_NOPDFFILE"));

    // A minimal PDF header is enough for the file to exist.
    WriteBytesTo(data.filePath("ravelin.pdf"), "%PDF-1.4\n");
    UrlCatcher catcher;
    // file: URLs go to the catcher's Open slot instead of the desktop, so nothing is launched; the
    // handler is removed right after the trigger.
    QDesktopServices::setUrlHandler("file", &catcher, "Open");
    m.Action("cmdAnleitung")->trigger();
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(ui.ui.Messages().size(), 1);
    // Exactly one URL, pointing at the PDF in the data folder, was opened, and no new message was
    // shown.
    EXPECT_EQ(catcher.urls, QList<QUrl>({QUrl::fromLocalFile(data.filePath("ravelin.pdf"))}));
    Paths::SetProgramDataDir(QString());
}

TEST_F(MasterTest, ErrorDisplayShowsOneBoxAtATime)
{
    int nested = 0;
    // The sink runs while the box is shown; the counter stops the nested calls after three.
    ui.ui.SetMessageSink([&nested](const QString &, IUiServices::MessageKind) {
        // An error raised while the box is open (a paint under it).
        if (nested++ < 3) {
            // A Show while the box is open returns false and adds no record.
            EXPECT_FALSE(ErrorDisplay::Show("noch einer"));
        }
    });
    // The first Show returns true after its box has been answered.
    EXPECT_TRUE(ErrorDisplay::Show("Kaputt"));
    ASSERT_EQ(ui.ui.Asked().size(), 1);
    // The shown text is the fixed German prefix followed by the error's own text.
    EXPECT_EQ(ui.ui.Asked()[0].text, "Ein Problem ist aufgetreten:\nKaputt");
    EXPECT_EQ(ui.ui.Asked()[0].kind, IUiServices::MessageKind::Error);
    EXPECT_FALSE(ErrorDisplay::BoxOpen());
    // Once the box is closed, a new error gets a box of its own again.
    EXPECT_TRUE(ErrorDisplay::Show("danach"));
    EXPECT_EQ(ui.ui.Asked().size(), 2);
}

// An exception leaving an event handler reaches the application's notify:
// the error box shows it and the program goes on; an error while that box
// is open opens no second one.
TEST_F(MasterTest, ErrorsReachingTheEventLoopAreShownOneBoxAtATime)
{
    FailingWidget widget;
    auto press = [&widget] {
        // The press is handed straight to Notify, not sent through the event loop, so its return
        // value can be checked.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        // Notify returns false when the handler threw and the error was shown.
        return TRavelinApplication::Notify(*qApp, &widget, &e);
    };
    int nested = 0;
    ui.ui.SetMessageSink([&](const QString &, IUiServices::MessageKind) {
        // The box is open: a paint under it fails again.
        if (nested++ < 3)
            EXPECT_FALSE(press());
    });
    EXPECT_FALSE(press());
    ASSERT_EQ(ui.ui.Asked().size(), 1);
    EXPECT_EQ(ui.ui.Asked()[0].text, QStringLiteral("Ein Problem ist aufgetreten:\n/tmp/x.rvn: Platte voll"));
    EXPECT_EQ(ui.ui.Asked()[0].kind, IUiServices::MessageKind::Error);
    // The sink ran once: the nested failing press opened no second box, otherwise the sink would
    // have run again and raised the count.
    EXPECT_EQ(nested, 1);

    // Closed: the next error gets its box; a handler that does not fail
    // is delivered as usual.
    ui.ui.SetMessageSink({});
    EXPECT_FALSE(press());
    EXPECT_EQ(ui.ui.Asked().size(), 2);
    QWidget plain;
    QEvent show(QEvent::Show);
    // An event whose handler does not throw is delivered normally: Notify returns true and no box
    // is added.
    EXPECT_TRUE(TRavelinApplication::Notify(*qApp, &plain, &show));
    EXPECT_EQ(ui.ui.Asked().size(), 2);
}

TEST_F(MasterTest, OpenDialogListsBothCasesAndPreviewsDocuments)
{
    const QString filter = MasterOpenDialog::Filter();
    // Only the first filter section, the documents' own, is checked for both spellings of both
    // extensions.
    for (const char *p : {"*.rvn", "*.RVN", "*.rvl", "*.RVL"})
        EXPECT_TRUE(filter.section(";;", 0, 0).contains(p)) << qPrintable(filter);
    const QString good = WriteDocument("vorschau.rvn");
    // A file that cannot be read as a document, used to check the preview and the older-format
    // type name.
    const QString bad = WriteBytes("nichts.RVL", "KOVA_0101 und dann nichts");
    TMasterOpenDialog dialog(nullptr, Dir().path(), true);
    dialog.ShowPreview(good);
    // A readable document gets a preview picture; the unreadable one leaves the pane empty.
    EXPECT_FALSE(dialog.PreviewPane()->pixmap().isNull());
    dialog.ShowPreview(bad);
    EXPECT_TRUE(dialog.PreviewPane()->pixmap().isNull());

    // The documents have a type name (Qt's own would be "unknown"), and the
    // detail view's columns fit their texts.
    ASSERT_TRUE(dialog.iconProvider());
    // The type name depends on the extension: .rvn is the current format, .RVL the older one.
    EXPECT_EQ(dialog.iconProvider()->type(QFileInfo(good)), "Ravelin-Dokument");
    EXPECT_EQ(dialog.iconProvider()->type(QFileInfo(bad)), "Ravelin-Dokument (älteres Format)");
    EXPECT_EQ(dialog.viewMode(), QFileDialog::Detail);
    EXPECT_GE(dialog.width(), FileDialogLook::kWidth);
    // The detail view is found by its object name.
    auto *tree = dialog.findChild<QTreeView *>("treeView");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->header()->sectionSize(0), FileDialogLook::kNameColumn);
    // The type column is at least as wide as its longest text, the older-format name.
    EXPECT_GE(tree->header()->sectionSize(2),
              tree->fontMetrics().horizontalAdvance("Ravelin-Dokument (älteres Format)"));
}

TEST_F(MasterTest, EditingSessionFromNewToReopeningTheSavedFile)
{
    TMaster &m = Start();
    // This overload of the test helper creates the document on the given stock.
    TChild *child = NewDocument(m, "QM-5101");
    ASSERT_TRUE(child);
    EXPECT_EQ(child->Document().Stock().StockKey(), "QM-5101");
    TEinzelEtikett *label = child->CurrentLabel();
    ASSERT_TRUE(label);

    // Draw a rectangle with the tool of the column.
    m.ToolAction(3)->trigger();
    // The column's action 3 selects tool number 2; column positions and tool numbers differ.
    EXPECT_EQ(child->Tool(), 2);
    DragInView(*child, QPoint(200, 200), QPoint(320, 280));
    Settle();
    ASSERT_EQ(label->FigureCount(), 1);
    EXPECT_EQ(label->SelectionCount(), 1);
    // After drawing, the column's action 1 is checked again.
    EXPECT_TRUE(m.ToolAction(1)->isChecked());
    // The saved bytes after drawing serve as the reference the undo and the save must reproduce.
    const QByteArray drawn = TEtikettFiler(child->Document()).SaveToBytes();
    const int undoBefore = label->UndoCount();

    // "E&xport..." (hidden in the menu) writes the selection where the user
    // chooses, as a placeable metafile.
    const QString exported = Dir().filePath("bild.wmf");
    // The queued name answers the export's file dialog.
    ui.ui.QueueFileName(exported);
    m.Action("cmdExport")->trigger();
    // The exported file must start with these four signature bytes.
    EXPECT_TRUE(FileBytes(exported).startsWith(QByteArray("\xD7\xCD\xC6\x9A", 4)));
    // Clearing the records leaves the save's file name as the only question counted when closing.
    ui.ui.ClearRecords();

    // A right click on a palette colour: the pen colour of the selection.
    TPaletteColumn *palette = m.Palette();
    ClickPalette(*palette, 5, Qt::RightButton);
    // Changing the pen colour adds exactly one undo step, captioned with the pen-colour text.
    EXPECT_EQ(label->UndoCount(), undoBefore + 1);
    EXPECT_EQ(label->UndoCaption(), Localizer().GetText("IDS_UNDOPENCOLOR"));
    EXPECT_NE(TEtikettFiler(child->Document()).SaveToBytes(), drawn);
    Settle();
    // The undo entry's caption reaches the menu text only after the event loop has run.
    EXPECT_TRUE(m.Action("cmdRueckgaengig")->text().startsWith("Rückgängig - "));

    // Ctrl+Z restores the document byte for byte to its state after drawing.
    KeyClick(m, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(label->UndoCount(), undoBefore);
    EXPECT_EQ(TEtikettFiler(child->Document()).SaveToBytes(), drawn);

    // Save: the first save asks for the name.
    const QString file = Dir().filePath("sitzung.rvn");
    ui.ui.QueueFileName(file);
    // The first save of an unnamed document asks for a name, answered by the queued file.
    KeyClick(m, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFileInfo::exists(file));
    const QByteArray saved = FileBytes(file);
    // The file equals the drawing state because the colour change was undone.
    EXPECT_EQ(saved, drawn);
    EXPECT_EQ(m.RecentFiles().Files().value(0), file);

    m.Action("cmdSchliessen")->trigger();
    Settle();
    EXPECT_TRUE(m.Children().isEmpty());
    // Saving cleared the modified flag, so closing asks no question.
    EXPECT_EQ(ui.ui.Asked().size(), 1); // only the file name, no question

    ASSERT_FALSE(m.RecentFileActions().isEmpty());
    // The first recent entry reopens the saved file.
    m.RecentFileActions()[0]->trigger();
    Settle();
    ASSERT_EQ(m.Children().size(), 1);
    TChild *again = m.Children()[0];
    EXPECT_EQ(again->Document().FileName(), file);
    EXPECT_EQ(TEtikettFiler(again->Document()).SaveToBytes(), saved);
    // Reopening a file already in the list does not add it a second time.
    EXPECT_EQ(m.RecentFiles().Files(), QStringList({file}));

    // Quitting with a modified document asks; Cancel keeps the program.
    again->Document().SetModified(true);
    ui.ui.QueueAnswer(IUiServices::Answer::Cancel);
    // With Cancel, close returns false and the window and its document stay.
    EXPECT_FALSE(m.close());
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.Children().size(), 1);
    EXPECT_TRUE(Contains(QStringList({ui.ui.Asked().last().text}), "sitzung.rvn"));
    // No quits without saving, so the file on disk keeps the saved bytes.
    ui.ui.QueueAnswer(IUiServices::Answer::No);
    EXPECT_TRUE(m.close());
    EXPECT_EQ(FileBytes(file), saved);
}
