#pragma once
// "&Drucken..." (Ctrl+P) of the main window: prints the active document on
// the current printer. Sheets of several labels go through the print
// selection; stocks with one label per sheet through the simple print
// dialog, the CD ring sheets (with "Etiketten abgrenzen") through the ring
// print dialog. A progress window with "Abbrechen" runs while the job
// prints; nothing to print, a refused stock and printer errors are shown.
class QWidget;
class TDocument;

// mainWindow: disabled while the job runs. separateAreas: the main
// window's "Etiketten abgrenzen" (checked by default).
void PrintDocument(QWidget *mainWindow, TDocument &document, bool separateAreas = true);

// Registers the print windows for the language dump.
void InstallPrintCommand();
