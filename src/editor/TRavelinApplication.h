#pragma once
// The GUI program's application object: an exception that leaves an event
// handler is caught in notify() and shown by the error display (one box at
// a time); the program goes on.
#include <QApplication>

class TRavelinApplication : public QApplication {
    Q_OBJECT
public:
    TRavelinApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // What notify does, for any application object: Qt's delivery of event
    // to receiver; an exception leaving it is shown and the event counts as
    // not handled.
    static bool Notify(QApplication &app, QObject *receiver, QEvent *event);
};
