#pragma once
// The shape of a label stock (TWasserzeichen): identifies a special stock by
// its key and draws the outline, shadow, background, guides and clip region
// of one label of it into any device rectangle, all from the stock's one
// description (StockShapes.h).
//
// The shape of a label is described in a box of its own in tenths of a
// millimetre (origin top left, y down). Each drawing call maps the box onto
// the device rectangle it is given, stretched to fill it; only circles keep
// their roundness. The stock hands over Landscape, Rotated and BackSide
// before every call.
#include "core/TColor.h"
#include "document/StockShapes.h"
#include "geometry/FloatMatrix.h"
#include "geometry/GdiTypes.h"
#include "geometry/Region.h"

#include <QPoint>
#include <QString>
#include <array>
#include <optional>
#include <span>

class Surface;

// The capabilities of a stock key (exact comparison).
uint8_t StockCapabilities(const QString &key);

// The sub-label areas of the sheets with several separately printed parts;
// empty for every other key.
std::span<const TSubLabelArea> SubLabelAreas(const QString &key);

// Draws in box coordinates onto a surface through one mapping: every point is
// carried through the single-precision matrix and each coordinate rounded to
// the nearest integer (halves to even). Outside a path the primitives only
// stroke; inside a path they add figures.
class TBoxPainter {
public:
    TBoxPainter(Surface &surface, const TFloatMatrix &mapping) : m_surface(surface), m_mapping(mapping) {}

    Surface &GetSurface() const { return m_surface; }
    QPoint MapBoxPoint(int x, int y) const;
    // A closed circle of four cubic arcs (13 points), centred on the mapped
    // centre, with the smaller of the mapped width and height as diameter.
    void DrawCircle(int cx, int cy, int diameter);
    void DrawRing(int cx, int cy, int outer, int inner);
    // The rectangle between the mapped corners, right and bottom included.
    void DrawFrame(int x1, int y1, int x2, int y2);
    void DrawLine(int x1, int y1, int x2, int y2);
    void ContinueLine(int x, int y);
    void StartAt(int x, int y);
    void DrawBezierTo(QPoint c1, QPoint c2, QPoint end);
    void DrawRoundRect(int x1, int y1, int x2, int y2, int radius);

    // The device circle DrawCircle would draw: centre and diameter.
    struct DeviceCircle {
        QPoint centre;
        int diameter = 0;
    };
    DeviceCircle MapCircle(int cx, int cy, int diameter) const;

private:
    Surface &m_surface;
    TFloatMatrix m_mapping;
};

class TWasserzeichen {
public:
    static constexpr int kMaxOutlinePoints = 201;
    static constexpr int kMaxOutlinePolygons = 21;

    TWasserzeichen();

    // Derives key, sheet colour and the reduced-guides mark from the
    // identification text (the stock's name, a blank and its format text),
    // then box and outline for the key.
    void Identify(const QString &text);

    const QString &Key() const { return m_key; }
    int BoxWidth() const { return m_boxWidth; }
    int BoxHeight() const { return m_boxHeight; }
    int OutlinePolygons() const { return m_outlinePolygons; }
    int OutlinePointCount() const { return m_outlinePointCount; }
    std::span<const QPoint> OutlinePoints() const
    {
        return {m_outlinePoints.data(), size_t(m_outlinePointCount)};
    }
    std::span<const int> OutlineCounts() const { return {m_outlineCounts.data(), size_t(m_outlinePolygons)}; }
    TColor SheetColour() const { return m_sheetColour; }
    bool ReducedGuides() const { return m_reducedGuides; }

    bool BackSide() const { return m_backSide; }
    bool Rotated() const { return m_rotated; }
    bool Landscape() const { return m_landscape; }
    void SetOrientation(bool landscape, bool rotated, bool backSide);

    // The mapping of the box onto a device rectangle with the current
    // orientation.
    TFloatMatrix MappingFor(const TRect &rect) const;

    // The outline filled in light grey (the editor draws it 2 pixels offset
    // under the label).
    void DrawShadow(Surface &surface, const TRect &rect) const;
    // The paper: white fill, black outline, the coloured areas of coloured
    // stocks.
    void DrawBackground(Surface &surface, const TRect &rect) const;
    // The outline once more and the stock's own features (rings, strip
    // frames, cut and fold lines): grey on screen, black on paper and PDF.
    void DrawGuides(Surface &surface, const TRect &rect) const;
    // The outline as a clip region (even-odd, so a fold band is left out);
    // none when the key has no outline polygon.
    std::optional<Region> OutlineRegion(const TRect &rect) const;

    // Each call leaves the surface's pen, brush, fill mode and current
    // position as it found them.

private:
    void SetBox(int w, int h);
    void AddPoints(std::span<const QPoint> points);
    bool IsFolded() const;
    // Whether the description draws the paper's edge itself (rings, rounded
    // rectangles, curved outlines) instead of the outline polygon.
    bool HasOutlineParts() const;
    // Draws the outline parts as the shadow (fill only) or the paper
    // (stroke and fill); false when the outline polygon is the paper.
    bool DrawOutlineParts(TBoxPainter &p, bool background) const;
    void DrawKeyGuides(TBoxPainter &p) const;
    // The first OutlinePointCount points mapped.
    int MapOutline(const TFloatMatrix &m, std::array<QPoint, kMaxOutlinePoints> &out) const;

    QString m_key;
    // The description of the key; none for a plain sheet.
    const TStockShape *m_shape = nullptr;
    int m_boxWidth = 1000;
    int m_boxHeight = 1000;
    std::array<QPoint, kMaxOutlinePoints> m_outlinePoints{};
    std::array<int, kMaxOutlinePolygons> m_outlineCounts{};
    int m_outlinePolygons = 0;
    int m_outlinePointCount = 0;
    TColor m_sheetColour = TColor::FromRgb(255, 255, 255);
    bool m_reducedGuides = false;
    bool m_backSide = false;
    bool m_rotated = false;
    bool m_landscape = false;
};
