// Pictures in documents: raster, vector and unreadable pictures load and
// save back byte for byte; older picture records convert to raster and
// vector TBild32 figures on every load.
#include "FilerTestSupport.h"

#include "document/Etifiler.h"
#include "document/TDocument.h"
#include "document/TEinzelEtikett.h"
#include "figures/TBild.h"
#include "figures/TBild32.h"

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
