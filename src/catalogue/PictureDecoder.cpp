/*
 * Decodes picture bytes held in memory into a QImage by testing their content in a fixed order.
 * Oversized data, metafiles and (when not allowed) GIFs are refused. PCX goes to its own reader
 * and everything else to Qt's readers. A "BM" file that Qt rejects is retried as a packed bitmap
 * after its 14-byte header. ScreenSize answers from the file-local g_screenSize once SetScreenSize
 * has stored a value there.
 */
#include "catalogue/PictureDecoder.h"

#include "catalogue/TPCXReader.h"
#include "metafile/PackedDib.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <cstring>

namespace {

// Set by SetScreenSize; while it holds a value, ScreenSize returns it without asking any screen.
std::optional<QSize> g_screenSize;

// Little-endian 32-bit read at byte offset at; the caller must already have checked that at + 4
// bytes lie inside d.
uint32_t U32At(const QByteArray &d, int at)
{
    const auto *p = reinterpret_cast<const uint8_t *>(d.constData()) + at;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

QImage ReadWithQt(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    // The buffer has no file name, so the format comes from the bytes alone. The allocation limit
    // makes an oversized picture fail instead of allocating, and auto-transform stays off so
    // orientation tags are ignored.
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(PictureDecoder::kAllocationLimitMB);
    reader.setAutoTransform(false);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace

bool PictureDecoder::IsEnhancedMetafile(const QByteArray &data)
{
    // The 88-byte size test comes first, so both reads (at offsets 0 and 40) stay inside the data.
    return data.size() >= 88 && U32At(data, 0) == 1 && U32At(data, 40) == 0x464D4520u;
}

bool PictureDecoder::IsMetafile(const QByteArray &data)
{
    return (data.size() >= 22 && U32At(data, 0) == 0x9AC6CDD7u) || IsEnhancedMetafile(data);
}

bool PictureDecoder::IsGif(const QByteArray &data)
{
    return data.startsWith("GIF87a") || data.startsWith("GIF89a");
}

QImage PictureDecoder::OnWhite(const QImage &image)
{
    if (image.isNull() || !image.hasAlphaChannel())
        return image;
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB) {
        QImage out = image;
        QVector<QRgb> colours = out.colorTable();
        for (QRgb &c : colours) {
            const int a = qAlpha(c);
            // Blends each palette colour over white with rounding: alpha 128 on black gives (0 +
            // 255 × 127 + 127) / 255 = 127, alpha 0 gives 255, and alpha 255 keeps the colour.
            auto blend = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
            c = qRgb(blend(qRed(c)), blend(qGreen(c)), blend(qBlue(c)));
        }
        out.setColorTable(colours);
        return out;
    }
    QImage out(image.size(), QImage::Format_RGB32);
    if (out.isNull())
        return {};
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    p.end();
    return out;
}

QImage PictureDecoder::DecodeRaster(const QByteArray &data, bool allowGif)
{
    // Empty data and data beyond the byte limit are refused before any reader sees them.
    if (data.isEmpty() || qint64(data.size()) > kAllocationLimitBytes)
        return {};
    if (IsGif(data) && !allowGif)
        return {};
    if (IsMetafile(data))
        return {};
    if (TPCXReader::IsPcx(data))
        return TPCXReader::Read(data);
    QImage image = ReadWithQt(data);
    // The size test leaves at least one byte after the 14-byte file header.
    if (image.isNull() && data.size() > 14 && data.startsWith("BM")) {
        // A Windows bitmap Qt refuses: the packed bitmap after the file header.
        const auto *p = reinterpret_cast<const uint8_t *>(data.constData());
        image =
            PackedDib::Decode(std::span<const uint8_t>(p + 14, static_cast<std::size_t>(data.size() - 14)),
                              nullptr, PackedDib::ColorUsage::Rgb, kAllocationLimitBytes / 4);
    }
    // Transparent parts stay transparent; premultiplied is what painting
    // draws from without converting the picture each time.
    if (!image.isNull() && image.hasAlphaChannel() && image.depth() == 32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

bool PictureDecoder::TiffSupported()
{
    return QImageReader::supportedImageFormats().contains("tiff");
}

bool PictureDecoder::ReadFileBytes(const QString &fileName, QByteArray &data)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The size is checked before reading, so an oversized file is never loaded.
    if (file.size() > kAllocationLimitBytes)
        return false;
    data = file.readAll();
    return file.error() == QFileDevice::NoError;
}

QSize PictureDecoder::ScreenSize()
{
    if (g_screenSize)
        return *g_screenSize;
    // Only a QGuiApplication has screens; a plain core application, or none, gets the 1920 x 1080
    // default.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            // Logical geometry times the device pixel ratio: 1280 x 720 at ratio 1.5 gives 1920 x
            // 1080.
            const QSize size = screen->geometry().size() * screen->devicePixelRatio();
            if (size.width() > 0 && size.height() > 0)
                return size;
        }
    }
    return {1920, 1080};
}

void PictureDecoder::SetScreenSize(std::optional<QSize> size)
{
    g_screenSize = size;
}
