/*
 * Render and RenderMatrix put the contours, target polygons, mapper and matrix in members for one
 * pass, and RenderContours then walks every stroke. Moves and unmapped lines add their mapped end
 * point. Curves and mapped lines go through Subdivide, which adds the end point of each piece that
 * is flat enough. Each contour closes its own polygon, so the output has one polygon per contour.
 */
#include "text/TRenderMan.h"

#include "geometry/CurveFunctions.h"
#include "geometry/TPolyPolygonData.h"
#include "geometry/TUnitSquareMapper.h"
#include "text/TKonturList.h"

TFloatMatrix TRenderMan::PlacementMatrix() const
{
    TFloatMatrix m = kIdentityMatrix;
    Translate(m, -0.5f, -0.5f);
    Scale(m, m_targetWidth, m_targetHeight);
    RotateMatrix(m, m_targetAngle);
    Translate(m, m_targetCenterX, m_targetCenterY);
    return m;
}

void TRenderMan::Render(const TKonturList &contours, TPolyPolygonData &polygons, TUnitSquareMapper *mapper)
{
    m_contours = &contours;
    m_polygons = &polygons;
    m_mapper = mapper;
    m_matrix = PlacementMatrix();
    RenderContours();
    m_contours = nullptr;
    m_polygons = nullptr;
    m_mapper = nullptr;
}

void TRenderMan::RenderMatrix(const TKonturList &contours, TPolyPolygonData &polygons,
                              const TFloatMatrix &matrix)
{
    m_contours = &contours;
    m_polygons = &polygons;
    m_mapper = nullptr;
    m_matrix = matrix;
    RenderContours();
    m_contours = nullptr;
    m_polygons = nullptr;
}

TSinglePoint TRenderMan::Map(const TSinglePoint &p) const
{
    float x = p.x;
    float y = p.y;
    // The mapper works in unit-square coordinates, so it runs before the matrix.
    if (m_mapper)
        m_mapper->MapPoint(x, y);
    return TransformPoint(m_matrix, x, y);
}

// Splits [ta, tb] until the mapped middle point lies within 0.7 device units
// of the chord, then adds b. The first middle is taken at 0.4 instead of 0.5,
// so a curve symmetric about its centre (an S whose middle lies on the chord)
// is still subdivided. A non-finite middle point ends the subdivision.
template <typename Eval>
void TRenderMan::Subdivide(const Eval &eval, float ta, float tb, const TSinglePoint &a, const TSinglePoint &b)
{
    // m_depth counts the nesting of this recursion. RenderContours resets it for every stroke, and
    // beyond kMaxSubdivisionDepth a piece is accepted as it is.
    ++m_depth;
    float tm = ta + (tb - ta) * 0.5f;
    // Only an interval symmetric about 0.5 reaches this, such as the first call's [0, 1]. That
    // interval splits at 0.4, and its halves split at 0.2 and 0.7.
    if (tm == 0.5f)
        tm = ta + (tb - ta) * 0.4f;
    const TSinglePoint m = eval(tm);
    if (m_depth > kMaxSubdivisionDepth || FlatEnough(kFlatTolerance, a, b, m)) {
        // Only b is added, because the start of the piece is already in the polygon as the end of
        // the previous piece or stroke.
        m_polygons->AddPointF(b.x, b.y);
    } else {
        Subdivide(eval, ta, tm, a, m);
        Subdivide(eval, tm, tb, m, b);
    }
    --m_depth;
}

void TRenderMan::RenderContours()
{
    m_polygons->Clear();
    for (const TKontur &kontur : m_contours->Konturen()) {
        TSinglePoint current;
        TSinglePoint mappedCurrent = Map(current);
        for (const TStroke &s : kontur.Strokes()) {
            const TSinglePoint end = s.EndPoint();
            const TSinglePoint mappedEnd = Map(end);
            m_depth = 0;
            switch (s.kind) {
            case TStrokeKind::MoveTo:
                m_polygons->AddPointF(mappedEnd.x, mappedEnd.y);
                break;
            case TStrokeKind::LineTo:
                // A straight line stays straight under the matrix, so only its end is needed. With
                // a mapper the line is interpolated in source space and mapped point by point.
                if (!m_mapper) {
                    m_polygons->AddPointF(mappedEnd.x, mappedEnd.y);
                } else {
                    const TSinglePoint a = current;
                    Subdivide([&](float t) { return Map(Lerp(a, end, t)); }, 0.0f, 1.0f, mappedCurrent,
                              mappedEnd);
                }
                break;
            case TStrokeKind::Quadratic:
            case TStrokeKind::Cubic: {
                const TSinglePoint pts[4] = {current, s.p1, s.p2, s.p3};
                const TBezierCurve curve(
                    std::span<const TSinglePoint>(pts, s.kind == TStrokeKind::Cubic ? 4 : 3));
                Subdivide([&](float t) { return Map(curve.PointAt(t)); }, 0.0f, 1.0f, mappedCurrent,
                          mappedEnd);
                break;
            }
            }
            current = end;
            mappedCurrent = mappedEnd;
        }
        m_polygons->EndPolygon();
    }
}
