/*
 * Keeps a raster picture as the file bytes it came from, the decoded picture at orientation 0, and
 * lazily turned copies. Loading goes through PictureDecoder; bytes no reader accepts are kept as a
 * whole stream image, which StreamImage returns unchanged. Draw turns a quarter-turn angle and a
 * millimetre box into device pixels and records the orientation with TurnTo. It then hands off to
 * DrawScreen, which reduces first and turns only the small copy, or to DrawPrint, which turns the
 * whole picture through Picture and keeps one reduced copy per size.
 */
#include "catalogue/TCDVRotate90DIB.h"

#include "catalogue/PictureDecoder.h"
#include "catalogue/TBMPWriter.h"
#include "core/TByteWriter.h"
#include "core/UiServices.h"
#include "core/Win1252.h"
#include "geometry/Surface.h"
#include "geometry/TScaleCanvas.h"

#include <QFileInfo>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Reductions by more than this factor are resampled; smaller ones take the
// nearest pixel.
constexpr int kResampleFactor = 4;

// Builds the layout LoadFromStream reads back: the extension length as int32, the extension, then
// the file bytes unchanged.
QByteArray StreamImageOf(const QByteArray &extension, const QByteArray &bytes)
{
    TByteWriter out;
    out.WriteI32(static_cast<int32_t>(extension.size()));
    out.WriteBytes(extension);
    out.WriteBytes(bytes);
    return out.TakeData();
}

// Format_RGB32 spends 32 bits per pixel but carries 24 bits of colour, so it reports 24 like the
// packed RGB formats; other formats give their own depth.
int DepthOf(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
        return 24;
    default:
        return image.depth();
    }
}

} // namespace

namespace {

// Quarter turns by plain loops over the rows: much faster than a general
// transform for the whole picture. Pixels of `bytes` bytes each; tiles keep
// the column reads in the cache.
template <typename Pixel> void TurnPixels(const QImage &src, QImage &dst, int d)
{
    constexpr int kTile = 64;
    const int w = src.width();
    const int h = src.height();
    const qsizetype srcStride = src.bytesPerLine();
    const qsizetype dstStride = dst.bytesPerLine();
    const uchar *s = src.constBits();
    uchar *t = dst.bits();
    // Works in 64 x 64 tiles so that the scattered destination writes of one tile touch only a few
    // cache lines.
    for (int y0 = 0; y0 < h; y0 += kTile) {
        const int y1 = std::min(h, y0 + kTile);
        for (int x0 = 0; x0 < w; x0 += kTile) {
            const int x1 = std::min(w, x0 + kTile);
            for (int y = y0; y < y1; ++y) {
                const auto *row = reinterpret_cast<const Pixel *>(s + y * srcStride);
                for (int x = x0; x < x1; ++x) {
                    // Clockwise: (x, y) goes to (h - 1 - y, x); 180: (w - 1 - x,
                    // h - 1 - y); 270: (y, w - 1 - x).
                    int tx, ty;
                    // Example for w = 3, h = 2 at 90: source (0, 0) lands at (1, 0) and source (2,
                    // 1) at (0, 2) in the 2-wide, 3-tall result.
                    if (d == 90) {
                        tx = h - 1 - y;
                        ty = x;
                    } else if (d == 180) {
                        tx = w - 1 - x;
                        ty = h - 1 - y;
                    } else {
                        tx = y;
                        ty = w - 1 - x;
                    }
                    // The Pixel type sets the copy width, so one loop serves 1-, 2-, 3- and 4-byte
                    // pixels; rows are addressed through bytesPerLine, which skips padding.
                    reinterpret_cast<Pixel *>(t + ty * dstStride)[tx] = row[x];
                }
            }
        }
    }
}

struct Pixel24 {
    uchar b[3];
};

} // namespace

QImage TCDVRotate90DIB::Turned(const QImage &image, int degrees)
{
    // Brings any angle into 0 to 359: -90 gives 270 and 450 gives 90.
    const int d = ((degrees % 360) + 360) % 360;
    if (d == 0 || image.isNull())
        return image;
    // Two-colour pictures turn as palette pictures (Qt turns those exactly)
    // and go back to one bit.
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
        const QImage turned =
            image.convertToFormat(QImage::Format_Indexed8).transformed(QTransform().rotate(d));
        // Returns to the original one-bit format with the original table, so the colours are
        // unchanged.
        return turned.convertToFormat(image.format(), image.colorTable());
    }
    const int depth = image.depth();
    if (depth != 32 && depth != 24 && depth != 16 && depth != 8)
        return image.transformed(QTransform().rotate(d));
    const bool sideways = d == 90 || d == 270;
    QImage out(sideways ? image.height() : image.width(), sideways ? image.width() : image.height(),
               image.format());
    if (out.isNull())
        return {};
    // Palette and resolution carry over, so the turned pixels index the same colours.
    out.setColorTable(image.colorTable());
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    switch (depth) {
    case 32:
        TurnPixels<quint32>(image, out, d);
        break;
    case 24:
        TurnPixels<Pixel24>(image, out, d);
        break;
    case 16:
        TurnPixels<quint16>(image, out, d);
        break;
    default:
        TurnPixels<quint8>(image, out, d);
        break;
    }
    return out;
}

void TCDVRotate90DIB::Clear()
{
    m_extension.clear();
    m_bytes.clear();
    m_unreadable.clear();
    m_picture = QImage();
    m_turned = QImage();
    m_turnedOrientation = 0;
    m_size = QSize(0, 0);
    m_depth = 0;
    m_orientation = 0;
    m_screenBase = QImage();
    m_screenCache = QImage();
    // Marked stale so the next DrawScreen rebuilds; an orientation of -1 matches no real one, so
    // the print cache is rebuilt too.
    m_screenStale = true;
    m_printCache = QImage();
    m_printCacheSize = QSize();
    m_printCacheOrientation = -1;
}

void TCDVRotate90DIB::TakePicture(const QImage &image)
{
    m_picture = image;
    m_turned = image;
    m_turnedOrientation = 0;
    m_size = image.size();
    m_depth = DepthOf(image);
    m_orientation = 0;
    m_screenStale = true;
}

bool TCDVRotate90DIB::LoadFromFile(const QString &fileName)
{
    Clear();
    QByteArray bytes;
    if (!PictureDecoder::ReadFileBytes(fileName, bytes))
        return false;
    const QString suffix = QFileInfo(fileName).suffix();
    // The suffix becomes "." plus the suffix encoded as Windows-1252 bytes; a file without a
    // suffix gets an empty extension.
    const QByteArray extension = suffix.isEmpty() ? QByteArray() : Win1252::Encode(QLatin1Char('.') + suffix);
    if (!LoadFromBytes(extension, bytes)) {
        // Clears again to drop the unreadable stream image LoadFromBytes kept, so a failed file
        // load leaves the object empty.
        Clear();
        return false;
    }
    return true;
}

bool TCDVRotate90DIB::LoadFromBytes(const QByteArray &extension, const QByteArray &bytes)
{
    Clear();
    const QImage image = PictureDecoder::DecodeRaster(bytes);
    if (image.isNull()) {
        // The bytes that failed are wrapped as a stream image so that StreamImage writes them
        // back.
        m_unreadable = StreamImageOf(extension, bytes);
        return false;
    }
    m_extension = extension;
    m_bytes = bytes;
    TakePicture(image);
    return true;
}

bool TCDVRotate90DIB::LoadFromStream(const QByteArray &streamImage)
{
    Clear();
    if (streamImage.isEmpty())
        return true;
    bool ok = streamImage.size() >= 4;
    int32_t length = -1;
    if (ok) {
        const auto *p = reinterpret_cast<const uint8_t *>(streamImage.constData());
        length = static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) |
                                      (uint32_t(p[3]) << 24));
        // L must fit in the bytes after its own four. A 10-byte stream allows L up to 6; with L =
        // 4 the extension is bytes 4 to 7 and the file is bytes 8 and 9. A set top bit makes L
        // negative and fails the test.
        ok = length >= 0 && qint64(length) <= qint64(streamImage.size()) - 4;
    }
    if (ok) {
        const QByteArray extension = streamImage.mid(4, length);
        const QByteArray bytes = streamImage.mid(4 + length);
        ok = LoadFromBytes(extension, bytes);
    }
    if (!ok) {
        Clear();
        // Kept exactly as it came, so saving gives it back.
        m_unreadable = streamImage;
    }
    return ok;
}

QByteArray TCDVRotate90DIB::StreamImage() const
{
    if (!m_unreadable.isEmpty())
        return m_unreadable;
    if (m_picture.isNull())
        return {};
    if (!m_bytes.isEmpty())
        return StreamImageOf(m_extension, m_bytes);
    // Reached only by pictures without file bytes, such as those from SetDIB: the orientation-0
    // picture is written as a bitmap file.
    return StreamImageOf(QByteArrayLiteral(".bmp"), TBMPWriter::Write(Upright()));
}

void TCDVRotate90DIB::SaveToStream(TByteWriter &out) const
{
    out.WriteBytes(StreamImage());
}

void TCDVRotate90DIB::Assign(const TCDVRotate90DIB &other)
{
    if (&other == this)
        return;
    // Clear resets the screen and print caches, which are not copied, so the copy rebuilds them
    // the first time it draws.
    Clear();
    m_extension = other.m_extension;
    m_bytes = other.m_bytes;
    m_unreadable = other.m_unreadable;
    m_picture = other.m_picture;
    m_turned = other.m_turned;
    m_turnedOrientation = other.m_turnedOrientation;
    m_size = other.m_size;
    m_depth = other.m_depth;
    m_orientation = other.m_orientation;
}

void TCDVRotate90DIB::SetDIB(const QImage &image)
{
    Clear();
    // Clear runs first and leaves no file bytes, so StreamImage later writes this picture as a
    // bitmap.
    const QImage picture = PictureDecoder::OnWhite(image);
    if (picture.isNull())
        return;
    TakePicture(picture);
}

const QImage &TCDVRotate90DIB::Picture() const
{
    // The turned copy is rebuilt only when the orientation has changed since it was made; mutable
    // lets this const accessor fill it.
    if (m_turnedOrientation != m_orientation) {
        TWaitCursor wait;
        // Always from orientation 0, so no turn adds up.
        m_turned = Turned(m_picture, m_orientation);
        m_turnedOrientation = m_orientation;
    }
    return m_turned;
}

void TCDVRotate90DIB::TurnTo(int orientation)
{
    // An unchanged orientation keeps the screen cache; Picture and DrawPrint compare orientations
    // on their own.
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    m_screenStale = true;
}

void TCDVRotate90DIB::Draw(TScaleCanvas &canvas, double angle, float centreX, float centreY, float width,
                           float height)
{
    if (m_picture.isNull() || !(width != 0.0f) || !(height != 0.0f) || !std::isfinite(angle) ||
        !std::isfinite(width) || !std::isfinite(height))
        return;
    // Example: -90 gives fmod -90, then 270, and 450 gives 90. An angle of 45.5 fails the
    // whole-number test, and 45 fails the quarter-turn test.
    double a = std::fmod(angle, 360.0);
    if (a < 0)
        a += 360.0;
    const long rounded = std::lround(a);
    if (std::abs(a - double(rounded)) > 1e-6)
        return;
    const int turn = int(rounded % 360);
    if (turn % 90 != 0)
        return;

    const bool sideways = turn == 90 || turn == 270;
    // At 90 and 270 the box's sides swap so the turned picture fills it: a 40 x 20 mm box at 90
    // degrees spans 20 mm across and 40 mm down.
    const float hw = (sideways ? height : width) / 2.0f;
    const float hh = (sideways ? width : height) / 2.0f;
    const QRect box = QRect(QPoint(canvas.MMToPixelX(centreX - hw), canvas.MMToPixelY(centreY - hh)),
                            QPoint(canvas.MMToPixelX(centreX + hw), canvas.MMToPixelY(centreY + hh)))
                          .normalized();
    // QRect's right edge is inclusive: the box is left ... right - 1.
    const QRect deviceBox(box.left(), box.top(), box.width() - 1, box.height() - 1);
    if (deviceBox.width() <= 0 || deviceBox.height() <= 0)
        return;

    TurnTo(turn);
    const SurfaceTarget target = canvas.GetSurface()->Caps().target;
    // Printers, PDF and recording surfaces take the full-resolution path; every other target draws
    // from the screen copy.
    if (target == SurfaceTarget::Printer || target == SurfaceTarget::Pdf || target == SurfaceTarget::Recorder)
        DrawPrint(canvas, deviceBox);
    else
        DrawScreen(canvas, deviceBox);
}

void TCDVRotate90DIB::DrawScreen(TScaleCanvas &canvas, const QRect &box)
{
    const QSize screen = PictureDecoder::ScreenSize();
    const bool sideways = m_orientation == 90 || m_orientation == 270;
    // The source as turned.
    const int sw = sideways ? m_picture.height() : m_picture.width();
    const int sh = sideways ? m_picture.width() : m_picture.height();
    // Adding 1 restores the box's pixel count; the copy is no larger than the box, the turned
    // picture or the screen. Example: a 4000 x 3000 picture at 90 gives sw 3000 and sh 4000, so a
    // 300 x 400 box gives w 300 and h 400.
    const int w = std::max(1, std::min({box.width() + 1, sw, screen.width()}));
    const int h = std::max(1, std::min({box.height() + 1, sh, screen.height()}));
    if (m_screenStale || m_screenCache.size() != QSize(w, h)) {
        // Reduced unturned, then only the reduced copy is turned.
        const QSize base = sideways ? QSize(h, w) : QSize(w, h);
        if (m_screenBase.size() != base) {
            if (base == m_picture.size()) {
                m_screenBase = m_picture;
            } else {
                // Smooth scaling is used only past a factor of 4 in either direction: 3000 / 300 =
                // 10 resamples, while 1000 / 300 = 3 takes the nearest pixels.
                const bool resample = sw / w > kResampleFactor || sh / h > kResampleFactor;
                m_screenBase = m_picture.scaled(base, Qt::IgnoreAspectRatio,
                                                resample ? Qt::SmoothTransformation : Qt::FastTransformation);
            }
        }
        m_screenCache = Turned(m_screenBase, m_orientation);
        m_screenStale = false;
    }
    if (m_screenCache.isNull())
        return;
    Surface *surface = canvas.GetSurface();
    // The previous stretch mode is put back after the copy, so later drawing on the surface is
    // unaffected.
    const int previous = surface->GetStretchMode();
    surface->SetStretchMode(StretchMode::ColorOnColor);
    surface->StretchImage(TRect::FromQRect(box), m_screenCache, m_screenCache.rect());
    surface->SetStretchMode(previous);
}

void TCDVRotate90DIB::DrawPrint(TScaleCanvas &canvas, const QRect &box)
{
    const QImage &picture = Picture();
    const int sw = picture.width();
    const int sh = picture.height();
    const int dw = box.width();
    const int dh = box.height();
    Surface *surface = canvas.GetSurface();
    const int previous = surface->GetStretchMode();
    surface->SetStretchMode(StretchMode::ColorOnColor);
    // A box at least as large as the turned picture draws it whole; only reductions use the cache.
    if (dw >= sw && dh >= sh) {
        surface->StretchImage(TRect::FromQRect(box), picture, picture.rect());
    } else {
        // One reduced copy per size and orientation: the same image drawn
        // again is the same image object in a PDF. The same box lands one
        // pixel wider or taller at other places on a sheet (its edges are
        // rounded), so a copy within a pixel of the size serves too; a new
        // copy for each would store the picture once per label.
        const QSize size(std::min(sw, dw), std::min(sh, dh));
        // Example: a cached 300 x 200 copy still serves a 301 x 200 box, while a 302-wide box
        // rebuilds it.
        const bool sameSize = std::abs(m_printCacheSize.width() - size.width()) <= 1 &&
                              std::abs(m_printCacheSize.height() - size.height()) <= 1;
        if (m_printCache.isNull() || !sameSize || m_printCacheOrientation != m_orientation) {
            m_printCache = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_printCacheSize = size;
            m_printCacheOrientation = m_orientation;
        }
        if (!m_printCache.isNull())
            surface->StretchImage(TRect::FromQRect(box), m_printCache, m_printCache.rect());
    }
    surface->SetStretchMode(previous);
}
