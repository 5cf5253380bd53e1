#pragma once
// Turns contours into device polygons: every point goes through an optional
// unit-square mapping (the word-art effects) and then a float matrix; curves,
// and lines bent by a mapping, are flattened adaptively in device space, so
// the tolerance of 0.7 device units does not depend on the zoom.
#include "geometry/FloatMatrix.h"
#include "geometry/GdiTypes.h"

class TKonturList;
class TPolyPolygonData;
class TUnitSquareMapper;

class TRenderMan {
public:
    // Placement of the unit square for Render, in device units and degrees.
    void SetTargetCenterX(float v) { m_targetCenterX = v; }
    void SetTargetCenterY(float v) { m_targetCenterY = v; }
    void SetTargetWidth(float v) { m_targetWidth = v; }
    void SetTargetHeight(float v) { m_targetHeight = v; }
    void SetTargetAngle(float v) { m_targetAngle = v; }
    float TargetCenterX() const { return m_targetCenterX; }
    float TargetCenterY() const { return m_targetCenterY; }
    float TargetWidth() const { return m_targetWidth; }
    float TargetHeight() const { return m_targetHeight; }
    float TargetAngle() const { return m_targetAngle; }

    // The unit square centred on the target point, scaled to the target size
    // and turned by the angle; mapper may be null. polygons is cleared first.
    void Render(const TKonturList &contours, TPolyPolygonData &polygons, TUnitSquareMapper *mapper);
    // The contours through the matrix alone.
    void RenderMatrix(const TKonturList &contours, TPolyPolygonData &polygons, const TFloatMatrix &matrix);

    // The matrix Render uses for the current placement.
    TFloatMatrix PlacementMatrix() const;

private:
    void RenderContours();
    TSinglePoint Map(const TSinglePoint &p) const;
    template <typename Eval>
    void Subdivide(const Eval &eval, float ta, float tb, const TSinglePoint &a, const TSinglePoint &b);

    const TKonturList *m_contours = nullptr;
    TPolyPolygonData *m_polygons = nullptr;
    TUnitSquareMapper *m_mapper = nullptr;
    int m_depth = 0;
    TFloatMatrix m_matrix = kIdentityMatrix;
    float m_targetCenterX = 0.0f;
    float m_targetCenterY = 0.0f;
    float m_targetWidth = 0.0f;
    float m_targetHeight = 0.0f;
    float m_targetAngle = 0.0f;
};
