/*
 * Implements the GUI's UI services by handing each call to a dialog or to QApplication. Messages
 * and questions go through MessageDlg, text input through InputQuery, and file names through a
 * QFileDialog styled by FileDialogLook. Each dialog is parented to whichever window is active at
 * the moment it opens.
 */
#include "services/dialogs/TZKUiServices.h"

#include "services/dialogs/FileDialogLook.h"
#include "services/dialogs/uZKDialogs.h"

#include <QApplication>
#include <QFileDialog>

QWidget *TZKUiServices::Parent()
{
    // May be null when no window of the application is active; the dialogs then open without a
    // parent, and MessageDlg's box centres itself on the primary screen.
    return QApplication::activeWindow();
}

void TZKUiServices::Message(const QString &text, MessageKind kind)
{
    // Information is the fallback, so any kind other than Warning or Error shows the information
    // icon.
    TMsgDlgType type = TMsgDlgType::Information;
    if (kind == MessageKind::Warning)
        type = TMsgDlgType::Warning;
    else if (kind == MessageKind::Error)
        type = TMsgDlgType::Error;
    MessageDlg(text, type, mbOK, Parent());
}

IUiServices::Answer TZKUiServices::Question(const QString &text, bool withCancel)
{
    TMsgDlgButtons buttons = mbYes | mbNo;
    if (withCancel)
        buttons |= mbCancel;
    // Without a Cancel button, Escape or the close button make the box return mrNo, because its
    // escape result falls back to No.
    switch (MessageDlg(text, TMsgDlgType::Confirmation, buttons, Parent())) {
    case mrYes:
        return Answer::Yes;
    case mrCancel:
        // mrCancel can only come back when Cancel was offered, so this is a guard that maps it to
        // No otherwise.
        return withCancel ? Answer::Cancel : Answer::No;
    default:
        return Answer::No;
    }
}

bool TZKUiServices::InputText(const QString &caption, const QString &prompt, QString &value)
{
    return InputQuery(caption, prompt, value, Parent());
}

QString TZKUiServices::FileName(bool forSaving, const QString &caption, const QString &directory,
                                const QString &filter)
{
    QFileDialog dialog(Parent(), caption, directory, filter);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // ExistingFile lets an open dialog accept only a file that is already there; a save dialog
    // takes any name.
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    FileDialogLook::Apply(dialog);
    // Cancelling, or accepting with nothing selected, gives an empty string, which callers must
    // treat as "no file".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString TZKUiServices::SaveFileName(const SaveRequest &request)
{
    QFileDialog dialog(Parent(), request.caption, request.directory, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    FileDialogLook::Apply(dialog);
    // An empty file name leaves the dialog's own selection in the directory untouched.
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void TZKUiServices::BeginWaitCursor()
{
    // Override cursors stack in Qt, so each BeginWaitCursor needs exactly one EndWaitCursor, or
    // the wait cursor stays.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TZKUiServices::EndWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

void TZKUiServices::Beep()
{
    QApplication::beep();
}
