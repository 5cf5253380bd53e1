// Groups: members follow the group's geometry, mouse operations work from
// the snapshot (quarter turns for groups that cannot rotate, a drag released
// where it started changes nothing), drawing and printing with the ring test
// switched off for the members, style setters, the position dialog, member
// keys, clones, records and stream copies.
#include "TestFigure.h"

#include "core/DialogRegistry.h"
#include "core/Errors.h"
#include "core/TypedFields.h"
#include "document/TEinzelEtikett.h"
#include "figures/ReadFigureRecord.h"
#include "figures/TEllipse.h"
#include "figures/TFigureGroup.h"
#include "figures/TRechteck.h"
#include "geometry/RecordingSurface.h"
#include "geometry/TRegionScaleCanvas.h"

#include <gtest/gtest.h>

namespace {

// The typed-field record of a figure; tests compare these bytes to decide whether two figures hold
// the same state.
QByteArray Saved(const TFigure &f)
{
    TByteWriter out;
    TTypedFieldWriter w(out);
    f.Save(w);
    return out.TakeData();
}

// The stream copy, the form that ReadFromStream reads back.
QByteArray Streamed(const TFigure &f)
{
    TByteWriter out;
    f.WriteToStream(out);
    return out.TakeData();
}

// A figure of type T with centre (x, y), size and angle set in this order.
template <class T>
std::unique_ptr<T> Placed(ViewContext *owner, double x, double y, double w, double h, double angle = 0)
{
    auto f = std::make_unique<T>(owner);
    f->SetX(x);
    f->SetY(y);
    f->SetWidth(w);
    f->SetHeight(h);
    f->SetAngle(angle);
    return f;
}

// A group formed as the single label forms one: its box first, then the
// members with the keys 100000 + their index.
std::unique_ptr<TFigureGroup> Grouped(ViewContext *owner, double x, double y, double w, double h,
                                      std::vector<std::unique_ptr<TFigure>> members)
{
    auto g = Placed<TFigureGroup>(owner, x, y, w, h);
    // Keys 100000, 100001 and so on sort numerically in the order the members were added.
    for (std::size_t i = 0; i < members.size(); ++i)
        g->AddMember(QString::number(100000 + i), std::move(members[i]));
    // MembersRotateFreely is false once a member cannot rotate freely, such as TQuarterTurnFigure,
    // and then the group cannot rotate either.
    g->SetCanRotate(g->MembersRotateFreely());
    return g;
}

std::vector<std::unique_ptr<TFigure>> Figures(std::unique_ptr<TFigure> a,
                                              std::unique_ptr<TFigure> b = nullptr,
                                              std::unique_ptr<TFigure> c = nullptr)
{
    // Null arguments are skipped, so one to three members can be passed.
    std::vector<std::unique_ptr<TFigure>> v;
    for (auto *f : {&a, &b, &c})
        if (*f)
            v.push_back(std::move(*f));
    return v;
}

// Two 10 x 10 squares centred at (10, 10) and (30, 10) in their 30 x 10 box.
std::unique_ptr<TFigureGroup> TwoSquares(ViewContext *owner = nullptr)
{
    // The box is centred at (20, 10) and 30 wide, so it spans 5 to 35, exactly the two squares.
    return Grouped(
        owner, 20, 10, 30, 10,
        Figures(Placed<TRechteck>(owner, 10, 10, 10, 10), Placed<TRechteck>(owner, 30, 10, 10, 10)));
}

// A member that turns only in quarter turns, as raster pictures do.
class TQuarterTurnFigure : public TTestFigure {
public:
    using TTestFigure::TTestFigure;
    // Any group holding such a member cannot rotate and so turns only in quarter turns.
    bool CanRotateFreely() const override { return false; }
};

// The geometry as the tracker receives it, in floats, with the last field zero.
TGeometryRecord RecordOf(const TFigure &f)
{
    return {static_cast<float>(f.X()),      static_cast<float>(f.Y()),     static_cast<float>(f.Width()),
            static_cast<float>(f.Height()), static_cast<float>(f.Angle()), 0};
}

} // namespace

TEST(FigureGroup, MembersFollowMovingAndScaling)
{
    auto g = TwoSquares();
    EXPECT_EQ(g->TypeTag(), 6);
    EXPECT_EQ(g->FileKind(), 9);
    TFigure &a = g->Member(0), &b = g->Member(1);

    // Scaling by 2 about the centre 20: square a at 10 goes to 20 + (10 - 20) * 2 = 0, b to 40,
    // and each width 10 becomes 20.
    g->SetWidth(60);
    EXPECT_DOUBLE_EQ(a.X(), 0);
    EXPECT_DOUBLE_EQ(b.X(), 40);
    EXPECT_DOUBLE_EQ(a.Width(), 20);
    EXPECT_DOUBLE_EQ(b.Width(), 20);
    EXPECT_DOUBLE_EQ(a.Height(), 10); // scaling keeps the other axis

    // Heights halve while the centre y of 10 stays, so a.Y is still 10.
    g->SetHeight(5);
    EXPECT_DOUBLE_EQ(a.Height(), 5);
    EXPECT_DOUBLE_EQ(a.Y(), 10);

    // Moving the centre from (20, 10) to (25, 12) shifts every member by (5, 2): a to 5, b to 45
    // and 12.
    g->SetX(25);
    g->SetY(12);
    EXPECT_DOUBLE_EQ(a.X(), 5);
    EXPECT_DOUBLE_EQ(b.X(), 45);
    EXPECT_DOUBLE_EQ(b.Y(), 12);

    // ResizeBy scales the members about the group's centre, as the size
    // handles do.
    g->ResizeBy(30, 5);
    // 60 + 30 = 90 wide and 5 + 5 = 10 high; x scales by 1.5 about 25, so a goes from 5 to -5, b
    // from 45 to 55 with width 30, and height doubles to 10.
    EXPECT_DOUBLE_EQ(g->Width(), 90);
    EXPECT_DOUBLE_EQ(g->Height(), 10);
    EXPECT_DOUBLE_EQ(a.X(), -5);
    EXPECT_DOUBLE_EQ(b.X(), 55);
    EXPECT_DOUBLE_EQ(b.Width(), 30);
    EXPECT_DOUBLE_EQ(b.Height(), 10);
    EXPECT_DOUBLE_EQ(b.Y(), 12);
}

// Growing a selection that holds a group (Shift and an arrow key) changes
// the group and its members, and its undo item gives back exactly what was
// there before.
TEST(FigureGroup, GrowingTheSelectionResizesAGroupAndUndoRestoresIt)
{
    TEinzelEtikett label;
    label.AddFigure(TwoSquares(), false);
    label.AddFigure(Placed<TRechteck>(nullptr, 50, 50, 10, 10), false);
    label.SelectAll();
    ASSERT_EQ(label.SelectionCount(), 2);
    TByteWriter raw;
    TTypedFieldWriter out(raw);
    label.SaveFigures(out);
    const QByteArray before = raw.TakeData();
    const int undoItems = label.UndoCount();

    // 30 + 6 = 36 wide scales x by 1.2 about 20: a from 10 to 8, b to 32, width 12; 10 + 4 = 14
    // high scales the heights by 1.4; the lone rectangle grows from 10 to 16.
    label.GrowSelection(6.0, 4.0);
    const auto &g = static_cast<const TFigureGroup &>(label.Figure(0));
    EXPECT_DOUBLE_EQ(g.Width(), 36);
    EXPECT_DOUBLE_EQ(g.Height(), 14);
    EXPECT_DOUBLE_EQ(g.Member(0).X(), 8);
    EXPECT_DOUBLE_EQ(g.Member(1).X(), 32);
    EXPECT_DOUBLE_EQ(g.Member(0).Width(), 12);
    EXPECT_DOUBLE_EQ(g.Member(1).Height(), 14);
    EXPECT_DOUBLE_EQ(label.Figure(1).Width(), 16);
    ASSERT_EQ(label.UndoCount(), undoItems + 1);
    EXPECT_EQ(label.UndoCaption(), "Größe");

    // Undo must give back byte-identical saved figures, and CheckInvariants must report nothing.
    label.Undo();
    TByteWriter raw2;
    TTypedFieldWriter out2(raw2);
    label.SaveFigures(out2);
    EXPECT_EQ(raw2.TakeData(), before);
    EXPECT_EQ(label.CheckInvariants(), QString());
}

TEST(FigureGroup, ABoxWithoutWidthGivesItsMembersNone)
{
    // As an older file may hold it: members wider than their group.
    auto g = Grouped(
        nullptr, 20, 10, 0, 10,
        Figures(Placed<TRechteck>(nullptr, 18, 10, 3, 10), Placed<TRechteck>(nullptr, 22, 10, 5, 10)));
    // With no width to scale from, the members end on the group's centre x of 20 with no width,
    // whatever they had.
    g->SetWidth(12);
    EXPECT_DOUBLE_EQ(g->Width(), 12);
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(g->Member(i).X(), 20) << i;
        EXPECT_DOUBLE_EQ(g->Member(i).Width(), 0) << i;
    }
}

TEST(FigureGroup, RotationTurnsMemberCentresAboutTheGroupCentre)
{
    auto g = TwoSquares();
    // A quarter turn about (20, 10): square a's offset (-10, 0) becomes (0, -10), putting it at
    // (20, 0), and b goes to (20, 20).
    g->SetAngle(90);
    EXPECT_DOUBLE_EQ(g->Angle(), 90);
    EXPECT_NEAR(g->Member(0).X(), 20, 1e-5);
    EXPECT_NEAR(g->Member(0).Y(), 0, 1e-5);
    EXPECT_NEAR(g->Member(1).X(), 20, 1e-5);
    EXPECT_NEAR(g->Member(1).Y(), 20, 1e-5);
    EXPECT_DOUBLE_EQ(g->Member(0).Angle(), 90);

    // On past a full turn: angles stay in [0, 360).
    g->SetAngle(450);
    EXPECT_DOUBLE_EQ(g->Angle(), 90);
    EXPECT_NEAR(g->Member(0).Y(), 0, 1e-5);
    // -90 is stored as 270; b's offset (10, 0) turns to (0, -10), placing it at (20, 0).
    g->SetAngle(-90);
    EXPECT_DOUBLE_EQ(g->Angle(), 270);
    EXPECT_DOUBLE_EQ(g->Member(1).Angle(), 270);
    EXPECT_NEAR(g->Member(1).X(), 20, 1e-5);
    EXPECT_NEAR(g->Member(1).Y(), 0, 1e-5);
}

TEST(FigureGroup, ADragReleasedWhereItStartedChangesNothing)
{
    TTestView view;
    // Uneven sizes, angles and a nested group, so any rounding or drift over the drag would change
    // the saved bytes.
    auto g = Grouped(&view, 17.9, 21.3, 31.7, 22.1,
                     Figures(Placed<TRechteck>(&view, 10.1, 12.7, 3.3, 4.7, 33.3),
                             Placed<TEllipse>(&view, 25.7, 30.1, 7.9, 1.3, 301.7), TwoSquares(&view)));
    g->SetAngle(12.34);
    const QByteArray before = Saved(*g);
    const TGeometryRecord start = RecordOf(*g);

    // onBegin takes the snapshot; each feedback step below is applied to that snapshot, not to the
    // previous step.
    g->Tracker().onBegin(g->Tracker());
    bool handled = false;
    for (const TGeometryRecord &step :
         {TGeometryRecord{30, 40, 50, 10, 12.34f, 0}, TGeometryRecord{start.x, start.y, 5, 80, 200, 0},
          TGeometryRecord{-4, 2, 0, 0, 0, 0}, start}) {
        g->Tracker().onFeedback(g->Tracker(), step, handled);
        EXPECT_TRUE(handled);
    }
    // Released on the start record, the group must save exactly as before the drag.
    g->Tracker().onChange(g->Tracker(), start);
    EXPECT_EQ(Saved(*g), before);

    // A change is applied once, to the state at the start of the operation.
    auto fresh = g->Clone();
    // The expected result: the clone widened once, directly.
    fresh->SetWidth(float(2 * start.w));
    g->Tracker().onBegin(g->Tracker());
    TGeometryRecord wider = start;
    wider.w = float(2 * start.w);
    g->Tracker().onFeedback(g->Tracker(), wider, handled);
    g->Tracker().onChange(g->Tracker(), wider);
    // The second onChange with the same record must not widen a second time.
    g->Tracker().onChange(g->Tracker(), wider);
    EXPECT_EQ(Saved(*g), Saved(*fresh));
    // One undo key for each of the two operations begun on this view.
    EXPECT_EQ(view.undoKeys.size(), 2);
}

TEST(FigureGroup, GroupsThatCannotRotateTurnInQuarterTurns)
{
    TTestView view;
    auto inner = Grouped(
        &view, 20, 10, 30, 10,
        Figures(Placed<TRechteck>(&view, 10, 10, 10, 10), Placed<TQuarterTurnFigure>(&view, 30, 10, 10, 10)));
    EXPECT_FALSE(inner->MembersRotateFreely());
    EXPECT_FALSE(inner->CanRotateFreely());
    // A group holding one that cannot rotate cannot either.
    auto g = Grouped(&view, 20, 10, 30, 10, Figures(std::move(inner)));
    ASSERT_FALSE(g->CanRotate());
    // A group that cannot rotate freely still gets the rotation handle, for quarter turns.
    EXPECT_EQ(g->Tracker().Handles(), HandleSet::Corners | HandleSet::Rotation);
    // Puts the view's tracker into a rotation, so onBegin records the angle undo key.
    view.lastTracker->rotating = true;
    TFigureGroup &members = static_cast<TFigureGroup &>(g->Member(0));
    TFigure &square = members.Member(0);

    const TGeometryRecord start = RecordOf(*g);
    g->Tracker().onBegin(g->Tracker());
    EXPECT_EQ(view.undoKeys.back(), QStringLiteral("IDS_UNDOANGLE"));
    bool handled = false;
    const struct {
        float tracked;
        double shown;
    } steps[] = {{50, 90}, {30, 0}, {-44, 0}, {-46, 270}, {179, 180}, {316, 0}};
    for (const auto &s : steps) {
        TGeometryRecord r = start;
        r.angle = s.tracked;
        g->Tracker().onFeedback(g->Tracker(), r, handled);
        EXPECT_DOUBLE_EQ(g->Angle(), s.shown) << s.tracked;
        EXPECT_DOUBLE_EQ(square.Angle(), s.shown) << s.tracked;
    }
    // Releasing keeps the quarter turn the feedback showed.
    TGeometryRecord r = start;
    // 100 rounds to 90; the inner square at (10, 10) turns about (20, 10) to (20, 0).
    r.angle = 100;
    g->Tracker().onChange(g->Tracker(), r);
    EXPECT_DOUBLE_EQ(g->Angle(), 90);
    EXPECT_NEAR(square.X(), 20, 1e-5);
    EXPECT_NEAR(square.Y(), 0, 1e-5);

    // A group that may rotate takes the angle as tracked.
    auto turning = TwoSquares(&view);
    // Calling Tracker() first makes view.lastTracker this group's tracker before it is marked as
    // rotating.
    turning->Tracker();
    view.lastTracker->rotating = true;
    turning->Tracker().onBegin(turning->Tracker());
    r = RecordOf(*turning);
    r.angle = 50;
    turning->Tracker().onChange(turning->Tracker(), r);
    EXPECT_DOUBLE_EQ(turning->Angle(), 50);
}

TEST(FigureGroup, FeedbackDrawsMemberOutlinesOnTheOverlay)
{
    RecordingSurface overlay;
    TTestView view;
    // Feedback goes to this recorded overlay rather than to the view's own image.
    view.overlay = std::make_unique<TScaleCanvas>(&overlay);
    view.overlay->InitForDevice(TCustomScaler::kScreenDevice);
    auto g = TwoSquares(&view);
    g->Tracker().onBegin(g->Tracker());
    TGeometryRecord r = RecordOf(*g);
    r.x += 10;
    bool handled = false;
    g->Tracker().onFeedback(g->Tracker(), r, handled);
    EXPECT_TRUE(handled);
    int outlines = 0;
    for (const SurfaceRecord &rec : overlay.Records()) {
        if (rec.kind != SurfaceRecord::Kind::Polyline)
            continue;
        ++outlines;
        // XOR drawing, so drawing an outline again removes it; one polyline per member gives 2.
        EXPECT_EQ(rec.state.rop2, Rop2::XorPen);
        EXPECT_EQ(rec.state.pen.width, 1);
        EXPECT_EQ(rec.state.pen.color, TFigureGroup::kFeedbackColor);
    }
    EXPECT_EQ(outlines, 2);
    // The overlay's pen mode is back to normal copying after the feedback.
    EXPECT_EQ(overlay.State().rop2, Rop2::CopyPen);
    // The view itself is left alone.
    EXPECT_EQ(view.image.pixelColor(view.canvas->MMToPixelX(20), view.canvas->MMToPixelY(5)),
              QColor(Qt::white));
}

TEST(FigureGroup, MembersPrintWhereverTheGroupGoes)
{
    RecordingSurface s;
    // Two printable areas, 0 to 100 and 200 to 300 mm, with a gap between them.
    TRegionScaleCanvas canvas(&s); // 1 pixel per mm
    canvas.AddRegion(Region::FromRect(TRect(0, 0, 100, 100)));
    canvas.AddRegion(Region::FromRect(TRect(200, 0, 300, 100)));
    auto outside = Placed<TTestFigure>(nullptr, 150, 50, 10, 10);
    TTestFigure &member = *outside;
    // The group centred at 80 spans 5 to 155; its member at 150 lies in the gap, yet prints,
    // because the group's centre decides.
    auto g = Grouped(nullptr, 80, 50, 150, 10, Figures(std::move(outside)));

    g->Print(canvas);
    EXPECT_EQ(member.prints, 1);
    EXPECT_FALSE(canvas.RingTestSuppressed());
    // The centre at 150 is in the gap, so nothing prints and the count stays at 1.
    g->SetX(150); // the group's centre is outside every printable area
    g->Print(canvas);
    EXPECT_EQ(member.prints, 1);

    // PrintClipped: every member is clipped to the region of the group's centre.
    g->SetX(250);
    // Only the records of PrintClipped remain for the clip check.
    s.Clear();
    g->PrintClipped(canvas);
    ASSERT_FALSE(s.Records().empty());
    ASSERT_TRUE(s.Records().back().state.clip.has_value());
    EXPECT_EQ(s.Records().back().state.clip->Bounds(), TRect(200, 0, 300, 100));
}

TEST(FigureGroup, DrawsHitsAndRepaintsThroughItsMembers)
{
    TTestView view;
    auto a = Placed<TTestFigure>(&view, 20, 20, 10, 10);
    auto b = Placed<TTestFigure>(&view, 60, 60, 10, 10);
    TTestFigure &first = *a, &second = *b;
    auto g = Grouped(&view, 40, 40, 50, 50, Figures(std::move(a), std::move(b)));
    const TScaleCanvas &c = *view.canvas;

    g->Draw();
    EXPECT_EQ(first.draws, 1);
    EXPECT_EQ(second.draws, 1);
    // A paint rectangle far from both members: neither is drawn again.
    view.canvas->SetPaintRect(TRect(1000, 1000, 1010, 1010));
    g->Draw();
    EXPECT_EQ(first.draws, 1);
    view.canvas->SetPaintRectUnbounded();

    EXPECT_TRUE(g->HitTest({c.MMToPixelX(60), c.MMToPixelY(60)}));
    EXPECT_FALSE(g->HitTest({c.MMToPixelX(40), c.MMToPixelY(40)})); // inside the box, on no member

    const TRect u = g->GetUpdateRect();
    for (const TRect &m : {first.GetUpdateRect(), second.GetUpdateRect()}) {
        EXPECT_LE(u.left, m.left);
        EXPECT_LE(u.top, m.top);
        EXPECT_GE(u.right, m.right);
        EXPECT_GE(u.bottom, m.bottom);
    }
    view.invalidated.clear();
    // The group and each of its two members invalidate, three in all.
    g->Invalidate();
    EXPECT_EQ(view.invalidated.size(), 3u);
}

TEST(FigureGroup, StyleSettersGoToTheMembers)
{
    auto g = Grouped(
        nullptr, 20, 10, 30, 10,
        Figures(Placed<TTestFigure>(nullptr, 10, 10, 10, 10), Placed<TRechteck>(nullptr, 30, 10, 10, 10)));
    const TColor red = TColor::FromRgb(255, 0, 0);
    // The rectangle takes the pen colour; setting the brush colour also turns its fill on.
    EXPECT_TRUE(g->SetPenColor(red));
    EXPECT_EQ(static_cast<TRechteck &>(g->Member(1)).PenColor(), red);
    EXPECT_TRUE(g->SetBrushColor(red));
    EXPECT_TRUE(static_cast<TRechteck &>(g->Member(1)).FillOn());
    EXPECT_FALSE(g->FillOn()); // the group's own fill is not touched
    // Neither member takes a font name or text alignment, so the group reports false.
    EXPECT_FALSE(g->SetFontName(QStringLiteral("Arial")));
    EXPECT_FALSE(g->SetTextAlignment(1, 1));

    // No member takes it: false.
    auto only = Grouped(nullptr, 10, 10, 10, 10, Figures(Placed<TTestFigure>(nullptr, 10, 10, 10, 10)));
    EXPECT_FALSE(only->SetPenWidth(0.5f));
    EXPECT_FALSE(only->SetFill(TFillData()));
}

TEST(FigureGroup, PositionDialogSizesProportionallyAndOffersTheAngleOnlyToRotatableGroups)
{
    for (bool canRotate : {true, false}) {
        auto g = TwoSquares();
        g->SetCanRotate(canRotate);
        TPositionDialogData asked;
        // The handler records what the group offered, answers width 60, centre x 25 and angle 90,
        // and confirms.
        TScopedDialog<TPositionDialogData> dialog([&](TPositionDialogData &d) {
            asked = d;
            d.width = 60;
            d.x = 25;
            d.angle = 90;
            return true;
        });
        ASSERT_TRUE(g->EditProperties());
        EXPECT_TRUE(asked.proportional);
        EXPECT_EQ(asked.angleEnabled, canRotate);
        EXPECT_DOUBLE_EQ(asked.positionLimit, 5000);
        // Centre and width through the group's setters: the members follow.
        EXPECT_DOUBLE_EQ(g->Width(), 60);
        EXPECT_DOUBLE_EQ(g->Member(1).Width(), 20);
        // A group that cannot rotate ignores the angle from the dialog.
        EXPECT_DOUBLE_EQ(g->Angle(), canRotate ? 90 : 0);
        EXPECT_DOUBLE_EQ(g->Member(1).Angle(), canRotate ? 90 : 0);
        if (!canRotate) {
            // The width doubles about the new centre 25: a at 25 + (10 - 20) * 2 = 5, b at 45.
            EXPECT_DOUBLE_EQ(g->Member(0).X(), 5);
            EXPECT_DOUBLE_EQ(g->Member(1).X(), 45);
        }
    }
    auto g = TwoSquares();
    // A cancelled dialog returns false and changes no member.
    TScopedDialog<TPositionDialogData> cancel([](TPositionDialogData &d) {
        d.x = 99;
        return false;
    });
    EXPECT_FALSE(g->EditProperties());
    EXPECT_DOUBLE_EQ(g->Member(0).X(), 10);
}

TEST(FigureGroup, MemberKeysSortAsNumbers)
{
    TFigureGroup g(nullptr);
    // Keys sort as numbers, "abc" sorts after them, and the duplicate "2" is kept as a second
    // member.
    for (const char *key : {"10", "abc", "2", "100001", "100000", "2"})
        g.AddMember(QString::fromLatin1(key), Placed<TRechteck>(nullptr, 0, 0, 1, 1));
    QStringList keys;
    for (int i = 0; i < g.MemberCount(); ++i)
        keys << g.MemberKey(i);
    EXPECT_EQ(keys, QStringList({"2", "2", "10", "100000", "100001", "abc"}));

    TFigure *first = &g.Member(0);
    // TakeMembers leaves the group empty and hands back the members in key order.
    std::vector<std::unique_ptr<TFigure>> taken = g.TakeMembers();
    EXPECT_EQ(g.MemberCount(), 0);
    ASSERT_EQ(taken.size(), 6u);
    EXPECT_EQ(taken[0].get(), first);
}

TEST(FigureGroup, NestedGroupsSaveLoadAndSaveToTheSameBytes)
{
    auto inner = Grouped(
        nullptr, 30, 30, 20, 20,
        Figures(Placed<TEllipse>(nullptr, 25, 25, 10, 10, 15), Placed<TRechteck>(nullptr, 35, 35, 10, 10)));
    inner->Member(1).SetPenColor(TColor::FromRgb(1, 2, 3));
    auto outer = Grouped(nullptr, 25, 25, 50, 50,
                         Figures(Placed<TRechteck>(nullptr, 5, 5, 10, 10, 30),
                                 Placed<TLinie>(nullptr, 10, 40, 8, 6), std::move(inner)));
    // Flags and angle set after grouping must survive the record unchanged.
    outer->SetCanRotate(false);
    outer->SetReservedFlag(true);
    outer->SetAngle(7.5);
    const QByteArray bytes = Saved(*outer);

    TByteReader in(bytes);
    TTypedFieldReader r(in);
    TFigureRecordResult read = ReadFigureRecord(r, nullptr);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_NE(read.figure, nullptr);
    auto *loaded = dynamic_cast<TFigureGroup *>(read.figure.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->CanRotate());
    EXPECT_TRUE(loaded->ReservedFlag());
    ASSERT_EQ(loaded->MemberCount(), 3);
    // The loaded group keys its members by index, so the third is "2".
    EXPECT_EQ(loaded->MemberKey(2), QStringLiteral("2"));
    EXPECT_EQ(loaded->Member(2).TypeTag(), TFigureGroup::kTypeTag);
    EXPECT_EQ(Saved(*loaded), bytes);

    // A clone writes the same record and owns copies of the members.
    auto clone = outer->Clone();
    EXPECT_EQ(Saved(*clone), bytes);
    EXPECT_NE(&static_cast<TFigureGroup &>(*clone).Member(0), &outer->Member(0));
    // A clone keeps the keys it was built with.
    EXPECT_EQ(static_cast<TFigureGroup &>(*clone).MemberKey(0), QStringLiteral("100000"));

    // Taking over a group it holds itself.
    auto &c = static_cast<TFigureGroup &>(*clone);
    const QByteArray innerBytes = Saved(c.Member(2));
    // The group is assigned from one of its own members and afterwards writes exactly that
    // member's record.
    c.Assign(c.Member(2));
    EXPECT_EQ(Saved(c), innerBytes);
}

TEST(FigureGroup, StreamCopiesRoundTrip)
{
    auto g = Grouped(nullptr, 25, 25, 50, 50,
                     Figures(Placed<TRechteck>(nullptr, 5, 5, 10, 10, 30), TwoSquares(),
                             Placed<TEllipse>(nullptr, 40, 40, 8, 6, 10)));
    const QByteArray saved = Saved(*g);
    const QByteArray stream = Streamed(*g);

    // Size, angle, pen colour and rotation flag all change before the stream copy is read back.
    g->SetWidth(80);
    g->SetAngle(45);
    g->SetPenColor(TColor::FromRgb(9, 9, 9));
    g->SetCanRotate(false);
    ASSERT_NE(Saved(*g), saved);
    TByteReader in(stream);
    g->ReadFromStream(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Saved(*g), saved);
    EXPECT_EQ(Streamed(*g), stream);
}

TEST(FigureGroup, AStreamCopyWithAnotherMemberCountIsAReadErrorBeforeAnythingChanges)
{
    auto three =
        Grouped(nullptr, 20, 10, 40, 10,
                Figures(Placed<TRechteck>(nullptr, 5, 10, 10, 10), Placed<TRechteck>(nullptr, 20, 10, 10, 10),
                        Placed<TRechteck>(nullptr, 35, 10, 10, 10)));
    // Moving the three-member group makes its stream differ in more than the member count.
    three->SetX(99);
    auto two = TwoSquares();
    const QByteArray before = Saved(*two);
    const QByteArray stream = Streamed(*three);
    TByteReader in(stream);
    // The member count is checked first, so the throw leaves the two-member group byte-identical.
    EXPECT_THROW(two->ReadFromStream(in), EReadError);
    EXPECT_EQ(Saved(*two), before);

    // Cut short anywhere: a read error, never a crash.
    const QByteArray own = Streamed(*two);
    // Every shorter prefix of a valid stream, down to no bytes, must throw EReadError.
    for (qsizetype n = 0; n < own.size(); ++n) {
        TByteReader cut(own.left(n));
        EXPECT_THROW(two->ReadFromStream(cut), EReadError) << n;
    }
}
