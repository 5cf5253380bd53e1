#pragma once
// What the printing engine tells whoever watches a job: that it starts and
// ends, the progress text, and every label before it is painted. The GUI's
// progress window shows the text and offers "Abbrechen"; ravelin-batch
// watches silently; tests record the labels and abort where they like.
//
// The engine reads its abort flag again after every call, so a watcher may
// call TEtikettPrinter::Abort() from any of them.
#include <QPointF>
#include <QString>

class TEtikettPrinter;

// One label as it is placed.
struct TPrintedLabel {
    int sheet = 0;    // from 1
    int position = 0; // on the sheet, from 1, in the engine's position order
    int design = 0;   // index into the document's designs
    QPointF origin;   // mm: the label's top left corner on the sheet
    bool operator==(const TPrintedLabel &) const = default;
};

class TPrintProgress {
public:
    virtual ~TPrintProgress() = default;
    // The job is about to start (the main window is disabled from here).
    virtual void JobStarted(TEtikettPrinter &printer) { (void)printer; }
    // The closing steps have run (the main window is enabled again).
    virtual void JobEnded() {}
    // "Drucke Design %d auf Seite %d", "Drucke Seite %d", "Die Seite wird
    // zum Drucker gesendet.".
    virtual void ShowText(const QString &text) { (void)text; }
    // A label is about to be painted.
    virtual void LabelStarted(const TPrintedLabel &label) { (void)label; }
    // Called after every figure: the GUI keeps its events flowing here.
    virtual void Poll() {}
};
