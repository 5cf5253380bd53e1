/*
 * Connects a widget's state and geometry to the TFormPlacement record that the Saveposi functions
 * read and write. Saving takes a snapshot of the widget now. Restoring reads the record, using the
 * widget's current placement as defaults and its screen's available area, and then applies either
 * a state or a position and size.
 */
#include "services/dialogs/SaveposiForm.h"

#include "services/Saveposi.h"
#include "services/TZKRegIniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Full screen is saved as maximised. A normal window keeps the record's default state. Position is
// the frame's, size the client's.
TFormPlacement CurrentPlacement(const QWidget *w)
{
    TFormPlacement p;
    if (w->isMinimized())
        p.windowState = TFormPlacement::Minimized;
    else if (w->isMaximized() || w->isFullScreen())
        p.windowState = TFormPlacement::Maximized;
    p.left = w->x();
    p.top = w->y();
    p.width = w->width();
    p.height = w->height();
    return p;
}

QRect ScreenArea(const QWidget *w)
{
    // A widget without a screen uses the primary one; with no screen at all, a 1024×768 area is
    // assumed.
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

void SaveFormPlacement(const QWidget *window, const QString &section)
{
    SaveFormPlacement(window, Settings(), section);
}

void SaveFormPlacement(const QWidget *window, TZKRegIniFile &settings, const QString &section)
{
    WriteFormPlacement(settings, section, CurrentPlacement(window));
}

void RestoreFormPlacement(QWidget *window, const QString &section)
{
    RestoreFormPlacement(window, Settings(), section);
}

void RestoreFormPlacement(QWidget *window, const TZKRegIniFile &settings, const QString &section)
{
    const TFormPlacement p =
        ReadFormPlacement(settings, section, CurrentPlacement(window), ScreenArea(window));
    if (p.windowState == TFormPlacement::Minimized) {
        // Minimised and maximised are exclusive here, and neither moves or resizes the window.
        window->setWindowState((window->windowState() & ~Qt::WindowMaximized) | Qt::WindowMinimized);
        return;
    }
    if (p.windowState == TFormPlacement::Maximized) {
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    // All state flags are cleared first so that move and resize act on the window's normal
    // geometry.
    window->setWindowState(window->windowState() &
                           ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    window->move(p.left, p.top);
    window->resize(p.width, p.height);
}
