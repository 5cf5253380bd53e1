/*
 * Decodes an in-memory device-independent bitmap without a file header into a QImage. ReadHeader
 * checks the header block, reads masks and colour table, and records where the pixel bits start.
 * DecodeWith then hands the bits to the image reader for JPEG and PNG, to DecodeRle for run-length
 * data, or to DecodeRows for plain and bit-field rows. Any failed check yields a null image, and
 * maxPixels bounds the pixel count before pixels are allocated.
 */
#include "metafile/PackedDib.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <bit>
#include <vector>

namespace {

// Compression codes of the bitmap info header: uncompressed, RLE8, RLE4, bit fields, embedded
// JPEG, embedded PNG, alpha bit fields.
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiJpeg = 4;
constexpr uint32_t kBiPng = 5;
constexpr uint32_t kBiAlphaBitfields = 6;

uint16_t U16(std::span<const uint8_t> d, size_t at)
{
    return static_cast<uint16_t>(d[at] | (d[at + 1] << 8));
}
uint32_t U32(std::span<const uint8_t> d, size_t at)
{
    return uint32_t(d[at]) | (uint32_t(d[at + 1]) << 8) | (uint32_t(d[at + 2]) << 16) |
           (uint32_t(d[at + 3]) << 24);
}

struct Masks {
    uint32_t r = 0, g = 0, b = 0, a = 0;
};

// One channel of a bit-field pixel, scaled to 0 ... 255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    explicit Channel(uint32_t m) : mask(m)
    {
        if (m != 0) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    int Get(uint32_t v) const
    {
        if (max == 0)
            return 0;
        // Rounded scaling to 0 ... 255. Example: mask 0x7C00 has shift 10 and max 31; raw 31 gives
        // (7905 + 15) / 31 = 255, raw 16 gives (4080 + 15) / 31 = 132. The 64-bit product keeps a
        // full 32-bit mask from overflowing.
        return static_cast<int>((uint64_t((v & mask) >> shift) * 255 + max / 2) / max);
    }
};

// Everything the header block says, checked.
struct Header {
    PackedDibInfo info;
    Masks masks;
    bool hasMasks = false;
    std::vector<QRgb> colors;
};

bool ReadHeader(std::span<const uint8_t> data, Header &h, PackedDib::ColorUsage usage)
{
    PackedDibInfo &info = h.info;
    if (data.size() < 4)
        return false;
    const uint32_t size = U32(data, 0);
    size_t entrySize = 4;
    int64_t width = 0;
    int64_t height = 0;
    uint32_t colorsUsed = 0;
    size_t pos = 0;
    // A 12-byte core header has 16-bit sizes, 3-byte colour entries and no compression field; the
    // info-header family from 40 to 1024 bytes has signed 32-bit sizes.
    if (size == 12) {
        if (data.size() < 12)
            return false;
        width = U16(data, 4);
        height = U16(data, 6);
        info.bitCount = U16(data, 10);
        info.compression = kBiRgb;
        entrySize = 3;
        pos = 12;
    } else if (size >= 40 && size <= 1024) {
        if (data.size() < size)
            return false;
        width = static_cast<int32_t>(U32(data, 4));
        height = static_cast<int32_t>(U32(data, 8));
        info.bitCount = U16(data, 14);
        info.compression = U32(data, 16);
        colorsUsed = U32(data, 32);
        pos = size;
        // Headers of 52 bytes or more carry the colour masks inside (alpha from 56). A 40-byte
        // header with bit-field compression has 12 or 16 bytes of masks after it, which shift
        // where the colour table starts.
        if (size >= 52) {
            h.masks = {U32(data, 40), U32(data, 44), U32(data, 48), 0};
            if (size >= 56)
                h.masks.a = U32(data, 52);
            h.hasMasks = true;
        } else if (info.compression == kBiBitfields || info.compression == kBiAlphaBitfields) {
            const size_t n = info.compression == kBiBitfields ? 12 : 16;
            if (data.size() < pos + n)
                return false;
            h.masks = {U32(data, pos), U32(data, pos + 4), U32(data, pos + 8),
                       n == 16 ? U32(data, pos + 12) : 0};
            h.hasMasks = true;
            pos += n;
        }
    } else {
        return false;
    }
    info.headerSize = static_cast<int>(size);
    // Width must be 1 ... 2^20, and height non-zero with magnitude at most 2^20; a negative height
    // marks top-down rows, kept as bottomUp false with a positive height.
    if (width <= 0 || height == 0 || width > 1 << 20 || height < -(1 << 20) || height > 1 << 20)
        return false;
    info.width = static_cast<int>(width);
    info.bottomUp = height > 0;
    info.height = static_cast<int>(height > 0 ? height : -height);

    const int bpp = info.bitCount;
    switch (info.compression) {
    case kBiRgb:
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
            return false;
        break;
    case kBiRle8:
        // Run-length data is accepted only for bottom-up bitmaps, with 8 or 4 bits per pixel to
        // match its kind.
        if (bpp != 8 || !info.bottomUp)
            return false;
        break;
    case kBiRle4:
        if (bpp != 4 || !info.bottomUp)
            return false;
        break;
    case kBiBitfields:
    case kBiAlphaBitfields:
        if (bpp != 16 && bpp != 32)
            return false;
        break;
    case kBiJpeg:
    case kBiPng:
        break;
    default:
        return false;
    }

    // The colour table: as many entries as the header says (a packed DIB
    // keeps them even where the pixels do not use them), at most 256 for
    // the indexed depths.
    int64_t count = colorsUsed;
    // Example: 8 bpp with colorsUsed 0 gives 256 entries; 24 bpp with colorsUsed 0 has no table.
    if (count == 0 && bpp <= 8 && bpp > 0)
        count = int64_t(1) << bpp;
    // Only the core header caps the count. An info header may list more entries than the depth can
    // index, and all of them are skipped, though only 1 << bpp are read.
    if (bpp <= 8 && bpp > 0 && count > (int64_t(1) << bpp) && entrySize == 3)
        count = int64_t(1) << bpp;
    if (usage == PackedDib::ColorUsage::PaletteIndexes)
        entrySize = 2;
    // The limit of 65536 keeps count x entrySize small before the size check; with palette indexes
    // each entry is a 16-bit index.
    if (count < 0 || count > 65536 || data.size() < pos + size_t(count) * entrySize)
        return false;
    info.colorCount = static_cast<int>(count);
    const int used = bpp <= 8 && bpp > 0 ? std::min<int>(info.colorCount, 1 << bpp) : 0;
    // The table always has 1 << bpp slots, black by default, so every index a pixel can hold is in
    // range: 4 bpp with colorsUsed 3 leaves slots 3 ... 15 black.
    h.colors.assign(bpp <= 8 && bpp > 0 ? size_t(1) << bpp : 0, qRgb(0, 0, 0));
    for (int i = 0; i < used; ++i) {
        const size_t at = pos + size_t(i) * entrySize;
        if (entrySize == 2) {
            // Palette indexes: no palette during playback, so grey levels.
            const int g = U16(data, at) & 0xFF;
            h.colors[i] = qRgb(g, g, g);
        } else {
            h.colors[i] = qRgb(data[at + 2], data[at + 1], data[at]);
        }
    }
    if (bpp == 1 && used == 0)
        h.colors = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    pos += size_t(count) * entrySize;
    // Pixel bits start after the header, any trailing masks and the whole colour table.
    info.bitsOffset = static_cast<int>(pos);
    return true;
}

QImage DecodeEmbedded(std::span<const uint8_t> bits, int64_t maxPixels)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(bits.data()),
                                               static_cast<qsizetype>(bits.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The size comes from the image header alone, so an oversize picture is refused before any
    // pixels are decoded.
    if (!size.isValid() || int64_t(size.width()) * size.height() > maxPixels)
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// Uncompressed rows, stored with each row padded to 4 bytes.
QImage DecodeRows(const Header &h, std::span<const uint8_t> bits)
{
    const PackedDibInfo &info = h.info;
    const int bpp = info.bitCount;
    // Example: width 3 at 24 bpp is 72 bits; (72 + 31) / 32 = 3 words, a stride of 12 bytes.
    const int64_t stride = ((int64_t(info.width) * bpp + 31) / 32) * 4;
    // All rows must be present; short data gives a null image.
    if (int64_t(bits.size()) < stride * info.height)
        return {};
    Masks masks = h.masks;
    const bool fields = info.compression == kBiBitfields || info.compression == kBiAlphaBitfields;
    // Without bit fields the 16-bit layout is 5-5-5, and the 32-bit one 8-8-8 with the top byte
    // ignored; alpha comes only from an explicit alpha mask.
    if (!fields) {
        if (bpp == 16)
            masks = {0x7C00, 0x03E0, 0x001F, 0};
        else
            masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    }
    const Channel cr(masks.r), cg(masks.g), cb(masks.b), ca(masks.a);
    bool alpha = (bpp == 16 || bpp == 32) && fields && masks.a != 0;
    QImage image(info.width, info.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    bool anyAlpha = false;
    for (int r = 0; r < info.height; ++r) {
        const uint8_t *row = bits.data() + stride * r;
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(info.bottomUp ? info.height - 1 - r : r));
        for (int x = 0; x < info.width; ++x) {
            switch (bpp) {
            case 1:
                // At 1 bpp the highest bit comes first; at 4 bpp the high nibble comes first.
                out[x] = h.colors[(row[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                out[x] = h.colors[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
                break;
            case 8:
                out[x] = h.colors[row[x]];
                break;
            case 24:
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default: {
                const uint32_t v = bpp == 16 ? uint32_t(row[2 * x] | (row[2 * x + 1] << 8))
                                             : uint32_t(row[4 * x]) | (uint32_t(row[4 * x + 1]) << 8) |
                                                   (uint32_t(row[4 * x + 2]) << 16) |
                                                   (uint32_t(row[4 * x + 3]) << 24);
                const int a = alpha ? ca.Get(v) : 255;
                anyAlpha = anyAlpha || a != 0;
                out[x] = qRgba(cr.Get(v), cg.Get(v), cb.Get(v), a);
                break;
            }
            }
        }
    }
    // An alpha mask whose values are all 0 means the writer left the byte
    // unused: the picture is opaque.
    if (alpha && !anyAlpha) {
        for (int y = 0; y < image.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] |= 0xFF000000u;
        }
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    return image;
}

// RLE8 and RLE4: runs, and escapes for the end of a line, the end of the
// bitmap, a jump and literal pixels. Pixels outside the bitmap are dropped;
// pixels the data never reaches keep colour 0.
QImage DecodeRle(const Header &h, std::span<const uint8_t> bits)
{
    const PackedDibInfo &info = h.info;
    const bool four = info.compression == kBiRle4;
    QImage image(info.width, info.height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(h.colors[0]);
    int64_t x = 0;
    int64_t y = 0; // from the bottom
    auto put = [&](int index) {
        // Writes outside the bitmap, after a jump or past a row end in literal mode, are dropped
        // but still advance x.
        if (x >= 0 && x < info.width && y >= 0 && y < info.height) {
            reinterpret_cast<QRgb *>(image.scanLine(static_cast<int>(info.height - 1 - y)))[x] =
                h.colors[index];
        }
        ++x;
    };
    size_t pos = 0;
    // Decoding ends at the end of data, above the top row, or at the end-of-bitmap escape.
    while (pos + 2 <= bits.size() && y < info.height) {
        const int count = bits[pos];
        const int value = bits[pos + 1];
        pos += 2;
        if (count > 0) {
            // A run repeats value count times, clipped at the row end. For RLE4 the two nibbles
            // alternate, so 05 12 gives pixels 1, 2, 1, 2, 1.
            for (int i = 0; i < count && x < info.width; ++i)
                put(four ? ((i & 1) ? value & 15 : value >> 4) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            // A jump needs two more bytes, dx and dy, both unsigned, so it can only move right or
            // up.
            if (pos + 2 > bits.size())
                break;
            x += bits[pos];
            y += bits[pos + 1];
            pos += 2;
        } else {
            // Literal mode: value pixels follow, packed two per byte for RLE4 and padded to an
            // even byte count. Example: RLE8 with 3 pixels uses 3 bytes plus 1 of padding; RLE4
            // with 5 uses 3 plus 1.
            const size_t bytes = four ? (size_t(value) + 1) / 2 : size_t(value);
            if (pos + bytes > bits.size())
                break;
            for (int i = 0; i < value; ++i) {
                const uint8_t b = bits[pos + (four ? size_t(i) / 2 : size_t(i))];
                put(four ? ((i & 1) ? b & 15 : b >> 4) : b);
            }
            pos += (bytes + 1) & ~size_t(1);
        }
    }
    return image;
}

QImage DecodeWith(const Header &h, std::span<const uint8_t> bits, int64_t maxPixels)
{
    const PackedDibInfo &info = h.info;
    // Embedded images apply maxPixels to their own declared size; the others apply it to the
    // header's width x height before allocating.
    if (info.compression == kBiJpeg || info.compression == kBiPng)
        return DecodeEmbedded(bits, maxPixels);
    if (int64_t(info.width) * info.height > maxPixels)
        return {};
    if (info.compression == kBiRle8 || info.compression == kBiRle4)
        return DecodeRle(h, bits);
    return DecodeRows(h, bits);
}

} // namespace

namespace PackedDib {

bool ReadInfo(std::span<const uint8_t> data, PackedDibInfo &info, ColorUsage usage)
{
    Header h;
    if (!ReadHeader(data, h, usage))
        return false;
    info = h.info;
    return true;
}

QImage Decode(std::span<const uint8_t> data, PackedDibInfo *info, ColorUsage usage, int64_t maxPixels)
{
    Header h;
    if (!ReadHeader(data, h, usage))
        return {};
    if (info)
        *info = h.info;
    return DecodeWith(h, data.subspan(size_t(h.info.bitsOffset)), maxPixels);
}

QImage Decode(const QByteArray &data, PackedDibInfo *info, ColorUsage usage, int64_t maxPixels)
{
    return Decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size())),
        info, usage, maxPixels);
}

QImage Decode(std::span<const uint8_t> header, std::span<const uint8_t> bits, PackedDibInfo *info,
              ColorUsage usage, int64_t maxPixels)
{
    Header h;
    // With header and bits apart, bitsOffset describes only the header block; the bits span is
    // decoded from its start.
    if (!ReadHeader(header, h, usage))
        return {};
    if (info)
        *info = h.info;
    return DecodeWith(h, bits, maxPixels);
}

} // namespace PackedDib
