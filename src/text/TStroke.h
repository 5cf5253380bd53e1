#pragma once
// One segment of a glyph contour, in single precision. Its start is the end
// of the previous segment. A move and a line use p1 (the target), a
// quadratic curve p1 (control) and p2 (end), a cubic p1 and p2 (controls)
// and p3 (end). All three points are always stored and written.
#include "geometry/GdiTypes.h"

#include <cstdint>

enum class TStrokeKind : uint8_t { MoveTo = 0, LineTo = 1, Quadratic = 2, Cubic = 3 };

struct TStroke {
    TStrokeKind kind = TStrokeKind::MoveTo;
    TSinglePoint p1;
    TSinglePoint p2;
    TSinglePoint p3;

    // The points the kind uses (1, 2 or 3).
    int UsedPoints() const
    {
        switch (kind) {
        case TStrokeKind::Quadratic:
            return 2;
        case TStrokeKind::Cubic:
            return 3;
        default:
            return 1;
        }
    }
    TSinglePoint &Point(int i) { return i == 0 ? p1 : (i == 1 ? p2 : p3); }
    const TSinglePoint &Point(int i) const { return i == 0 ? p1 : (i == 1 ? p2 : p3); }
    // The point where the segment ends.
    const TSinglePoint &EndPoint() const { return Point(UsedPoints() - 1); }
    bool operator==(const TStroke &o) const = default;
};
