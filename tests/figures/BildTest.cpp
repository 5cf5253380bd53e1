// Picture figures: records of raster, vector, empty and unreadable pictures
// saved back byte for byte and copied along, loading by content with the
// message on failure, quarter turns of raster pictures, the aspect fit, the
// crossed box of a picture that cannot be drawn, and the older figure.
#include "TestFigure.h"

#include "TestSupport.h"
#include "catalogue/TCDVRotate90DIB.h"
#include "core/DialogRegistry.h"
#include "core/TypedFields.h"
#include "figures/TBild.h"
#include "figures/TBild32.h"
#include "services/TLocalizer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Resolves a name in the catalogue test data folder beside RAVELIN_TEST_DATA. cleanPath removes
// the "..", so the result opens and compares as a plain path.
QString Fixture(const char *name)
{
    return QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../catalogue/data/") + QLatin1String(name));
}

// Reads the whole fixture. A file that fails to open is recorded as a test failure and yields an
// empty array, so the test runs on and fails at its later comparisons.
QByteArray FixtureBytes(const char *name)
{
    QFile f(Fixture(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Writes the figure through the typed field writer into memory and returns the record bytes that
// the round trips below compare.
QByteArray Saved(const TFigure &f)
{
    TByteWriter out;
    TTypedFieldWriter w(out);
    f.Save(w);
    return out.TakeData();
}

// Reads the leading marker, lets FigureKinds create the matching figure without a view and loads
// its fields. AtEnd checks that the record was read to its last byte and no further.
std::unique_ptr<TFigure> Loaded(const QByteArray &bytes)
{
    TByteReader in(bytes);
    TTypedFieldReader r(in);
    std::unique_ptr<TFigure> f = FigureKinds::Create(r.ReadMarker(), nullptr);
    f->LoadFields(r);
    EXPECT_TRUE(in.AtEnd());
    return f;
}

// Builds the stored form of a raster field: a 32-bit length of the extension, the extension, then
// the image bytes. For ".jpg" the field is eight bytes longer than the file.
QByteArray StreamImage(const QByteArray &extension, const QByteArray &bytes)
{
    TByteWriter out;
    out.WriteI32(static_cast<int32_t>(extension.size()));
    out.WriteBytes(extension);
    out.WriteBytes(bytes);
    return out.TakeData();
}

} // namespace

TEST(Bild32, RecordsSaveBackByteForByte)
{
    // Registration lets Loaded create picture figures from their marker.
    RegisterPictureFigureKinds();
    struct Case {
        const char *what;
        int32_t isBitmap;
        QByteArray field;
        bool draws;
        int width;
    } cases[] = {
        {"jpeg", 1, StreamImage(".jpg", FixtureBytes("photo.jpg")), true, 48},
        {"metafile", 0, FixtureBytes("vector.dat"), true, 1000},
        {"undecodable raster", 1, StreamImage(".xyz", FixtureBytes("undecodable.xyz")), false, 0},
        {"raster with a damaged length", 1, QByteArray("\xff\xff\xff\xff.bmp", 8), false, 0},
        {"undecodable metafile", 0, QByteArray("\xd7\xcd\xc6\x9a garbage garbage", 20), false, 0},
        {"empty", 1, QByteArray(), false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TBild32 picture(nullptr);
        picture.SetX(50);
        picture.SetY(40);
        picture.SetWidth(30);
        picture.SetHeight(20);
        // SetPictureField keeps the field as given, so PictureBytes gives back the same bytes
        // whether or not they decode, even for the empty field.
        picture.SetPictureField(c.isBitmap, c.field);
        // Only decodable fields draw. The jpeg fixture is 48 pixels wide and the metafile reports
        // 1000. Only metafiles may turn freely.
        EXPECT_EQ(picture.HasPicture(), c.draws);
        EXPECT_EQ(picture.PictureWidth(), c.width);
        EXPECT_EQ(picture.PictureBytes(), c.field);
        EXPECT_EQ(picture.CanRotateFreely(), c.isBitmap == 0);

        const QByteArray record = Saved(picture);
        // A TBild32 record starts with the marker 16, which Loaded hands to FigureKinds.
        EXPECT_EQ(uint8_t(record[0]), 16);
        std::unique_ptr<TFigure> back = Loaded(record);
        // Saving the loaded figure, and then a clone of it, must give the identical record, so
        // even undecodable and empty fields survive loading and copying.
        EXPECT_EQ(Saved(*back), record);
        std::unique_ptr<TFigure> copy = back->Clone();
        EXPECT_EQ(Saved(*copy), record);
    }
}

TEST(Bild32, LoadFromFileChoosesByTheBytes)
{
    // The scripted UI collects messages instead of showing them, so the single failure message
    // below can be counted.
    ScopedScriptedUi ui;
    TBild32 vector(nullptr);
    // The kind is chosen by content, not by name: vector.dat loads as a metafile and png-named.jpg
    // as raster. The raster field still carries the ".jpg" extension taken from the name.
    ASSERT_TRUE(vector.LoadFromFile(Fixture("vector.dat")));
    EXPECT_FALSE(vector.IsBitmap());
    EXPECT_TRUE(vector.CanRotateFreely());
    EXPECT_EQ(vector.PictureBytes(), FixtureBytes("vector.dat"));

    TBild32 raster(nullptr);
    ASSERT_TRUE(raster.LoadFromFile(Fixture("png-named.jpg")));
    EXPECT_TRUE(raster.IsBitmap());
    EXPECT_FALSE(raster.CanRotateFreely());
    EXPECT_EQ(raster.PictureBytes(), StreamImage(".jpg", FixtureBytes("png-named.jpg")));
    EXPECT_TRUE(ui.ui.Messages().isEmpty());

    // A file nobody reads: the message, and the picture stays.
    EXPECT_FALSE(raster.LoadFromFile(Fixture("undecodable.xyz")));
    // A failed load returns false and shows exactly one message. The figure keeps the picture it
    // had, still 48 pixels wide.
    ASSERT_EQ(ui.ui.Messages().size(), 1);
    EXPECT_TRUE(ui.ui.Messages()[0].contains(QStringLiteral("Grafik konnte nicht geladen werden")));
    EXPECT_EQ(raster.PictureWidth(), 48);
}

TEST(Bild32, RasterPicturesTurnInQuarterTurnsOnly)
{
    // A raster picture turns only by whole quarter turns, so 45 leaves it at 0 and 90.3 gives 90.
    // Angles wrap into 0 to 360, so -90 gives 270 and 450 gives 90. A vector picture takes any
    // delta, and -45 gives 315.
    struct Case {
        bool raster;
        double delta;
        double angle;
    } cases[] = {
        {true, 45, 0},   {true, 90, 90},  {true, -90, 270},  {true, 90.3, 90},
        {true, 450, 90}, {false, 30, 30}, {false, -45, 315},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.delta);
        TBild32 picture(nullptr);
        if (c.raster)
            picture.SetPictureField(1, StreamImage(".jpg", FixtureBytes("photo.jpg")));
        else
            picture.SetPictureField(0, FixtureBytes("vector.dat"));
        picture.RotateBy(c.delta);
        EXPECT_DOUBLE_EQ(picture.Angle(), c.angle);
    }
    // The older figure does not turn at all: RotateBy(90) leaves its angle at 0.
    TBild old(nullptr);
    old.RotateBy(90);
    EXPECT_EQ(old.Angle(), 0);
    EXPECT_FALSE(old.CanRotateFreely());
}

TEST(Bild32, FitAspectShrinksTheBoxToThePicture)
{
    TBild32 picture(nullptr);
    // A 200 x 100 picture in a 100 x 100 box: FitAspect keeps the width and shrinks the height to
    // 100 * 100 / 200 = 50.
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture.SetBitmap(image);
    picture.SetWidth(100);
    picture.SetHeight(100);
    picture.FitAspect();
    EXPECT_DOUBLE_EQ(picture.Width(), 100);
    EXPECT_DOUBLE_EQ(picture.Height(), 50);

    // Nothing to fit for a picture without size.
    TBild32 empty(nullptr);
    // Without a picture there is no size to fit, so the 100 x 80 box stays as it was.
    empty.SetWidth(100);
    empty.SetHeight(80);
    empty.FitAspect();
    EXPECT_DOUBLE_EQ(empty.Height(), 80);
}

TEST(Bild32, UnreadablePicturesDrawTheCrossedBox)
{
    // Both the raster and the metafile reading of an undecodable field draw the same placeholder.
    for (int32_t isBitmap : {1, 0}) {
        SCOPED_TRACE(isBitmap);
        TTestView view(200, 200);
        // At one pixel per millimetre, figure units are pixels. The 100 x 60 box centred at (100,
        // 100) spans x 50 to 150 and y 70 to 130.
        view.canvas->SetPixelsPerMMX(1.0f);
        view.canvas->SetPixelsPerMMY(1.0f);
        TBild32 picture(&view);
        picture.SetX(100);
        picture.SetY(100);
        picture.SetWidth(100);
        picture.SetHeight(60);
        picture.SetPictureField(isBitmap, QByteArray("\x03\x00\x00\x00.xyzgarbage", 15));
        picture.Draw();
        view.surface->End();
        // The diagonals run from corner to corner and cross only at the centre. On the line x =
        // 100, the point (100, 80) lies between the top edge and the crossing, so it stays white.
        EXPECT_EQ(view.image.pixel(100, 100), qRgb(0, 0, 0)); // the diagonals cross
        EXPECT_EQ(view.image.pixel(100, 70), qRgb(0, 0, 0));  // the top edge
        EXPECT_EQ(view.image.pixel(100, 80), qRgb(255, 255, 255));
    }
}

TEST(Bild32, RasterPictureDrawsTurnedWithTheFigure)
{
    TTestView view(200, 200);
    view.canvas->SetPixelsPerMMX(1.0f);
    view.canvas->SetPixelsPerMMY(1.0f);
    // A 100 x 50 white picture with a 10 x 10 red marker in its top left corner.
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    TBild32 picture(&view);
    picture.SetBitmap(image);
    picture.SetX(100);
    picture.SetY(100);
    picture.SetWidth(100);
    picture.SetHeight(50);
    // After a quarter turn the box stands 50 x 100, spanning x 75 to 125 and y 50 to 150. The red
    // corner lands at the top right, so (120, 55) is red and (80, 55) is white.
    picture.RotateBy(90);
    picture.Draw();
    view.surface->End();
    // Turned clockwise, the marker is at the top right of a 50 x 100 box.
    EXPECT_EQ(view.image.pixel(120, 55), qRgb(255, 0, 0));
    EXPECT_EQ(view.image.pixel(80, 55), qRgb(255, 255, 255));
    // Drawing turned leaves the stored bitmap as it was, still 100 wide.
    EXPECT_EQ(picture.Bitmap().Width(), 100);
}

// A picture file with transparent parts shows what lies behind them on
// screen, in exports and in print (each draws from its own copy of the
// picture), and the stored picture stays the file.
TEST(Bild32, TransparentPartsShowWhatLiesBehind)
{
    RegisterPictureFigureKinds();
    ScopedScriptedUi ui;
    // A 40 x 20 picture, transparent on its left half and opaque blue on its right half, saved as
    // a real PNG file for LoadFromFile.
    QImage half(40, 20, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            half.setPixel(x, y, qRgba(0, 0, 255, 255));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("halb.png"));
    ASSERT_TRUE(half.save(file, "PNG"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    TBild32 picture(nullptr);
    ASSERT_TRUE(picture.LoadFromFile(file));
    // The field keeps the file's own bytes under the ".png" extension.
    EXPECT_EQ(picture.PictureBytes(), StreamImage(".png", bytes));
    picture.SetX(100);
    picture.SetY(100);
    // The 80 x 40 box centred at (100, 100) spans x 60 to 140. At x = 70 the transparent half
    // shows the green background; at x = 130 the blue half shows.
    picture.SetWidth(80);
    picture.SetHeight(40);
    const QRgb green = qRgb(0, 255, 0);
    for (SurfaceTarget target :
         {SurfaceTarget::Screen, SurfaceTarget::Image, SurfaceTarget::Pdf, SurfaceTarget::Printer}) {
        SCOPED_TRACE(int(target));
        QImage behind(200, 200, QImage::Format_RGB32);
        behind.fill(green);
        {
            // The inner scope ends the surface and the canvas before the pixels are read.
            QPainterSurface surface(&behind, target);
            TScaleCanvas canvas(&surface);
            canvas.InitForDevice(TCustomScaler::kScreenDevice);
            canvas.SetPixelsPerMMX(1.0f);
            canvas.SetPixelsPerMMY(1.0f);
            picture.DrawExport(canvas);
            surface.End();
        }
        EXPECT_EQ(behind.pixel(70, 100), green);
        EXPECT_EQ(behind.pixel(130, 100), qRgb(0, 0, 255));
    }
    // Read back from the document's bytes, the same.
    std::unique_ptr<TFigure> back = Loaded(Saved(picture));
    const auto &copy = dynamic_cast<const TBild32 &>(*back);
    EXPECT_EQ(qAlpha(copy.Bitmap().Upright().pixel(2, 2)), 0);
    EXPECT_TRUE(ui.ui.Messages().isEmpty());
}

TEST(Bild, OlderPicturesConvertToBild32)
{
    // The RLE bitmap fixture decodes to a picture 48 pixels wide.
    const QByteArray bmp = FixtureBytes("rle8.bmp");
    struct Case {
        const char *what;
        bool isBitmap;
        QByteArray bytes;
        bool raster;
        bool draws;
    } cases[] = {
        {"bitmap", true, bmp, true, true},
        {"metafile", false, FixtureBytes("vector.dat"), false, true},
        {"undecodable bitmap", true, QByteArray("BM not really"), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto old = std::make_unique<TBild>(nullptr);
        old->SetX(30);
        old->SetY(20);
        old->SetWidth(40);
        old->SetHeight(25);
        old->SetAngle(90);
        old->SetPictureBytes(c.isBitmap, c.bytes);
        // The conversion takes ownership of the older figure and returns a TBild32 with the same
        // position, size and angle. The angle of 90 is kept, although the older figure does not
        // turn through RotateBy.
        std::unique_ptr<TFigure> converted = ConvertBildToBild32(std::move(old));
        auto *picture = dynamic_cast<TBild32 *>(converted.get());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->IsBitmap(), c.raster);
        EXPECT_EQ(picture->HasPicture(), c.draws);
        EXPECT_DOUBLE_EQ(picture->X(), 30);
        EXPECT_DOUBLE_EQ(picture->Height(), 25);
        EXPECT_DOUBLE_EQ(picture->Angle(), 90);
        // Only the ".bmp" extension after the four-byte length is checked for a decodable bitmap.
        // An undecodable bitmap is wrapped unchanged as StreamImage(".bmp", bytes), and a metafile
        // keeps its bytes as they were.
        if (c.raster && c.draws) {
            EXPECT_EQ(picture->PictureWidth(), 48);
            EXPECT_EQ(picture->PictureBytes().mid(4, 4), QByteArray(".bmp"));
        } else if (c.raster) {
            EXPECT_EQ(picture->PictureBytes(), StreamImage(".bmp", c.bytes));
        } else {
            EXPECT_EQ(picture->PictureBytes(), c.bytes);
        }
    }
}

// Both picture figures edit position and size in the dialog, the angle field
// switched off; the angle stays whatever the dialog gives back, and a
// cancelled dialog changes nothing.
TEST(Bild32, PropertiesDialogSetsPositionAndSizeOnly)
{
    TBild32 picture(nullptr);
    picture.SetPictureField(0, FixtureBytes("vector.dat"));
    TBild old(nullptr);
    for (TRechteck *f : std::initializer_list<TRechteck *>{&picture, &old}) {
        SCOPED_TRACE(f->TypeTag());
        f->SetX(10);
        f->SetY(20);
        f->SetWidth(30);
        f->SetHeight(40);
        // TBild32 starts at 33.3 and TBild at 0. Each figure must keep its own angle despite the
        // dialog answering 120.
        f->SetAngle(f == &picture ? 33.3 : 0);
        const double angle = f->Angle();
        bool angleOffered = true;
        {
            // While the scope lasts, the lambda answers the dialog request in place of a user,
            // changing the values and confirming.
            TScopedDialog<TPositionDialogData> dialog([&](TPositionDialogData &d) {
                angleOffered = d.angleEnabled;
                d.x = 50;
                // Out-of-range answers come back bounded: y = -6000 becomes -5000 and a NaN height
                // becomes 0.
                d.y = -6000;
                d.width = 25;
                d.height = std::nan("");
                d.angle = 120;
                return true;
            });
            EXPECT_TRUE(f->EditProperties());
        }
        // The request reached the dialog with the angle field switched off.
        EXPECT_FALSE(angleOffered);
        EXPECT_DOUBLE_EQ(f->X(), 50);
        EXPECT_DOUBLE_EQ(f->Y(), -5000);
        EXPECT_DOUBLE_EQ(f->Width(), 25);
        EXPECT_DOUBLE_EQ(f->Height(), 0);
        EXPECT_DOUBLE_EQ(f->Angle(), angle);

        // A dialog answering false leaves X at 50, and EditProperties returns false.
        TScopedDialog<TPositionDialogData> cancelled([](TPositionDialogData &d) {
            d.x = 1;
            return false;
        });
        EXPECT_FALSE(f->EditProperties());
        EXPECT_DOUBLE_EQ(f->X(), 50);
    }
}
