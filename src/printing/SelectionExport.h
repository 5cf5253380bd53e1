#pragma once
// Pictures of a single label's selection: the metafile of "E&xport..." and
// of SaveSelectionAsMetafile, and the bitmap, PNG and SVG the clipboard copy
// offers besides the figures. The figures are painted in painting order
// with their export painting (field texts show their current value) on a
// surface whose top-left corner is the selection's top-left device pixel,
// at the screen's resolution (the PNG and SVG at their own).
#include <QByteArray>
#include <QImage>
#include <QString>

class QMimeData;
class TEinzelEtikett;

// The placeable metafile of the selection: its device bounds plus one pixel
// in each direction. Without a selection the warning "Es ist kein Element
// markiert." is shown and the result is empty (no metafile at all).
QByteArray SelectionAsMetafile(const TEinzelEtikett &label);

// Writes SelectionAsMetafile to fileName, atomically (an existing file is
// replaced only by a complete one). Without a selection only the warning is
// shown and nothing is written; a file that cannot be written shows "Die
// Datei %s konnte nicht gespeichert werden." and the reason. True when the
// file was written.
bool SaveSelectionAsMetafile(const TEinzelEtikett &label, const QString &fileName);

// The bitmap rendering of the selection on white: its device bounds plus two
// pixels in each direction. A null image without a selection (no message).
QImage SelectionAsBitmap(const TEinzelEtikett &label);

// "E&xport...": without a selection only the warning. Otherwise the user
// chooses the file in a save dialog (starting in directory, or the user's
// documents folder when empty, with "export.wmf" proposed; an existing file
// is confirmed by the dialog), and the metafile is written there. Returns the
// name written; empty when there was no selection, the user cancelled or the
// file could not be written (that error was shown).
QString ExportSelectionToFile(const TEinzelEtikett &label, const QString &directory = QString());

// A PNG of the selection at dpi pixels per inch (the resolution is stored in
// the file), transparent where no figure paints: its device bounds plus two
// pixels in each direction. Empty without a selection (no message).
QByteArray SelectionAsPng(const TEinzelEtikett &label, double dpi = 300.0);

// An SVG document of the selection, sized in millimetres as the selection's
// device bounds at 300 dpi plus one pixel in each direction. Empty without
// a selection (no message).
QByteArray SelectionAsSvg(const TEinzelEtikett &label);

// The formats the clipboard copy offers other programs besides the block
// and the bitmap: "image/png" (SelectionAsPng at 300 dpi) and
// "image/svg+xml" (SelectionAsSvg).
void AddSelectionFormats(const TEinzelEtikett &label, QMimeData &data);

// Lets the clipboard copy offer SelectionAsBitmap and AddSelectionFormats
// besides the figures (done when the program starts; calling it again does
// no harm).
void InstallSelectionBitmap();
