// The auto-shape base and registry: setters that mark dirty only on a change,
// the default rectangle, the factory's names without regard to case and its
// messages, and the 228-byte handle block.
#include "TestSupport.h"
#include "core/Errors.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "shapes/TAutoShapeFactory.h"
#include "shapes/TDefaultShape.h"
#include "shapes/TEllipseShape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// Counts its builds.
class TCountingShape : public TDefaultShape {
public:
    // Counts BuildOutline calls, so a test can tell whether a getter rebuilt the shape.
    int builds = 0;
    using TAbstractAutoShape::DoChange;

protected:
    void BuildOutline() override
    {
        ++builds;
        // The base outline is still built, so the shape's points and bounds stay as in
        // TDefaultShape.
        TDefaultShape::BuildOutline();
    }
};

} // namespace

TEST(AutoShape, SettersMarkDirtyOnlyOnAChange)
{
    TCountingShape s;
    EXPECT_FALSE(s.Dirty());
    s.SetCenterX(10);
    s.SetCenterY(20);
    s.SetShapeWidth(30);
    s.SetShapeHeight(40);
    s.SetShapeAngle(0);
    EXPECT_TRUE(s.Dirty());
    // GetBounds rebuilds a dirty shape once and clears the dirty flag.
    s.GetBounds();
    EXPECT_EQ(s.builds, 1);
    EXPECT_FALSE(s.Dirty());
    // The same placement again does not rebuild.
    s.SetCenterX(10);
    s.SetCenterY(20);
    s.SetShapeWidth(30);
    s.SetShapeHeight(40);
    s.SetShapeAngle(0);
    // A NaN angle is taken as 0, which equals the current angle, so nothing changes.
    s.SetShapeAngle(std::numeric_limits<float>::quiet_NaN()); // counts as 0
    EXPECT_FALSE(s.Dirty());
    s.GetBounds();
    EXPECT_EQ(s.builds, 1);
    s.SetShapeAngle(90);
    EXPECT_TRUE(s.Dirty());
    s.SetHandle(0, {});
    s.GetBounds();
    EXPECT_EQ(s.builds, 2);
    // Writing back the same handle block still marks the shape dirty, unlike the placement setters
    // above.
    s.SetHandleBlock(s.GetHandleBlock());
    EXPECT_TRUE(s.Dirty());

    int changes = 0;
    // With no OnChange set, DoChange does nothing.
    s.DoChange(); // no event connected
    s.OnChange = [&](TAbstractAutoShape &sender) {
        EXPECT_EQ(&sender, &s);
        ++changes;
    };
    s.DoChange();
    EXPECT_EQ(changes, 1);
}

TEST(AutoShape, DefaultShapeIsTheTurnedRectangle)
{
    TDefaultShape s;
    s.SetCenterX(100);
    s.SetCenterY(50);
    s.SetShapeWidth(40);
    s.SetShapeHeight(20);
    // Centre 100,50 with size 40x20 gives x 80..120 and y 40..60; the first point is repeated to
    // close the outline.
    const std::vector<QPoint> expected{{80, 40}, {120, 40}, {120, 60}, {80, 60}, {80, 40}};
    EXPECT_EQ(s.Points(), expected);
    // The bounds' right and bottom edges lie one past the last point: 121 and 61.
    EXPECT_EQ(s.GetBounds(), TRect(80, 40, 121, 61));
    EXPECT_TRUE(s.HitTest(100, 50, false, 5));
    EXPECT_FALSE(s.HitTest(100, 50, true, 5));
    // With the third argument true, only points near the outline count: 100,43 is 3 from the top
    // edge at 40, inside the tolerance of 5, while the centre is not.
    EXPECT_TRUE(s.HitTest(100, 43, true, 5));
    s.SetShapeAngle(90);
    const std::vector<QPoint> turned{{110, 30}, {110, 70}, {90, 70}, {90, 30}, {110, 30}};
    // At 90 degrees the extents swap, giving x 90..110 and y 30..70, and the first corner moves
    // from 80,40 to 110,30.
    EXPECT_EQ(s.Points(), turned);
}

TEST(AutoShape, FactoryFindsNamesWithoutRegardToCase)
{
    ScopedScriptedUi ui;
    TAutoShapeFactory &f = AutoShapeFactory();
    EXPECT_EQ(f.ClassNames().mid(0, 2),
              (QStringList{QStringLiteral("TDefaultShape"), QStringLiteral("TEllipseShape")}));
    for (const char *name : {"TEllipseShape", "tellipseshape", "TELLIPSESHAPE"}) {
        std::unique_ptr<TAbstractAutoShape> s = f.CreateShape(QString::fromLatin1(name));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->ClassName(), QStringLiteral("TEllipseShape")) << name;
    }
    // A successful lookup shows no message.
    EXPECT_TRUE(ui.ui.Asked().isEmpty());
}

TEST(AutoShape, UnknownNamesGiveTheRectangleAndAMessage)
{
    ScopedScriptedUi ui;
    std::unique_ptr<TAbstractAutoShape> s =
        AutoShapeFactory().CreateShape(QStringLiteral("TGibtEsNichtShape"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ClassName(), QStringLiteral("TDefaultShape"));
    ASSERT_EQ(ui.ui.Messages().size(), 1);
    EXPECT_EQ(ui.ui.Messages()[0], QStringLiteral("AutoShape ist nicht registriert: TGibtEsNichtShape"));
}

TEST(AutoShape, ADuplicateKeepsTheFirstRegistration)
{
    ScopedScriptedUi ui;
    TAutoShapeFactory f;
    // The name differs from a registered one only in case, so registration fails and the first
    // factory function stays.
    EXPECT_FALSE(
        f.RegisterShape(QStringLiteral("tdefaultshape"), [] { return std::make_unique<TEllipseShape>(); }));
    ASSERT_EQ(ui.ui.Messages().size(), 1);
    EXPECT_EQ(ui.ui.Messages()[0], QStringLiteral("Doppelter ShapeName registriert: <tdefaultshape>"));
    EXPECT_EQ(f.CreateShape(QStringLiteral("TDefaultShape"))->ClassName(), QStringLiteral("TDefaultShape"));
    EXPECT_TRUE(
        f.RegisterShape(QStringLiteral("TZweiteShape"), [] { return std::make_unique<TEllipseShape>(); }));
    // A new factory starts with two names, so one successful registration gives 3.
    EXPECT_EQ(f.ClassNames().size(), 3);
}

TEST(AdjustHandleBlock, Is228BytesRaw)
{
    TAdjustHandleBlock b;
    EXPECT_TRUE(b.Add({AdjustHandleKind::Polar, 0.5f, 0.25f, 0.75f, 90.0f, 0.0f, 360.0f}));
    EXPECT_TRUE(b.Add({AdjustHandleKind::Cartesian, -0.25f, -0.5f, 0.0f, 0.1f, -0.5f, 0.5f}));
    TByteWriter out;
    b.WriteTo(out);
    // 228 bytes = a 4-byte count plus 8 records of 28 bytes each, whether or not all the records
    // are used.
    ASSERT_EQ(out.Size(), 228);
    const QByteArray &d = out.Data();
    int32_t count;
    std::memcpy(&count, d.constData(), 4);
    EXPECT_EQ(count, 2);
    // Each record starts with a kind byte (Polar is 1 here) and 3 zero bytes, followed by six
    // floats.
    EXPECT_EQ(d[4], 1);
    EXPECT_EQ(d.mid(5, 3), QByteArray(3, '\0'));
    float v2;
    // 4+16 is 16 bytes into the first record, the fourth float, which holds 90.
    std::memcpy(&v2, d.constData() + 4 + 16, 4);
    EXPECT_EQ(v2, 90.0f);
    // The 6 unused records, from byte 4+2*28 = 60 to the end, are all zero.
    EXPECT_EQ(d.mid(4 + 2 * 28), QByteArray(6 * 28, '\0'));

    TAdjustHandleBlock back;
    TByteReader in(d);
    back.ReadFrom(in);
    EXPECT_EQ(back, b);
    TByteWriter again;
    back.WriteTo(again);
    EXPECT_EQ(again.Data(), d);

    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(b.Add({}));
    // The block holds at most 8 handles; a ninth Add fails.
    EXPECT_FALSE(b.Add({}));
    // The ninth Add that failed left the count at 8.
    EXPECT_EQ(b.count, 8);
}

TEST(AdjustHandleBlock, DamagedBlocksAreReadErrors)
{
    TAdjustHandleBlock good;
    good.Add({AdjustHandleKind::Polar, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 360.0f});
    TByteWriter out;
    good.WriteTo(out);
    const QByteArray d = out.Data();

    // Copies the good block and overwrites n bytes at offset.
    auto patched = [&](int offset, const void *bytes, int n) {
        QByteArray c = d;
        std::memcpy(c.data() + offset, bytes, static_cast<size_t>(n));
        return c;
    };
    const int32_t nine = 9, minus = -1;
    const uint8_t kindTwo = 2;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The damaged copies are: one byte short, a count of 9 or -1, a kind byte of 2, and a NaN
    // first float.
    const QByteArray bad[] = {d.left(227), patched(0, &nine, 4), patched(0, &minus, 4),
                              patched(4, &kindTwo, 1), patched(8, &nan, 4)};
    for (const QByteArray &b : bad) {
        TAdjustHandleBlock target = good;
        TByteReader in(b);
        EXPECT_THROW(target.ReadFrom(in), EReadError);
        // A failed read leaves the target exactly as it was, so the read either succeeds entirely
        // or changes nothing.
        EXPECT_EQ(target, good); // left as it was
    }
}
