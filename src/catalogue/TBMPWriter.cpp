/*
 * Serialises a QImage as an uncompressed Windows bitmap in memory. BitsFor chooses 1, 8 or 24
 * bits, and Write brings the picture to that depth with an opaque colour table. Write then emits
 * the two headers, the table and the padded rows through TByteWriter.
 */
#include "catalogue/TBMPWriter.h"

#include "core/TByteWriter.h"

#include <QPainter>
#include <QVector>
#include <cstring>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

// Paints the picture over a white RGB32 image, so transparent pixels become white; used only on
// the 24-bit path.
QImage OnWhite(const QImage &image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    p.end();
    return out;
}

// Blends each palette entry over white by its alpha; opaque entries are left as they are.
QVector<QRgb> OpaqueOnWhite(QVector<QRgb> colours)
{
    for (QRgb &c : colours) {
        const int a = qAlpha(c);
        if (a == 255)
            continue;
        auto blend = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
        c = qRgb(blend(qRed(c)), blend(qGreen(c)), blend(qBlue(c)));
    }
    return colours;
}

} // namespace

int TBMPWriter::BitsFor(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        return 8;
    default:
        return 24;
    }
}

QByteArray TBMPWriter::Write(const QImage &source)
{
    if (source.isNull())
        return {};
    const int bits = BitsFor(source);
    QImage image;
    QVector<QRgb> colours;
    if (bits == 1) {
        image = source.convertToFormat(QImage::Format_Mono);
        colours = OpaqueOnWhite(image.colorTable());
        // The table is made exactly two entries: an empty one gets black then white, and a
        // one-entry table gets white added.
        while (colours.size() < 2)
            colours.append(colours.isEmpty() ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        colours.resize(2);
    } else if (bits == 8) {
        if (source.format() == QImage::Format_Grayscale8) {
            image = source;
            // Grey pictures have no colour table, so a 256-step grey ramp stands in and pixel
            // values index it directly.
            for (int i = 0; i < 256; ++i)
                colours.append(qRgb(i, i, i));
        } else {
            image = source;
            colours = OpaqueOnWhite(image.colorTable());
            if (colours.isEmpty())
                colours.append(qRgb(0, 0, 0));
            // An 8-bit index reaches only 256 entries.
            if (colours.size() > 256)
                colours.resize(256);
        }
    } else {
        image = source.hasAlphaChannel() ? OnWhite(source) : source.convertToFormat(QImage::Format_RGB32);
    }

    const int width = image.width();
    const int height = image.height();
    // Rows are padded to whole 32-bit words: width 10 at 1 bit gives 4 bytes, and width 3 at 24
    // bits gives (72 + 31) / 32 = 3 words, 12 bytes.
    const qint64 stride = ((qint64(width) * bits + 31) / 32) * 4;
    const qint64 imageSize = stride * height;
    const qint64 offset = kFileHeaderSize + kInfoHeaderSize + 4 * qint64(colours.size());
    const qint64 fileSize = offset + imageSize;
    // The file size field is 32 bits wide; a larger file gives an empty result.
    if (fileSize > 0x7FFFFFFF)
        return {};

    TByteWriter out;
    out.WriteU8('B');
    out.WriteU8('M');
    out.WriteU32(static_cast<uint32_t>(fileSize));
    out.WriteU16(0);
    out.WriteU16(0);
    out.WriteU32(static_cast<uint32_t>(offset));
    out.WriteU32(kInfoHeaderSize);
    out.WriteI32(width);
    out.WriteI32(height);
    out.WriteU16(1);
    out.WriteU16(static_cast<uint16_t>(bits));
    out.WriteU32(0); // BI_RGB
    out.WriteU32(static_cast<uint32_t>(imageSize));
    out.WriteI32(image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 3780);
    out.WriteI32(image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 3780);
    out.WriteU32(bits == 24 ? 0u : static_cast<uint32_t>(colours.size()));
    out.WriteU32(0);
    for (QRgb c : colours) {
        out.WriteU8(static_cast<uint8_t>(qBlue(c)));
        out.WriteU8(static_cast<uint8_t>(qGreen(c)));
        out.WriteU8(static_cast<uint8_t>(qRed(c)));
        out.WriteU8(0);
    }

    QByteArray row(static_cast<qsizetype>(stride), '\0');
    // BMP stores rows bottom-up, so the last scan line is written first.
    for (int y = height - 1; y >= 0; --y) {
        const uchar *line = image.constScanLine(y);
        // Cleared for every row, so the padding bytes are always zero.
        row.fill('\0');
        auto *dst = reinterpret_cast<uchar *>(row.data());
        if (bits == 24) {
            const auto *px = reinterpret_cast<const QRgb *>(line);
            for (int x = 0; x < width; ++x) {
                dst[3 * x] = static_cast<uchar>(qBlue(px[x]));
                dst[3 * x + 1] = static_cast<uchar>(qGreen(px[x]));
                dst[3 * x + 2] = static_cast<uchar>(qRed(px[x]));
            }
        } else if (bits == 8) {
            std::memcpy(dst, line, static_cast<std::size_t>(width));
        } else {
            // Format_Mono keeps the first pixel in the top bit, as BMP does.
            std::memcpy(dst, line, static_cast<std::size_t>((width + 7) / 8));
            if (width % 8)
                dst[width / 8] &= static_cast<uchar>(0xFF << (8 - width % 8));
        }
        out.WriteBytes(row);
    }
    return out.TakeData();
}
