/*
 * Implements the UI services with modal Qt dialogs. The dialogs are shown over m_parent and titled
 * with the application name, and the services also set the application-wide wait cursor and sound
 * the system beep.
 */
#include "editor/TGuiUiServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

void TGuiUiServices::Message(const QString &text, MessageKind kind)
{
    const QString title = QCoreApplication::applicationName();
    switch (kind) {
    case MessageKind::Information:
        QMessageBox::information(m_parent, title, text);
        break;
    case MessageKind::Warning:
        QMessageBox::warning(m_parent, title, text);
        break;
    case MessageKind::Error:
        QMessageBox::critical(m_parent, title, text);
        break;
    }
}

IUiServices::Answer TGuiUiServices::Question(const QString &text, bool withCancel)
{
    // Cancel is offered only when the caller asks for it.
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    const auto r = QMessageBox::question(m_parent, QCoreApplication::applicationName(), text, buttons);
    if (r == QMessageBox::Yes)
        return Answer::Yes;
    if (r == QMessageBox::No)
        return Answer::No;
    // Any result other than Yes or No becomes Cancel if Cancel was offered, and No otherwise, so
    // the caller only sees answers it could expect.
    return withCancel ? Answer::Cancel : Answer::No;
}

bool TGuiUiServices::InputText(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
    // value seeds the edit field and is overwritten only when the dialog is confirmed; on cancel
    // it keeps its old text.
    const QString v = QInputDialog::getText(m_parent, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = v;
    return ok;
}

QString TGuiUiServices::FileName(bool forSaving, const QString &caption, const QString &directory,
                                 const QString &filter)
{
    // Both dialogs return an empty string when cancelled.
    return forSaving ? QFileDialog::getSaveFileName(m_parent, caption, directory, filter)
                     : QFileDialog::getOpenFileName(m_parent, caption, directory, filter);
}

void TGuiUiServices::BeginWaitCursor()
{
    // Qt stacks override cursors, so each BeginWaitCursor needs exactly one matching
    // EndWaitCursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TGuiUiServices::EndWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void TGuiUiServices::Beep()
{
    QApplication::beep();
}
