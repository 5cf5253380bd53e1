// A small window around one document window, for trying the editor by hand
// before the main window exists, and for screenshots: a tool bar with the
// drawing tools, undo, delete and the zoom fits, the document window and a
// status line.
//
//   editor_harness [FILE.rvn]           edit a new document or the file
//   editor_harness --demo OUT.png       draws a few figures with synthetic
//                                       mouse events, writes the window's
//                                       picture and stays open 2 seconds
#include "core/DialogRegistry.h"
#include "document/TEinzelEtikett.h"
#include "editor/EditorTools.h"
#include "editor/TChild.h"
#include "editor/TDocView.h"
#include "editor/uLocalizeForms.h"
#include "figures/TText.h"
#include "geometry/TScaleCanvas.h"
#include "printing/dialogs/PrinterCommands.h"
#include "services/TLocalizer.h"
#include "services/dialogs/TZKUiServices.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cstdio>

namespace {

// Builds a mouse event at a widget-local position, maps that position to global coordinates for
// it, and delivers it with sendEvent, so the widget has handled it before Send returns.
void Send(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, buttons, modifiers);
    QCoreApplication::sendEvent(target, &e);
}

// A drag is one press at from, four moves at quarter steps and one release at to. For example,
// from (0,0) to (100,40) the moves pass (25,10), (50,20), (75,30) and (100,40). The moves report
// LeftButton held, and the release reports no button held. processEvents then lets queued work run
// before the next drag starts.
void Drag(QWidget *target, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Send(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    for (int i = 1; i <= 4; ++i)
        Send(target, QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton, modifiers);
    Send(target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
    QCoreApplication::processEvents();
}

// Draws a line, a rectangle, an ellipse and a text, then selects the
// rectangle and moves it.
void Demo(TChild &child)
{
    QWidget *vp = child.View()->viewport();
    const TScaleCanvas &c = child.View()->Canvas();
    // Converts millimetres on the label to viewport pixels through the view's current scale, so
    // each drag lands on the same label position whatever zoom the window was fitted to.
    auto at = [&c](double x, double y) { return QPoint(c.MMToPixelX(float(x)), c.MMToPixelY(float(y))); };
    child.SetTool(EditorTools::Line);
    Drag(vp, at(20, 20), at(120, 40));
    child.SetTool(EditorTools::Rectangle);
    Drag(vp, at(30, 60), at(90, 100));
    child.SetTool(EditorTools::Ellipse);
    Drag(vp, at(110, 60), at(180, 120));
    // answer lives until Demo returns, so its callback is registered before the text drag below
    // and stays registered through it. The callback fills a TTextEntryData with a two-line text
    // and returns true.
    TScopedDialog<TTextEntryData> answer([](TTextEntryData &d) {
        d.text = QStringLiteral("Ravelin\r\nEditor");
        return true;
    });
    child.SetTool(EditorTools::Text);
    Drag(vp, at(40, 140), at(170, 180));
    // Select the rectangle and move it 10 mm to the right.
    Send(vp, QEvent::MouseButtonPress, at(30, 80), Qt::LeftButton, Qt::LeftButton);
    Send(vp, QEvent::MouseMove, at(35, 80), Qt::NoButton, Qt::LeftButton);
    Send(vp, QEvent::MouseMove, at(40, 80), Qt::NoButton, Qt::LeftButton);
    Send(vp, QEvent::MouseButtonRelease, at(40, 80), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QApplication::setApplicationName(QStringLiteral("Ravelin"));
    TLocalizer localizer;
    TZKUiServices ui;
    SetUiServices(&ui);
    InstallPrinterSupport();
    InstallLocalizedForms();

    // "--demo" takes the next argument as the picture to write. Any other argument becomes the
    // file, and a later one replaces an earlier one. A "--demo" with nothing after it is itself
    // taken as the file name.
    QString demoOut;
    QString file;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--demo") && i + 1 < args.size())
            demoOut = args[++i];
        else
            file = args[i];
    }

    // Without a file the pointer stays null and goes to TChild as it is. A load error prints the
    // exception text and ends with status 1 before any window exists.
    std::unique_ptr<TDocument> document;
    if (!file.isEmpty()) {
        try {
            document = TDocument::Load(file);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }

    QMainWindow window;
    auto *child = new TChild(std::move(document));
    // defaults is a local of main and lasts until app.exec returns, which covers the whole life of
    // the window that is given its address.
    TToolDefaults defaults;
    child->SetToolDefaults(&defaults);
    window.setCentralWidget(child);
    window.setWindowTitle(QStringLiteral("editor harness - ") + child->Title());

    QToolBar *bar = window.addToolBar(QStringLiteral("tools"));
    auto *group = new QActionGroup(&window);
    // Each entry becomes a checkable action in one action group. Its tool id is stored as the
    // action's data, which is what syncTools compares with the child's current tool.
    const struct {
        const char *text;
        int tool;
    } tools[] = {{"Auswahl", EditorTools::Selection},  {"Linie", EditorTools::Line},
                 {"Rechteck", EditorTools::Rectangle}, {"Ellipse", EditorTools::Ellipse},
                 {"Text", EditorTools::Text},          {"Kreistext", EditorTools::RotateText},
                 {"Feldtext", EditorTools::FieldText}, {"Zoom", EditorTools::Zoom}};
    std::vector<QAction *> toolActions;
    for (const auto &t : tools) {
        QAction *a = bar->addAction(QString::fromUtf8(t.text));
        a->setCheckable(true);
        a->setData(t.tool);
        group->addAction(a);
        // The id is copied into a local so the lambda captures a plain int by value.
        const int tool = t.tool;
        QObject::connect(a, &QAction::triggered, child, [child, tool] { child->SetTool(tool); });
        toolActions.push_back(a);
    }
    // At start the first entry, Auswahl, is the checked one.
    toolActions.front()->setChecked(true);
    bar->addSeparator();
    // Undo and delete run through RunCommand, which hands each lambda a TEinzelEtikett to act on.
    QObject::connect(bar->addAction(QStringLiteral("Rückgängig")), &QAction::triggered, child,
                     [child] { child->RunCommand([](TEinzelEtikett &l) { l.Undo(); }); });
    QObject::connect(bar->addAction(QStringLiteral("Löschen")), &QAction::triggered, child,
                     [child] { child->RunCommand([](TEinzelEtikett &l) { l.DeleteSelection(); }); });
    QObject::connect(bar->addAction(QStringLiteral("Ganzes Etikett")), &QAction::triggered, child,
                     [child] { child->ZoomFitLabel(); });
    QObject::connect(bar->addAction(QStringLiteral("Auf Auswahl")), &QAction::triggered, child,
                     [child] { child->ZoomToSelection(); });
    QAction *grid = bar->addAction(QStringLiteral("Gitter"));
    grid->setCheckable(true);
    // Each toggle copies the whole view options, changes one flag and sets them back, so every
    // other option keeps its value.
    grid->setChecked(child->ViewOptions().gridShown);
    QObject::connect(grid, &QAction::toggled, child, [child](bool on) {
        TViewOptions o = child->ViewOptions();
        o.gridShown = on;
        child->SetViewOptions(o);
    });
    // Unlike the grid action, this one starts unchecked whatever the view options hold.
    QAction *fields = bar->addAction(QStringLiteral("Feldliste"));
    fields->setCheckable(true);
    QObject::connect(fields, &QAction::toggled, child, [child](bool on) {
        TViewOptions o = child->ViewOptions();
        o.fieldListShown = on;
        child->SetViewOptions(o);
    });

    // toolActions is captured by value, so the lambda keeps its own list of the tool actions after
    // this scope. The same function answers both signals below.
    auto syncTools = [child, toolActions] {
        for (QAction *a : toolActions)
            a->setChecked(a->data().toInt() == child->Tool());
    };
    QObject::connect(child, &TChild::arrowToolRequested, &window, syncTools);
    QObject::connect(child, &TChild::toolStateRefreshRequested, &window, syncTools);
    QObject::connect(child, &TChild::statusTextChanged, &window,
                     [&window](const QString &t) { window.statusBar()->showMessage(t); });
    // Shows the position only while the child has no status text, so a status message is not
    // overwritten by mouse movement. A position of 12.5 mm, 40 mm at zoom 1.5 reads "12.5 mm, 40.0
    // mm   Zoom 1.50".
    QObject::connect(child, &TChild::mousePositionChanged, &window, [&window, child](const QPointF &p) {
        if (child->StatusText().isEmpty())
            window.statusBar()->showMessage(QStringLiteral("%1 mm, %2 mm   Zoom %3")
                                                .arg(p.x(), 0, 'f', 1)
                                                .arg(p.y(), 0, 'f', 1)
                                                .arg(child->Zoom(), 0, 'f', 2));
    });

    window.resize(1100, 800);
    window.show();
    // The label is fitted once the window has been resized to 1100 by 800 and shown.
    child->ZoomFitLabel();

    if (!demoOut.isEmpty()) {
        // This lambda captures main's locals by reference, which stay valid while app.exec runs.
        // The demo starts 300 ms into the event loop, the picture is grabbed another 300 ms later,
        // and the program quits 2 seconds after that.
        QTimer::singleShot(300, &window, [&] {
            Demo(*child);
            QTimer::singleShot(300, &window, [&] {
                const bool ok = window.grab().save(demoOut);
                std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(demoOut));
                QTimer::singleShot(2000, &app, &QApplication::quit);
            });
        });
    }
    const int rc = app.exec();
    // ui is a local of main, so it is unregistered here before it is destroyed.
    SetUiServices(nullptr);
    return rc;
}
