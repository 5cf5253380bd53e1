#pragma once
// Registers the dialogs of the figures (position, text entry, field choice,
// circular text) in the dialog registry and for the language dump.
// InstallLocalizedForms, which the programs with a user interface call at
// start, calls it.
void RegisterFigureDialogs();
