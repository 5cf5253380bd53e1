#pragma once
// Floating-point curve helpers shared by the outline builders, the glyph
// renderer and the word-art transforms: flatness test, interpolation along
// polylines, even resampling and Bézier evaluation. Everything is single
// precision, as the outlines are.
#include "geometry/GdiTypes.h"

#include <span>
#include <vector>

struct TFloatRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool operator==(const TFloatRect &o) const = default;
};

// Flatness tolerance of every adaptive subdivision, in device units.
inline constexpr float kFlatTolerance = 0.7f;
// A chord shorter than this in both coordinates counts as a point.
inline constexpr float kDegenerateChord = 0.0001f;
// Subdivision stops at this depth (the first call is depth 1), so a segment
// gives at most 2^16 points.
inline constexpr int kMaxSubdivisionDepth = 16;

// True when m lies within tolerance of the line through a and b (squared
// distance at most tolerance^2). For a chord below kDegenerateChord in both
// coordinates, both coordinate distances of m from a must be at most the
// tolerance. A non-finite m counts as flat, so a broken function cannot drive
// a subdivision to its depth limit everywhere.
bool FlatEnough(float tolerance, const TSinglePoint &a, const TSinglePoint &b, const TSinglePoint &m);

TSinglePoint Lerp(const TSinglePoint &a, const TSinglePoint &b, float t);
float PointDistance(const TSinglePoint &a, const TSinglePoint &b);
TFloatRect UnionRect(const TFloatRect &a, const TFloatRect &b);
bool IsFinitePoint(const TSinglePoint &p);

// The point at t (0 ... 1) of a polyline whose segments share t evenly:
// k = trunc(n t), then Lerp(point k, point k + 1, frac(n t)). t is clamped to
// 0 ... 1 (NaN counts as 0) and k to n - 1. An empty polyline gives (0, 0).
TSinglePoint PointAt(std::span<const TSinglePoint> polyline, float t);

// m + 1 points evenly spaced along the polyline's length; the first and last
// are the polyline's own end points. Empty segments are skipped. m < 1 gives
// the first point alone.
std::vector<TSinglePoint> Resample(std::span<const TSinglePoint> polyline, int m);

// A Bézier curve of any degree, evaluated in Bernstein form with the binomial
// coefficients computed once.
class TBezierCurve {
public:
    explicit TBezierCurve(std::span<const TSinglePoint> controlPoints);
    int Degree() const { return static_cast<int>(m_points.size()) - 1; }
    TSinglePoint PointAt(float t) const;

private:
    std::vector<TSinglePoint> m_points;
    std::vector<float> m_binomial;
};
