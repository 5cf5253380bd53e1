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
// The cursor (built once per number and scale), drawn for the screens'
// highest device pixel ratio; an unknown number gives the arrow.
QCursor Cursor(int number);
QCursor Cursor(int number, qreal devicePixelRatio);
// The cursor's picture: 32 x 32 device-independent pixels, transparent
// around the shape, drawn at devicePixelRatio (a 64 x 64 pixmap of ratio 2
// for a doubled screen), so it stays sharp on scaled screens; null for an
// unknown number.
QPixmap Pixmap(int number, qreal devicePixelRatio = 1.0);

} // namespace TrackerCursors
