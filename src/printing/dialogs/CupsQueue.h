#pragma once
// The print server (CUPS) asked directly through libcups: is a queue there
// to take a job, hand a finished job file to it, and which jobs it holds.
//
// Qt's print engine submits its jobs itself and drops the server's answer,
// so a stopped server or a removed queue swallowed every job without a
// word. Our jobs write their file through Qt and are submitted here, where
// the answer is read, and with options that keep a label sheet at 1:1.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace CupsQueue {

// Option name/value pairs as the job carries them.
using Options = QList<QPair<QString, QString>>;

// Empty when the queue is known to the server and accepts jobs; else the
// reason, in German, for the message that names the printer.
QString Problem(const QString &queue);

// The options of a job on a label sheet: the page's own choices (media,
// copies, sides, landscape) and the driver options the printer dialogs set,
// without any that would put several pages on a sheet or scale the page;
// "number-up" 1 and "print-scaling" none are always sent, so neither the
// dialog nor the queue's defaults can shrink or turn the sheet.
Options SheetOptions(const Options &pageOptions, const QStringList &driverOptions);

// Sends a finished job file (PDF) to the queue under the given name. The
// server's job id (> 0), or 0 with the reason in German in *error.
int Submit(const QString &queue, const QString &fileName, const QString &title, const Options &options,
           QString *error);

// The jobs the server keeps for the queue (all queues for an empty name),
// finished ones too, newest first.
struct Job {
    int id = 0;
    QString title;
    bool finished = false;  // completed, cancelled or aborted
    bool completed = false; // printed to the end
};
QList<Job> Jobs(const QString &queue);

} // namespace CupsQueue
