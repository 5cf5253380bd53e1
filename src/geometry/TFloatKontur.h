#pragma once
// A floating-point polyline builder in device pixels: straight steps, polar
// points on the ellipse of the builder's box, adaptively flattened Bézier
// curves, rounded corners, sampled functions and elliptic arcs. The finished
// points are turned about the centre and rounded to device points. The
// auto-shapes and the rich-text frame build their outlines with it.
#include "geometry/GdiTypes.h"

#include <QPoint>
#include <functional>
#include <span>
#include <vector>

class TFloatKontur {
public:
    using CurveFunc = std::function<TSinglePoint(float t)>;

    // Centre and scale (the size of the box) in device pixels.
    TFloatKontur(float centerX, float centerY, float scaleX, float scaleY);

    // Both just append the point; the caller makes sure the first point
    // starts the figure.
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    // (cx + cos a r sx, cy + sin a r sy): radius 0.5 lies on the ellipse
    // inscribed in the box.
    void PolarPoint(TSinglePoint &out, float degrees, float radius) const;
    void AddPolar(float degrees, float radius);
    void Clear();

    // Flattens the Bézier curve P0 ... Pn (any degree) and appends the end
    // of every accepted piece; P0 itself is not appended.
    void BezierTo(std::span<const TSinglePoint> controlPoints);
    // A cubic from the last point (from the centre, which is then appended
    // first, when the builder is empty).
    void CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    // A cubic from the last point P0 to (x, y) with the controls pulled
    // towards the corner by 0.552284: a quarter circle for a right-angled
    // corner with equal legs.
    void RoundTo(float cornerX, float cornerY, float x, float y);
    TSinglePoint MirrorX(const TSinglePoint &p) const;  // (2 cx - x, y)
    TSinglePoint MirrorXY(const TSinglePoint &p) const; // (2 cx - x, 2 cy - y)
    // Samples f from t0 to t1 adaptively, starting from f(t0) (which is not
    // appended: the builder is expected to stand there).
    void CurveFunction(const CurveFunc &f, float t0, float t1);
    // The ellipse of the rectangle from `from` to `to` degrees, in whichever
    // direction they give; the point at `from` is not appended.
    void Arc(float x1, float y1, float x2, float y2, float fromDegrees, float toDegrees);
    // As Arc with signed radii, always with increasing angle: `to` is raised
    // by whole turns until it is not below `from`.
    void ArcTo(float x1, float y1, float x2, float y2, float fromDegrees, float toDegrees);

    // Turns every point about the centre by angle degrees and rounds it.
    // out must hold exactly Count() points ("Punktarray ist nicht richtig
    // dimensioniert" otherwise); lastIndex receives Count() - 1.
    void ToDevicePoints(std::span<QPoint> out, int &lastIndex, float degrees);
    std::vector<QPoint> DevicePoints(float degrees);

    int Count() const { return static_cast<int>(m_points.size()); }
    std::span<const TSinglePoint> Points() const { return m_points; }
    const TSinglePoint &Point(int index) const { return m_points.at(index); }
    float CenterX() const { return m_centerX; }
    float CenterY() const { return m_centerY; }

private:
    template <typename Eval>
    void Subdivide(const Eval &eval, float ta, float tb, const TSinglePoint &a, const TSinglePoint &b);
    TSinglePoint StartPoint();

    int m_depth = 0;
    std::vector<TSinglePoint> m_points;
    float m_centerX;
    float m_centerY;
    float m_scaleX;
    float m_scaleY;
    float m_ellipseX = 0.0f;
    float m_ellipseY = 0.0f;
    float m_radiusX = 0.0f;
    float m_radiusY = 0.0f;
    // Cosine and sine of the last angle ToDevicePoints used.
    float m_lastAngle = 0.0f;
    double m_cos = 1.0;
    double m_sin = 0.0;
};
