#pragma once
// One closed outline of a glyph: a list of strokes whose first is a move.
#include "geometry/CurveFunctions.h"
#include "text/TStroke.h"

#include <vector>

class TByteReader;
class TByteWriter;

class TKontur {
public:
    void Clear() { m_strokes.clear(); }
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void QuadTo(float cx, float cy, float x, float y);
    void CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    void Add(const TStroke &stroke) { m_strokes.push_back(stroke); }

    TStroke &Stroke(int index) { return m_strokes.at(static_cast<size_t>(index)); }
    const TStroke &Stroke(int index) const { return m_strokes.at(static_cast<size_t>(index)); }
    int StrokeCount() const { return static_cast<int>(m_strokes.size()); }
    const std::vector<TStroke> &Strokes() const { return m_strokes; }
    std::vector<TStroke> &Strokes() { return m_strokes; }

    // Over every point the strokes use, control points included; all zeros
    // for an empty contour.
    TFloatRect Bounds() const;
    void Assign(const TKontur &other) { m_strokes = other.m_strokes; }

    // Stroke count (32-bit), then per stroke the kind (32-bit) and six
    // singles.
    void WriteTo(TByteWriter &out) const;
    // Replaces the strokes; a count the remaining bytes cannot hold, a kind
    // outside 0 ... 3 or a non-finite coordinate is a read error (the
    // contour is then left empty).
    void ReadFrom(TByteReader &in);

    bool operator==(const TKontur &o) const = default;

private:
    std::vector<TStroke> m_strokes;
};
