/*
 * Decodes a PCX picture held in memory into a QImage. ParseHeader unpacks and checks the 128-byte
 * header for both IsPcx and Read. Read then checks the sizes against the pixel limit and builds
 * the colour table for palette pictures, taken from the header or from the 256-colour block at the
 * file's end. When that block is used, the data end is moved before it. Each line is decoded by
 * DecodeLine into one shared buffer of planes x bytesPerLine bytes and then spread into the
 * image's row.
 */
#include "catalogue/TPCXReader.h"

#include <QVector>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kHeaderSize = 128;

struct PcxHeader {
    int version = 0;
    int encoding = 0;
    int bitsPerPixel = 0;
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    int planes = 0;
    int bytesPerLine = 0;
    const uint8_t *colormap = nullptr; // 16 x RGB
};

int U16(const uint8_t *p)
{
    // Little-endian: the bytes 0x34, 0x12 give 0x1234.
    return p[0] | (p[1] << 8);
}

bool ParseHeader(const QByteArray &data, PcxHeader &h)
{
    if (data.size() < kHeaderSize)
        return false;
    // All fields are read before any check; the size test above makes every offset up to 67
    // readable.
    const auto *p = reinterpret_cast<const uint8_t *>(data.constData());
    if (p[0] != 0x0A)
        return false;
    h.version = p[1];
    h.encoding = p[2];
    h.bitsPerPixel = p[3];
    h.xmin = U16(p + 4);
    h.ymin = U16(p + 6);
    h.xmax = U16(p + 8);
    h.ymax = U16(p + 10);
    // Points into data itself, so the header is only usable while data lives.
    h.colormap = p + 16;
    h.planes = p[65];
    h.bytesPerLine = U16(p + 66);
    if (h.version != 0 && h.version != 2 && h.version != 3 && h.version != 4 && h.version != 5)
        return false;
    if (h.encoding != 1)
        return false;
    if (h.bitsPerPixel != 1 && h.bitsPerPixel != 2 && h.bitsPerPixel != 4 && h.bitsPerPixel != 8)
        return false;
    if (h.planes < 1 || h.planes > 4)
        return false;
    return true;
}

// Decodes one line of planes x bytesPerLine bytes; a run reaching past the
// line's end is cut there. False when the data ends first.
bool DecodeLine(const uint8_t *&in, const uint8_t *end, uint8_t *line, int length)
{
    int pos = 0;
    while (pos < length) {
        if (in >= end)
            return false;
        const uint8_t c = *in++;
        // A byte with both top bits set starts a run whose low six bits count copies of the next
        // byte, e.g. 0xC3 then 0x7F writes three 0x7F bytes; any other byte is one literal pixel
        // byte.
        if ((c & 0xC0) == 0xC0) {
            if (in >= end)
                return false;
            // Clipping the count to what is left of the line keeps the memset inside line.
            const int count = std::min(int(c & 0x3F), length - pos);
            std::memset(line + pos, *in++, static_cast<std::size_t>(count));
            pos += count;
        } else {
            line[pos++] = c;
        }
    }
    return true;
}

} // namespace

bool TPCXReader::IsPcx(const QByteArray &data)
{
    PcxHeader h;
    return ParseHeader(data, h);
}

QImage TPCXReader::Read(const QByteArray &data, qint64 maxPixels)
{
    PcxHeader h;
    if (!ParseHeader(data, h))
        return {};
    if (h.xmax < h.xmin || h.ymax < h.ymin)
        return {};
    const int width = h.xmax - h.xmin + 1;
    const int height = h.ymax - h.ymin + 1;
    // The product is taken in 64 bits so 65536 x 65536 cannot overflow before the comparison.
    if (qint64(width) * height > maxPixels)
        return {};
    const int bits = h.bitsPerPixel;
    const int planes = h.planes;
    // Three or four 8-bit planes are colour channels; every other combination is a palette index.
    const bool trueColour = bits == 8 && planes >= 3;
    if (!trueColour && bits * planes > 8)
        return {};
    // Palette pictures have the header's 16 colours or the 256 at the end:
    // 5 to 7 bits of index would read past the header's palette.
    if (!trueColour && bits * planes > 4 && bits * planes < 8)
        return {};
    // Each plane's line must hold the picture's width.
    if (qint64(h.bytesPerLine) * 8 < qint64(width) * bits)
        return {};
    // The planes of one line are decoded together, each plane's bytesPerLine bytes after the
    // previous one.
    const int lineLength = h.bytesPerLine * planes;

    QImage image(width, height, trueColour ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    // Null when QImage cannot allocate the pixels.
    if (image.isNull())
        return {};

    const auto *begin = reinterpret_cast<const uint8_t *>(data.constData());
    const uint8_t *end = begin + data.size();

    // The palette of an indexed picture.
    if (!trueColour) {
        const int depth = bits * planes;
        QVector<QRgb> colours;
        if (depth == 8) {
            // 256 colours after 0x0C at the end, grey levels without them.
            const qint64 at = data.size() - 769;
            if (at >= kHeaderSize && begin[at] == 0x0C) {
                const uint8_t *pal = begin + at + 1;
                for (int i = 0; i < 256; ++i)
                    colours.append(qRgb(pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]));
                // Pixel data now stops before the palette, so DecodeLine cannot read palette bytes
                // as runs.
                end = begin + at;
            } else {
                for (int i = 0; i < 256; ++i)
                    colours.append(qRgb(i, i, i));
            }
        } else {
            const int count = 1 << depth;
            bool allBlack = true;
            for (int i = 0; i < count * 3; ++i)
                allBlack = allBlack && h.colormap[i] == 0;
            // A 1-bit picture whose header palette is all black becomes black and white, since
            // both entries would otherwise be black.
            if (depth == 1 && allBlack) {
                colours = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
            } else {
                for (int i = 0; i < count; ++i)
                    colours.append(qRgb(h.colormap[3 * i], h.colormap[3 * i + 1], h.colormap[3 * i + 2]));
            }
        }
        image.setColorTable(colours);
    }

    // Reused for every line; bytes past the width are padding and are never copied out.
    QByteArray lineBuffer(lineLength, '\0');
    auto *line = reinterpret_cast<uint8_t *>(lineBuffer.data());
    // Encoded data runs on from line to line without gaps, and in keeps advancing across the
    // DecodeLine calls.
    const uint8_t *in = begin + kHeaderSize;
    for (int y = 0; y < height; ++y) {
        if (!DecodeLine(in, end, line, lineLength))
            return {};
        uchar *row = image.scanLine(y);
        if (trueColour) {
            auto *out = reinterpret_cast<QRgb *>(row);
            const uint8_t *r = line;
            const uint8_t *g = line + h.bytesPerLine;
            const uint8_t *b = line + 2 * h.bytesPerLine;
            for (int x = 0; x < width; ++x)
                out[x] = qRgb(r[x], g[x], b[x]);
        } else if (bits == 8) {
            // Only the first width bytes; the rest of bytesPerLine is padding.
            std::memcpy(row, line, static_cast<std::size_t>(width));
        } else {
            const int mask = (1 << bits) - 1;
            for (int x = 0; x < width; ++x) {
                int index = 0;
                const int bitPos = x * bits;
                const int byte = bitPos >> 3;
                // Pixels are packed from the top bit down: with 1 bit and 4 planes, x = 10 is byte
                // 1 with shift 5, and plane p supplies bit p of the index.
                const int shift = 8 - bits - (bitPos & 7);
                for (int p = 0; p < planes; ++p) {
                    const int v = (line[p * h.bytesPerLine + byte] >> shift) & mask;
                    index |= v << (p * bits);
                }
                row[x] = static_cast<uchar>(index);
            }
        }
    }
    return image;
}
