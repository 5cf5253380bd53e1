#pragma once
// Device-independent bitmaps as metafiles, the clipboard and picture records
// carry them: a BITMAPCOREHEADER, BITMAPINFOHEADER, BITMAPV4HEADER or
// BITMAPV5HEADER, the colour masks and colour table, then the bits.
//
// The decoder reads 1, 4, 8, 16, 24 and 32 bits per pixel, RLE4 and RLE8,
// bit fields (with an alpha mask from the V4/V5 header) and embedded JPEG or
// PNG. The input is hostile: every offset, count and row is checked against
// the bytes given, nothing is read past them, and a bitmap larger than the
// pixel limit is refused. Bad input gives a null QImage.
#include <QImage>
#include <cstdint>
#include <span>

struct PackedDibInfo {
    int width = 0;
    int height = 0;       // always positive; see bottomUp
    bool bottomUp = true; // rows stored from the bottom (a positive height)
    int bitCount = 0;
    uint32_t compression = 0; // BI_RGB 0, BI_RLE8 1, BI_RLE4 2, BI_BITFIELDS 3, BI_JPEG 4, BI_PNG 5
    int headerSize = 0;       // 12, 40, 52, 56, 108 or 124
    int colorCount = 0;       // entries in the colour table
    int bitsOffset = 0;       // where the bits start in a packed DIB
};

namespace PackedDib {

// Bitmaps with more pixels are refused (the decoded image takes 4 bytes a
// pixel).
constexpr int64_t kDefaultMaxPixels = int64_t(1) << 25;

// GDI's colour usage: the table holds RGB quads, or 16-bit indexes into the
// selected palette (which metafile playback has none of; those show as grey
// levels).
enum class ColorUsage { Rgb = 0, PaletteIndexes = 1 };

// Reads the header, masks and colour table size of a packed DIB; false when
// they are damaged or do not fit.
bool ReadInfo(std::span<const uint8_t> data, PackedDibInfo &info, ColorUsage usage = ColorUsage::Rgb);

// A packed DIB: header, masks, colour table and bits in one block.
QImage Decode(std::span<const uint8_t> data, PackedDibInfo *info = nullptr,
              ColorUsage usage = ColorUsage::Rgb, int64_t maxPixels = kDefaultMaxPixels);
QImage Decode(const QByteArray &data, PackedDibInfo *info = nullptr, ColorUsage usage = ColorUsage::Rgb,
              int64_t maxPixels = kDefaultMaxPixels);

// Header (with masks and colour table) and bits in separate blocks, as the
// enhanced metafile's bitmap records keep them.
QImage Decode(std::span<const uint8_t> header, std::span<const uint8_t> bits, PackedDibInfo *info = nullptr,
              ColorUsage usage = ColorUsage::Rgb, int64_t maxPixels = kDefaultMaxPixels);

} // namespace PackedDib
