/*
 * Builds the OK/Abbrechen button box of a dialog, with fixed texts and object names, and connects
 * its accepted and rejected signals to the dialog's accept and reject.
 */
#include "services/dialogs/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox *MakeOkCancelButtons(QDialog *dialog, bool okIsDefault)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    // The object names give the buttons stable keys; the form translator skips objects that have
    // no name.
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(okIsDefault);
    QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setText(QStringLiteral("Abbrechen"));
    cancel->setObjectName(QStringLiteral("btnAbbrechen"));
    // accept() is virtual: dialogs that check their fields first still do.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    // Escape or Abbrechen goes through the dialog's reject().
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
