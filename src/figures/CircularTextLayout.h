#pragma once
// The circular text layout: one line of text set along a circle, over the
// top or along the bottom, each character turned to the circle. On printers
// that cannot turn fonts the characters are filled as glyph outlines
// instead.
#include <QPoint>
#include <QString>

#include "geometry/GdiTypes.h"

class Surface;

// Result of the last layout, kept for hit testing: radii in pixels, angles
// and sweep in radians.
struct TArcRecord {
    double InnerRadius = 0, OuterRadius = 0, StartAngle = 0, EndAngle = 0, Sweep = 0;
    bool operator==(const TArcRecord &o) const = default;
};

// Sets `text` along the circle inscribed in `squareBox` (pixels) with the
// font selected on `surface`; inside = along the bottom. spacing is the
// factor on every character's advance, angleDegrees turns the text around
// the circle. useGlyphOutlines: the caller decides (printer surface and
// setting "Drucker"/"NoRotate" = 1). An empty text or a circle under two
// pixels draws nothing and gives a zero arc.
TArcRecord LayoutCircularText(Surface &surface, const TRect &squareBox, bool inside, double spacing,
                              const QString &text, double angleDegrees, bool useGlyphOutlines);

// Whether point (view pixels) lies on the arc recorded for a circle around
// centre.
bool CircularTextHit(const TArcRecord &arc, bool inside, QPoint centre, QPoint point);

// True when the surface's Caps target is Printer or Pdf (the canvas-with-
// PrintContext case is decided by the caller in figures).
bool IsPrinterSurface(const Surface &surface);
