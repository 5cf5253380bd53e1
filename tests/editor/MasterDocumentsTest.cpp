// The main window's documents: the title names the document once and marks
// unsaved changes, "Fenster" lists the open documents, a file opens in one
// window whatever its spelling, saving over a file changed on disk asks,
// drops are answered before anything is shown and load errors name the
// file, the first "Öffnen" starts in a folder that exists, and text from
// the clipboard pastes as a text figure in the tool bar's font.
#include "MasterTestSupport.h"

#include "document/TEinzelEtikett.h"
#include "editor/MasterOpenDialog.h"
#include "editor/TDocView.h"
#include "figures/TRechteck.h"
#include "figures/TText.h"

#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

QStringList FileNames(const TMaster &master)
{
    QStringList out;
    for (TChild *c : master.Children())
        out << QFileInfo(c->Document().FileName()).fileName();
    return out;
}

// Files dragged onto target and dropped, through the application as Qt
// delivers them; whether the drop was accepted.
bool Drop(QWidget *target, const QStringList &files)
{
    const auto [entered, dropped] = DropOn(target, files);
    return entered && dropped;
}

// The title the desktop shows for a window: Qt's window systems append the
// application's display name, when the program set one, to every title
// that does not already end with it. (Without one, applicationDisplayName()
// falls back to the application name.)
QString ShownTitle(const QWidget &window)
{
    const QString title = window.windowTitle();
    const QString display = QGuiApplication::applicationDisplayName();
    if (display == QCoreApplication::applicationName() || title.endsWith(display))
        return title;
    return title.isEmpty() ? display : title + QString::fromUtf8(" \u2014 ") + display;
}

// Sets a value for the lifetime of the guard.
class ScopedApplicationName {
public:
    explicit ScopedApplicationName(const QString &name) : m_previous(QCoreApplication::applicationName())
    {
        QCoreApplication::setApplicationName(name);
    }
    ~ScopedApplicationName() { QCoreApplication::setApplicationName(m_previous); }

private:
    QString m_previous;
};

class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_previous;
};

class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const QString &dir) : m_previous(QDir::currentPath()) { QDir::setCurrent(dir); }
    ~ScopedCurrentDir() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

int Count(const QString &text, const QString &part)
{
    return int(text.count(part));
}

} // namespace

TEST_F(MasterTest, TitleNamesTheDocumentOnceMarksChangesAndTheWindowListActivates)
{
    const ScopedApplicationName name(QStringLiteral("ravelin-titeltest"));
    TMaster &m = Start();
    TChild *first = NewDocument(m);
    ASSERT_TRUE(first);
    ASSERT_TRUE(m.SubWindowOf(first)->isMaximized());
    QString shown = ShownTitle(m);
    EXPECT_EQ(Count(shown, QStringLiteral("Datei1.rvn")), 1) << qPrintable(shown);
    EXPECT_EQ(Count(shown, QStringLiteral("Ravelin")), 1) << qPrintable(shown);
    EXPECT_FALSE(shown.contains(QLatin1Char('*')));

    // A rectangle drawn: the name carries the mark of unsaved changes.
    m.ToolAction(3)->trigger();
    DragInView(*first, QPoint(200, 200), QPoint(300, 260));
    Settle();
    EXPECT_EQ(m.SubWindowOf(first)->windowTitle(), QStringLiteral("Datei1.rvn*"));
    shown = ShownTitle(m);
    EXPECT_EQ(Count(shown, QStringLiteral("Datei1.rvn*")), 1) << qPrintable(shown);
    EXPECT_EQ(Count(shown, QStringLiteral("Ravelin")), 1) << qPrintable(shown);

    // Saved, the mark goes.
    const QString file = Dir().filePath(QStringLiteral("titel.rvn"));
    ui.ui.QueueFileName(file);
    KeyClick(m, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m.SubWindowOf(first)->windowTitle(), QStringLiteral("titel.rvn"));
    EXPECT_EQ(Count(ShownTitle(m), QStringLiteral("titel.rvn")), 1) << qPrintable(ShownTitle(m));

    // "Fenster" lists the documents, the active one checked.
    TChild *second = NewDocument(m);
    ASSERT_TRUE(second);
    QMenu *fenster = m.Menu(QStringLiteral("mnuFenster"));
    Q_EMIT fenster->aboutToShow();
    QStringList captions;
    QList<bool> checked;
    for (QAction *a : m.WindowListActions()) {
        captions << a->text();
        checked << a->isChecked();
        EXPECT_TRUE(fenster->actions().contains(a));
    }
    EXPECT_EQ(captions, QStringList({"&1 titel.rvn", "&2 Datei2.rvn"}));
    EXPECT_EQ(checked, QList<bool>({false, true}));

    // Choosing one activates it.
    m.WindowListActions()[0]->trigger();
    Settle();
    EXPECT_EQ(m.ActiveChild(), first);
    Q_EMIT fenster->aboutToShow();
    ASSERT_EQ(m.WindowListActions().size(), 2);
    EXPECT_TRUE(m.WindowListActions()[0]->isChecked());
    EXPECT_FALSE(m.WindowListActions()[1]->isChecked());
}

TEST_F(MasterTest, OneFileOpensInOneWindowWhateverItsSpelling)
{
    TMaster &m = Start();
    const QString file = WriteDocument(QStringLiteral("einmal.rvn"));
    ASSERT_TRUE(Dir().mkdir(QStringLiteral("unter")));
    const QString link = Dir().filePath(QStringLiteral("verweis.rvn"));
    ASSERT_TRUE(QFile::link(file, link));
    const ScopedCurrentDir here(SaveDir());

    TChild *first = m.OpenFile(Dir().filePath(QStringLiteral("einmal.rvn")));
    ASSERT_TRUE(first);
    TChild *other = NewDocument(m);
    ASSERT_TRUE(other);
    const QStringList spellings = {QStringLiteral("einmal.rvn"),
                                   Dir().filePath(QStringLiteral("unter/../einmal.rvn")), link};
    for (const QString &spelling : spellings) {
        SCOPED_TRACE(qPrintable(spelling));
        m.MdiArea()->setActiveSubWindow(m.SubWindowOf(other));
        ASSERT_EQ(m.ActiveChild(), other);
        EXPECT_EQ(m.OpenFile(spelling), first);
        EXPECT_EQ(m.ActiveChild(), first);
        EXPECT_EQ(m.Children().size(), 2);
    }
    // Dropped, from the command line and from the recent list: the same.
    EXPECT_TRUE(Drop(m.MdiArea()->viewport(), {link}));
    Settle();
    m.OpenFiles({QStringLiteral("unter/../einmal.rvn")});
    ASSERT_FALSE(m.RecentFileActions().isEmpty());
    m.RecentFileActions()[0]->trigger();
    Settle();
    EXPECT_EQ(m.Children().size(), 2);
    EXPECT_EQ(FileNames(m), QStringList({"einmal.rvn", "Datei1.rvn"}));
    EXPECT_TRUE(ui.ui.Messages().isEmpty());
}

TEST_F(MasterTest, SavingOverAFileChangedOnDiskAsksFirst)
{
    TMaster &m = Start();
    const QString file = WriteDocument(QStringLiteral("geteilt.rvn"));
    TChild *child = m.OpenFile(file);
    ASSERT_TRUE(child);
    Settle();
    TDocument &document = child->Document();

    // Unchanged on disk: saving asks nothing.
    document.SetModified(true);
    KeyClick(m, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(ui.ui.Asked().isEmpty());
    EXPECT_FALSE(document.Modified());

    // Another program (or another copy of this one) writes the file.
    document.Design(0).AddFigure(std::make_unique<TRechteck>(nullptr), true);
    document.SetModified(true);
    const QByteArray ours = TEtikettFiler(document).SaveToBytes();
    const QByteArray theirs = FileBytes(WriteDocument(QStringLiteral("anders.rvn"))) + QByteArray(7, '\0');
    WriteBytesTo(file, theirs);

    // No: the file on disk stays theirs, the changes stay unsaved.
    ui.ui.QueueAnswer(IUiServices::Answer::No);
    KeyClick(m, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(ui.ui.Asked().size(), 1);
    EXPECT_EQ(ui.ui.Asked()[0].call, "Question");
    EXPECT_EQ(ui.ui.Asked()[0].text,
              QStringLiteral("Die Datei %1 wurde inzwischen geändert. Trotzdem speichern?").arg(file));
    EXPECT_EQ(FileBytes(file), theirs);
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(m.SubWindowOf(child)->windowTitle(), QStringLiteral("geteilt.rvn*"));

    // Yes: saved over it.
    ui.ui.QueueAnswer(IUiServices::Answer::Yes);
    KeyClick(m, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ui.ui.Asked().size(), 2);
    EXPECT_EQ(FileBytes(file), ours);
    EXPECT_FALSE(document.Modified());

    // What was saved is the version the document holds: no question again.
    document.SetModified(true);
    KeyClick(m, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ui.ui.Asked().size(), 2);

    // Closing with changes: Yes to saving, then No to overwriting keeps the
    // window open and the file as it is.
    WriteBytesTo(file, theirs);
    document.SetModified(true);
    ui.ui.QueueAnswer(IUiServices::Answer::Yes);
    ui.ui.QueueAnswer(IUiServices::Answer::No);
    m.Action(QStringLiteral("cmdSchliessen"))->trigger();
    Settle();
    EXPECT_EQ(ui.ui.Asked().size(), 4);
    EXPECT_EQ(m.Children().size(), 1);
    EXPECT_EQ(FileBytes(file), theirs);
}

TEST_F(MasterTest, DropsAreAnsweredFirstAndLoadErrorsNameTheFile)
{
    TMaster &m = Start();
    const QString good = WriteDocument(QStringLiteral("gut.rvn"));
    const QString text = WriteBytes(QStringLiteral("notiz.txt"), "kein Etikett, nur Text");
    const QString tiny = WriteBytes(QStringLiteral("kurz.rvn"), "KOVA");
    QByteArray damaged = FileBytes(good);
    damaged.truncate(damaged.size() / 2);
    const QString bad = WriteBytes(QStringLiteral("kaputt.rvn"), damaged);

    // Nothing is opened or shown while the drop is being answered.
    EXPECT_TRUE(Drop(m.MdiArea()->viewport(), {text, good, tiny, bad}));
    EXPECT_TRUE(ui.ui.Asked().isEmpty());
    EXPECT_TRUE(m.Children().isEmpty());
    Settle();
    EXPECT_EQ(FileNames(m), QStringList({"gut.rvn"}));
    const QStringList messages = ui.ui.Messages();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], QStringLiteral("Die Datei %1 konnte nicht geladen werden.\n"
                                          "Die Datei hat nicht das richtige Format.")
                               .arg(text));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Die Datei %1 konnte nicht geladen werden.").arg(tiny)))
        << qPrintable(messages[1]);
    EXPECT_TRUE(messages[2].startsWith(QStringLiteral("Die Datei %1 konnte nicht geladen werden.").arg(bad)))
        << qPrintable(messages[2]);
}

TEST_F(MasterTest, FirstOpenStartsInAnExistingFolderWithAnEmptyName)
{
    // A profile without a documents folder, and no folder used yet.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const ScopedEnvironment env("HOME", QFile::encodeName(home.path()));
    Settings().DeleteKey(RegSection::Allgemein, RegKey::SaveDir);
    TMaster &m = Start();
    QString startedIn;
    TScopedDialog<TOpenDocumentRequest> open([&startedIn](TOpenDocumentRequest &r) {
        startedIn = r.directory;
        return false;
    });
    m.Action(QStringLiteral("cmdOeffnen"))->trigger();
    EXPECT_TRUE(QFileInfo(startedIn).isDir()) << qPrintable(startedIn);

    // The dialog itself, given a folder that is not there, starts in the
    // nearest one that is, with nothing typed into the name field.
    const QString missing = QDir(home.path()).filePath(QStringLiteral("Documents"));
    TMasterOpenDialog dialog(nullptr, missing, false);
    EXPECT_EQ(QFileInfo(dialog.directory().absolutePath()).canonicalFilePath(),
              QFileInfo(home.path()).canonicalFilePath());
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->text().isEmpty()) << qPrintable(name->text());
}

TEST_F(MasterTest, PastedTextBecomesATextFigureInTheToolBarsFont)
{
    TMaster &m = Start();
    TChild *child = NewDocument(m, QStringLiteral("QM-5101"));
    ASSERT_TRUE(child);
    TEinzelEtikett *label = child->CurrentLabel();
    ASSERT_TRUE(label);

    // The size typed into the size box.
    QComboBox *size = m.FontSizeBox();
    size->setFocus();
    size->lineEdit()->selectAll();
    size->setEditText(QStringLiteral("24"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(size->lineEdit(), &enter);
    Settle();
    ASSERT_EQ(m.ToolDefaults().fontSize, 24);

    QGuiApplication::clipboard()->setText(QStringLiteral("Mix 2026\nTeil 1"));
    Settle();
    EXPECT_TRUE(m.Action(QStringLiteral("cmdEinfuegen"))->isEnabled());
    child->View()->setFocus();
    KeyClick(m, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(label->FigureCount(), 1);
    const auto *text = dynamic_cast<const TText *>(&label->Figure(0));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), QStringLiteral("Mix 2026\r\nTeil 1"));
    EXPECT_EQ(text->Font().size, 24);
    EXPECT_EQ(text->Font().name, m.ToolDefaults().EffectiveFontName());
    const TEtikett &stock = child->Document().Stock();
    const double width = stock.Landscape() ? stock.LabelHeight() : stock.LabelWidth();
    const double height = stock.Landscape() ? stock.LabelWidth() : stock.LabelHeight();
    EXPECT_DOUBLE_EQ(text->X(), width / 2);
    EXPECT_DOUBLE_EQ(text->Y(), height / 2);
    EXPECT_TRUE(label->Figure(0).Selected());
    EXPECT_TRUE(child->Document().Modified());
    QGuiApplication::clipboard()->clear();
}
