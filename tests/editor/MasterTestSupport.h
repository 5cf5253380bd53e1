/*
 * Gives main-window tests a common starting state and checks it again at the end. SetUp clears
 * shared printer and settings state and points SaveDir at a fresh temporary folder. TearDown
 * closes any window, restores the language and the previous message handler, and fails the test if
 * Qt logged an ambiguous shortcut. A test calls Start to create the TMaster, then drives it with
 * helpers that send synthetic key, mouse and drop events. Each helper is followed by Settle, so
 * posted work and deferred deletions finish before the test checks anything.
 */
#pragma once
// The fixture of the main-window tests: no installed printers, scripted UI
// services, a private folder for documents ("SaveDir"), and a message
// handler that fails the test on an ambiguous shortcut. Keys go through
// Qt's shortcut map as a real key press does.
#include "TestSupport.h"

#include "core/DialogRegistry.h"
#include "core/Version.h"
#include "document/TDocument.h"
#include "document/TEtikett.h"
#include "document/TEtikettFiler.h"
#include "editor/PaletteColumn.h"
#include "editor/TChild.h"
#include "editor/TMaster.h"
#include "printing/TPrinterSupport.h"
#include "services/SettingsNames.h"
#include "services/TLocalizer.h"
#include "services/TZKRegIniFile.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

// Qt's own entry to the shortcut map (what QTest's key clicks use).
bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                  const QString &text, bool autorep, ushort count);

// Appends each URL given to its Open slot to urls, in arrival order, so a test can connect a
// signal to Open and inspect afterwards what was requested.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    void Open(const QUrl &url) { urls << url; }
};

class MasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter is static and shared by all tests, so it must start at zero here or a
        // warning from an earlier test would fail this one.
        s_failures = 0;
        // The previous handler is kept so that Handler can still forward every message to it and
        // TearDown can put it back.
        s_previous = qInstallMessageHandler(&MasterTest::Handler);
        // Reset before every test so that a printer source installed by an earlier test does not
        // carry over.
        TPrinterSupport::ResetInstance(nullptr);
        TZKRegIniFile &s = Settings();
        // Erasing these sections, and the language key below, makes each test start from the same
        // settings whatever earlier tests wrote.
        for (const QString &section : {QString(RegSection::RecentFiles), QString(RegSection::MDIFrame),
                                       QString(RegSection::Raster), QString(RegSection::Allgemein)})
            s.EraseSection(section);
        s.DeleteKey(RegSection::Product, RegKey::Sprache);
        // This must come after the Allgemein section is erased, since erasing it afterwards would
        // remove SaveDir again.
        s.WriteString(RegSection::Allgemein, RegKey::SaveDir, m_dir.path());
    }

    void TearDown() override
    {
        // The window is destroyed while Handler is still installed, so ambiguous-shortcut warnings
        // raised during teardown are counted as well.
        Stop();
        if (Localizer().CurrentLanguage() != 0)
            Localizer().SetLanguage(0);
        qInstallMessageHandler(s_previous);
        s_previous = nullptr;
        // Checked after the handler is removed, when no further message can change the count.
        EXPECT_EQ(s_failures, 0) << "Qt warned about an ambiguous shortcut";
    }

    TMaster &Start()
    {
        m_master = std::make_unique<TMaster>();
        m_master->show();
        // Making the window active gives it the focus widget, which KeyClick sends its events to.
        QApplication::setActiveWindow(m_master.get());
        m_master->activateWindow();
        Settle();
        return *m_master;
    }

    void Stop()
    {
        m_master.reset();
        Settle();
    }

    // One call to processEvents does not run deferred deletions, so these are sent explicitly. The
    // three rounds let work that is posted while earlier work runs finish too.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Searches the built-in catalogue by StockKey. On a miss it records a non-fatal failure and
    // returns a default TEtikett, so the test keeps running.
    static TEtikett BuiltInStock(const QString &key)
    {
        for (const TEtikettEntry &e : EtikettKatalog::BuiltIn())
            if (e.stock.StockKey() == key)
                return e.stock;
        ADD_FAILURE() << "no stock " << qPrintable(key);
        return TEtikett();
    }

    TChild *NewDocument(TMaster &m, const QString &key = QStringLiteral("QM-5101"))
    {
        // The scripted answer lasts for this function's scope. It sets the request's stock to the
        // built-in stock for key and returns true, and it covers NewDocument and the Settle that
        // follows.
        TScopedDialog<TNewDocumentRequest> stock([key](TNewDocumentRequest &r) {
            r.stock = BuiltInStock(key);
            return true;
        });
        TChild *child = m.NewDocument();
        Settle();
        return child;
    }

    static void CloseAll(TMaster &m)
    {
        // subWindowList returns a copy, so closing windows inside the loop does not disturb the
        // iteration. The Settle afterwards runs the deletions that the closes posted.
        for (QMdiSubWindow *sub : m.MdiArea()->subWindowList())
            sub->close();
        Settle();
    }

    // A key press and release at the focus widget, through the shortcut map.
    static void KeyClick(TMaster &m, int key, Qt::KeyboardModifiers modifiers)
    {
        // If no widget has focus, or the focused widget belongs to another window, the events go
        // to the main window itself.
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != &m)
            target = &m;
        // When the shortcut map takes the key, no KeyPress is sent, just as with a real key. The
        // release is sent in both cases.
        if (!qt_sendShortcutOverrideEvent(target, 0, key, modifiers, QString(), false, 1)) {
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(target, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &release);
        Settle();
    }

    static void Mouse(QWidget *w, QEvent::Type type, const QPoint &p, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The global position is derived from the widget, so handlers that read either coordinate
        // see the same point.
        QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, modifiers);
        QApplication::sendEvent(w, &e);
    }

    // Sends a press, moves to the midpoint and then to the end, and releases. For example, from
    // (10, 10) to (50, 30) it moves through (30, 20). If the child has no scroll area, the ASSERT
    // ends the helper before any event is sent.
    static void DragInView(TChild &child, const QPoint &from, const QPoint &to)
    {
        auto *area = child.findChild<QAbstractScrollArea *>();
        ASSERT_TRUE(area);
        QWidget *view = area->viewport();
        Mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    static void ClickPalette(TPaletteColumn &palette, int index, Qt::MouseButton button,
                             Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Presses and releases at the centre of the field's rectangle, with both events carrying
        // the same button and modifiers.
        const QPoint p = palette.FieldRect(index).center();
        Mouse(&palette, QEvent::MouseButtonPress, p, button, button, modifiers);
        Mouse(&palette, QEvent::MouseButtonRelease, p, button, Qt::NoButton, modifiers);
    }

    QDir Dir() const { return QDir(m_dir.path()); }
    QString SaveDir() const { return m_dir.path(); }

    // A new document (the settings' stock, one empty design) saved as name.
    QString WriteDocument(const QString &name) const
    {
        const QString path = Dir().filePath(name);
        auto document = TDocument::NewDocument();
        TEtikettFiler(*document).SaveToFile(path);
        return path;
    }

    QString WriteBytes(const QString &name, const QByteArray &bytes) const
    {
        const QString path = Dir().filePath(name);
        WriteBytesTo(path, bytes);
        return path;
    }

    // When the file cannot be opened, the ASSERT fails the test and returns without writing, but
    // WriteBytes still returns the path.
    static void WriteBytesTo(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Returns an empty array when the file cannot be opened, so a missing file and an empty file
    // look the same to callers.
    static QByteArray FileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ScopedScriptedUi ui;

private:
    // Only counts the warning. Every message, counted or not, is still passed on to the previous
    // handler.
    static void Handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.contains(QLatin1String("Ambiguous shortcut overload")))
            ++s_failures;
        if (s_previous)
            s_previous(type, context, message);
    }

    // Static because a plain function-pointer message handler has no way to reach the fixture
    // object.
    static inline int s_failures = 0;
    static inline QtMessageHandler s_previous = nullptr;
    // QTemporaryDir removes the folder and its contents when the fixture is destroyed, so files
    // written by one test never reach the next.
    QTemporaryDir m_dir;
    std::unique_ptr<TMaster> m_master;
};

// A drag of files entering target and dropped there, as Qt delivers it:
// through the application, so the window's event filter sees it. Whether
// the drag and the drop were accepted.
inline std::pair<bool, bool> DropOn(QWidget *target, const QStringList &files)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &f : files)
        urls << QUrl::fromLocalFile(f);
    mime.setUrls(urls);
    const QPoint p = target->rect().center();
    // The drop is sent only if this enter event was accepted, as Qt does. A refused enter gives
    // {false, false}.
    QDragEnterEvent enter(p, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return {false, false};
    QDropEvent drop(QPointF(p), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return {true, drop.isAccepted()};
}
