/*
 * Finds the program's data folder and the user's configuration and cache folders. ProgramDataDir
 * prefers a test override, then the installed share folder next to the executable's parent folder,
 * then the executable's own folder, and the current folder when no application object exists. The
 * user folders are created each time they are asked for.
 */
#include "core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// Set by SetProgramDataDir; empty means no override.
QString g_dataDirOverride;

QString EnsureDir(const QString &path)
{
    // The result of mkpath is ignored, so the path is returned even when it could not be created.
    QDir().mkpath(path);
    return path;
}
} // namespace

namespace Paths {

QString ProgramDataDir()
{
    if (!g_dataDirOverride.isEmpty())
        return g_dataDirOverride;
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (appDir.isEmpty())
        return QDir::currentPath();
    // An installed program keeps its data in <prefix>/share/ravelin; in the
    // build tree the data files are copied beside the executable.
    const QString shared = QDir::cleanPath(appDir + QStringLiteral("/../share/ravelin"));
    if (QFileInfo(shared).isDir())
        return shared;
    return appDir;
}

QString UserConfigDir()
{
    return EnsureDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                     QStringLiteral("/Quillmark"));
}

QString UserCacheDir()
{
    return EnsureDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                     QStringLiteral("/Quillmark/Ravelin"));
}

QString ProgramBaseName()
{
    return QStringLiteral("ravelin");
}

void SetProgramDataDir(const QString &dir)
{
    g_dataDirOverride = dir;
}

} // namespace Paths
