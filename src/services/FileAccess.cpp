/*
 * Checks a path before it is read or written, and turns Qt file errors into reasons in the user's
 * language. WriteFileAtomically runs WriteProblem first, then writes through QSaveFile and maps
 * any failed open, write or commit through ReasonOf. ReadWholeFile runs ReadProblem, then reads
 * everything with QFile. Both report only through the bool result and the optional reason pointer.
 */
#include "services/FileAccess.h"

#include "services/TLocalizer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <new>

namespace FileAccess {

namespace {

QString Text(const char *key)
{
    return Localizer().GetText(QString::fromLatin1(key));
}

QString Text(const char *key, const QString &arg)
{
    return Localizer().FormatText(QString::fromLatin1(key), {arg});
}

bool AnyWriteBit(const QFileInfo &info)
{
    // isWritable answers for the current user, so a folder with no write bit at all is refused
    // even where that check passes.
    return info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

} // namespace

QString WriteProblem(const QString &fileName)
{
    const QFileInfo info(fileName);
    // QFileInfo follows symbolic links: a link to a pipe is a pipe; a link
    // that leads nowhere would be replaced by a file of its own.
    if (info.isSymLink() && !info.exists())
        return Text(kNotRegularKey);
    // A missing target is allowed and will be created; an existing one must be a regular file.
    if (info.exists() && !info.isFile())
        return Text(kNotRegularKey);
    const QString folder = info.absolutePath();
    const QFileInfo dir(folder);
    // The folder is the parent of the absolute path, so a bare file name is checked against the
    // working directory.
    if (!dir.exists() || !dir.isDir())
        return Text(kNoFolderKey, QDir::toNativeSeparators(folder));
    // The new file is made in the folder and renamed over the old one.
    if (!dir.isWritable() || !AnyWriteBit(dir))
        return Text(kFolderReadOnlyKey, QDir::toNativeSeparators(folder));
    return {};
}

QString ReadProblem(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return Text(kMissingKey);
    // Folders are tested before the general non-regular case because isFile is false for them too,
    // and they get their own text.
    if (info.isDir())
        return Text(kIsFolderKey);
    if (!info.isFile())
        return Text(kNotRegularInputKey);
    if (!info.isReadable())
        return Text(kNotReadableKey);
    return {};
}

QString ReasonOf(const QFileDevice &file)
{
    // A rename error comes from commit replacing the target; every other code, NoError included,
    // is reported as a write failure.
    switch (file.error()) {
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return Text(kCannotCreateKey);
    case QFileDevice::RenameError:
        return Text(kReplaceFailedKey);
    case QFileDevice::ReadError:
        return Text(kReadFailedKey);
    default:
        return Text(kWriteFailedKey);
    }
}

bool WriteFileAtomically(const QString &fileName, const QByteArray &data, QString *reason)
{
    // Sets the reason only when a pointer was given and always yields false, so each failure path
    // can return it directly.
    auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (const QString problem = WriteProblem(fileName); !problem.isEmpty())
        return fail(problem);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return fail(ReasonOf(file));
    if (file.write(data) != data.size() || !file.flush()) {
        // The reason is read before cancelWriting so that the error code which caused the failure
        // is the one reported.
        const QString why = ReasonOf(file);
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(ReasonOf(file));
    return true;
}

bool ReadWholeFile(const QString &fileName, QByteArray &data, QString *reason)
{
    auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (const QString problem = ReadProblem(fileName); !problem.isEmpty())
        return fail(problem);
    QFile file(fileName);
    // Open can still fail when the file changes after the checks; this is reported as not
    // readable.
    if (!file.open(QIODevice::ReadOnly))
        return fail(Text(kNotReadableKey));
    try {
        data = file.readAll();
    } catch (const std::bad_alloc &) {
        return fail(QStringLiteral("Zu wenig Speicher"));
    }
    // readAll has no failure flag of its own, so the device error is checked afterwards.
    if (file.error() != QFileDevice::NoError)
        return fail(Text(kReadFailedKey));
    return true;
}

} // namespace FileAccess
