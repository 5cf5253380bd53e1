#pragma once
// The one list of the program's localised windows, beside the key table of
// uLocalizeGlobals: each entry installs its window's hooks (the model reaches
// its dialogs through them) and registers it for the "/RESWRITE" dump, so
// that the dump, and the test that holds data/ravelin_eng.lng to the dump,
// see every window. Later issues add their windows here.
void InstallLocalizedForms();
