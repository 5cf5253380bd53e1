#pragma once
// Text wrapped into a rectangle, in surface pixels: the picture catalogue
// uses it for captions and page headers.
//
// Edge cases it guards against: a rectangle narrower than one character
// would never finish a line (a line takes at least one character); a
// justified line without spaces has nothing to spread (it is drawn
// left-aligned, no division by zero); a carriage return is followed by a
// line feed only sometimes (the line feed is skipped only when it is there,
// and a lone line feed breaks the line too). The justification's error
// accumulator hands out exactly the missing pixels, so a justified line ends
// at the right edge, also with a single space.
#include "geometry/GdiTypes.h"

#include <QString>
#include <QVector>
#include <vector>

class Surface;

struct TWrappedLine {
    QString text;
    bool paragraphEnd = false;
    bool operator==(const TWrappedLine &o) const = default;
};

// The lines of text for a rectangle width in pixels, measured on surface.
std::vector<TWrappedLine> WrapTextLines(const Surface &surface, const QString &text, int width);

// Per-character advances that stretch line by extra pixels over its spaces
// (spaces > 0): each character its own width, each space extra / spaces
// more, and the remainder spread with an error accumulator so the line ends
// exactly extra pixels further on. The text layout of the text figures
// draws justified lines on paper with these too.
QVector<int> JustifiedAdvances(const Surface &surface, const QString &line, int extra, int spaces);

// Vertical alignment 0 top, 1 middle, 2 bottom; horizontal 0 left, 1 centre,
// 2 right, 3 justified. Returns the height used in pixels; a rectangle
// without positive width or height draws nothing and returns 0. The
// surface's state is left as it was.
int DrawWrappedText(Surface &surface, const QString &text, const TRect &rect, int vAlign, int hAlign);
