#pragma once
// Window placement in the settings (unit Saveposi): the values
// "WindowState" (0 normal, 1 minimised, 2 maximised), "Left", "Top", "Width"
// and "Height" of a section such as "MDIFrame". This half has no widgets: it
// reads, writes and clamps the values; services/dialogs/SaveposiForm.h
// applies them to a window.
#include <QRect>
#include <QString>

class TZKRegIniFile;

struct TFormPlacement {
    enum State { Normal = 0, Minimized = 1, Maximized = 2 };
    int windowState = Normal;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const TFormPlacement &, const TFormPlacement &) = default;
};

// Writes the state and, unless maximised, the position and size.
void WriteFormPlacement(TZKRegIniFile &settings, const QString &section, const TFormPlacement &placement);

// What RestoreFormPlacement applies. The state comes from "WindowState"
// (default: current's); when it is not normal the rest is current's. Else
// the saved position and size (defaults: current's) are clamped to the
// screen by ClampFormPlacement.
TFormPlacement ReadFormPlacement(const TZKRegIniFile &settings, const QString &section,
                                 const TFormPlacement &current, const QRect &screen);

// The width and height are cut to the screen's; a window reaching past the
// right or bottom edge is moved back inside; a position left of or above the
// screen goes to its edge. screen is QScreen::availableGeometry(), so its
// origin need not be 0,0.
TFormPlacement ClampFormPlacement(const TFormPlacement &placement, const QRect &screen);
