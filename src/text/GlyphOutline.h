#pragma once
// A glyph outline as the font engine gives it (26.6 fixed point, y up,
// contours of on-curve, quadratic off-curve and cubic off-curve points), and
// its conversion into contours in whole device units with y down.
#include <QPoint>
#include <cstdint>
#include <vector>

class TKonturList;

struct TGlyphOutline {
    enum Tag : uint8_t { Conic = 0, On = 1, Cubic = 2 };
    struct Point {
        long x = 0; // 26.6
        long y = 0; // 26.6, y up
        Tag tag = On;
    };
    std::vector<Point> points;
    // Index of the last point of each contour, ascending.
    std::vector<int> contourEnds;
};

// 26.6 to whole units, halves rounded up: (v + 32) >> 6.
int Round26Dot6(long v);

// Appends one contour per outline contour, each point (x, y) placed at
// (x + origin.x, -y + origin.y), so the baseline lies at the origin:
// - runs of on-curve points become lines (repeated points are skipped);
// - a run of quadratic off-curve points up to the next on-curve point becomes
//   quadratic strokes whose ends are the integer midpoints (halves towards
//   zero) of neighbouring control points, the last ending at the on-curve
//   point;
// - two cubic off-curve points and the following on-curve point make a cubic;
// - a contour that starts off-curve starts at its last point when that one is
//   on-curve, else at the midpoint of its last and first point;
// - a line back to the start closes every contour.
// Contours without strokes are removed from the list at the end.
void AppendGlyphOutline(const TGlyphOutline &outline, const QPoint &origin, TKonturList &out);
