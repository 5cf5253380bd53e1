#pragma once
// Qt's own (non-native) file dialog as the program shows it. Qt's mime
// database knows neither ".rvn" nor ".rvl" and calls such files "unknown";
// here they get the program's own type names. The dialog opens large enough
// for the detail view, whose columns are wide enough for their texts.
#include <QString>

class QFileDialog;
class QFileInfo;

namespace FileDialogLook {
// Text keys of the type names.
constexpr const char *kDocumentTypeKey = "IDS_DATEITYPRVN";    // "Ravelin-Dokument"
constexpr const char *kOldDocumentTypeKey = "IDS_DATEITYPRVL"; // "Ravelin-Dokument (älteres Format)"
// The minimum size of the dialog, the width of its name column and the
// least width of its type column (size and date get 90 and 170 pixels; the
// type column is wide enough for the program's type names).
constexpr int kWidth = 1040;
constexpr int kHeight = 520;
constexpr int kNameColumn = 240;
constexpr int kTypeColumn = 190;

// The program's type name of a file (its documents, in either letter case),
// empty for every other file.
QString TypeName(const QFileInfo &info);
// Sets the type names, the detail view, the column widths and the size.
void Apply(QFileDialog &dialog);
} // namespace FileDialogLook
