#pragma once
// Where the program finds its data and keeps the user's files on Linux.
#include <QString>

namespace Paths {

// Language files, the German base file, the "Symbol" font folder, the manual
// and the shipped presets: <prefix>/share/ravelin for an installed program,
// else beside the executable (the build tree).
QString ProgramDataDir();
// $XDG_CONFIG_HOME/Quillmark ("Gradient.ini", "sites.txt"); created on demand.
QString UserConfigDir();
// $XDG_CACHE_HOME/Quillmark/Ravelin ("FreeDBCache.dat", "QMTHUMB.DAT").
QString UserCacheDir();
// The program's base name ("ravelin"), used to build language file names.
QString ProgramBaseName();

// Overrides the program data folder (tests).
void SetProgramDataDir(const QString &dir);

} // namespace Paths
