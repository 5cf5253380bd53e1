#pragma once
// Registers the dialogs of the figure base (the position dialog) in the
// dialog registry. The programs with a user interface call it once at start.
void RegisterFigureDialogs();
