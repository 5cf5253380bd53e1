#pragma once
// The one list of the program's localised windows: each entry installs its
// window's hooks (the model reaches its dialogs through them) and registers
// it for the "/RESWRITE" dump, so that the dump, and the test that holds
// data/ravelin_eng.lng to the dump, see every window. Later issues add their
// windows here.
//
// The list names the windows of every folder, the main window among them, so
// it sits at the top of the user interface, beside the main window; the
// localiser below (services/) knows none of them.
void InstallLocalizedForms();
