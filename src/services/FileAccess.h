#pragma once
// How the program reads and writes whole files: the checks before a file is
// touched and the reasons shown when it fails, in the user's language (the
// system's own error texts are English and say little).
//
// Every save and export writes through WriteFileAtomically: the data goes to
// a new file in the same folder, which then replaces the old one (QSaveFile),
// so a failed write leaves the old file as it was. Only a regular file is
// ever replaced: a device, a pipe, a socket or a folder (also behind a
// symbolic link) is refused before anything is written, because replacing
// it would put a plain file in the place of, say, /dev/null.
#include <QByteArray>
#include <QString>

class QFileDevice;

namespace FileAccess {

// Text keys of the reasons.
inline constexpr const char *kNotRegularKey = "IDS_FILENOTREGULAR";
inline constexpr const char *kNotRegularInputKey = "IDS_FILENOTREGULARINPUT";
inline constexpr const char *kNoFolderKey = "IDS_FILENOFOLDER";
inline constexpr const char *kFolderReadOnlyKey = "IDS_FILEFOLDERREADONLY";
inline constexpr const char *kCannotCreateKey = "IDS_FILECANNOTCREATE";
inline constexpr const char *kWriteFailedKey = "IDS_FILEWRITEFAILED";
inline constexpr const char *kReplaceFailedKey = "IDS_FILEREPLACEFAILED";
inline constexpr const char *kMissingKey = "IDS_FILEMISSING";
inline constexpr const char *kIsFolderKey = "IDS_FILEISFOLDER";
inline constexpr const char *kNotReadableKey = "IDS_FILENOTREADABLE";
inline constexpr const char *kReadFailedKey = "IDS_FILEREADFAILED";
inline constexpr const char *kEncodeFailedKey = "IDS_FILEENCODEFAILED";

// Empty when fileName may be written (a new file in an existing writable
// folder, or a regular file that replaces); else the reason. The permission
// bits count even for root, as for the read-only check of documents.
QString WriteProblem(const QString &fileName);
// Empty when fileName is a regular file that can be opened for reading; else
// the reason (missing, a folder, a device or pipe, not readable).
QString ReadProblem(const QString &fileName);

// The reason for a file whose open, write or commit failed, by its error
// code (the system's text is not shown).
QString ReasonOf(const QFileDevice &file);

// Writes data as the new content of fileName in one go. False with the reason
// when the target is refused (WriteProblem) or the write fails; the old file
// is then unchanged and no temporary file is left.
bool WriteFileAtomically(const QString &fileName, const QByteArray &data, QString *reason = nullptr);
// Reads the whole regular file. False with the reason.
bool ReadWholeFile(const QString &fileName, QByteArray &data, QString *reason = nullptr);

} // namespace FileAccess
