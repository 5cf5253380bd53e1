#pragma once
// Loading picture files into bitmaps for the picture catalogue and the
// editor: raster files decoded by content (GIF only when the setting allows
// it), metafiles rendered into a small bitmap, the placeholder for pictures
// that cannot be read, and fitting sizes into a box.
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

class Surface;

namespace uLoadGraphics {

struct TLoadGraphicsOptions {
    // "Allgemein"/"GIF" is 1.
    bool gifAllowed = false;
    // Pictures are scaled down into twice this size.
    QSize screen{1920, 1080};
};

// The options from the settings and the screen (PictureDecoder::ScreenSize).
TLoadGraphicsOptions CurrentOptions();

// The picture of a raster file, recognised by its content whatever its
// extension (".BMT" and ".BML" files are Windows bitmaps by another name),
// scaled with FitInto into twice the screen size when it is larger; the
// missing-picture placeholder when no reader accepts the file.
QImage LoadBitmapFile(const QString &fileName, const TLoadGraphicsOptions &options);
QImage LoadBitmapFile(const QString &fileName);

// Metafiles (by content) drawn centred and unrotated into a white bitmap of
// their size fitted into 200 x 200; every other file as LoadBitmapFile.
QImage LoadPictureFile(const QString &fileName, const TLoadGraphicsOptions &options);
QImage LoadPictureFile(const QString &fileName);

// Draws the bitmap stretched into the rectangle: as 24-bit colour, or with
// its transparency when it has an alpha channel; a beep and false when it
// cannot be converted.
bool StretchBitmapDIB(Surface &surface, const QImage &bitmap, int left, int top, int right, int bottom);

// 50 x 50, white, with a black frame and both diagonals.
QImage DrawMissingPicture();

// width x height scaled (and rounded) so that it touches the maximum on one
// side and keeps its proportions; smaller sizes are enlarged. A size or
// maximum without area is returned unchanged.
QSize FitInto(int width, int height, int maxWidth, int maxHeight);
// The same without rounding (millimetres).
QSizeF FitInto(const QSizeF &size, const QSizeF &max);

} // namespace uLoadGraphics
