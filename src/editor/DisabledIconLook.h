#pragma once
// A disabled tool-bar button must look disabled. The style makes an icon's
// disabled picture by mapping grey values onto the window colour, which
// leaves black line art (the drawing tools, the style letters) black: such
// buttons looked enabled with no document open. The disabled picture here is
// the icon's own, faded, drawn at whatever size and screen scale is asked
// for, so SVG icons stay sharp in both modes.
#include <QIcon>

namespace DisabledIconLook {
// The opacity of the faded picture.
constexpr double kOpacity = 0.3;
// The icon, with its own picture faded for the disabled mode (every other
// mode is the icon's own).
QIcon Faded(const QIcon &icon);
} // namespace DisabledIconLook
