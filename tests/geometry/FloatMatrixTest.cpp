/*
 * Checks the float matrix helpers on points: that Translate, Scale and RotateMatrix take effect in
 * the order they are called, that a positive angle turns clockwise when y points down, and that
 * Multiply and Concat match applying two matrices one after the other.
 */
#include "geometry/FloatMatrix.h"

#include <gtest/gtest.h>

namespace {
void ExpectPoint(const TSinglePoint &p, float x, float y)
{
    EXPECT_NEAR(p.x, x, 1e-4f);
    EXPECT_NEAR(p.y, y, 1e-4f);
}
} // namespace

TEST(FloatMatrix, OperationsApplyInTheOrderGiven)
{
    // Translate first, then scale: (1, 2) -> (11, 2) -> (22, 6).
    TFloatMatrix m = kIdentityMatrix;
    Translate(m, 10.0f, 0.0f);
    Scale(m, 2.0f, 3.0f);
    ExpectPoint(TransformPoint(m, 1.0f, 2.0f), 22.0f, 6.0f);

    // The other order: (1, 2) -> (2, 6) -> (12, 6).
    TFloatMatrix n = kIdentityMatrix;
    Scale(n, 2.0f, 3.0f);
    Translate(n, 10.0f, 0.0f);
    ExpectPoint(TransformPoint(n, 1.0f, 2.0f), 12.0f, 6.0f);
}

TEST(FloatMatrix, PositiveAngleTurnsClockwiseWithYDown)
{
    TFloatMatrix m = kIdentityMatrix;
    RotateMatrix(m, 90.0f);
    // The x axis turns onto the downward y axis.
    ExpectPoint(TransformPoint(m, 1.0f, 0.0f), 0.0f, 1.0f);
    ExpectPoint(TransformPoint(m, 0.0f, 1.0f), -1.0f, 0.0f);
    // These two entries fix where the rotation terms sit in m, so a change of storage layout fails
    // here even when TransformPoint still agrees.
    EXPECT_FLOAT_EQ(m.m[1], -1.0f);
    EXPECT_FLOAT_EQ(m.m[3], 1.0f);
}

TEST(FloatMatrix, MultiplyAndConcatAgreeWithApplyingInTurn)
{
    TFloatMatrix a = kIdentityMatrix;
    RotateMatrix(a, 30.0f);
    Translate(a, 5.0f, -2.0f);
    TFloatMatrix b = kIdentityMatrix;
    Scale(b, 2.0f, 0.5f);
    Translate(b, 1.0f, 1.0f);

    // A B applies B first.
    const TFloatMatrix ab = Multiply(a, b);
    const TSinglePoint direct = TransformPoint(a, TransformPoint(b, 3.0f, 4.0f));
    ExpectPoint(TransformPoint(ab, 3.0f, 4.0f), direct.x, direct.y);

    TFloatMatrix out = kZeroMatrix;
    Concat(out, a, b);
    EXPECT_EQ(out, ab);
    // Concat into one of its own operands.
    Concat(a, a, b);
    // a was both output and first operand of Concat, so it equals ab only if Concat read all of a
    // before writing the product into it.
    EXPECT_EQ(a, ab);

    EXPECT_EQ(Multiply(kIdentityMatrix, b), b);
    EXPECT_EQ(Multiply(b, kZeroMatrix), kZeroMatrix);
    TFloatMatrix reset = b;
    SetIdentity(reset);
    EXPECT_EQ(reset, kIdentityMatrix);
}
