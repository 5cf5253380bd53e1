#pragma once
// The program keeps its file filters as pairs "description|patterns|...",
// patterns separated by ";" (for example "RVL-Datei (*.rvn)|*.rvn;*.rvl|alle
// Dateien (*.*)|*.*"). Qt's file dialogs want "description (patterns)"
// separated by ";;", patterns separated by blanks.
#include <QString>

// Each pair becomes "description (patterns)": a pattern list the description
// already ends with in brackets is replaced by the real one, "*.*" becomes
// "*" (so names without a dot show too), empty patterns are dropped and a
// pair without patterns matches everything. Empty descriptions are kept as
// the patterns alone.
QString QtFileDialogFilter(const QString &filter);
