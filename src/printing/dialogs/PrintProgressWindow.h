#pragma once
// The print job's progress window ("Drucken"): one line of text and
// "Abbrechen", which sets the engine's abort flag. While the job runs the
// main window is disabled and the events keep flowing, so the button
// answers between figures.
#include "printing/TPrintProgress.h"
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

class TPrintProgressWindow : public QDialog, public TPrintProgress, public TLocalizerForm {
    Q_OBJECT
public:
    // mainWindow: disabled for the job's time (may be nullptr). The window
    // itself has no parent, so it stays usable while its owner is disabled.
    explicit TPrintProgressWindow(QWidget *mainWindow = nullptr);
    ~TPrintProgressWindow() override;

    static void Install();

    QLabel *TextLabel() const { return m_text; }
    QPushButton *CancelButton() const { return m_cancel; }

    // TPrintProgress
    void JobStarted(TEtikettPrinter &printer) override;
    void JobEnded() override;
    void ShowText(const QString &text) override;
    void Poll() override;

protected:
    void reject() override;

private:
    QPointer<QWidget> m_mainWindow;
    TEtikettPrinter *m_printer = nullptr;
    QLabel *m_text = nullptr;
    QPushButton *m_cancel = nullptr;
};
