#pragma once
// The pictures of the main window's tool bars and tool column and of the
// dialogs' OK and Abbrechen buttons. They are SVG drawings (data/icons,
// compiled in as the resources ":/icons/<name>.svg"), so Qt's SVG icon
// engine draws them sharp at any size and screen scale.
#include <QIcon>
#include <QString>
#include <QStringList>

namespace MasterIcons {
// The icon of a name ("neu", "t_linie", ...); a letter icon, drawn at the
// size asked for, for a name without a picture of its own.
QIcon Icon(const QString &name);
// The resource path of a name's picture.
QString ResourcePath(const QString &name);
// Every name that has a picture.
QStringList Names();
// Makes the application's style hand out our pictures for the OK and
// Abbrechen buttons of dialog button boxes (Qt's own are small bitmaps).
// Keeps the style otherwise; calling it again changes nothing.
void InstallDialogButtonIcons();
} // namespace MasterIcons
