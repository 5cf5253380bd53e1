// Figure records through the kind table: the end of a list (left for the
// enclosing list, also from inside a group), kind 2, invalid kinds and kinds
// not built yet, damaged member counts, nesting depth, and the hooks the
// document reader wraps it with.
#include "TestFigure.h"

#include "core/Errors.h"
#include "core/TypedFields.h"
#include "figures/ReadFigureRecord.h"
#include "figures/TEllipse.h"
#include "figures/TFigureGroup.h"
#include "figures/TRechteck.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

QByteArray Saved(const TFigure &f)
{
    TByteWriter out;
    TTypedFieldWriter w(out);
    f.Save(w);
    return out.TakeData();
}

QByteArray Box(double x)
{
    TRechteck r(nullptr);
    r.SetX(x);
    r.SetWidth(4);
    r.SetHeight(3);
    return Saved(r);
}

// The record of a group up to its member count, which is n; the n member
// records are up to the caller.
QByteArray GroupHead(int32_t n)
{
    TFigureGroup g(nullptr);
    g.SetWidth(10);
    QByteArray bytes = Saved(g);
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<char>((static_cast<uint32_t>(n) >> (8 * i)) & 0xFF);
    return bytes;
}

QByteArray Marker(int kind)
{
    return QByteArray(1, static_cast<char>(kind));
}

// Reads a list as a design does, until the record that ends it.
std::vector<std::unique_ptr<TFigure>> ReadList(TTypedFieldReader &r,
                                               const TFigureRecordHooks *hooks = nullptr)
{
    std::vector<std::unique_ptr<TFigure>> figures;
    for (;;) {
        TFigureRecordResult res = ReadFigureRecord(r, nullptr, hooks);
        if (!res.more)
            return figures;
        if (res.figure)
            figures.push_back(std::move(res.figure));
    }
}

} // namespace

TEST(ReadFigureRecord, KindBytes)
{
    {
        // 0 ends the list and stays where it is, for the list's owner.
        TByteReader in(Marker(0) + Box(1));
        TTypedFieldReader r(in);
        TFigureRecordResult res = ReadFigureRecord(r, nullptr);
        EXPECT_FALSE(res.more);
        EXPECT_EQ(res.figure, nullptr);
        EXPECT_EQ(in.Position(), 0);
    }
    {
        // 2 stands for no figure; nothing more is read for it.
        TByteReader in(Marker(2) + Box(1));
        TTypedFieldReader r(in);
        TFigureRecordResult res = ReadFigureRecord(r, nullptr);
        EXPECT_TRUE(res.more);
        EXPECT_EQ(res.figure, nullptr);
        EXPECT_EQ(in.Position(), 1);
        res = ReadFigureRecord(r, nullptr);
        ASSERT_NE(res.figure, nullptr);
        EXPECT_EQ(res.figure->TypeTag(), TRechteck::kTypeTag);
        EXPECT_DOUBLE_EQ(res.figure->X(), 1);
        EXPECT_TRUE(in.AtEnd());
    }
    // Kinds of no figure class are read errors, and the hook hears of them
    // first.
    for (int kind : {1, 3, 13, 23, 200, 255}) {
        TByteReader in(Marker(kind) + Box(1));
        TTypedFieldReader r(in);
        int told = -1;
        TFigureRecordHooks hooks;
        hooks.invalidKind = [&](int k) { told = k; };
        EXPECT_THROW(ReadFigureRecord(r, nullptr, &hooks), EReadError) << kind;
        EXPECT_EQ(told, kind);
    }
}

TEST(ReadFigureRecord, AKindNotBuiltYetIsAReadErrorThatNamesIt)
{
    FigureKinds::Factory rtf = FigureKinds::Exchange(14, nullptr);
    TByteReader in(Marker(14) + Box(1));
    TTypedFieldReader r(in);
    bool told = false;
    TFigureRecordHooks hooks;
    hooks.invalidKind = [&](int) { told = true; };
    try {
        ReadFigureRecord(r, nullptr, &hooks);
        ADD_FAILURE() << "no error";
    } catch (const EFigureKindNotBuilt &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("TRTFText")));
    }
    EXPECT_FALSE(told); // a valid kind, only not built
    FigureKinds::Exchange(14, std::move(rtf));
}

TEST(ReadFigureRecord, TheEndInsideAGroupEndsTheEnclosingListToo)
{
    // A group announcing three members, with the end after the first: the
    // group keeps the one it read, and the design ends there as well; the
    // box after the end is not part of the design.
    TByteReader in(GroupHead(3) + Box(1) + Marker(0) + Box(2) + Marker(0));
    TTypedFieldReader r(in);
    std::vector<std::unique_ptr<TFigure>> list = ReadList(r);
    ASSERT_EQ(list.size(), 1u);
    auto *g = dynamic_cast<TFigureGroup *>(list[0].get());
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->MemberCount(), 1);
    EXPECT_DOUBLE_EQ(g->Member(0).X(), 1);
    EXPECT_EQ(in.Position(), GroupHead(3).size() + Box(1).size());
    EXPECT_EQ(r.ReadMarker(), 0);
}

TEST(ReadFigureRecord, KindTwoIsOneOfAGroupsRecords)
{
    {
        TByteReader in(GroupHead(2) + Marker(2) + Box(1) + Marker(0));
        TTypedFieldReader r(in);
        std::vector<std::unique_ptr<TFigure>> list = ReadList(r);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(static_cast<TFigureGroup &>(*list[0]).MemberCount(), 1);
        EXPECT_EQ(static_cast<TFigureGroup &>(*list[0]).MemberKey(0), QStringLiteral("0"));
    }
    {
        // Two records of kind 2 fill the group; the box follows it.
        TByteReader in(GroupHead(2) + Marker(2) + Marker(2) + Box(1) + Marker(0));
        TTypedFieldReader r(in);
        std::vector<std::unique_ptr<TFigure>> list = ReadList(r);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(static_cast<TFigureGroup &>(*list[0]).MemberCount(), 0);
        EXPECT_EQ(list[1]->TypeTag(), TRechteck::kTypeTag);
    }
}

TEST(ReadFigureRecord, DamagedGroupsFailCleanly)
{
    // Member counts beyond the bytes left, or negative.
    for (int32_t n : {INT_MAX, 1 << 20, -1, INT_MIN}) {
        TByteReader in(GroupHead(n) + Box(1) + Marker(0));
        TTypedFieldReader r(in);
        EXPECT_THROW(ReadFigureRecord(r, nullptr), EReadError) << n;
    }
    // A group's member that is cut short.
    const QByteArray whole = GroupHead(1) + Box(1);
    TByteReader in(whole.left(whole.size() - 3));
    TTypedFieldReader r(in);
    EXPECT_THROW(ReadFigureRecord(r, nullptr), EReadError);
}

TEST(ReadFigureRecord, NestingIsBounded)
{
    auto nested = [](int levels) {
        QByteArray bytes;
        for (int i = 1; i < levels; ++i)
            bytes += GroupHead(1);
        return bytes + GroupHead(0);
    };
    {
        TByteReader in(nested(kMaxFigureNesting));
        TTypedFieldReader r(in);
        TFigureRecordResult res = ReadFigureRecord(r, nullptr);
        EXPECT_TRUE(in.AtEnd());
        TFigure *f = res.figure.get();
        int depth = 1;
        while (auto *g = dynamic_cast<TFigureGroup *>(f)) {
            if (g->MemberCount() == 0)
                break;
            f = &g->Member(0);
            ++depth;
        }
        EXPECT_EQ(depth, kMaxFigureNesting);
    }
    for (int levels : {kMaxFigureNesting + 1, 10000}) {
        TByteReader in(nested(levels));
        TTypedFieldReader r(in);
        EXPECT_THROW(ReadFigureRecord(r, nullptr), EReadError) << levels;
    }
    // The depth starts again with the next record.
    TByteReader in(nested(kMaxFigureNesting));
    TTypedFieldReader r(in);
    EXPECT_NO_THROW(ReadFigureRecord(r, nullptr));
}

TEST(ReadFigureRecord, HooksOfTheOutermostListReachEveryMember)
{
    TLinie line(nullptr);
    line.SetX(7);
    line.SetWidth(2);
    TByteReader in(GroupHead(2) + Box(1) + Saved(line) + Marker(13));
    TTypedFieldReader r(in);
    std::vector<int> converted;
    int invalid = -1;
    TFigureRecordHooks hooks;
    hooks.invalidKind = [&](int k) { invalid = k; };
    // Lines become ellipses with their box, as older kinds become their
    // successors.
    hooks.convert = [&](std::unique_ptr<TFigure> f) -> std::unique_ptr<TFigure> {
        converted.push_back(f->TypeTag());
        if (f->TypeTag() != TLinie::kTypeTag)
            return f;
        auto e = std::make_unique<TEllipse>(f->Owner());
        e->SetX(f->X());
        e->SetWidth(f->Width());
        return e;
    };
    TFigureRecordResult res = ReadFigureRecord(r, nullptr, &hooks);
    EXPECT_EQ(converted, (std::vector<int>{TRechteck::kTypeTag, TLinie::kTypeTag, TFigureGroup::kTypeTag}));
    auto &g = static_cast<TFigureGroup &>(*res.figure);
    ASSERT_EQ(g.MemberCount(), 2);
    EXPECT_EQ(g.Member(1).TypeTag(), TEllipse::kTypeTag);
    EXPECT_DOUBLE_EQ(g.Member(1).X(), 7);

    // An invalid kind reached from outside the hooks' call is reported to
    // no one.
    EXPECT_THROW(ReadFigureRecord(r, nullptr), EReadError);
    EXPECT_EQ(invalid, -1);
    // Inside a group, the outermost hooks hear of it.
    TByteReader bad(GroupHead(1) + Marker(1));
    TTypedFieldReader rb(bad);
    EXPECT_THROW(ReadFigureRecord(rb, nullptr, &hooks), EReadError);
    EXPECT_EQ(invalid, 1);
}
