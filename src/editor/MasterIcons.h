#pragma once
// The small pictures of the main window's tool bars and tool column, drawn
// at run time (16 x 16): simple shapes for the drawing tools and commands,
// letters where a shape would not say more.
#include <QIcon>
#include <QString>

namespace MasterIcons {
// The icon of a name ("neu", "t_linie", ...); a letter icon for a name
// without a picture of its own.
QIcon Icon(const QString &name);
} // namespace MasterIcons
