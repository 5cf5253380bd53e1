#pragma once
// Window placement of a window (unit Saveposi): the widget half of
// services/Saveposi.h. Used by the main window ("MDIFrame") and the picture
// selection dialog ("DlgSelGrafik").
#include <QString>

class QWidget;
class TZKRegIniFile;

// Writes "WindowState" and, unless maximised, "Left", "Top", "Width",
// "Height" of the window (the frame's position and the client size).
void SaveFormPlacement(const QWidget *window, const QString &section);
void SaveFormPlacement(const QWidget *window, TZKRegIniFile &settings, const QString &section);
// Sets the saved state; a normal window also gets its saved position and
// size, clamped to the available area of the window's screen.
void RestoreFormPlacement(QWidget *window, const QString &section);
void RestoreFormPlacement(QWidget *window, const TZKRegIniFile &settings, const QString &section);
