// Pictures in documents: raster, vector and unreadable pictures load and
// save back byte for byte; older picture records convert to raster and
// vector TBild32 figures when the conversion is in place.
#include "FilerTestSupport.h"

#include "document/Etifiler.h"
#include "document/TDocument.h"
#include "document/TEinzelEtikett.h"
#include "figures/TBild.h"
#include "figures/TBild32.h"

#include <gtest/gtest.h>

TEST(PictureDocument, PicturesSurviveASaveByteForByte)
{
    TEtikettFiler::EnsureFigureKinds();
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

TEST(PictureDocument, OlderPictureRecordsConvert)
{
    TEtikettFiler::EnsureFigureKinds();
    TEtikettFiler::SetConversion(TBild::kTypeTag, &ConvertBildToBild32);
    const std::unique_ptr<TDocument> doc = LoadBytes(Golden(QStringLiteral("picture_kind8.rvn")));
    TEtikettFiler::SetConversion(TBild::kTypeTag, nullptr);
    ASSERT_EQ(doc->Design(0).FigureCount(), 2);
    const auto *raster = dynamic_cast<const TBild32 *>(&doc->Design(0).Figure(0));
    const auto *vector = dynamic_cast<const TBild32 *>(&doc->Design(0).Figure(1));
    ASSERT_NE(raster, nullptr);
    ASSERT_NE(vector, nullptr);
    EXPECT_TRUE(raster->IsBitmap());
    EXPECT_EQ(raster->PictureWidth(), 48);
    EXPECT_FALSE(vector->IsBitmap());
    EXPECT_TRUE(vector->HasPicture());
    EXPECT_EQ(raster->FileKind(), 16);
}
