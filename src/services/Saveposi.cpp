/*
 * Saves and restores a window's state, position and size in one settings section, keeping the
 * geometry inside a screen rectangle. Writing skips the geometry of a maximised window, so the
 * geometry saved while it was last normal stays in the store. Reading takes the geometry only for
 * a normal window, and such a placement always goes through ClampFormPlacement.
 */
#include "services/Saveposi.h"

#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"

#include <algorithm>

void WriteFormPlacement(TZKRegIniFile &settings, const QString &section, const TFormPlacement &placement)
{
    settings.WriteInteger(section, RegKey::WindowState, placement.windowState);
    if (placement.windowState == TFormPlacement::Maximized)
        return;
    settings.WriteInteger(section, RegKey::Left, placement.left);
    settings.WriteInteger(section, RegKey::Top, placement.top);
    settings.WriteInteger(section, RegKey::Width, placement.width);
    settings.WriteInteger(section, RegKey::Height, placement.height);
}

TFormPlacement ReadFormPlacement(const TZKRegIniFile &settings, const QString &section,
                                 const TFormPlacement &current, const QRect &screen)
{
    TFormPlacement p = current;
    p.windowState = settings.ReadInteger(section, RegKey::WindowState, current.windowState);
    if (p.windowState != TFormPlacement::Normal) {
        // Anything but the three states counts as maximised rather than
        // leaving the window in a state nobody asked for.
        if (p.windowState != TFormPlacement::Minimized)
            p.windowState = TFormPlacement::Maximized;
        return p;
    }
    p.left = settings.ReadInteger(section, RegKey::Left, current.left);
    p.top = settings.ReadInteger(section, RegKey::Top, current.top);
    p.width = settings.ReadInteger(section, RegKey::Width, current.width);
    p.height = settings.ReadInteger(section, RegKey::Height, current.height);
    return ClampFormPlacement(p, screen);
}

TFormPlacement ClampFormPlacement(const TFormPlacement &placement, const QRect &screen)
{
    TFormPlacement p = placement;
    // 64-bit sums: the saved values come from a file and may be anything.
    const qint64 sx = screen.x(), sy = screen.y();
    // The max with 1 keeps the clamp ranges below valid even for an empty screen rectangle.
    const qint64 sw = std::max(screen.width(), 1), sh = std::max(screen.height(), 1);
    // Example: on a screen at 0,0 that is 1920 wide, a saved width of 2500 becomes 1920. A saved
    // left of 100 then reaches past the right edge, so the left is set to 0.
    p.width = int(std::clamp<qint64>(p.width, 1, sw));
    p.height = int(std::clamp<qint64>(p.height, 1, sh));
    if (qint64(p.left) - sx + p.width >= sw)
        p.left = int(sx + sw - p.width);
    if (qint64(p.top) - sy + p.height >= sh)
        p.top = int(sy + sh - p.height);
    // These run after the right and bottom checks, so a window that started left of or above the
    // screen ends at the screen's origin.
    if (p.left < sx)
        p.left = int(sx);
    if (p.top < sy)
        p.top = int(sy);
    return p;
}
