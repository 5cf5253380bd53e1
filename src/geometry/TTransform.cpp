/*
 * Holds a rotation about a centre as a 3 x 3 matrix M. Rotate premultiplies M, Transform applies M
 * to a point's offset from the centre, and InverseTransform inverts M on each call to map a device
 * point back. The constructor sets M and its inverse to identity; Reset touches only M.
 */
#include "geometry/TTransform.h"

#include "core/Rounding.h"
#include "geometry/GeometryUtils.h"

#include <cmath>
#include <cstring>

namespace {
void SetIdentity(double m[3][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}
} // namespace

TTransform::TTransform()
{
    SetIdentity(m_m);
    SetIdentity(m_inv);
}

void TTransform::Reset()
{
    SetIdentity(m_m);
}

void TTransform::SetCenter(double x, double y)
{
    m_cx = Rounding::FiniteOrZero(x);
    m_cy = Rounding::FiniteOrZero(y);
}

void TTransform::Rotate(double angle)
{
    const double a = NormalizeAngle(angle) * kDegToRad;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // With y growing downwards this matrix turns clockwise: at 90 degrees an offset (1, 0) goes to
    // (0, 1), straight down.
    const double r[3][3] = {{c, -s, 0.0}, {s, c, 0.0}, {0.0, 0.0, 1.0}};
    double out[3][3];
    // The product R x M applies the newest rotation after the earlier ones.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = r[i][0] * m_m[0][j] + r[i][1] * m_m[1][j] + r[i][2] * m_m[2][j];
    std::memcpy(m_m, out, sizeof out);
}

QPointF TTransform::Transform(double x, double y) const
{
    const double dx = x - m_cx;
    const double dy = y - m_cy;
    return {m_cx + dx * m_m[0][0] + dy * m_m[0][1] + m_m[0][2],
            m_cy + dx * m_m[1][0] + dy * m_m[1][1] + m_m[1][2]};
}

QPoint TTransform::InverseTransform(const QPoint &p)
{
    const double(&m)[3][3] = m_m;
    // Cofactors of M; the inverse is their transpose divided by det M.
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = -(m[1][0] * m[2][2] - m[1][2] * m[2][0]);
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    // A zero or non-finite determinant leaves m_inv as last worked out, the identity if no inverse
    // was ever computed, and the point is mapped with that.
    if (det != 0.0 && std::isfinite(det)) {
        const double c10 = -(m[0][1] * m[2][2] - m[0][2] * m[2][1]);
        const double c11 = m[0][0] * m[2][2] - m[0][2] * m[2][0];
        const double c12 = -(m[0][0] * m[2][1] - m[0][1] * m[2][0]);
        const double c20 = m[0][1] * m[1][2] - m[0][2] * m[1][1];
        const double c21 = -(m[0][0] * m[1][2] - m[0][2] * m[1][0]);
        const double c22 = m[0][0] * m[1][1] - m[0][1] * m[1][0];
        const double adj[3][3] = {{c00, c10, c20}, {c01, c11, c21}, {c02, c12, c22}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m_inv[i][j] = adj[i][j] / det;
    }
    const double dx = p.x() - m_cx;
    const double dy = p.y() - m_cy;
    // Rounding half to even: a coordinate landing on 2.5 becomes 2, one on 3.5 becomes 4.
    return {Rounding::RoundHalfEven(m_cx + dx * m_inv[0][0] + dy * m_inv[0][1] + m_inv[0][2]),
            Rounding::RoundHalfEven(m_cy + dx * m_inv[1][0] + dy * m_inv[1][1] + m_inv[1][2])};
}
