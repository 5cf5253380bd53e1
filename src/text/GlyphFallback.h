#pragma once
// Characters filled as their glyph outlines, for printers that cannot turn
// fonts: the circular text draws each character this way when the printer
// setting asks for it. The outline comes unhinted from the font file
// fontconfig picks for the surface's font (the glyph converter's lookup),
// turned by the font engine with a 16.16 rotation matrix, every curve
// section flattened into six points.
#include "text/TTTFConverter.h"

#include <QPoint>
#include <QString>
#include <vector>

class Surface;

// Contours as one polygon set: counts[i] points of points per contour.
struct TGlyphPolygons {
    std::vector<QPoint> points;
    std::vector<int> counts;
    bool IsEmpty() const { return counts.empty(); }
};

// (cos, -sin; sin, cos) of angle radians in 16.16 fixed point: turns
// counter-clockwise on the page once y is negated. A non-finite angle
// gives the identity.
TFixedMatrix RotationMatrix16(double angleRadians);

// 16.16 fixed point to a whole number: the integer part, plus one when the
// top bit of the fraction is set.
int RoundFixed16(long long v);

// The outline of code in font (its face, weight and slant) at an em of em
// device pixels, turned by angleRadians counter-clockwise, the pen position
// on the baseline at origin, y down. Every point the outline has is kept;
// contours of fewer than three points are left out. "DC ist ungültig"
// (ERavelinError) when no font can be opened. fontFile, when given, is
// opened instead of fontconfig's choice (as TTTFConverter::SetFontFile).
TGlyphPolygons RotatedGlyphPolygons(const LogFont &font, int em, char32_t code, double angleRadians,
                                    QPoint origin, const QString &fontFile = QString());

// Fills the outline of code in the surface's font with the surface's brush
// (and pen), the pen position at origin. A character without an outline, or
// a font that cannot be opened, draws nothing. The fill rule is the
// outlines' own (non-zero winding) for the call.
void FillGlyphOutline(Surface &surface, char32_t code, QPoint origin, double angleRadians);
