#pragma once
// The error display of the program: an error that reaches the event loop is
// shown as an error box "Ein Problem ist aufgetreten:" (IDS_ERROR), a line
// break and the error's message. One box at a time: an error raised while a
// box is open (a paint event under the box, say) is written to stderr
// instead of opening another box, so a failing paint cannot open boxes
// without end.
#include <QString>

#include <exception>

namespace ErrorDisplay {

inline constexpr const char *kErrorKey = "IDS_ERROR"; // "Ein Problem ist aufgetreten:"

// IDS_ERROR, a line break and message.
QString ErrorText(const QString &message);
// The message of an exception: ours carry theirs, any other its what().
QString MessageOf(const std::exception &error);
// Shows ErrorText(message) through the UI services unless a box is open.
// Returns whether it was shown.
bool Show(const QString &message);
bool BoxOpen();

} // namespace ErrorDisplay
