/*
 * Routes every event delivery through Notify, which catches any exception that escapes a handler,
 * shows its message (or "?" when it is not a std::exception) and reports the event as not handled.
 */
#include "editor/TRavelinApplication.h"

#include "editor/ErrorDisplay.h"

#include <exception>

TRavelinApplication::TRavelinApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TRavelinApplication::notify(QObject *receiver, QEvent *event)
{
    return Notify(*this, receiver, event);
}

bool TRavelinApplication::Notify(QApplication &app, QObject *receiver, QEvent *event)
{
    try {
        return app.QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ErrorDisplay::Show(ErrorDisplay::MessageOf(error));
    } catch (...) {
        ErrorDisplay::Show(QStringLiteral("?"));
    }
    return false;
}
