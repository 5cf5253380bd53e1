// PCX pictures: every form ppmtopcx writes reads as pcxtoppm reads it, pixel
// for pixel; damaged headers and data are refused.
#include "PictureTestSupport.h"

#include "catalogue/PictureDecoder.h"
#include "catalogue/TPCXReader.h"

#include <QRandomGenerator>

namespace {

// A picture of odd width with the given number of colours, as a binary PPM.
QByteArray Ppm(int width, int height, int colours, QImage *image)
{
    QRandomGenerator rng(4711 + colours);
    QVector<QRgb> palette;
    for (int i = 0; i < colours; ++i)
        palette.append(qRgb(int(rng.bounded(256)), int(rng.bounded(256)), int(rng.bounded(256))));
    // Two colours as black and white, which every form keeps.
    if (colours == 2)
        palette = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    QImage img(width, height, QImage::Format_RGB32);
    QByteArray ppm = QStringLiteral("P6\n%1 %2\n255\n").arg(width).arg(height).toLatin1();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Many colours: one per pixel; few: runs as well as changes.
            const int index =
                colours > 256
                    ? (y * width + x) % colours
                    : ((x / 3) * 7 + y * 3 + (x > width / 2 ? int(rng.bounded(colours)) : 0)) % colours;
            const QRgb c = palette[index];
            img.setPixel(x, y, c);
            ppm.append(char(qRed(c)));
            ppm.append(char(qGreen(c)));
            ppm.append(char(qBlue(c)));
        }
    }
    *image = img;
    return ppm;
}

QByteArray PcxWithHeader(QByteArray pcx, int at, QByteArray value)
{
    pcx.replace(at, value.size(), value);
    return pcx;
}

} // namespace

TEST(PCXReader, EveryPpmtopcxFormMatchesPcxtoppm)
{
    struct Case {
        QStringList args;
        int colours;
        int bitsPerPixel; // byte 3 of the header
        int planes;       // byte 65
    } cases[] = {
        {{}, 2, 1, 1},
        {{}, 16, 1, 4},
        {{}, 200, 8, 1},
        {{}, 1000, 8, 3},
        {{QStringLiteral("-8bit")}, 200, 8, 1},
        {{QStringLiteral("-8bit")}, 16, 8, 1},
        {{QStringLiteral("-24bit")}, 16, 8, 3},
        {{QStringLiteral("-planes"), QStringLiteral("4")}, 16, 1, 4},
        {{QStringLiteral("-planes"), QStringLiteral("2")}, 4, 1, 2},
        {{QStringLiteral("-packed")}, 2, 1, 1},
        {{QStringLiteral("-packed")}, 4, 2, 1},
        {{QStringLiteral("-packed")}, 16, 4, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(' ') + QStringLiteral(" colours %1").arg(c.colours)));
        QImage original;
        const QByteArray ppm = Ppm(37, 13, c.colours, &original);
        const QByteArray pcx = RunTool(QStringLiteral("ppmtopcx"), c.args, ppm);
        ASSERT_GT(pcx.size(), 128);
        EXPECT_EQ(int(uint8_t(pcx[3])), c.bitsPerPixel);
        EXPECT_EQ(int(uint8_t(pcx[65])), c.planes);
        const QImage reference = QImage::fromData(RunTool(QStringLiteral("pcxtoppm"), {}, pcx));
        ASSERT_FALSE(reference.isNull());
        EXPECT_TRUE(SamePixels(reference, original));
        EXPECT_TRUE(TPCXReader::IsPcx(pcx));
        const QImage ours = TPCXReader::Read(pcx);
        ASSERT_FALSE(ours.isNull());
        EXPECT_TRUE(SamePixels(ours, reference));
        // And by content through the picture decoder.
        EXPECT_TRUE(SamePixels(PictureDecoder::DecodeRaster(pcx), reference));
    }
}

TEST(PCXReader, DamagedFilesAreRefused)
{
    QImage original;
    const QByteArray pcx =
        RunTool(QStringLiteral("ppmtopcx"), {QStringLiteral("-24bit")}, Ppm(37, 13, 50, &original));
    ASSERT_FALSE(TPCXReader::Read(pcx).isNull());

    struct Case {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"header cut short", pcx.left(100)},
        {"data cut short", pcx.left(pcx.size() - 20)},
        {"no data", pcx.left(128)},
        {"65536 x 65536 pixels", PcxWithHeader(pcx, 8, QByteArray("\xff\xff\xff\xff", 4))},
        {"end before start", PcxWithHeader(pcx, 4, QByteArray("\x50\x00", 2))},
        {"lines shorter than the width", PcxWithHeader(pcx, 66, QByteArray("\x04\x00", 2))},
        {"five planes", PcxWithHeader(pcx, 65, QByteArray("\x05", 1))},
        {"three bits per pixel", PcxWithHeader(pcx, 3, QByteArray("\x03", 1))},
        // Six bits of index, more colours than the header's palette holds.
        {"two bits in three planes", PcxWithHeader(pcx, 3, QByteArray("\x02", 1))},
        {"unknown encoding", PcxWithHeader(pcx, 2, QByteArray("\x07", 1))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(TPCXReader::Read(c.data).isNull());
    }
    // The pixel limit holds whatever the header says.
    EXPECT_TRUE(TPCXReader::Read(pcx, 37 * 13 - 1).isNull());
}

TEST(PCXReader, RunsStopAtTheirLine)
{
    // Two lines of 4 bytes (8 bits, one plane, 4 x 2): a run of 6 in the
    // first line gives 4 pixels there; the second line is read on.
    QByteArray pcx(128, '\0');
    pcx[0] = 0x0A;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    pcx[8] = 3;  // xmax
    pcx[10] = 1; // ymax
    pcx[65] = 1;
    pcx[66] = 4;
    pcx.append(QByteArray("\xC6\x07", 2));         // run of 6 x 7
    pcx.append(QByteArray("\x01\x02\x03\x04", 4)); // second line
    const QImage image = TPCXReader::Read(pcx);
    ASSERT_EQ(image.size(), QSize(4, 2));
    EXPECT_EQ(image.pixelIndex(3, 0), 7);
    EXPECT_EQ(image.pixelIndex(0, 1), 1);
    EXPECT_EQ(image.pixelIndex(3, 1), 4);
    // Without a 256-colour table the indexes are grey levels.
    EXPECT_EQ(image.pixel(0, 1), qRgb(1, 1, 1));
}
