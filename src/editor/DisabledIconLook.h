#pragma once
// A disabled tool-bar button must look disabled. The style makes an icon's
// disabled picture by mapping grey values onto the window colour, which
// leaves black line art (the drawing tools, the style letters) black: such
// buttons looked enabled with no document open. The disabled picture here is
// the icon's own, faded.
#include <QIcon>

namespace DisabledIconLook {
// The opacity of the faded picture.
constexpr double kOpacity = 0.3;
// The icon with a faded 16 x 16 picture for the disabled mode (its normal
// pictures are kept).
QIcon Faded(const QIcon &icon);
} // namespace DisabledIconLook
