/*
 * Implements the matrix operations: each builder (Translate, Scale, RotateMatrix) fills an
 * elementary matrix N from identity and premultiplies it, M := N M. Multiply is a plain
 * row-by-column product, and TransformPoint applies only the top two rows.
 */
#include "geometry/FloatMatrix.h"

#include "geometry/GeometryUtils.h"

#include <cmath>

void SetIdentity(TFloatMatrix &matrix)
{
    matrix = kIdentityMatrix;
}

TFloatMatrix Multiply(const TFloatMatrix &a, const TFloatMatrix &b)
{
    TFloatMatrix r;
    // r is a fresh local, so Concat can write the result into a or b safely.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += a.m[row * 3 + k] * b.m[k * 3 + col];
            r.m[row * 3 + col] = sum;
        }
    return r;
}

void Concat(TFloatMatrix &out, const TFloatMatrix &a, const TFloatMatrix &b)
{
    out = Multiply(a, b);
}

void Translate(TFloatMatrix &matrix, float tx, float ty)
{
    TFloatMatrix n = kIdentityMatrix;
    n.m[2] = tx;
    n.m[5] = ty;
    // Example: Translate(5, 0) then Scale(2, 2) gives M = S T, so (1, 0) goes to (6, 0) and then
    // to (12, 0).
    matrix = Multiply(n, matrix);
}

void Scale(TFloatMatrix &matrix, float sx, float sy)
{
    TFloatMatrix n = kIdentityMatrix;
    n.m[0] = sx;
    n.m[4] = sy;
    matrix = Multiply(n, matrix);
}

void RotateMatrix(TFloatMatrix &matrix, float degrees)
{
    // The angle is converted and the sine and cosine computed in double, then narrowed.
    const double a = double(degrees) * kDegToRad;
    const float c = static_cast<float>(std::cos(a));
    const float s = static_cast<float>(std::sin(a));
    TFloatMatrix n = kIdentityMatrix;
    n.m[0] = c;
    n.m[1] = -s;
    n.m[3] = s;
    n.m[4] = c;
    matrix = Multiply(n, matrix);
}

TSinglePoint TransformPoint(const TFloatMatrix &matrix, float x, float y)
{
    const auto &m = matrix.m;
    return {m[0] * x + m[1] * y + m[2], m[3] * x + m[4] * y + m[5]};
}
