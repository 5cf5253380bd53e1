#pragma once
// What the position dialog ("Element Position") edits: centre,
// size and angle of a figure, the field limits, which groups are enabled and
// whether width and height keep their proportion. Figures fill it and ask the
// dialog registry; ravelin_ui registers TDlgPosition for it.
struct TPositionDialogData {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    double angle = 0.0;

    // Edit field limits: the position within +-positionLimit, the size
    // within 0 ... sizeLimit, the angle within +-360.
    double positionLimit = 1000.0;
    double sizeLimit = 1000.0;
    double angleLimit = 360.0;

    bool positionEnabled = true;
    bool sizeEnabled = true;
    bool angleEnabled = true;
    // Width and height keep the ratio they had when the dialog opened.
    bool proportional = false;

    // Proportional sizing divides by the width and the height: it is only
    // offered when both are above 0, so it never divides by zero.
    bool ProportionalAllowed() const { return proportional && width > 0.0 && height > 0.0; }
};
