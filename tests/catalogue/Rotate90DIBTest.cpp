// The raster picture: stream images kept byte for byte (also damaged and
// undecodable ones), bitmaps written for pictures without a file, decoding
// by content, quarter turns and the caches it draws from, nothing written
// to the temporary folder.
#include "PictureTestSupport.h"

#include "catalogue/PictureDecoder.h"
#include "catalogue/TCDVRotate90DIB.h"
#include "core/TByteWriter.h"
#include "geometry/QPainterSurface.h"
#include "geometry/TScaleCanvas.h"
#include "metafile/PackedDib.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTemporaryDir>
#include <QTransform>

namespace {

// The layout is the extension's length as 32 bits, then the extension, then the file's bytes. For
// ".png" that is 4, ".png" and the PNG data.
QByteArray StreamImageOf(const QByteArray &extension, const QByteArray &bytes)
{
    TByteWriter out;
    out.WriteI32(static_cast<int32_t>(extension.size()));
    out.WriteBytes(extension);
    out.WriteBytes(bytes);
    return out.TakeData();
}

// Reads four bytes at the given offset as a little-endian value, the byte order of BMP headers and
// of the stream image's length. The offset plus 4 must stay within the array.
uint32_t U32(const QByteArray &d, int at)
{
    const auto *p = reinterpret_cast<const uint8_t *>(d.constData()) + at;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// A picture of w x h with a palette of 256 colours, every entry used.
QImage Palette256(int w, int h)
{
    // Entry i is the colour (i, 255 - i, 7i mod 256). Pixel (x, y) takes index (11x + 5y) & 0xFF,
    // so pixel (2, 1) takes index 27, which is (27, 228, 189).
    QImage indexed(w, h, QImage::Format_Indexed8);
    QVector<QRgb> colours;
    for (int i = 0; i < 256; ++i)
        colours.append(qRgb(i, 255 - i, (i * 7) & 0xFF));
    indexed.setColorTable(colours);
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x)
            indexed.setPixel(x, y, static_cast<uint>((x * 11 + y * 5) & 0xFF));
    return indexed;
}

// A picture of w x h, white, with a red marker in its top-left corner.
QImage Marked(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    // The picture is drawn in RGB32 and converted only at the end. The marker covers w/5 x h/5
    // pixels, so a 300 x 200 picture gets a 60 x 40 marker.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < h / 5; ++y)
        for (int x = 0; x < w / 5; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image.convertToFormat(format);
}

// A canvas on an image where one millimetre is one pixel.
struct ImageCanvas {
    // The image is filled gray so that pixels no draw touched can be told apart. At one pixel per
    // millimetre the centre and box given to Draw are plain pixel positions.
    explicit ImageCanvas(int w, int h) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(Qt::gray);
        surface = std::make_unique<QPainterSurface>(&image);
        canvas = std::make_unique<TScaleCanvas>(surface.get());
        canvas->InitForDevice(TCustomScaler::kPrinterDevice);
        canvas->SetPixelsPerMMX(1.0f);
        canvas->SetPixelsPerMMY(1.0f);
    }
    // Call it only after all drawing, because it ends the surface.
    QImage Result()
    {
        surface->End();
        return image;
    }
    // The members are destroyed in reverse order: canvas, then surface, then image. The canvas
    // holds the raw surface pointer, so it goes first.
    QImage image;
    std::unique_ptr<QPainterSurface> surface;
    std::unique_ptr<TScaleCanvas> canvas;
};

struct StreamCase {
    const char *file;
    bool decodable;
};

} // namespace

TEST(Rotate90DIB, StreamImagesComeBackByteForByte)
{
    const StreamCase cases[] = {
        {"photo.jpg", true}, {"picture.png", true}, {"animation.gif", true},
        {"lzw.tif", true},   {"g4.tif", true},      {"picture.pcx", true},
        {"rle8.bmp", true},  {"bitmap.BMT", true},  {"undecodable.xyz", false},
    };
    for (const StreamCase &c : cases) {
        SCOPED_TRACE(c.file);
        const QString name = QString::fromLatin1(c.file);
        const QByteArray bytes = PictureFixtureBytes(name);
        // The extension is the text after the last dot with its case kept, so "bitmap.BMT" gives
        // ".BMT".
        const QByteArray extension = "." + name.section(QLatin1Char('.'), -1).toLatin1();

        TCDVRotate90DIB fromFile;
        // Every decodable fixture is a 48 x 32 picture.
        EXPECT_EQ(fromFile.LoadFromFile(PictureFixture(name)), c.decodable);
        if (c.decodable) {
            EXPECT_EQ(fromFile.Width(), 48);
            EXPECT_EQ(fromFile.Height(), 32);
            EXPECT_EQ(fromFile.StreamImage(), StreamImageOf(extension, bytes));
        } else {
            // A file nobody reads is not placed.
            EXPECT_TRUE(fromFile.IsEmpty());
        }

        const QByteArray image = StreamImageOf(extension, bytes);
        TCDVRotate90DIB fromStream;
        // An undecodable stream is still kept, marked unreadable with zero width, and handed back
        // exactly as given.
        EXPECT_EQ(fromStream.LoadFromStream(image), c.decodable);
        EXPECT_EQ(fromStream.IsUnreadable(), !c.decodable);
        EXPECT_EQ(fromStream.Width(), c.decodable ? 48 : 0);
        EXPECT_EQ(fromStream.StreamImage(), image);

        // Turned and copied, the stream image stays the file.
        ImageCanvas target(100, 100);
        // Draw takes the angle, the box centre and the box size. Drawing at 90 turns the picture,
        // so Assign has to carry the orientation along with the untouched stream image.
        fromStream.Draw(*target.canvas, 90, 50, 50, 48, 32);
        TCDVRotate90DIB copy;
        copy.Assign(fromStream);
        EXPECT_EQ(copy.StreamImage(), image);
        EXPECT_EQ(copy.Orientation(), fromStream.Orientation());
    }
}

TEST(Rotate90DIB, DamagedStreamImagesAreKeptUnreadable)
{
    const QByteArray png = PictureFixtureBytes(QStringLiteral("picture.png"));
    // The extension length is replaced in four ways. It becomes -1. It becomes one more than the
    // bytes after the length field, so the extension would run past the end. It becomes
    // 0x7fffffff. Or the array is shorter than the length field itself.
    QByteArray minusOne = StreamImageOf(".png", png);
    minusOne.replace(0, 4, QByteArray("\xff\xff\xff\xff", 4));
    QByteArray pastEnd = StreamImageOf(".png", png);
    const int32_t beyond = static_cast<int32_t>(pastEnd.size() - 4 + 1);
    pastEnd.replace(0, 4, QByteArray(reinterpret_cast<const char *>(&beyond), 4));
    QByteArray huge = StreamImageOf(".png", png);
    huge.replace(0, 4, QByteArray("\xff\xff\xff\x7f", 4));

    // Each case must fail, show no size and keep its bytes exactly, also through the copy
    // constructor.
    for (const QByteArray &image : {minusOne, pastEnd, huge, QByteArray("\x01\x00", 2)}) {
        TCDVRotate90DIB dib;
        EXPECT_FALSE(dib.LoadFromStream(image));
        EXPECT_TRUE(dib.IsUnreadable());
        EXPECT_EQ(dib.Width(), 0);
        EXPECT_EQ(dib.Height(), 0);
        EXPECT_EQ(dib.StreamImage(), image);
        TCDVRotate90DIB copy(dib);
        EXPECT_EQ(copy.StreamImage(), image);
    }

    // An empty stream image is an empty picture, and stays empty.
    TCDVRotate90DIB empty;
    // Empty input counts as a successful load of an empty picture.
    EXPECT_TRUE(empty.LoadFromStream(QByteArray()));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty.StreamImage().isEmpty());
}

TEST(Rotate90DIB, PicturesWithoutFileSaveAsPlainBitmaps)
{
    // The colour picture gets one pixel that is neither white nor red.
    QImage mono = Marked(37, 21).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    const QImage indexed = Palette256(37, 21);
    QImage colour = Marked(37, 21);
    colour.setPixel(36, 20, qRgb(1, 2, 3));

    struct Case {
        QImage image;
        int bits;
        uint32_t offset;
        const char *pnmMagic;
    } cases[] = {{mono, 1, 62, "P4"}, {indexed, 8, 1078, "P6"}, {colour, 24, 54, "P6"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        TCDVRotate90DIB dib;
        dib.SetDIB(c.image);
        EXPECT_EQ(dib.Width(), 37);
        EXPECT_EQ(dib.Height(), 21);
        // Turned first: the bitmap is written upright all the same.
        ImageCanvas target(100, 100);
        // The picture is drawn turned to 90, yet identify must still report 37 x 21.
        dib.Draw(*target.canvas, 90, 50, 50, 37, 21);
        ASSERT_EQ(dib.Orientation(), 90);

        const QByteArray image = dib.StreamImage();
        ASSERT_GT(image.size(), 8 + 54);
        // The stream image is the length 4 and ".bmp", followed by the BMP from offset 8.
        EXPECT_EQ(U32(image, 0), 4u);
        EXPECT_EQ(image.mid(4, 4), QByteArray(".bmp"));
        const QByteArray bmp = image.mid(8);
        EXPECT_EQ(bmp.left(2), QByteArray("BM"));
        EXPECT_EQ(U32(bmp, 2), uint32_t(bmp.size()));
        EXPECT_EQ(U32(bmp, 10), c.offset);
        EXPECT_EQ(U32(bmp, 14), 40u);                        // header size
        // Bits per pixel is a 16-bit field, so only the low half of the four bytes read is
        // compared.
        EXPECT_EQ(uint16_t(U32(bmp, 28)), uint16_t(c.bits)); // bits per pixel
        EXPECT_EQ(U32(bmp, 30), 0u);                         // BI_RGB

        // bmptopnm and identify are outside tools; RunTool fails the test if one is missing or
        // fails.
        const QByteArray pnm = RunTool(QStringLiteral("bmptopnm"), {}, bmp);
        ASSERT_TRUE(pnm.startsWith(c.pnmMagic)) << pnm.left(2).toStdString();
        EXPECT_TRUE(SamePixels(QImage::fromData(pnm), c.image));
        const QByteArray identified =
            RunTool(QStringLiteral("identify"),
                    {QStringLiteral("-format"), QStringLiteral("%w %h"), QStringLiteral("bmp:-")}, bmp);
        EXPECT_EQ(identified.trimmed(), QByteArray("37 21"));

        // Read back, it is the same picture.
        TCDVRotate90DIB back;
        ASSERT_TRUE(back.LoadFromStream(image));
        EXPECT_TRUE(SamePixels(back.Picture(), c.image));
    }
}

TEST(Rotate90DIB, BitfieldAndV5HeadersAreWrittenAsPlainBitmaps)
{
    // A clipboard bitmap with a 124-byte header, bit fields and alpha.
    const QByteArray file = PictureFixtureBytes(QStringLiteral("v4alpha.bmp"));
    // File offset 14 holds the info header's size. Dropping the 14-byte file header leaves the
    // packed bitmap that PackedDib::Decode takes.
    ASSERT_EQ(U32(file, 14), 124u);
    const QImage decoded = PackedDib::Decode(file.mid(14));
    ASSERT_FALSE(decoded.isNull());
    TCDVRotate90DIB dib;
    dib.SetDIB(decoded);
    const QByteArray bmp = dib.StreamImage().mid(8);
    // The rewritten bitmap has the 40-byte header and no palette, so its pixels start at 54.
    EXPECT_EQ(U32(bmp, 10), 54u);
    EXPECT_EQ(U32(bmp, 14), 40u);
    EXPECT_EQ(U32(bmp, 30), 0u);
    const QImage back = QImage::fromData(RunTool(QStringLiteral("bmptopnm"), {}, bmp));
    ASSERT_EQ(back.size(), QSize(8, 6));
    // 60 % opaque on white: every pixel lighter than the colour itself.
    const QRgb c = back.pixel(0, 3);
    // Each channel of 0.6c + 0.4 * 255 is at least 102, so the sum is at least 306. The limit 255
    // * 3 * 4 / 10 - 3 = 303 leaves room for rounding.
    EXPECT_GE(qRed(c) + qGreen(c) + qBlue(c), 255 * 3 * 4 / 10 - 3);
}

TEST(Rotate90DIB, DecodesByContentNotByName)
{
    TCDVRotate90DIB png;
    EXPECT_TRUE(png.LoadFromFile(PictureFixture(QStringLiteral("png-named.jpg"))));
    // The content is PNG, but the extension kept is the one from the name.
    EXPECT_EQ(png.Extension(), QByteArray(".jpg"));
    TCDVRotate90DIB bmt;
    EXPECT_TRUE(bmt.LoadFromFile(PictureFixture(QStringLiteral("bitmap.BMT"))));
    EXPECT_EQ(bmt.Width(), 48);

    const QByteArray wmf = PictureFixtureBytes(QStringLiteral("vector.dat"));
    EXPECT_TRUE(PictureDecoder::IsMetafile(wmf));
    EXPECT_FALSE(PictureDecoder::IsMetafile(PictureFixtureBytes(QStringLiteral("rle8.bmp"))));
    TCDVRotate90DIB raster;
    // The metafile is recognised by content but refused as a raster picture.
    EXPECT_FALSE(raster.LoadFromFile(PictureFixture(QStringLiteral("vector.dat"))));

    // GIF only when allowed.
    const QByteArray gif = PictureFixtureBytes(QStringLiteral("animation.gif"));
    // The second argument is whether GIF is allowed.
    EXPECT_FALSE(PictureDecoder::DecodeRaster(gif, true).isNull());
    EXPECT_TRUE(PictureDecoder::DecodeRaster(gif, false).isNull());
}

TEST(Rotate90DIB, TiffReaderIsInstalled)
{
    // The lzw.tif and g4.tif cases above need this reader.
    EXPECT_TRUE(PictureDecoder::TiffSupported());
}

TEST(Rotate90DIB, QuarterTurnsTable)
{
    // The picture is 300 x 200 with its marker top-left; the box is 300 x 200
    // mm (pixels) at the centre of a 400 x 400 target.
    struct Case {
        std::vector<double> angles; // drawn in order
        int orientation;            // afterwards
        bool drawn;                 // the last draw put pixels down
        QPoint marker;              // a pixel of the marker afterwards
    } cases[] = {
        {{0}, 0, true, {60, 110}},
        {{90}, 90, true, {290, 60}}, // top-right: the box is 200 wide, 300 high
        {{90, 90}, 90, true, {290, 60}},
        {{90, 180}, 180, true, {340, 290}},
        {{-90}, 270, true, {110, 340}},
        {{450}, 90, true, {290, 60}},
        {{45}, 0, false, {}},
        {{90, 45}, 90, false, {}},
    };
    // At 0 the box spans x 50..350, y 100..300, and the 60 x 40 marker holds (60, 110). At 90 the
    // box is x 100..300, y 50..350, and the marker turns to x 260..300, y 50..110. At 180 it holds
    // (340, 290); at -90 (270) it holds (110, 340). A 45 that is not a quarter turn draws nothing
    // and leaves the orientation as it was.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angles.back());
        NoQtWarnings quiet;
        TCDVRotate90DIB dib;
        dib.SetDIB(Marked(300, 200));
        ImageCanvas *last = nullptr;
        std::vector<std::unique_ptr<ImageCanvas>> targets;
        // Each angle is drawn on a fresh target. The angle is absolute and not added: 90 then 180
        // ends at 180, and 450 gives 90.
        for (double a : c.angles) {
            targets.push_back(std::make_unique<ImageCanvas>(400, 400));
            last = targets.back().get();
            dib.Draw(*last->canvas, a, 200, 200, 300, 200);
        }
        EXPECT_EQ(dib.Orientation(), c.orientation);
        EXPECT_EQ(dib.Width(), 300);
        EXPECT_EQ(dib.Height(), 200);
        const QImage result = last->Result();
        if (!c.drawn) {
            // The centre is still gray, so the last draw put nothing down.
            EXPECT_EQ(result.pixel(200, 200), QColor(Qt::gray).rgb());
            continue;
        }
        EXPECT_EQ(result.pixel(c.marker), qRgb(255, 0, 0));
        // The centre of the box lies outside the marker, so it is white.
        EXPECT_EQ(result.pixel(200, 200), qRgb(255, 255, 255));
    }
}

TEST(Rotate90DIB, DrawingAgainAtTheSameAngleDoesNotTurnAgain)
{
    TCDVRotate90DIB dib;
    ASSERT_TRUE(dib.LoadFromFile(PictureFixture(QStringLiteral("photo.jpg"))));
    ImageCanvas a(200, 200), b(200, 200);
    dib.Draw(*a.canvas, 90, 100, 100, 48, 32);
    // Unchanged cache keys show that neither the turned picture nor the screen cache was built
    // again for the same angle.
    const qint64 turned = dib.Picture().cacheKey();
    const qint64 cached = dib.ScreenCache().cacheKey();
    dib.Draw(*b.canvas, 90, 100, 100, 48, 32);
    EXPECT_EQ(dib.Picture().cacheKey(), turned);
    EXPECT_EQ(dib.ScreenCache().cacheKey(), cached);
    EXPECT_TRUE(SamePixels(a.Result(), b.Result()));
}

TEST(Rotate90DIB, ScreenCacheIsLimitedAndRebuiltOnlyWhenNeeded)
{
    TCDVRotate90DIB dib;
    dib.SetDIB(Marked(600, 400));
    {
        // A box larger than the picture: the cache is the picture itself.
        ImageCanvas target(900, 700);
        // The box of 800 x 600 is larger than the 600 x 400 picture, so the cache is no larger
        // than the picture.
        dib.Draw(*target.canvas, 0, 450, 350, 800, 600);
        EXPECT_EQ(dib.ScreenCache().size(), QSize(600, 400));
    }
    {
        // Smaller: box + 1; the same size again reuses it; another size not.
        ImageCanvas target(400, 400);
        dib.Draw(*target.canvas, 0, 200, 200, 150, 100);
        // A 150 x 100 box gives a 151 x 101 cache. Another centre with the same size keeps the
        // key; a 100 x 50 box builds 101 x 51.
        EXPECT_EQ(dib.ScreenCache().size(), QSize(151, 101));
        const qint64 key = dib.ScreenCache().cacheKey();
        dib.Draw(*target.canvas, 0, 100, 100, 150, 100);
        EXPECT_EQ(dib.ScreenCache().cacheKey(), key);
        dib.Draw(*target.canvas, 0, 200, 200, 100, 50);
        EXPECT_EQ(dib.ScreenCache().size(), QSize(101, 51));
        // Turning makes it stale.
        dib.Draw(*target.canvas, 180, 200, 200, 100, 50);
        EXPECT_NE(dib.ScreenCache().cacheKey(), key);
    }
    {
        // Never larger than the screen.
        PictureDecoder::SetScreenSize(QSize(200, 100));
        ImageCanvas target(900, 700);
        dib.Draw(*target.canvas, 0, 450, 350, 800, 600);
        EXPECT_EQ(dib.ScreenCache().size(), QSize(200, 100));
        PictureDecoder::SetScreenSize(std::nullopt);
    }
}

TEST(Rotate90DIB, OnePictureDrawnTwiceIsOneImageInAPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("twice.pdf"));
    TCDVRotate90DIB dib;
    dib.SetDIB(Marked(1200, 800));
    {
        NoQtWarnings quiet;
        QPdfWriter writer(pdf);
        writer.setResolution(72);
        QPainterSurface surface(&writer);
        TScaleCanvas canvas(&surface);
        canvas.InitForDevice(TCustomScaler::kPrinterDevice);
        canvas.SetPixelsPerMMX(1.0f);
        canvas.SetPixelsPerMMY(1.0f);
        // A 150.4 mm box at one pixel per mm is a 150 x 100 print cache. The third draw must reuse
        // it rather than build a 151-pixel one.
        dib.Draw(canvas, 0, 100, 100, 150.4f, 100);
        dib.Draw(canvas, 0, 300, 300, 150.4f, 100);
        // Elsewhere on a sheet the same box rounds to a pixel more (151).
        dib.Draw(canvas, 0, 300.5f, 500, 150.4f, 100);
        EXPECT_EQ(dib.PrintCache().size(), QSize(150, 100));
        surface.End();
    }
    const QByteArray list = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, {});
    // pdfimages lists every placement with the object it draws.
    QList<QByteArray> lines = list.trimmed().split('\n');
    ASSERT_GE(lines.size(), 2);
    // The first two lines of the list are the heading and its rule. Field 3 is the width; fields
    // 10 and 11 are the object number and generation. Three placements with one object mean one
    // image is stored.
    lines = lines.mid(2);
    EXPECT_EQ(lines.size(), 3) << list.toStdString();
    QSet<QByteArray> objects;
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        ASSERT_GT(fields.size(), 11) << line.toStdString();
        EXPECT_EQ(fields[3], QByteArray("150"));
        objects.insert(fields[10] + ' ' + fields[11]);
    }
    EXPECT_EQ(objects.size(), 1) << list.toStdString();
}

TEST(Rotate90DIB, NothingIsWrittenToTheTemporaryFolder)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString tmp = parent.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    // TMPDIR is pointed at a fresh folder, and the assertion checks that Qt's temporary path
    // follows it. It is restored, or unset if it was unset, before the check.
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.toLocal8Bit());
    ASSERT_EQ(QDir::tempPath(), QDir(tmp).absolutePath());
    {
        // Each file goes through a load, a copy, a reload from its stream image and a draw turned
        // to 270; the undecodable file is included.
        for (const char *name : {"photo.jpg", "lzw.tif", "picture.pcx", "animation.gif", "undecodable.xyz"}) {
            TCDVRotate90DIB dib;
            dib.LoadFromFile(PictureFixture(QString::fromLatin1(name)));
            TCDVRotate90DIB copy(dib);
            const QByteArray image = copy.StreamImage();
            copy.LoadFromStream(image);
            ImageCanvas target(100, 100);
            copy.Draw(*target.canvas, 270, 50, 50, 40, 30);
        }
        TCDVRotate90DIB pasted;
        pasted.SetDIB(Marked(20, 10));
        EXPECT_FALSE(pasted.StreamImage().isEmpty());
    }
    if (previous.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
    // Hidden entries are listed too, so a dot file also counts as something written.
    EXPECT_TRUE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// Our own quarter turns give exactly what Qt's transform gives: the pixels,
// the format and the palette, for every depth a picture comes in, across the
// tiles the turn works in.
TEST(Rotate90DIB, QuarterTurnsMatchQtsTransformExactly)
{
    // The linear congruential step wraps modulo 2^32, and each value is used whole as an ARGB
    // pixel, alpha included. The odd size 131 x 70 covers partial tiles.
    QImage noise(131, 70, QImage::Format_ARGB32);
    uint32_t seed = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            noise.setPixel(x, y, seed);
        }
    const QImage indexed = Palette256(131, 70);
    const QImage images[] = {
        noise.convertToFormat(QImage::Format_RGB32),
        noise,
        noise.convertToFormat(QImage::Format_RGB888),
        noise.convertToFormat(QImage::Format_RGB16),
        noise.convertToFormat(QImage::Format_Grayscale8),
        indexed,
        noise.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither),
    };
    for (const QImage &image : images) {
        for (int d : {90, 180, 270}) {
            SCOPED_TRACE(testing::Message() << image.format() << " by " << d);
            const QImage ours = TCDVRotate90DIB::Turned(image, d);
            const QImage qts = image.transformed(QTransform().rotate(d));
            ASSERT_EQ(ours.size(), qts.size());
            EXPECT_EQ(ours.format(), image.format());
            EXPECT_EQ(ours.colorTable(), image.colorTable());
            // The left column is asserted first, so the first mismatch there stops the case.
            for (int y = 0; y < ours.height(); ++y)
                ASSERT_EQ(ours.pixel(0, y), qts.pixel(0, y));
            EXPECT_TRUE(SamePixels(ours, qts));
            // SamePixels compares as RGB32 and ignores alpha, so alpha differences in the ARGB32
            // noise show only in this comparison.
            EXPECT_EQ(ours.convertToFormat(QImage::Format_ARGB32),
                      qts.convertToFormat(QImage::Format_ARGB32));
        }
    }
}
