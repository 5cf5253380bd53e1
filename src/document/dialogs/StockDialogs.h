#pragma once
// Registers the dialogs of the label stock (the catalogue and the
// definition dialog) in the dialog registry and for the language dump.
// InstallLocalizedForms, which the programs with a user interface call at
// start, calls it.
void RegisterStockDialogs();
