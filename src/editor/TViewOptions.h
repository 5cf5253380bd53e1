#pragma once
// The main window's view options as one value, passed to every document
// window (SetViewOptions). "Etiketten abgrenzen" is kept per document window;
// the value here is what a new window starts with and what the main window's
// command sets for the active one.
struct TViewOptions {
    // "Gitter": grid lines every 5 mm over the label.
    bool gridShown = true;
    // "Druckerränder": the current printer's non-printable border.
    bool printerMarginsShown = false;
    // "Etiketten abgrenzen": the ring test of the ring sheets.
    bool clipRings = true;
    // "Feldliste anzeigen": the field list panel at the right edge.
    bool fieldListShown = false;
    // "Feldnamen anzeigen": field texts show their field's name.
    bool fieldNamesShown = false;
    // "Im Hintergrund zeichnen": the view keeps its rendered scene.
    bool offscreen = true;
    // The main window is being moved or resized: figures draw outlines only.
    bool mainWindowSizing = false;

    bool operator==(const TViewOptions &) const = default;
};
