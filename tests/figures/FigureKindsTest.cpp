// The kind table: tags, file kinds, class names and the
// factories figure classes register.
#include "TestFigure.h"

#include "core/Errors.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

TEST(FigureKinds, NineteenRowsOfTheClassTree)
{
    const auto &table = FigureKinds::Table();
    ASSERT_EQ(table.size(), 19u);
    std::set<int> tags, kinds;
    std::set<QString> names;
    for (const FigureKindInfo &row : table) {
        tags.insert(row.typeTag);
        kinds.insert(row.fileKind);
        names.insert(QString::fromLatin1(row.className));
    }
    // Nineteen inserts leaving nineteen members in each set means no tag, file kind or class name
    // repeats, and with the lowest tag 0 and the highest 18 the tags are exactly 0 through 18.
    EXPECT_EQ(tags.size(), 19u);
    EXPECT_EQ(kinds.size(), 19u);
    EXPECT_EQ(names.size(), 19u);
    EXPECT_EQ(*tags.begin(), 0);
    EXPECT_EQ(*tags.rbegin(), 18);

    // These sample rows are checked through every lookup. Tags and file kinds are not offset by a
    // fixed amount: tag 9 gives kind 12 but tag 10 gives 14, so kind 13 has no row.
    const struct {
        int tag, kind;
        const char *name;
    } spot[] = {{0, 2, "TFigure"},    {1, 4, "TLinie"},    {9, 12, "TFieldText"},
                {10, 14, "TRTFText"}, {12, 16, "TBild32"}, {18, 22, "TTracktabelle"}};
    for (const auto &s : spot) {
        ASSERT_NE(FigureKinds::ByTypeTag(s.tag), nullptr);
        EXPECT_EQ(FigureKinds::ByTypeTag(s.tag)->fileKind, s.kind);
        EXPECT_STREQ(FigureKinds::ByFileKind(s.kind)->className, s.name);
        EXPECT_EQ(FigureKinds::ByClassName(QString::fromLatin1(s.name))->typeTag, s.tag);
        EXPECT_EQ(FigureKinds::FileKindOfTag(s.tag), s.kind);
    }
    // A tag or name with no row gives a null row, and FileKindOfTag answers -1 for an unknown tag.
    EXPECT_EQ(FigureKinds::ByTypeTag(19), nullptr);
    EXPECT_EQ(FigureKinds::ByClassName(QStringLiteral("TUnbekannt")), nullptr);
    EXPECT_EQ(FigureKinds::FileKindOfTag(-1), -1);
}

TEST(FigureKinds, ClassifiesEveryKindByte)
{
    for (int k = 0; k < 256; ++k) {
        // Figure kinds are 4 to 12 and 14 to 22, eighteen in all; with kind 2 that makes the
        // table's nineteen file kinds.
        FigureKinds::Status expected = FigureKinds::Status::Figure;
        if (k == 0)
            expected = FigureKinds::Status::EndOfList;
        else if (k == 2)
            expected = FigureKinds::Status::NoFigure;
        else if (k == 1 || k == 3 || k == 13 || k > 22)
            expected = FigureKinds::Status::Invalid;
        EXPECT_EQ(FigureKinds::Classify(k), expected) << k;
    }
    // Classify also takes values outside a byte, and a negative one is invalid.
    EXPECT_EQ(FigureKinds::Classify(-1), FigureKinds::Status::Invalid);
}

TEST(FigureKinds, KindsNotBuiltYetAreNamed)
{
    // Kind 14 (TRTFText), taken out of the table for the test once it
    // is built.
    FigureKinds::Factory rtf = FigureKinds::Exchange(14, nullptr);
    try {
        FigureKinds::Create(14, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const EFigureKindNotBuilt &e) {
        EXPECT_EQ(e.FileKind(), 14);
        EXPECT_EQ(e.ClassName(), QStringLiteral("TRTFText"));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("TRTFText")));
    }
    // It is a read error, so a document reader fails the load with it.
    EXPECT_THROW(FigureKinds::Create(14, nullptr), EReadError);
    // The kind table is shared by every test in the process, so the factory taken out at the start
    // must go back or later tests would find kind 14 not built.
    FigureKinds::Exchange(14, std::move(rtf));
}

TEST(FigureKinds, InvalidKindsAreReadErrors)
{
    for (int k : {0, 1, 2, 3, 13, 23, 255, -5}) {
        EXPECT_THROW(FigureKinds::Create(k, nullptr), EReadError) << k;
        // Kinds 0 and 2 are not invalid to Classify, yet they have no factory either and cannot be
        // created.
        EXPECT_FALSE(FigureKinds::IsBuilt(k)) << k;
    }
}

TEST(FigureKinds, RegisteredFactoriesCreateFigures)
{
    TTestFigureKind kind;
    EXPECT_TRUE(FigureKinds::IsBuilt(5));
    TTestView view;
    std::unique_ptr<TFigure> f = FigureKinds::Create(5, &view);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Owner(), &view);
    EXPECT_EQ(f->FileKind(), 5);
    // Register refuses a kind that already has a factory rather than replacing it; swapping one
    // goes through Exchange.
    EXPECT_THROW(FigureKinds::Register(5, [](ViewContext *o) { return std::make_unique<TTestFigure>(o); }),
                 std::logic_error);
}

TEST(FigureKinds, OnlyFigureKindsCanBeRegistered)
{
    auto factory = [](ViewContext *o) -> std::unique_ptr<TFigure> {
        return std::make_unique<TTestFigure>(o);
    };
    for (int k : {0, 1, 2, 3, 13, 23})
        EXPECT_THROW(FigureKinds::Register(k, factory), std::logic_error) << k;
    // The test is guarded so that it only runs while kind 22 has no factory. There, registering a
    // null factory is refused as well.
    if (!FigureKinds::IsBuilt(22)) {
        EXPECT_THROW(FigureKinds::Register(22, nullptr), std::logic_error);
    }
}

TEST(FigureKinds, AFactoryThatGivesNothingIsNotBuilt)
{
    FigureKinds::Factory previous =
        FigureKinds::Exchange(21, [](ViewContext *) { return std::unique_ptr<TFigure>(); });
    // A factory that returns an empty pointer counts as not built, so Create throws instead of
    // handing back null.
    EXPECT_THROW(FigureKinds::Create(21, nullptr), EFigureKindNotBuilt);
    // The factory swapped out was not null. Putting it back keeps kind 21 built for the other
    // tests.
    EXPECT_FALSE(FigureKinds::Exchange(21, std::move(previous)) == nullptr);
}
