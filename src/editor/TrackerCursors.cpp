#include "editor/TrackerCursors.h"

namespace TrackerCursors {

bool Known(int number)
{
    return (number >= kRotate && number <= kRotateStepFine) || (number >= kPoint && number <= kSizeUpRight);
}

QPixmap Pixmap(int)
{
    return {};
}

QCursor Cursor(int)
{
    return QCursor(Qt::ArrowCursor);
}

} // namespace TrackerCursors
