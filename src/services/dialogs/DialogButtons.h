#pragma once
// The OK/Abbrechen row that closes most of the program's dialogs.
class QDialog;
class QDialogButtonBox;

// A button box on the dialog with "OK" and "Abbrechen", named btnOK and
// btnAbbrechen (the language files address them by these names) and wired to
// accept and reject. OK is the default button unless Return belongs to the
// dialog's own fields (a multi-line text, say).
QDialogButtonBox *MakeOkCancelButtons(QDialog *dialog, bool okIsDefault = true);
