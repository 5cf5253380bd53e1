// The single label: selection, layer order, grouping, alignment and the
// availability of commands.
#include "LabelTestSupport.h"

#include "TestSupport.h"
#include "core/DialogRegistry.h"
#include "document/LabelDialogRequests.h"
#include "figures/TFigureGroup.h"
#include "figures/TText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Measured edges are quantised to 1/100 mm.
constexpr double kMeasured = 0.0101;

// Multiplies each millimetre edge by 100 and rounds to the nearest integer, so 20.5 becomes 2050
// and -1 becomes -100; the edges are passed as given, so left may exceed right.
TRect PixelsOf(double left, double top, double right, double bottom)
{
    return {int(std::lround(left * 100)), int(std::lround(top * 100)), int(std::lround(right * 100)),
            int(std::lround(bottom * 100))};
}

// Maps every selected figure to its index in the label and sorts the result, so comparisons do not
// depend on the order in which figures were selected.
std::vector<int> SelectedIndicesOf(const TEinzelEtikett &label)
{
    std::vector<int> out;
    for (int j = 0; j < label.SelectionCount(); ++j)
        out.push_back(label.IndexOf(&label.Selection().Figure(j)));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// The band toggles each figure that lies fully inside it and leaves figures it only partly covers
// alone.
TEST(EinzelEtikett, RubberBandTogglesWhatLiesInside)
{
    TEinzelEtikett label;
    FillBoxes(label, 3); // boxes at (0,0), (10,10), (20,20), 10 x 5
    label.SelectIndex(0);
    // Selecting an already selected figure is a no-op, so the count stays at one instead of
    // becoming two or toggling the figure off.
    label.SelectIndex(0); // already selected: nothing
    EXPECT_EQ(label.SelectionCount(), 1);
    // A band over figures 0 and 1, drawn from the bottom right.
    label.SelectInRect(PixelsOf(20.5, 16, -1, -1));
    // The band spans x -1..20.5 and y -1..16, so it fully holds box 0 (0..10, 0..5) and box 1
    // (10..20, 10..15); box 0 was selected and toggles off, while box 1 toggles on.
    EXPECT_EQ(SelectedIndicesOf(label), std::vector<int>{1});
    EXPECT_EQ(label.CheckInvariants(), QString());
    // Every box created by FillBoxes has kind code 2, so the one selected box counts once for that
    // kind.
    EXPECT_EQ(label.Selection().KindCount(2), 1);
    // A band that only touches figure 2 partly selects nothing more.
    label.SelectInRect(PixelsOf(19, 19, 25, 30));
    // Box 2 spans x 20..30 but the band stops at 25, so it is not fully inside and stays
    // unselected.
    EXPECT_EQ(SelectedIndicesOf(label), std::vector<int>{1});
}

TEST(EinzelEtikett, SelectNextAndPreviousWrapAround)
{
    TEinzelEtikett label;
    // With no figures there is nothing to step to, so the selection stays empty.
    label.SelectNext();
    EXPECT_EQ(label.SelectionCount(), 0);
    FillBoxes(label, 3);
    label.SelectNext();
    EXPECT_EQ(SelectedIndicesOf(label), std::vector<int>{0});
    // Stepping back from the first figure wraps to the last one, index 2.
    label.SelectPrevious();
    EXPECT_EQ(SelectedIndicesOf(label), std::vector<int>{2});
    // Stepping forward from the last figure wraps to index 0.
    label.SelectNext();
    EXPECT_EQ(SelectedIndicesOf(label), std::vector<int>{0});
    EXPECT_TRUE(label.HandlesShown());
    label.ToggleIndex(0);
    EXPECT_EQ(label.SelectionCount(), 0);
    // Handles are shown only while something is selected, so they disappear once the selection is
    // empty.
    EXPECT_FALSE(label.HandlesShown());
    EXPECT_EQ(label.CheckInvariants(), QString());
}

TEST(EinzelEtikett, LayerOrderMovesAndUndoes)
{
    enum Op { OneUp, ToFront, OneDown, ToBack };
    struct Case {
        Op op;
        std::vector<int> selected;
        std::vector<int> order;
        const char *caption;
    };
    // Each case lists the selected indices and the expected stacking order as original indices
    // from bottom to top. Selected figures never jump over each other and keep their relative
    // order, whatever order they were selected in; a figure already at the limit stays put, as in
    // the first and fifth cases.
    const Case cases[] = {
        {OneUp, {3, 2}, {0, 1, 2, 3}, "Eins nach vorne"},
        {OneUp, {0, 2}, {1, 0, 3, 2}, "Eins nach vorne"},
        {ToFront, {2, 0}, {1, 3, 0, 2}, "Ganz nach vorne"},
        {OneDown, {1, 3}, {1, 0, 3, 2}, "Eins nach hinten"},
        {OneDown, {0, 1}, {0, 1, 2, 3}, "Eins nach hinten"},
        {ToBack, {2, 3}, {2, 3, 0, 1}, "Ganz nach hinten"},
        {ToBack, {3, 1}, {1, 3, 0, 2}, "Ganz nach hinten"},
    };
    for (const Case &c : cases) {
        // Two cases share each operation, so the first selected index is added to tell them apart
        // in failure output.
        SCOPED_TRACE(testing::Message() << "op " << c.op << " first " << c.selected.front());
        TEinzelEtikett label;
        FillBoxes(label, 4);
        const auto before = FiguresOf(label);
        // The serialised figures are taken before the change so that undo can be checked byte for
        // byte, not just by order.
        const QByteArray saved = SavedFigures(label);
        for (int i : c.selected)
            label.SelectIndex(i);
        switch (c.op) {
        case OneUp:
            label.OneUp();
            break;
        case ToFront:
            label.ToFront();
            break;
        case OneDown:
            label.OneDown();
            break;
        case ToBack:
            label.ToBack();
            break;
        }
        EXPECT_EQ(OrderOf(label, before), c.order);
        EXPECT_EQ(label.CheckInvariants(), QString());
        // The selection keys follow the figures to their new places.
        for (int j = 0; j < label.SelectionCount(); ++j)
            EXPECT_EQ(label.Selection().Key(j).toInt(), 100000 + label.IndexOf(&label.Selection().Figure(j)));
        // A single item is recorded even when the order does not change, as in the unchanged
        // cases.
        ASSERT_EQ(label.UndoCount(), 1);
        EXPECT_EQ(label.UndoCaption(), QString::fromUtf8(c.caption));
        label.Undo();
        EXPECT_EQ(OrderOf(label, before), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(SavedFigures(label), saved);
    }
}

// After figures 1 and 3 are removed, the group goes where the topmost member (3) was relative to
// the rest: [0, 2, group, 4].
TEST(EinzelEtikett, GroupingTakesTheLayerOfTheTopmostMember)
{
    TEinzelEtikett label;
    FillBoxes(label, 5);
    const auto before = FiguresOf(label);
    const QByteArray saved = SavedFigures(label);
    label.SelectIndex(3);
    label.SelectIndex(1);
    label.GroupSelection();
    ASSERT_EQ(label.FigureCount(), 4);
    auto *group = dynamic_cast<TFigureGroup *>(&label.Figure(2));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(&label.Figure(1), before[2]);
    EXPECT_EQ(&label.Figure(3), before[4]);
    ASSERT_EQ(group->MemberCount(), 2);
    // The members keep their layer order (1 below 3) even though 3 was selected first.
    EXPECT_EQ(&group->Member(0), before[1]);
    EXPECT_EQ(&group->Member(1), before[3]);
    // The group's box is the members' bounds: (10,10) ... (40,35).
    EXPECT_NEAR(group->GetLeft(), 10, kMeasured);
    EXPECT_NEAR(group->GetBottom(), 35, kMeasured);
    EXPECT_EQ(SelectedIndicesOf(label), std::vector<int>{2});
    EXPECT_EQ(label.CheckInvariants(), QString());
    EXPECT_EQ(label.UndoCaption(), QStringLiteral("Gruppieren"));

    label.Undo();
    EXPECT_EQ(OrderOf(label, before), (std::vector<int>{0, 1, 2, 3, 4}));
    // Undo restores the members' selection as well as their places.
    EXPECT_EQ(SelectedIndicesOf(label), (std::vector<int>{1, 3}));
    EXPECT_EQ(label.CheckInvariants(), QString());
    EXPECT_EQ(SavedFigures(label), saved);
}

TEST(EinzelEtikett, UngroupPutsTheMembersWhereTheGroupWas)
{
    TEinzelEtikett label;
    FillBoxes(label, 4);
    label.SelectIndex(0);
    label.SelectIndex(2);
    // By the rule in the previous test, the group takes the place of member 2, giving [1, group,
    // 3].
    label.GroupSelection(); // [group, 1, 3]
    ASSERT_EQ(label.FigureCount(), 3);
    label.ClearSelection();
    label.SelectIndex(2);
    // Index 2 holds a plain box, so ungrouping does nothing and records no item; the count stays
    // at the one grouping item.
    label.UngroupSelection(); // not a group: nothing
    EXPECT_EQ(label.UndoCount(), 1);
    label.ClearSelection();
    label.SelectIndex(1);
    label.UngroupSelection();
    ASSERT_EQ(label.FigureCount(), 4);
    // The two members replace the group at index 1 and become the selection.
    EXPECT_EQ(SelectedIndicesOf(label), (std::vector<int>{1, 2}));
    EXPECT_EQ(label.UndoCaption(), QStringLiteral("Gruppierung aufheben"));
    EXPECT_EQ(label.CheckInvariants(), QString());
}

TEST(EinzelEtikett, DuplicateSelectsTheCopiesOnTop)
{
    TEinzelEtikett label;
    FillBoxes(label, 3);
    label.SelectIndex(2);
    label.SelectIndex(0);
    // The copies are stacked on top in selection order, so the copy of figure 2 comes before the
    // copy of figure 0.
    label.DuplicateSelection();
    ASSERT_EQ(label.FigureCount(), 5);
    EXPECT_EQ(SelectedIndicesOf(label), (std::vector<int>{3, 4}));
    // Selection order: the copy of figure 2 first, in its place.
    EXPECT_DOUBLE_EQ(label.Figure(3).X(), label.Figure(2).X());
    EXPECT_DOUBLE_EQ(label.Figure(4).X(), label.Figure(0).X());
    EXPECT_EQ(label.UndoCount(), 1);
    EXPECT_EQ(label.UndoCaption(), QStringLiteral("Duplizieren"));
    // One undo removes both copies, since duplication recorded a single item.
    label.Undo();
    EXPECT_EQ(label.FigureCount(), 3);
    EXPECT_EQ(label.CheckInvariants(), QString());
}

TEST(EinzelEtikett, DistributingEqualGapsPlacesTheMiddleFigure)
{
    TEinzelEtikett label;
    // Box 0 spans 0..10 and box 1 spans 70..100, so they are the outer figures and stay put. The
    // widths sum to 60 across a span of 100, which leaves two gaps of 20, so box 2 starts at 10 +
    // 20 = 30.
    label.AddFigure(MakeBox(0, 0, 10, 5), false);
    label.AddFigure(MakeBox(70, 20, 30, 5), false);
    label.AddFigure(MakeBox(15, 40, 20, 5), false);
    for (int i = 0; i < 3; ++i)
        label.SelectIndex(i);
    label.AlignSelection(AlignFlag::DistHGap);
    EXPECT_NEAR(label.Figure(2).GetLeft(), 30, kMeasured);
    EXPECT_NEAR(label.Figure(0).GetLeft(), 0, kMeasured);
    EXPECT_NEAR(label.Figure(1).GetRight(), 100, kMeasured);
}

TEST(EinzelEtikett, AlignmentDialogDrivesTheAlignment)
{
    ScopedScriptedUi ui;
    TEinzelEtikett label;
    // With an empty selection the dialog is not offered and the only interaction is a beep.
    label.AlignSelectionDialog(); // nothing selected
    ASSERT_EQ(ui.ui.Asked().size(), 1);
    EXPECT_EQ(ui.ui.Asked().front().call, QStringLiteral("Beep"));

    label.AddFigure(MakeBox(5, 20, 10, 10), false);
    label.AddFigure(MakeBox(12, 40, 20, 6), false);
    label.SelectIndex(0);
    label.SelectIndex(1);
    const int items = label.UndoCount();
    int offered = 0;
    {
        // The handler is active only inside this scope; returning false means the dialog was
        // cancelled, so no alignment runs and no undo item is recorded.
        TScopedDialog<TAlignDialogRequest> dialog([&](TAlignDialogRequest &r) {
            offered = r.selectedCount;
            return false;
        });
        label.AlignSelectionDialog();
    }
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(label.UndoCount(), items);
    {
        TScopedDialog<TAlignDialogRequest> dialog([](TAlignDialogRequest &r) {
            r.flags = AlignFlag::Left | AlignFlag::RelSelection;
            return true;
        });
        label.AlignSelectionDialog();
    }
    // Figure 1 moves to the selection's left edge, which is figure 0's left at 5.
    EXPECT_NEAR(label.Figure(1).GetLeft(), 5, kMeasured);
    EXPECT_EQ(label.UndoCount(), items + 1);
}

TEST(EinzelEtikett, AlignmentTable)
{
    // A (5,20) 10 x 10, B (12,40) 20 x 6, C (40,10) 30 x 20, selected in
    // this order (C is the last selected); the label is 210 x 297.
    const double lefts[3] = {5, 12, 40}, tops[3] = {20, 40, 10};
    const double widths[3] = {10, 20, 30}, heights[3] = {10, 6, 20};
    // NaN marks an axis the case leaves alone; it is checked with isnan, since NaN never compares
    // equal.
    constexpr double keep = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        uint32_t flags;
        bool landscape;
        std::array<double, 3> left; // NaN: unchanged
        std::array<double, 3> top;
    };
    using namespace AlignFlag;
    // Worked references: the selection spans x 5..70 and y 10..46, and C spans x 40..70; a centre
    // of 37.5 puts A, B and C at 32.5, 27.5 and 22.5. For distribution, the outer figures keep
    // their places and the middle one is spaced out; with DistHGap the free width 65 - 60 = 5
    // gives two gaps of 2.5, so B starts at 15 + 2.5 = 17.5. DistWholeLabel pins the outer figures
    // to the label edges instead. By top, C is the first figure and B the last.
    const Case cases[] = {
        {Left | RelSelection, false, {5, 5, 5}, {keep, keep, keep}},
        {HCenter | RelSelection, false, {32.5, 27.5, 22.5}, {keep, keep, keep}},
        {Right | RelSelection, false, {60, 50, 40}, {keep, keep, keep}},
        {Left | RelLabel, false, {0, 0, 0}, {keep, keep, keep}},
        {HCenter | RelLabel, false, {100, 95, 90}, {keep, keep, keep}},
        {Right | RelLabel, false, {200, 190, 180}, {keep, keep, keep}},
        {Right | RelLabel, true, {287, 277, 267}, {keep, keep, keep}},
        {Left | RelLastSelected, false, {40, 40, 40}, {keep, keep, keep}},
        {HCenter | RelLastSelected, false, {50, 45, 40}, {keep, keep, keep}},
        {Right | RelLastSelected, false, {60, 50, 40}, {keep, keep, keep}},
        // Without a reference: 0 for left and centre, the width for right.
        {Left, false, {0, 0, 0}, {keep, keep, keep}},
        {HCenter, false, {-5, -10, -15}, {keep, keep, keep}},
        {Right, false, {200, 190, 180}, {keep, keep, keep}},
        // The selection replaces the label, the last figure replaces the label.
        {Left | RelLabel | RelSelection, false, {5, 5, 5}, {keep, keep, keep}},
        {Left | RelLabel | RelLastSelected, false, {40, 40, 40}, {keep, keep, keep}},
        // The first bit of a triple counts.
        {Left | Right | RelSelection, false, {5, 5, 5}, {keep, keep, keep}},
        {Top | RelSelection, false, {keep, keep, keep}, {10, 10, 10}},
        {VCenter | RelSelection, false, {keep, keep, keep}, {23, 25, 18}},
        {Bottom | RelLabel, false, {keep, keep, keep}, {287, 291, 277}},
        {Bottom | RelLabel, true, {keep, keep, keep}, {200, 204, 190}},
        {Bottom | RelLastSelected, false, {keep, keep, keep}, {20, 24, 10}},
        {Left | Top | RelSelection, false, {5, 5, 5}, {10, 10, 10}},
        // Distribution between the outer figures.
        {DistLeft, false, {5, 22.5, 40}, {keep, keep, keep}},
        {DistHCenter, false, {5, 22.5, 40}, {keep, keep, keep}},
        {DistRight, false, {5, 22.5, 40}, {keep, keep, keep}},
        {DistHGap, false, {5, 17.5, 40}, {keep, keep, keep}},
        {DistLeft | DistWholeLabel, false, {0, 90, 180}, {keep, keep, keep}},
        {DistHGap | DistWholeLabel, false, {0, 85, 180}, {keep, keep, keep}},
        {DistHGap | DistWholeLabel, true, {0, 128.5, 267}, {keep, keep, keep}},
        {DistTop, false, {keep, keep, keep}, {25, 40, 10}},
        {DistVCenter, false, {keep, keep, keep}, {26.5, 40, 10}},
        {DistVGap, false, {keep, keep, keep}, {30, 40, 10}},
        {DistVGap | DistWholeLabel, false, {keep, keep, keep}, {150.5, 291, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << (c.landscape ? " landscape" : ""));
        TTestDocument document;
        // Landscape swaps the label to 297 x 210, which changes every label-relative and
        // whole-label result.
        document.stock.SetLandscape(c.landscape);
        ASSERT_EQ(document.stock.Landscape(), c.landscape);
        TEinzelEtikett label(nullptr, &document);
        for (int i = 0; i < 3; ++i)
            label.AddFigure(MakeBox(lefts[i], tops[i], widths[i], heights[i]), false);
        // Adding figures may record items, so the history is cleared to make the alignment the
        // only item.
        label.ClearUndo();
        const QByteArray saved = SavedFigures(label);
        for (int i = 0; i < 3; ++i)
            label.SelectIndex(i);
        label.AlignSelection(c.flags);
        for (int i = 0; i < 3; ++i) {
            const double l = std::isnan(c.left[i]) ? lefts[i] : c.left[i];
            const double t = std::isnan(c.top[i]) ? tops[i] : c.top[i];
            EXPECT_NEAR(label.Figure(i).GetLeft(), l, kMeasured) << "figure " << i;
            EXPECT_NEAR(label.Figure(i).GetTop(), t, kMeasured) << "figure " << i;
        }
        EXPECT_TRUE(label.Modified());
        ASSERT_EQ(label.UndoCount(), 1);
        EXPECT_EQ(label.UndoCaption(), QStringLiteral("Position"));
        label.Undo();
        EXPECT_EQ(SavedFigures(label), saved);
    }
}

TEST(EinzelEtikett, DistributingOneFigureDoesNotDivideByZero)
{
    TEinzelEtikett label;
    label.AddFigure(MakeBox(5, 5, 10, 10), true);
    // With only one selected figure there are no gaps to share, so every distribution leaves it
    // exactly where it was.
    label.AlignSelection(AlignFlag::DistHGap | AlignFlag::DistVCenter | AlignFlag::DistWholeLabel);
    EXPECT_DOUBLE_EQ(label.Figure(0).GetLeft(), 5);
    EXPECT_DOUBLE_EQ(label.Figure(0).GetTop(), 5);
}

TEST(EinzelEtikett, SettersThatNoFigureTakesBeepAndRecordNothing)
{
    ScopedScriptedUi ui;
    TEinzelEtikett label;
    FillBoxes(label, 2);
    label.SelectAll();
    // No box takes a font size, so the setter beeps and records nothing, and the label stays
    // unmodified.
    label.SetFontSize(14);
    EXPECT_EQ(label.UndoCount(), 0);
    ASSERT_EQ(ui.ui.Asked().size(), 1);
    EXPECT_EQ(ui.ui.Asked().front().call, QStringLiteral("Beep"));
    EXPECT_FALSE(label.Modified());
    // Nothing selected: nothing at all.
    label.ClearSelection();
    // With an empty selection the setter returns before the beep, so the count of UI calls stays
    // at one.
    label.SetPenColor(TColor::FromRgb(255, 0, 0));
    EXPECT_EQ(label.UndoCount(), 0);
    EXPECT_EQ(ui.ui.Asked().size(), 1);
    // A setter some figure takes records its item.
    label.SelectAll();
    // Boxes do take a pen width, so an item is recorded and the label becomes modified.
    label.SetPenWidth(0.5f);
    EXPECT_EQ(label.UndoCaption(), QStringLiteral("Stiftdicke"));
    EXPECT_TRUE(label.Modified());
}

TEST(EinzelEtikett, BoundsAreMeasuredInHundredthsOfAMillimetre)
{
    TEinzelEtikett label;
    // With no figures, both bounds are the default-constructed rectangle.
    EXPECT_EQ(label.AllBounds(), TMMRect{});
    EXPECT_EQ(label.Selection().Bounds(), TMMRect{});
    label.AddFigure(MakeBox(1.234, 2, 10, 5), false);
    label.AddFigure(MakeBox(20, 30, 5, 5), false);
    label.SelectIndex(0);
    const TMMRect s = label.Selection().Bounds();
    // Edges are rounded to hundredths, so 1.234 becomes 1.23, well within the tight 1e-4
    // tolerance.
    EXPECT_NEAR(s.left, 1.23, 1e-4);
    EXPECT_NEAR(s.right, 11.23, 0.0101);
    const TMMRect a = label.AllBounds();
    EXPECT_NEAR(a.bottom, 35, 0.0101);
    label.ClearSelection();
    // An empty selection yields a one-unit device rectangle rather than an empty one.
    EXPECT_EQ(label.Selection().DeviceBounds(label.ViewCanvas()), (TRect{0, 0, 1, 1}));
}

TEST(EinzelEtikett, AvailabilityOverTypeCodes)
{
    // Bits: text align, properties, fill, pen, edit text, font.
    enum { TA = 1, PR = 2, FI = 4, PE = 8, ET = 16, FO = 32 };
    // The entries are indexed by kind code, so entry 0 is never used. Each entry combines the bits
    // above for the commands that a single selected figure of that kind offers.
    const int expected[19] = {0,
                              PE,                     /* 1 line */
                              FI | PE,                /* 2 box */
                              FI | PE,                /* 3 ellipse */
                              TA | ET | FO,           /* 4 text */
                              0,                      /* 5 picture */
                              0,                      /* 6 group */
                              ET | FO,                /* 7 circular text */
                              PR | PE | FO,           /* 8 directory */
                              TA | FO,                /* 9 field text */
                              TA | FI | PE | ET | FO, /* 10 rich text */
                              ET | FO,                /* 11 turned rich text */
                              0,                      /* 12 picture */
                              FI | PE,                /* 13 auto-shape */
                              PR | FI | PE,           /* 14 word-art */
                              PR,                     /* 15 barcode */
                              PR | PE | FO,           /* 16 directory */
                              FI | PE,                /* 17 symbol */
                              PR | FI | PE | FO /* 18 track table */};
    for (int code = 1; code <= 18; ++code) {
        SCOPED_TRACE(code);
        TEinzelEtikett label;
        // The second argument selects the figure, so only the first of the two starts out
        // selected.
        label.AddFigure(std::make_unique<TKindFigure>(code), true);
        label.AddFigure(std::make_unique<TKindFigure>(code), false);
        const auto bits = [&] {
            return (label.CanTextAlign() ? TA : 0) | (label.CanProperties() ? PR : 0) |
                   (label.CanFill() ? FI : 0) | (label.CanPen() ? PE : 0) | (label.CanEditText() ? ET : 0) |
                   (label.CanFont() ? FO : 0);
        };
        EXPECT_EQ(label.Selection().KindCount(code), 1);
        EXPECT_EQ(bits(), expected[code]);
        // Two selected: the properties dialog is for one figure only.
        label.SelectIndex(1);
        EXPECT_EQ(label.Selection().KindCount(code), 2);
        // With two figures selected, only the properties bit drops out; the other commands apply
        // to the whole selection.
        EXPECT_EQ(bits(), expected[code] & ~PR);
        label.ClearSelection();
        // With nothing selected, no command is available for any kind.
        EXPECT_EQ(bits(), 0);
    }
}
