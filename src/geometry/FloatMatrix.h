#pragma once
// A 3-by-3 single-precision matrix for affine transforms of float points.
// Row-major m0 m1 m2 / m3 m4 m5 / m6 m7 m8, used with column vectors:
// x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5 (the last row stays 0 0 1).
//
// Every operation is applied after those already in the matrix (M := N M),
// so a sequence Translate, Scale, RotateMatrix reads in the order the point
// goes through it.
#include "geometry/GdiTypes.h"

#include <array>

struct TFloatMatrix {
    std::array<float, 9> m{};
    bool operator==(const TFloatMatrix &o) const = default;
};

inline constexpr TFloatMatrix kIdentityMatrix{{1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}};
inline constexpr TFloatMatrix kZeroMatrix{};

void SetIdentity(TFloatMatrix &matrix);
// N = identity with m2 = tx, m5 = ty.
void Translate(TFloatMatrix &matrix, float tx, float ty);
// N = identity with m0 = sx, m4 = sy.
void Scale(TFloatMatrix &matrix, float sx, float sy);
// N = (cos a, -sin a; sin a, cos a). With y pointing down a positive angle
// turns clockwise on the screen.
void RotateMatrix(TFloatMatrix &matrix, float degrees);
// A B.
TFloatMatrix Multiply(const TFloatMatrix &a, const TFloatMatrix &b);
// out := A B (out may be a or b).
void Concat(TFloatMatrix &out, const TFloatMatrix &a, const TFloatMatrix &b);
TSinglePoint TransformPoint(const TFloatMatrix &matrix, float x, float y);
inline TSinglePoint TransformPoint(const TFloatMatrix &matrix, const TSinglePoint &p)
{
    return TransformPoint(matrix, p.x, p.y);
}
