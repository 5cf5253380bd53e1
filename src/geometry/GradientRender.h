#pragma once
// The four gradient renderers. Each paints colour bands into a pixel
// rectangle of an RGB32 image, without antialiasing and without outlines;
// the band geometry is integer, so the same gradient looks the same on every
// target. s is the width of a band in pixels (1 for printing, 2 for the
// screen cache); a rectangle too small for one band draws nothing.
//
// Offsets are fractions of the rectangle's width (both x and y), used
// clamped to -0.5 ... 0.5; the border is the fraction of the colour range at
// each end that keeps the end colour (0 ... 0.49). Angles are degrees,
// positive turning clockwise on the page.
#include "geometry/GdiTypes.h"
#include "geometry/TGradienttyp.h"

#include <QImage>
#include <QPoint>

class TGradientpalette;

namespace GradientRender {

struct Params {
    TGradienttyp type = TGradienttyp::gtLinear;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double angle = 0.0;
    double border = 0.0;
};

// Colour 0 on the side the angle points away from; 0 deg runs left to
// right, 90 deg top to bottom.
void RenderLinear(QImage &image, const TRect &r, const TGradientpalette &palette, double angle, double border,
                  int s);
// Circles around the offset centre, colour 0 outermost.
void RenderRadial(QImage &image, const TRect &r, const TGradientpalette &palette, double offsetX,
                  double offsetY, double border, int s);
// Wedges around the offset centre: colour 0 in the direction of the angle,
// the last colour opposite; at most 91 colours, no border.
void RenderConical(QImage &image, const TRect &r, const TGradientpalette &palette, double offsetX,
                   double offsetY, double angle);
// Squares turned by the angle around the offset centre, colour 0 outermost.
void RenderSquare(QImage &image, const TRect &r, const TGradientpalette &palette, double offsetX,
                  double offsetY, double angle, double border, int s);

// The renderer of params.type.
void Render(QImage &image, const TRect &r, const TGradientpalette &palette, const Params &params, int s);

// The centre of radial, conical and square gradients.
QPoint GradientCentre(const TRect &r, double offsetX, double offsetY);

} // namespace GradientRender
