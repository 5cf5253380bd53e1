// The document file against bytes written independently of the program's
// writer: a new document byte by byte, one record per figure kind the
// program builds, older files, and documents saved, read and saved again.
#include "FilerTestSupport.h"
#include "TestSupport.h"

#include "figures/FigureKinds.h"
#include "figures/TBild.h"
#include "figures/TFigure.h"
#include "figures/TFigureGroup.h"
#include "figures/TRechteck.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// A new document with the German texts and empty settings, field by field.
const char kNewDocumentHex[] = "4b4f56415f30313031" // "KOVA_0101"
                               "05"
                               "0000000000000040" // double 2.0
                               "03"               // marker 3: the stock
                               "06"
                               "0d000000"
                               "3c45746956657273696f6e323e" // "<EtiVersion2>"
                               "06"
                               "08000000"
                               "5374616e64617264" // "Standard"
                               "06"
                               "0c000000"
                               "44494e2041342053656974 65" // "DIN A4 Seite"
                               "04"
                               "00005243"
                               "04"
                               "00809443" // singles 210, 297
                               "04"
                               "00000000"
                               "04"
                               "00000000" // margins 0, 0
                               "04"
                               "00000000"
                               "04"
                               "00000000" // gaps 0, 0
                               "02"
                               "01000000"
                               "02"
                               "01000000" // integers across 1, down 1
                               "02"
                               "00000000" // integer landscape 0
                               "00"
                               "00"
                               "00"
                               "00"
                               "00"
                               "00" // booleans 0, 0, 0
                               "04"
                               "00005243"
                               "04"
                               "00809443" // singles page 210, 297
                               "03"
                               "01000000" // long integer: one design
                               "01"       // marker 1
                               "06"
                               "08000000"
                               "44657369676e2031" // "Design 1"
                               "00";              // marker 0

// The reader converts older picture records (kind 8, TBild) into their
// successor (kind 16, TBild32); while this lives it reads them as stored.
class PictureConversionOff {
public:
    PictureConversionOff()
    {
        TEtikettFiler::EnsureFigureKinds();
        TEtikettFiler::SetConversion(TBild::kTypeTag, nullptr);
    }
    ~PictureConversionOff() { TEtikettFiler::SetConversion(TBild::kTypeTag, &ConvertBildToBild32); }
    PictureConversionOff(const PictureConversionOff &) = delete;
    PictureConversionOff &operator=(const PictureConversionOff &) = delete;
};

QByteArray NewDocumentBytes()
{
    QByteArray hex(kNewDocumentHex);
    hex.replace(' ', "");
    return QByteArray::fromHex(hex);
}

TEST(FileFormatGolden, NewDocumentIsExactly148Bytes)
{
    const QByteArray expected = NewDocumentBytes();
    ASSERT_EQ(expected.size(), 148);
    const std::unique_ptr<TDocument> doc = TDocument::NewDocument();
    EXPECT_EQ(SaveBytes(*doc).toHex(), expected.toHex());
    EXPECT_EQ(Golden(QStringLiteral("new_document.rvn")), expected);
}

TEST(FileFormatGolden, LineRecordIs85Bytes)
{
    EXPECT_EQ(Golden(QStringLiteral("line.rvn")).size() - Golden(QStringLiteral("new_document.rvn")).size(),
              85);
}

// Every golden file of the current format loads and saves back unchanged;
// older files save as their current-format twins.
TEST(FileFormatGolden, GoldenFilesSaveBackByteForByte)
{
    const QStringList files = GoldenFiles();
    ASSERT_GE(files.size(), 10);
    int roundTrips = 0;
    for (const QString &name : files) {
        if (name.endsWith(QLatin1String(".expected.rvn")))
            continue;
        SCOPED_TRACE(name.toStdString());
        const QByteArray data = Golden(name);
        QByteArray expected = data;
        if (name.endsWith(QLatin1String(".old.rvn"))) {
            QString twin = name;
            twin.replace(QLatin1String(".old.rvn"), QLatin1String(".expected.rvn"));
            expected = Golden(twin);
            ASSERT_FALSE(expected.isEmpty());
        }
        std::unique_ptr<TDocument> doc;
        try {
            doc = LoadBytes(data);
        } catch (const EFileLoadError &e) {
            FAIL() << e.Message().toStdString() << " / " << e.Reason().toStdString();
        }
        EXPECT_EQ(SaveBytes(*doc).toHex(), expected.toHex());
        EXPECT_FALSE(doc->Modified());
        ++roundTrips;
    }
    EXPECT_GE(roundTrips, 12);
}

// Every kind the program builds has a golden record. Kinds the reader
// converts never come out of a load, so the records are counted as stored,
// with the conversion off; their converted form is checked by the byte
// comparison of the older file with its twin.
TEST(FileFormatGolden, EveryBuiltKindHasAGoldenRecord)
{
    QSet<int> covered;
    {
        const PictureConversionOff asStored;
        for (const QString &name : GoldenFiles()) {
            const std::unique_ptr<TDocument> doc = LoadBytes(Golden(name));
            for (int d = 0; d < doc->DesignCount(); ++d)
                for (int i = 0; i < doc->Design(d).FigureCount(); ++i)
                    covered.insert(doc->Design(d).Figure(i).FileKind());
        }
    }
    for (const FigureKindInfo &row : FigureKinds::Table()) {
        if (FigureKinds::IsBuilt(row.fileKind)) {
            EXPECT_TRUE(covered.contains(row.fileKind)) << row.className;
        }
    }
}

TEST(FileFormatGolden, OlderFileReadsItsFieldWidthsStockAndFills)
{
    TEtikettFiler::EnsureFigureKinds();
    auto doc = std::make_unique<TDocument>();
    TEtikettFiler filer(*doc);
    filer.LoadFromBytes(Golden(QStringLiteral("old_format.old.rvn")), QStringLiteral("alt.rvl"));
    EXPECT_TRUE(filer.OldFormat());
    EXPECT_EQ(filer.MagicRead(), QStringLiteral("KOVA_0196"));
    EXPECT_EQ(doc->Stock().FormatText(), QStringLiteral("QM-5101"));
    EXPECT_TRUE(doc->Stock().Rotated());
    EXPECT_EQ(doc->Stock().Down(), 2);
    ASSERT_EQ(doc->DesignCount(), 1);
    EXPECT_EQ(doc->DesignName(0), QStringLiteral("Vorderseite"));
    ASSERT_EQ(doc->Design(0).FigureCount(), 3);
    const auto &filled = dynamic_cast<const TRechteck &>(doc->Design(0).Figure(1));
    const auto &clear = dynamic_cast<const TRechteck &>(doc->Design(0).Figure(2));
    EXPECT_NE(filled.Fill().Kind(), clear.Fill().Kind());
}

TEST(FileFormatGolden, TwoDesignsKeepNamesAndCounts)
{
    const std::unique_ptr<TDocument> doc = LoadBytes(Golden(QStringLiteral("two_designs.rvn")));
    ASSERT_EQ(doc->DesignCount(), 2);
    EXPECT_EQ(doc->DesignName(0), QStringLiteral("Vorderseite €"));
    EXPECT_EQ(doc->DesignName(1), QStringLiteral("Rückseite äöüß"));
    EXPECT_EQ(doc->Design(0).FigureCount(), 3);
    EXPECT_EQ(doc->Design(1).FigureCount(), 0);
    EXPECT_EQ(doc->CurrentDesign(), 0);
    EXPECT_EQ(doc->Stock().Across() * doc->Stock().Down(), 15);
}

// save(load(save(d))) = save(d) for a document built in the program: every
// built kind, a group inside a group, an empty second design, names with
// characters beyond ASCII.
//
// A kind with a registered conversion (kind 8, the older picture) is
// compared against its converted form: the document read back equals the one
// built with the successor in its place, and is a fixpoint from there on.
std::unique_ptr<TDocument> EveryBuiltKind(bool converted, int &n)
{
    auto doc = std::make_unique<TDocument>();
    TEinzelEtikett &first = doc->AppendDesign(QStringLiteral("Größe € 1"));
    doc->AppendDesign(QStringLiteral("Leer äöü"));
    n = 0;
    for (const FigureKindInfo &row : FigureKinds::Table()) {
        if (!FigureKinds::IsBuilt(row.fileKind))
            continue;
        std::unique_ptr<TFigure> f = FigureKinds::Create(row.fileKind, nullptr);
        if (converted)
            f = ConvertBildToBild32(std::move(f));
        f->SetWidth(10.0 + n);
        f->SetHeight(5.0 + n);
        f->SetX(20.0 + 3 * n);
        f->SetY(30.0 + 2 * n);
        f->SetAngle(15.0 * n);
        ++n;
        first.AddFigure(std::move(f), false);
    }
    auto inner = std::make_unique<TFigureGroup>(nullptr);
    for (int i = 0; i < 2; ++i) {
        auto box = std::make_unique<TRechteck>(nullptr);
        box->SetWidth(4.0);
        box->SetHeight(3.0);
        box->SetX(10.0 * i);
        box->SetY(5.0);
        inner->AddMember(QString::number(i), std::move(box));
    }
    auto outer = std::make_unique<TFigureGroup>(nullptr);
    outer->AddMember(QStringLiteral("0"), std::move(inner));
    outer->AddMember(QStringLiteral("1"), FigureKinds::Create(4, nullptr));
    first.AddFigure(std::move(outer), false);
    return doc;
}

TEST(FileFormatGolden, SaveLoadSaveIsAFixpoint)
{
    TEtikettFiler::EnsureFigureKinds();
    int n = 0;
    const std::unique_ptr<TDocument> doc = EveryBuiltKind(false, n);
    const QByteArray converted = SaveBytes(*EveryBuiltKind(true, n));
    ASSERT_NE(SaveBytes(*doc), converted); // kind 8 is among the built kinds

    const std::unique_ptr<TDocument> again = LoadBytes(SaveBytes(*doc));
    const QByteArray once = SaveBytes(*again);
    EXPECT_EQ(once.toHex(), converted.toHex());
    EXPECT_EQ(SaveBytes(*LoadBytes(once)).toHex(), once.toHex());
    EXPECT_EQ(again->Design(0).FigureCount(), n + 1);
    EXPECT_EQ(again->DesignName(0), QStringLiteral("Größe € 1"));
}

} // namespace
