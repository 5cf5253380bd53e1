#pragma once
// The trackers' mouse cursors, drawn in code: 200 over the rotation handle,
// 201 ... 205 while rotating in steps of 15, 10, 5, 1 and 0.1 degrees; 210
// over an end point or adjustment handle; 211 ... 214 the resize cursors for
// vertical, diagonal down-right, horizontal and diagonal up-right.
#include <QCursor>
#include <QPixmap>

namespace TrackerCursors {

constexpr int kRotate = 200;
constexpr int kRotateStep15 = 201;
constexpr int kRotateStep10 = 202;
constexpr int kRotateStep5 = 203;
constexpr int kRotateStep1 = 204;
constexpr int kRotateStepFine = 205;
constexpr int kPoint = 210;
constexpr int kSizeVertical = 211;
constexpr int kSizeDownRight = 212;
constexpr int kSizeHorizontal = 213;
constexpr int kSizeUpRight = 214;

// Whether the number is one of the cursors above.
bool Known(int number);
// The cursor (built once per number); an unknown number gives the arrow.
QCursor Cursor(int number);
// The cursor's picture (32 x 32, transparent around the shape); null for
// an unknown number.
QPixmap Pixmap(int number);

} // namespace TrackerCursors
