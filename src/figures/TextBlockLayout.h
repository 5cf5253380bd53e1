#pragma once
// The text block layout of the plain text figures: word-wrapped lines in a
// box of device pixels, aligned left, centred, right or justified and top,
// middle or bottom, turned about the box centre. Every width comes from the
// surface's integer text extent, so the editor, exports and paper break the
// lines alike.
#include "geometry/GdiTypes.h"

#include <QString>

class Surface;

enum TextBlockFlags : unsigned {
    tbLeft = 0x01,
    tbCenter = 0x02,
    tbRight = 0x04,
    tbJustify = 0x08,
    tbTop = 0x10,
    tbMiddle = 0x20,
    tbBottom = 0x40,
    tbMeasureOnly = 0x80,
    // Draw as on paper (justified lines with per-character advances) on any
    // surface: for a canvas that prints through a print context.
    tbPrinter = 0x100
};

// Horizontal alignment 0 left, 1 centre, 2 right, 3 justified; vertical 0
// top, 1 middle, 2 bottom. Values out of range count as left and top.
unsigned TextBlockFlagsFor(int horizontalAlignment /*0..3*/, int verticalAlignment /*0..2*/);

struct TTextBlockResult {
    TRect Extent;       // area covered by the lines, unrotated
    bool Fits = true;   // false when text was left over below the box
    int UsedHeight = 0; // from the box top to below the last line
};

// Lays out and (unless tbMeasureOnly) draws `text` (lines separated by CR+LF)
// in `box` (device pixels) with the font already selected on `surface`;
// angle in degrees, clockwise on the page. Surfaces whose target is a
// printer or PDF, and tbPrinter, draw as on paper. The surface's font, brush,
// alignment and justification are as before afterwards.
TTextBlockResult LayoutTextBlock(Surface &surface, const QString &text, const TRect &box, unsigned flags,
                                 double angleDegrees);
