// The picture loading service: fitting sizes (also without area), large
// pictures scaled into twice the screen, GIF only when the setting allows
// it, metafiles recognised by content and drawn into a small bitmap, and the
// placeholder for files nobody reads.
#include "PictureTestSupport.h"

#include "catalogue/uLoadGraphics.h"
#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"

#include <QTemporaryDir>

using namespace uLoadGraphics;

TEST(LoadGraphics, FitIntoTable)
{
    struct Case {
        int w, h, mw, mh;
        QSize want;
    } cases[] = {
        {4000, 1000, 2048, 1536, {2048, 512}}, // a 1024 x 768 screen, twice
        {100, 50, 200, 200, {200, 100}},       // smaller pictures are enlarged
        {50, 100, 200, 200, {100, 200}},
        {0, 0, 200, 200, {0, 0}}, // no area: unchanged
        {0, 30, 200, 200, {0, 30}},
        {30, 20, 0, 0, {30, 20}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FitInto(c.w, c.h, c.mw, c.mh), c.want) << c.w << "x" << c.h;
}

TEST(LoadGraphics, BitmapFilesByContentScaledIntoTwiceTheScreen)
{
    TLoadGraphicsOptions options;
    options.screen = QSize(12, 8);
    options.gifAllowed = false;
    // 48 x 32 into 24 x 16.
    EXPECT_EQ(LoadBitmapFile(PictureFixture(QStringLiteral("png-named.jpg")), options).size(), QSize(24, 16));
    EXPECT_EQ(LoadBitmapFile(PictureFixture(QStringLiteral("bitmap.BMT")), options).size(), QSize(24, 16));

    const QImage placeholder = DrawMissingPicture();
    ASSERT_EQ(placeholder.size(), QSize(50, 50));
    EXPECT_EQ(placeholder.pixel(0, 25), qRgb(0, 0, 0));
    EXPECT_EQ(placeholder.pixel(25, 25), qRgb(0, 0, 0));
    EXPECT_EQ(placeholder.pixel(10, 20), qRgb(255, 255, 255));

    const QString gif = PictureFixture(QStringLiteral("animation.gif"));
    EXPECT_TRUE(SamePixels(LoadBitmapFile(gif, options), placeholder));
    EXPECT_TRUE(
        SamePixels(LoadBitmapFile(PictureFixture(QStringLiteral("undecodable.xyz")), options), placeholder));
    options.gifAllowed = true;
    EXPECT_EQ(LoadBitmapFile(gif, options).size(), QSize(24, 16));

    // The setting: "Allgemein"/"GIF" = 1 and nothing else.
    TZKRegIniFile settings;
    settings.WriteInteger(RegSection::Allgemein, RegKey::GIF, 1);
    settings.UpdateFile();
    EXPECT_TRUE(CurrentOptions().gifAllowed);
    settings.WriteInteger(RegSection::Allgemein, RegKey::GIF, 2);
    settings.UpdateFile();
    EXPECT_FALSE(CurrentOptions().gifAllowed);
    settings.DeleteKey(RegSection::Allgemein, RegKey::GIF);
    settings.UpdateFile();
}

TEST(LoadGraphics, MetafilesAreDrawnIntoABitmapOfTheirProportions)
{
    // The metafile's frame is 1000 x 500 with a black rectangle inside.
    const QImage image =
        LoadPictureFile(PictureFixture(QStringLiteral("vector.dat")), TLoadGraphicsOptions{});
    ASSERT_EQ(image.size(), QSize(200, 100));
    int dark = 0;
    for (int x = 0; x < image.width(); ++x)
        dark += qGray(image.pixel(x, 50)) < 128;
    EXPECT_GT(dark, 0);
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
}
