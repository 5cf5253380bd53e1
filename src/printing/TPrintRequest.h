#pragma once
// What one print command asks the printing engine for: the answers of the
// print selection (or of the single-sheet and ring print dialogs, or of
// ravelin-batch). The engine opens no dialog; it prints what this says.
#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

struct TPrintRequest {
    // --- sheets of several labels ------------------------------------------
    // The designs to print, as indexes into the document's designs (tab
    // order); printed in this order. An empty list prints nothing.
    std::vector<int> designs;
    // The count is given in sheets ("Anzahl Bögen"), otherwise in labels
    // per design ("Anzahl Einzeldesigns").
    bool sheetsMode = false;
    int sheetCount = 1;
    int labelCount = 1;
    // "Gleiche Designs zusammenhalten": every copy of a design before the
    // next (on a stock with one label per sheet too: its sheets).
    bool keepTogether = true;
    // One character per portrait position of the first sheet, "1" free and
    // "0" missing (already used). Positions past its end are free.
    QString firstSheetMap;
    // "Querformat gedreht drucken": moves the correction by the landscape
    // sheet's slack (acts only on asymmetric landscape stocks).
    bool landscapeTurned = false;

    // --- stocks with one label per sheet ----------------------------------
    // Every design of the list is printed on sheets of its own.
    // Copies of each design, 1 to 99.
    int copies = 1;
    // Print range "Markierung": only the selected figures of the designs.
    bool selectedOnly = false;
    // "Etiketten abgrenzen": ring sheets are printed area by area.
    bool separateAreas = true;
    // Print style "Laserdrucker (und bei Druckproblemen)": the areas of a
    // ring sheet are rendered off-screen at 300 ppi first.
    bool useOffscreen = false;

    // --- both ----------------------------------------------------------------
    // "Bitmaps zeilenweise ausgeben".
    bool bitmapsZeilenweise = false;
    // The print position correction in portrait terms (mm, x right, y down);
    // none: the stored one ("Drucker"/"OffsetX", "OffsetY").
    std::optional<QPointF> correction;
    // The job's title; empty: the application's name.
    QString title;
};
