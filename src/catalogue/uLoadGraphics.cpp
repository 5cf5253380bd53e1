/*
 * Turns picture files into QImages. CurrentOptions reads the GIF setting and the screen size.
 * LoadPictureFile draws metafiles through TZKMetaFile and hands every other file to
 * LoadBitmapFile, which decodes through PictureDecoder and shrinks oversized results with FitInto.
 * An unreadable file gives the DrawMissingPicture placeholder instead of a null image, so callers
 * always get something to show. StretchBitmapDIB draws a finished image onto a Surface.
 */
#include "catalogue/uLoadGraphics.h"

#include "catalogue/PictureDecoder.h"
#include "core/Errors.h"
#include "core/Rounding.h"
#include "core/UiServices.h"
#include "geometry/QPainterSurface.h"
#include "metafile/TZKMetaFile.h"
#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace uLoadGraphics {

namespace {

constexpr int kMetafileBox = 200;
constexpr int kPlaceholderSize = 50;

} // namespace

TLoadGraphicsOptions CurrentOptions()
{
    TLoadGraphicsOptions options;
    TZKRegIniFile settings;
    // Only the exact value 1 allows GIF; a missing key reads as 0.
    options.gifAllowed = settings.ReadInteger(RegSection::Allgemein, RegKey::GIF, 0) == 1;
    options.screen = PictureDecoder::ScreenSize();
    return options;
}

QSizeF FitInto(const QSizeF &size, const QSizeF &max)
{
    const double w = size.width();
    const double h = size.height();
    // Also refuses NaN: a size without area has no proportions to keep.
    if (!(w > 0 && h > 0 && max.width() > 0 && max.height() > 0) || !std::isfinite(w) || !std::isfinite(h) ||
        !std::isfinite(max.width()) || !std::isfinite(max.height()))
        return size;
    // The larger ratio decides, so the result touches max on that side: 400 x 100 into 200 x 200
    // gives factor 2 and 200 x 50, while 50 x 25 gives factor 0.25 and 200 x 100.
    const double factor = std::max(w / max.width(), h / max.height());
    return {w / factor, h / factor};
}

QSize FitInto(int width, int height, int maxWidth, int maxHeight)
{
    if (width <= 0 || height <= 0 || maxWidth <= 0 || maxHeight <= 0)
        return {width, height};
    const QSizeF fitted = FitInto(QSizeF(width, height), QSizeF(maxWidth, maxHeight));
    // Rounding half to even gives whole pixels: 300 x 101 into 200 x 200 fits as 200 x 67.33,
    // which becomes 200 x 67.
    return {Rounding::RoundHalfEven(fitted.width()), Rounding::RoundHalfEven(fitted.height())};
}

QImage DrawMissingPicture()
{
    QImage image(kPlaceholderSize, kPlaceholderSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Width 0 is Qt's cosmetic one-pixel pen, and drawing to size - 1 keeps the frame and
    // diagonals inside the image.
    p.setPen(QPen(Qt::black, 0));
    const int last = kPlaceholderSize - 1;
    p.drawRect(0, 0, last, last);
    p.drawLine(0, 0, last, last);
    p.drawLine(last, 0, 0, last);
    p.end();
    return image;
}

QImage LoadBitmapFile(const QString &fileName, const TLoadGraphicsOptions &options)
{
    TWaitCursor wait;
    QByteArray bytes;
    if (!PictureDecoder::ReadFileBytes(fileName, bytes))
        return DrawMissingPicture();
    QImage image = PictureDecoder::DecodeRaster(bytes, options.gifAllowed);
    if (image.isNull())
        return DrawMissingPicture();
    // A screen without area turns scaling off; with 1920 x 1080 the limit is 3840 x 2160, and a
    // 7680 x 1080 picture becomes 3840 x 540.
    const QSize limit = options.screen * 2;
    if (limit.width() > 0 && limit.height() > 0 &&
        (image.width() > limit.width() || image.height() > limit.height())) {
        const QSize fitted = FitInto(image.width(), image.height(), limit.width(), limit.height());
        // The fitted size already keeps the proportions, so Qt need not keep them again.
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Scaling can fail to allocate, which also gives the placeholder.
        if (image.isNull())
            return DrawMissingPicture();
    }
    return image;
}

QImage LoadBitmapFile(const QString &fileName)
{
    return LoadBitmapFile(fileName, CurrentOptions());
}

QImage LoadPictureFile(const QString &fileName, const TLoadGraphicsOptions &options)
{
    QByteArray bytes;
    if (!PictureDecoder::ReadFileBytes(fileName, bytes))
        return DrawMissingPicture();
    if (!PictureDecoder::IsMetafile(bytes))
        return LoadBitmapFile(fileName, options);
    TZKMetaFile metafile;
    try {
        metafile.LoadFromBytes(bytes);
    } catch (const ERavelinError &) {
        return DrawMissingPicture();
    }
    if (metafile.IsEmpty())
        return DrawMissingPicture();
    const QSize size = FitInto(metafile.Width(), metafile.Height(), kMetafileBox, kMetafileBox);
    // A flat metafile can round to 0 on one side, e.g. 1000 x 1 fits as 200 x 0.2 and rounds to 0,
    // so each side is kept at least 1 pixel.
    QImage image(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The surface lives in its own block, so it is gone before the image is returned.
        QPainterSurface surface(&image);
        metafile.PlayOn(surface, image.width() / 2, image.height() / 2, image.width(), image.height(), 0.0f);
    }
    return image;
}

QImage LoadPictureFile(const QString &fileName)
{
    return LoadPictureFile(fileName, CurrentOptions());
}

bool StretchBitmapDIB(Surface &surface, const QImage &bitmap, int left, int top, int right, int bottom)
{
    // Dropping the alpha channel would turn transparent parts black.
    const QImage colour = bitmap.isNull() ? QImage()
                                          : bitmap.convertToFormat(bitmap.hasAlphaChannel()
                                                                       ? QImage::Format_ARGB32_Premultiplied
                                                                       : QImage::Format_RGB32);
    // A null input and a failed conversion both beep and draw nothing.
    if (colour.isNull()) {
        UiServices().Beep();
        return false;
    }
    surface.StretchImage(TRect(left, top, right, bottom), colour, colour.rect());
    return true;
}

} // namespace uLoadGraphics
