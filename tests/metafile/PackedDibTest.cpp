// The packed-DIB decoder: every depth and compression against hand-made
// bitmaps, and damaged headers and bits that must give a null image.
#include "metafile/PackedDib.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Little-endian writers: U32 puts the low 16 bits first, so 0x12345678 is written as 78 56 34 12.
void U16(QByteArray &b, int v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
void U32(QByteArray &b, uint32_t v)
{
    U16(b, int(v & 0xFFFF));
    U16(b, int(v >> 16));
}

// A BITMAPINFOHEADER (or a larger header filled with masks), colour table
// and bits.
QByteArray Dib(int w, int h, int bpp, uint32_t compression, const std::vector<QRgb> &colors,
               const QByteArray &bits, int headerSize = 40, std::vector<uint32_t> masks = {})
{
    // Fields follow the BITMAPINFOHEADER order: size, width, height, one plane, depth,
    // compression, image size from the bits, two resolution values, colours used (the palette
    // length) and 0 important colours.
    QByteArray b;
    U32(b, uint32_t(headerSize));
    U32(b, uint32_t(w));
    U32(b, uint32_t(h));
    U16(b, 1);
    U16(b, bpp);
    U32(b, compression);
    U32(b, uint32_t(bits.size()));
    U32(b, 2835);
    U32(b, 2835);
    U32(b, uint32_t(colors.size()));
    U32(b, 0);
    // Masks follow the 40 standard bytes, then zeros pad up to headerSize. A 124-byte header with
    // four masks gets 124 - 56 = 68 zero bytes, and a headerSize below what was written adds
    // nothing.
    for (uint32_t m : masks)
        U32(b, m);
    b.append(QByteArray(headerSize > b.size() ? headerSize - b.size() : 0, '\0'));
    for (QRgb c : colors) {
        // Colour table entries are blue, green, red and a zero byte.
        b.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    }
    return b + bits;
}

QByteArray Bytes(std::initializer_list<int> v)
{
    QByteArray b;
    for (int x : v)
        b.append(char(x));
    return b;
}

const QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 255, 0), kBlue = qRgb(0, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0), kWhite = qRgb(255, 255, 255);

struct DibCase {
    const char *name;
    QByteArray dib;
    // expected pixels, row by row from the top
    std::vector<std::vector<QRgb>> pixels;
};

} // namespace

TEST(PackedDib, DecodesEveryDepthAndCompression)
{
    // The core header has 16-bit width and height, and its colour entries are 3-byte blue, green,
    // red triples with no fourth byte.
    QByteArray core; // BITMAPCOREHEADER, 8 bpp, RGB triples
    U32(core, 12);
    U16(core, 2);
    U16(core, 1);
    U16(core, 1);
    U16(core, 8);
    for (int i = 0; i < 256; ++i)
        core.append(char(i == 1 ? 255 : 0)).append('\0').append(char(i == 2 ? 255 : 0)); // 1 blue, 2 red
    core += Bytes({1, 2, 0, 0});

    // Rows are padded to 4 bytes. In the 1 bpp case the first stored row, 0x80, sets only the
    // leftmost pixel to index 1 (white), and that row is the bottom one. In 16 bpp, 0x7C00 is
    // stored as bytes 00 7C and is full red in 5-5-5. In the first RLE8 case, 2 1 is a run of two
    // reds and 0 0 ends the line, leaving its third pixel at index 0. Then 0 3 gives three literal
    // indices, the next 0 pads to an even length, and 0 1 ends the bitmap. In the jump case, 0 2 2
    // 0 moves two pixels right before one red.
    const std::vector<DibCase> cases = {
        {"1 bpp, bottom row first",
         Dib(2, 2, 1, 0, {kBlack, kWhite}, Bytes({0x80, 0, 0, 0, 0x40, 0, 0, 0})),
         {{kBlack, kWhite}, {kWhite, kBlack}}},
        {"4 bpp, high nibble first",
         Dib(3, 1, 4, 0, {kBlack, kRed, kGreen, kBlue}, Bytes({0x12, 0x30, 0, 0})),
         {{kRed, kGreen, kBlue}}},
        {"8 bpp top-down",
         Dib(2, -2, 8, 0, {kBlack, kRed, kGreen}, Bytes({1, 2, 0, 0, 2, 0, 0, 0})),
         {{kRed, kGreen}, {kGreen, kBlack}}},
        {"16 bpp is 5-5-5", Dib(2, 1, 16, 0, {}, Bytes({0x00, 0x7C, 0x1F, 0x00})), {{kRed, kBlue}}},
        {"24 bpp is blue, green, red",
         Dib(2, 1, 24, 0, {}, Bytes({0, 0, 255, 0, 255, 0, 0, 0})),
         {{kRed, kGreen}}},
        {"32 bpp ignores the fourth byte", Dib(1, 1, 32, 0, {}, Bytes({255, 0, 0, 0})), {{kBlue}}},
        {"16 bpp bit fields 5-6-5",
         Dib(2, 1, 16, 3, {}, Bytes({0xE0, 0x07, 0x00, 0xF8}), 40, {0xF800, 0x07E0, 0x001F}),
         {{kGreen, kRed}}},
        {"core header with RGB triples", core, {{kBlue, kRed}}},
        {"RLE8: a run, end of line, literal pixels, end of bitmap",
         Dib(3, 2, 8, 1, {kBlack, kRed, kGreen, kBlue}, Bytes({2, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1})),
         {{kRed, kGreen, kBlue}, {kRed, kRed, kBlack}}},
        {"RLE8: a jump leaves colour 0",
         Dib(3, 1, 8, 1, {kBlack, kRed}, Bytes({0, 2, 2, 0, 1, 1, 0, 1})),
         {{kBlack, kBlack, kRed}}},
        {"RLE4: alternating nibbles",
         Dib(4, 1, 4, 2, {kBlack, kRed, kGreen}, Bytes({4, 0x12, 0, 1})),
         {{kRed, kGreen, kRed, kGreen}}},
    };
    for (const DibCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = PackedDib::Decode(c.dib);
        ASSERT_FALSE(image.isNull());
        ASSERT_EQ(image.height(), int(c.pixels.size()));
        ASSERT_EQ(image.width(), int(c.pixels[0].size()));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                EXPECT_EQ(image.pixel(x, y) | 0xFF000000u, c.pixels[size_t(y)][size_t(x)]) << x << "," << y;
    }
}

TEST(PackedDib, V5AlphaMaskGivesTransparencyAndAllZeroAlphaIsOpaque)
{
    const std::vector<uint32_t> masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    // The 124-byte header carries a fourth mask for alpha, so the 0x80 in the fourth byte becomes
    // alpha 128.
    const QImage half = PackedDib::Decode(Dib(1, 1, 32, 3, {}, Bytes({0, 0, 255, 0x80}), 124, masks));
    ASSERT_FALSE(half.isNull());
    EXPECT_EQ(qAlpha(half.pixel(0, 0)), 128);
    EXPECT_EQ(qRed(half.pixel(0, 0)), 255);
    // When every alpha byte is zero, the bitmap is read as not using alpha and the pixel comes out
    // opaque.
    const QImage unused = PackedDib::Decode(Dib(1, 1, 32, 3, {}, Bytes({0, 0, 255, 0}), 124, masks));
    ASSERT_FALSE(unused.isNull());
    EXPECT_EQ(qAlpha(unused.pixel(0, 0)), 255);
}

TEST(PackedDib, HeaderAndBitsApartAndTheInfo)
{
    const QByteArray dib = Dib(2, 2, 8, 0, {kBlack, kRed}, Bytes({1, 0, 0, 0, 0, 1, 0, 0}));
    PackedDibInfo info;
    ASSERT_TRUE(PackedDib::ReadInfo(
        std::span(reinterpret_cast<const uint8_t *>(dib.constData()), size_t(dib.size())), info));
    // The bits start after the 40-byte header and two 4-byte colour entries: 48.
    EXPECT_EQ(info.bitsOffset, 40 + 2 * 4);
    // A positive height means the rows are stored bottom-up.
    EXPECT_TRUE(info.bottomUp);
    const auto *p = reinterpret_cast<const uint8_t *>(dib.constData());
    const QImage image =
        PackedDib::Decode(std::span(p, size_t(info.bitsOffset)),
                          std::span(p + info.bitsOffset, size_t(dib.size() - info.bitsOffset)));
    ASSERT_FALSE(image.isNull());
    // The first stored row, 1 0, is the bottom one, so red is at (0, 1). The second row, 0 1, puts
    // red at (1, 0) on top.
    EXPECT_EQ(image.pixel(0, 1), kRed);
    EXPECT_EQ(image.pixel(1, 0), kRed);
}

TEST(PackedDib, DamagedInputGivesANullImage)
{
    const QByteArray good = Dib(2, 2, 8, 0, {kBlack, kRed}, Bytes({1, 0, 0, 0, 0, 1, 0, 0}));
    ASSERT_FALSE(PackedDib::Decode(good).isNull());
    // Every cut short of the whole bitmap lacks bits (or the header).
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_TRUE(PackedDib::Decode(good.left(n)).isNull()) << n;

    struct Bad {
        const char *name;
        QByteArray dib;
    };
    QByteArray hugeColors = good;
    // Offset 32 is the colours-used field, and 0x40000000 entries of 4 bytes each cannot fit in
    // the data.
    qToLittleEndian<quint32>(0x40000000u, hugeColors.data() + 32);
    // The header-size case keeps 20 bytes and adds 4 zeros, 24 in all against the 40 the header
    // claims. The last case needs only two RLE bytes yet claims 2^40 pixels, so only a size limit
    // can refuse it.
    const std::vector<Bad> bad = {
        {"width 0", Dib(0, 1, 8, 0, {kBlack}, Bytes({0, 0, 0, 0}))},
        {"height 0", Dib(1, 0, 8, 0, {kBlack}, Bytes({0, 0, 0, 0}))},
        {"7 bits per pixel", Dib(1, 1, 7, 0, {}, Bytes({0, 0, 0, 0}))},
        {"RLE8 at 4 bits per pixel", Dib(1, 1, 4, 1, {kBlack}, Bytes({0, 1}))},
        {"RLE8 top-down", Dib(1, -1, 8, 1, {kBlack}, Bytes({0, 1}))},
        {"unknown compression", Dib(1, 1, 8, 9, {kBlack}, Bytes({0, 0, 0, 0}))},
        {"colour count beyond the data", hugeColors},
        {"header size beyond the data", good.left(20) + QByteArray(4, '\0')},
        {"more pixels than allowed", Dib(1 << 20, 1 << 20, 8, 1, {kBlack}, Bytes({0, 1}))},
    };
    for (const Bad &b : bad)
        EXPECT_TRUE(PackedDib::Decode(b.dib).isNull()) << b.name;
}

TEST(PackedDib, RleCutAnywhereStaysInsideTheBytes)
{
    const QByteArray rle =
        Dib(3, 2, 8, 1, {kBlack, kRed, kGreen, kBlue}, Bytes({2, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}));
    // n goes up to the full length, so the whole bitmap is tried too. A prefix may decode or give
    // null, but any image it gives must keep the header's 3 × 2 size.
    for (qsizetype n = 0; n <= rle.size(); ++n) {
        const QImage image = PackedDib::Decode(rle.left(n));
        if (!image.isNull()) {
            EXPECT_EQ(image.size(), QSize(3, 2)) << n;
        }
    }
}
