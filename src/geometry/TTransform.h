#pragma once
// A rotation about a settable centre, held as a 3 x 3 matrix so rotations
// compose. Figures set it up before each draw or hit test with Reset,
// SetCenter and Rotate.
#include <QPoint>
#include <QPointF>

class TTransform {
public:
    TTransform();

    void Reset();
    void SetCenter(double x, double y);
    // M := R(angle) x M; angles in degrees, positive turning clockwise on the
    // page (y grows downwards). A non-finite angle counts as 0.
    void Rotate(double angle);

    QPointF Transform(double x, double y) const;
    // Works out the inverse (when M is not singular) and maps a device point
    // back, rounding half to even.
    QPoint InverseTransform(const QPoint &p);

    double CenterX() const { return m_cx; }
    double CenterY() const { return m_cy; }
    double Matrix(int row, int col) const { return m_m[row][col]; }

private:
    double m_m[3][3];
    double m_inv[3][3];
    double m_cx = 0.0;
    double m_cy = 0.0;
};
