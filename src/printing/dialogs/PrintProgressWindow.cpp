/*
 * Progress window the printing engine drives through TPrintProgress. JobStarted remembers the
 * printer, disables the main window and shows the window. ShowText and Poll let pending events
 * run, so the cancel button is answered during the job. JobEnded forgets the printer, hides the
 * window and re-enables the main window.
 */
#include "printing/dialogs/PrintProgressWindow.h"

#include "printing/TEtikettPrinter.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// m_mainWindow is a QPointer, so a main window destroyed during the job reads as null.
TPrintProgressWindow::TPrintProgressWindow(QWidget *mainWindow) : QDialog(nullptr), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("PrintProgressWindow"));
    setWindowTitle(QStringLiteral("Drucken"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The text is the engine's; no name, so the language file leaves it alone.
    m_text = new QLabel(this);
    m_text->setMinimumWidth(280);
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_cancel->setObjectName(QStringLiteral("btnAbbrechen"));
    connect(m_cancel, &QPushButton::clicked, this, &TPrintProgressWindow::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    Loaded();
}

TPrintProgressWindow::~TPrintProgressWindow()
{
    // Re-enables the main window even when JobEnded never ran.
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
}

void TPrintProgressWindow::Install()
{
    RegisterLocalizedForm(QStringLiteral("TPrintProgressWindow"), [] { return new TPrintProgressWindow; });
}

void TPrintProgressWindow::JobStarted(TEtikettPrinter &printer)
{
    m_printer = &printer;
    m_cancel->setEnabled(true);
    if (m_mainWindow)
        m_mainWindow->setEnabled(false);
    show();
    raise();
    // Lets the window paint before the engine's work holds the event loop.
    QApplication::processEvents();
}

void TPrintProgressWindow::JobEnded()
{
    m_printer = nullptr;
    hide();
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
}

void TPrintProgressWindow::ShowText(const QString &text)
{
    m_text->setText(text);
    QApplication::processEvents();
}

void TPrintProgressWindow::Poll()
{
    QApplication::processEvents();
}

void TPrintProgressWindow::reject()
{
    // "Abbrechen" (and Escape or closing the window): the job stops at the
    // next check; the window goes when the closing steps have run.
    if (m_printer) {
        m_printer->Abort();
        m_cancel->setEnabled(false);
    }
}
