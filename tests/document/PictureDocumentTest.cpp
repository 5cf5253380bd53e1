// Pictures in documents: raster, vector and unreadable pictures load and
// save back byte for byte; older picture records convert to raster and
// vector TBild32 figures on every load; pictures of other programs are pasted
// from the clipboard (offscreen).
#include "FilerTestSupport.h"
#include "LabelTestSupport.h"
#include "TestSupport.h"

#include "core/TByteWriter.h"
#include "document/FigureClipboard.h"
#include "document/TDocument.h"
#include "document/TEinzelEtikett.h"
#include "document/TEtikettFiler.h"
#include "figures/TBild.h"
#include "figures/TBild32.h"
#include "figures/TRechteck.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <functional>
#include <gtest/gtest.h>

TEST(PictureDocument, PicturesSurviveASaveByteForByte)
{
    const QByteArray data = Golden(QStringLiteral("picture.rvn"));
    const std::unique_ptr<TDocument> doc = LoadBytes(data);
    ASSERT_EQ(doc->Design(0).FigureCount(), 3);
    const auto &raster = dynamic_cast<const TBild32 &>(doc->Design(0).Figure(0));
    const auto &vector = dynamic_cast<const TBild32 &>(doc->Design(0).Figure(1));
    const auto &unreadable = dynamic_cast<const TBild32 &>(doc->Design(0).Figure(2));
    EXPECT_TRUE(raster.IsBitmap());
    EXPECT_EQ(raster.PictureWidth(), 48);
    EXPECT_FALSE(vector.IsBitmap());
    EXPECT_TRUE(vector.HasPicture());
    EXPECT_FALSE(unreadable.HasPicture());
    EXPECT_EQ(unreadable.PictureWidth(), 0);
    EXPECT_EQ(SaveBytes(*doc).toHex(), data.toHex());
}

// Every load converts older picture records: the bitmap to a raster
// picture, the metafile to a vector one; a bitmap nobody decodes is kept as
// ".bmp" with its bytes unchanged, and the next save writes kind 16.
TEST(PictureDocument, OlderPictureRecordsConvert)
{
    const std::unique_ptr<TDocument> doc = LoadBytes(Golden(QStringLiteral("picture_kind8.old.rvn")));
    ASSERT_EQ(doc->Design(0).FigureCount(), 2);
    const auto *raster = dynamic_cast<const TBild32 *>(&doc->Design(0).Figure(0));
    const auto *vector = dynamic_cast<const TBild32 *>(&doc->Design(0).Figure(1));
    ASSERT_NE(raster, nullptr);
    ASSERT_NE(vector, nullptr);
    EXPECT_TRUE(raster->IsBitmap());
    EXPECT_EQ(raster->PictureWidth(), 48);
    EXPECT_EQ(raster->PictureHeight(), 32);
    EXPECT_FALSE(vector->IsBitmap());
    EXPECT_TRUE(vector->HasPicture());
    EXPECT_EQ(raster->FileKind(), 16);

    const QByteArray junk("BM but nothing a reader takes");
    auto source = std::make_unique<TDocument>();
    auto old = std::make_unique<TBild>(nullptr);
    old->SetWidth(40);
    old->SetHeight(30);
    old->SetPictureBytes(true, junk);
    source->AppendDesign(QStringLiteral("Alt")).AddFigure(std::move(old), false);
    const std::unique_ptr<TDocument> opened = LoadBytes(SaveBytes(*source));
    const auto *kept = dynamic_cast<const TBild32 *>(&opened->Design(0).Figure(0));
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->HasPicture());
    EXPECT_EQ(kept->PictureBytes(), QByteArray("\x04\x00\x00\x00.bmp", 8) + junk);
}

// --- pasting pictures of other programs ------------------------------------------------------

namespace {

// The smallest enhanced metafile: its header with a frame of 40 x 20 mm
// (hundredths of a millimetre) and the end record.
QByteArray TinyEmf()
{
    TByteWriter out;
    out.WriteU32(1);  // EMR_HEADER
    out.WriteU32(88); // record size
    for (int32_t v : {0, 0, 159, 79, 0, 0, 4000, 2000})
        out.WriteI32(v);       // bounds (pixels), frame (0.01 mm)
    out.WriteU32(0x464D4520u); // " EMF"
    out.WriteU32(0x10000u);
    out.WriteU32(88 + 20); // bytes
    out.WriteU32(2);       // records
    out.WriteU16(1);       // handles
    out.WriteU16(0);
    out.WriteU32(0); // description
    out.WriteU32(0);
    out.WriteU32(0); // palette entries
    for (int32_t v : {1024, 768, 320, 240})
        out.WriteI32(v); // device pixels, device millimetres
    out.WriteU32(14);    // EMR_EOF
    out.WriteU32(20);
    out.WriteU32(0);
    out.WriteU32(16);
    out.WriteU32(20);
    return out.TakeData();
}

QByteArray PngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PicturePaste : public ::testing::Test {
protected:
    void SetUp() override
    {
        TEtikettFiler::EnsureFigureKinds();
        QGuiApplication::clipboard()->clear();
        TFigureClipboard::Install();
        document.stock.SetLabelWidth(120);
        document.stock.SetLabelHeight(120);
    }
    void TearDown() override { TEinzelEtikett::SetClipboard(nullptr); }

    static void Offer(QMimeData *data) { QGuiApplication::clipboard()->setMimeData(data); }

    ScopedScriptedUi ui;
    TTestDocument document;
};

} // namespace

// The picture goes into 90 % of the label as shown (small ones grow, the
// proportions stay) and onto its centre, selected, as one undo step.
TEST_F(PicturePaste, PicturesAreFittedIntoTheLabelAndCentred)
{
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::white);
    wide.setPixel(0, 0, qRgb(255, 0, 0));
    QImage tall(30, 60, QImage::Format_RGB32);
    tall.fill(Qt::blue);
    struct Case {
        const char *what;
        std::function<QMimeData *()> offer;
        bool landscape;
        bool raster;
        double width, height, x, y;
    } cases[] = {
        {"Qt's image",
         [&] {
             auto *d = new QMimeData;
             d->setImageData(wide);
             return d;
         },
         false, true, 108, 54, 60, 60},
        {"PNG bytes",
         [&] {
             auto *d = new QMimeData;
             d->setData("image/png", PngOf(tall));
             return d;
         },
         false, true, 54, 108, 60, 60},
        {"enhanced metafile",
         [&] {
             auto *d = new QMimeData;
             d->setData("image/x-emf", TinyEmf());
             return d;
         },
         false, false, 108, 54, 60, 60},
        // A landscape label is shown 120 x 80.
        {"landscape",
         [&] {
             auto *d = new QMimeData;
             d->setImageData(tall);
             return d;
         },
         true, true, 36, 72, 60, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        document.stock.SetLabelWidth(c.landscape ? 80 : 120);
        document.stock.SetLandscape(c.landscape);
        Offer(c.offer());
        ASSERT_TRUE(TFigureClipboard::Instance().CanPaste());
        TEinzelEtikett label(nullptr, &document);
        label.Paste();
        ASSERT_EQ(label.FigureCount(), 1);
        const auto &picture = dynamic_cast<const TBild32 &>(label.Figure(0));
        EXPECT_EQ(picture.IsBitmap(), c.raster);
        EXPECT_TRUE(picture.HasPicture());
        EXPECT_NEAR(picture.Width(), c.width, 1e-9);
        EXPECT_NEAR(picture.Height(), c.height, 1e-9);
        EXPECT_DOUBLE_EQ(picture.X(), c.x);
        EXPECT_DOUBLE_EQ(picture.Y(), c.y);
        EXPECT_EQ(label.SelectionCount(), 1);
        EXPECT_EQ(label.UndoCount(), 1);
    }
    EXPECT_TRUE(ui.ui.Messages().isEmpty());
    document.stock.SetLandscape(false);

    // The pixels come along, and save as a bitmap of their own.
    auto *data = new QMimeData;
    data->setImageData(wide);
    Offer(data);
    TEinzelEtikett label(nullptr, &document);
    label.Paste();
    const auto &picture = dynamic_cast<const TBild32 &>(label.Figure(0));
    EXPECT_EQ(picture.Bitmap().Upright().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.PictureBytes().mid(4, 4), QByteArray(".bmp"));
}

// The private block goes first; a picture nobody reads adds nothing and says
// so; other data is not pasted at all.
TEST_F(PicturePaste, BlockFirstAndUnreadablePicturesRefused)
{
    TEinzelEtikett source(nullptr, &document);
    source.AddFigure(std::make_unique<TRechteck>(nullptr), true);
    auto *both = new QMimeData;
    both->setData(QString::fromLatin1(TFigureClipboard::kMimeType), TFigureClipboard::SelectionBlock(source));
    both->setData("image/x-emf", TinyEmf());
    both->setImageData(QImage(10, 10, QImage::Format_RGB32));
    Offer(both);
    TEinzelEtikett label(nullptr, &document);
    label.Paste();
    ASSERT_EQ(label.FigureCount(), 1);
    EXPECT_EQ(label.Figure(0).FileKind(), 5);

    const struct {
        const char *type;
        QByteArray bytes;
    } garbage[] = {
        {"image/png", QByteArray("\x89PNG\r\n\x1a\n but no more", 21)},
        {"image/bmp", QByteArray("BM") + QByteArray(60, '\xff')},
        {"image/x-emf", TinyEmf().left(60) + QByteArray(40, '\0')},
        {"image/x-wmf", QByteArray("\xd7\xcd\xc6\x9a", 4) + QByteArray(30, '\x01')},
    };
    for (const auto &g : garbage) {
        SCOPED_TRACE(g.type);
        auto *data = new QMimeData;
        data->setData(QLatin1String(g.type), g.bytes);
        Offer(data);
        EXPECT_TRUE(TFigureClipboard::Instance().CanPaste());
        TEinzelEtikett target(nullptr, &document);
        ui.ui.ClearRecords();
        target.Paste();
        EXPECT_EQ(target.FigureCount(), 0);
        EXPECT_EQ(target.UndoCount(), 0);
        EXPECT_EQ(ui.ui.Messages(), QStringList{QStringLiteral("Es konnte kein Element eingefügt werden")});
    }

    // (Plain text pastes as a text figure: see ClipboardTest.)
    auto *other = new QMimeData;
    other->setData(QStringLiteral("application/x-kein-bild"), "kein Bild");
    Offer(other);
    EXPECT_FALSE(TFigureClipboard::Instance().CanPaste());
}
