#pragma once
// The editor's snapping grid: one spacing in millimetres for both axes and an
// angle step in degrees, both 5 at program start.
#include "geometry/TCustomScaler.h"

#include <QPoint>

namespace Rasten {

void SetGridSpacing(double mm);    // exactly 0 becomes 0.1 mm
void SetAngleStep(double degrees); // exactly 0 becomes 0.2 degrees
double GridSpacing();
double AngleStep();

// round(value / spacing) x spacing, exact halves to the even multiple.
double SnapMM(double value);
// A device pixel snapped through the scaler's millimetres; on any arithmetic
// trouble the input comes back unchanged.
int SnapX(int px, const TCustomScaler &scaler);
int SnapY(int py, const TCustomScaler &scaler);
QPoint SnapPoint(const QPoint &p, const TCustomScaler &scaler);

} // namespace Rasten
