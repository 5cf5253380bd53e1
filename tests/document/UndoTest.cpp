// Undo of a single label: captions, the item kinds, who owns which figure
// (run under the sanitizer build too: a figure released twice or leaked
// shows there), suspension and the dialog-driven commands.
#include "LabelTestSupport.h"

#include "TestSupport.h"
#include "core/DialogRegistry.h"
#include "document/LabelDialogRequests.h"
#include "figures/PositionDialogData.h"
#include "figures/TFigureGroup.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TColor PenOf(const TEinzelEtikett &label, int i)
{
    // The reference cast throws std::bad_cast for a figure that is not a TLinie.
    return dynamic_cast<const TLinie &>(label.Figure(i)).PenColor();
}

} // namespace

TEST(Undo, EmptyListDoesNothing)
{
    TEinzelEtikett label;
    FillBoxes(label, 2);
    // With no items the menu shows the bare caption and is disabled, and Undo leaves the saved
    // bytes as they were.
    EXPECT_EQ(label.UndoRecorder().MenuText(), QStringLiteral("Rückgängig"));
    EXPECT_FALSE(label.UndoRecorder().MenuEnabled());
    EXPECT_EQ(label.UndoCaption(), QString());
    const QByteArray saved = SavedFigures(label);
    label.Undo();
    EXPECT_EQ(SavedFigures(label), saved);
    label.AddFigure(MakeBox(0, 0, 1, 1), false);
    EXPECT_TRUE(label.UndoRecorder().MenuEnabled());
    // Adding one figure records an item whose caption is appended to the menu text.
    EXPECT_EQ(label.UndoRecorder().MenuText(), QStringLiteral("Rückgängig - Neues Element"));
}

TEST(Undo, DeletedFigureComesBackThenTheColours)
{
    TEinzelEtikett label;
    FillBoxes(label, 3);
    const auto before = FiguresOf(label);
    const TColor black = PenOf(label, 0);
    const TColor red = TColor::FromRgb(255, 0, 0);
    label.SelectIndex(0);
    label.SelectIndex(2);
    // The colour goes to figures 0 and 2; the delete then takes figure 2 alone, so two items are
    // recorded.
    label.SetPenColor(red);
    ASSERT_EQ(PenOf(label, 2), red);
    label.ClearSelection();
    label.SelectIndex(2);
    label.DeleteSelection();
    ASSERT_EQ(label.FigureCount(), 2);
    EXPECT_EQ(label.UndoRecorder().MenuText(), QStringLiteral("Rückgängig - Löschen"));
    EXPECT_EQ(label.CheckInvariants(), QString());

    label.Undo();
    ASSERT_EQ(label.FigureCount(), 3);
    // The first Undo puts the very same figure object back at index 2, selected, with the colour
    // it had when deleted.
    EXPECT_EQ(&label.Figure(2), before[2]);
    EXPECT_EQ(label.SelectionCount(), 1);
    EXPECT_EQ(PenOf(label, 2), red);
    EXPECT_EQ(label.UndoCaption(), QStringLiteral("Stiftfarbe"));

    label.Undo();
    // Undoing the colour item restores black on both figures and the selection of two the command
    // ran on.
    EXPECT_EQ(PenOf(label, 0), black);
    EXPECT_EQ(PenOf(label, 2), black);
    EXPECT_EQ(label.SelectionCount(), 2);
    EXPECT_EQ(label.CheckInvariants(), QString());
    EXPECT_EQ(label.UndoCount(), 0);
}

TEST(Undo, ReleasingTheLabelAfterUndoingADeleteReleasesEachFigureOnce)
{
    auto label = std::make_unique<TEinzelEtikett>();
    FillBoxes(*label, 3);
    label->SelectIndex(0);
    label->SelectIndex(2);
    label->SetPenColor(TColor::FromRgb(0, 0, 255));
    label->ClearSelection();
    label->SelectIndex(0);
    label->DeleteSelection();
    label->Undo();
    EXPECT_EQ(label->FigureCount(), 3);
    // Destroying the label with a colour item and an undone delete in its history must release
    // each of the three figures exactly once.
    label.reset(); // the sanitizer build reports any figure released twice
}

TEST(Undo, ReleasingTheLabelWithADeleteItemReleasesTheDeletedFigures)
{
    auto label = std::make_unique<TEinzelEtikett>();
    FillBoxes(*label, 3);
    label->SelectAll();
    label->DeleteSelection();
    EXPECT_EQ(label->FigureCount(), 0);
    // All three figures are held only by the delete item now, and destroying the label must
    // release them through it.
    label.reset(); // a leak shows in the sanitizer build
}

TEST(Undo, DeleteInAnySelectionOrderRestoresEveryIndex)
{
    TEinzelEtikett label;
    FillBoxes(label, 6);
    const auto before = FiguresOf(label);
    const QByteArray saved = SavedFigures(label);
    // Selected out of order, the four figures must still return to indices 1, 2, 4 and 5 on undo,
    // stay selected and match the saved bytes.
    for (int i : {4, 1, 5, 2})
        label.SelectIndex(i);
    label.DeleteSelection();
    EXPECT_EQ(OrderOf(label, before), (std::vector<int>{0, 3}));
    label.Undo();
    EXPECT_EQ(OrderOf(label, before), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(label.SelectionCount(), 4);
    EXPECT_EQ(label.CheckInvariants(), QString());
    EXPECT_EQ(SavedFigures(label), saved);
}

TEST(Undo, AddedFifthFigureIsRemoved)
{
    TEinzelEtikett label;
    FillBoxes(label, 4);
    const auto before = FiguresOf(label);
    label.SelectIndex(1);
    // Adding with selection replaces the selection of figure 1 by the new figure, which goes to
    // the end at index 4.
    label.AddFigure(MakeBox(50, 50, 5, 5), true);
    EXPECT_EQ(label.FigureCount(), 5);
    EXPECT_EQ(label.SelectionCount(), 1);
    EXPECT_EQ(label.IndexOf(&label.Selection().Figure(0)), 4);
    label.Undo();
    EXPECT_EQ(FiguresOf(label), before);
    // Undoing the add removes the figure and leaves nothing selected, not the earlier selection.
    EXPECT_EQ(label.SelectionCount(), 0);
    EXPECT_EQ(label.CheckInvariants(), QString());
}

TEST(Undo, UngroupThenUndoGivesTheGroupBack)
{
    auto label = std::make_unique<TEinzelEtikett>();
    FillBoxes(*label, 5);
    label->SelectIndex(1);
    label->SelectIndex(3);
    label->GroupSelection(); // [0, group, 2, 4]
    TFigure *group = &label->Figure(2);
    ASSERT_EQ(group->TypeTag(), TFigureGroup::kTypeTag);
    // With the history cleared, the next Undo undoes the ungroup and not the grouping.
    label->ClearUndo();
    const QByteArray saved = SavedFigures(*label);

    label->UngroupSelection();
    ASSERT_EQ(label->FigureCount(), 5);
    // After ungrouping, the group object is out of the label but must live on for undo.
    EXPECT_EQ(label->IndexOf(group), -1);
    label->Undo();
    ASSERT_EQ(label->FigureCount(), 4);
    // Undo puts the same group object back, with its two members, and selects it.
    EXPECT_EQ(&label->Figure(2), group);
    EXPECT_EQ(label->SelectionCount(), 1);
    EXPECT_EQ(&label->Selection().Figure(0), group);
    EXPECT_EQ(static_cast<TFigureGroup *>(group)->MemberCount(), 2);
    EXPECT_EQ(SavedFigures(*label), saved);
    EXPECT_EQ(label->CheckInvariants(), QString());
    label.reset(); // each member once
}

TEST(Undo, ReleasingAnUngroupItemKeepsTheMembersInTheLabel)
{
    auto label = std::make_unique<TEinzelEtikett>();
    FillBoxes(*label, 3);
    label->SelectAll();
    label->GroupSelection();
    label->UngroupSelection();
    ASSERT_EQ(label->FigureCount(), 3);
    // Dropping the item releases the empty group, not the members.
    label->UndoRecorder().DropLast();
    EXPECT_EQ(label->FigureCount(), 3);
    label->SelectAll();
    label->MoveSelectionBy(1, 1);
    label.reset();
}

TEST(Undo, PropertyOfAGroupUndoesAcrossUngroupAndGroup)
{
    TEinzelEtikett label;
    FillBoxes(label, 4);
    const QByteArray saved = SavedFigures(label);
    label.SelectIndex(0);
    label.SelectIndex(2);
    label.GroupSelection();
    label.RotateSelection(30);
    label.MoveSelectionBy(3, -2);
    label.UngroupSelection();
    label.SetPenColor(TColor::FromRgb(0, 255, 0));
    label.GroupSelection();
    label.GrowSelection(5, 5);
    // The captions come in reverse order of the seven commands; each is undone in turn, with the
    // invariants checked after every step, until the saved bytes return.
    const QStringList captions = {"Größe",    "Gruppieren", "Stiftfarbe", "Gruppierung aufheben",
                                  "Position", "Winkel",     "Gruppieren"};
    QStringList seen;
    while (label.UndoCount() > 0) {
        seen << label.UndoCaption();
        label.Undo();
        ASSERT_EQ(label.CheckInvariants(), QString());
    }
    EXPECT_EQ(seen, captions);
    EXPECT_EQ(SavedFigures(label), saved);
}

TEST(Undo, SuspensionEndsWithItsScopeEvenOnAnException)
{
    TEinzelEtikett label;
    FillBoxes(label, 2);
    label.SelectAll();
    try {
        const TUndoRecorder::Suspension suspended(label.UndoRecorder());
        label.MoveSelectionBy(1, 0);
        // While the suspension object lives, the move records no item.
        EXPECT_EQ(label.UndoCount(), 0);
        throw std::runtime_error("inside a compound operation");
    } catch (const std::runtime_error &) {
    }
    // Leaving the scope by the exception ends the suspension, so the next move records one item
    // again.
    EXPECT_FALSE(label.UndoRecorder().Suspended());
    label.MoveSelectionBy(1, 0);
    EXPECT_EQ(label.UndoCount(), 1);
}

TEST(Undo, DialogsRecordOnlyWhenConfirmed)
{
    ScopedScriptedUi ui;
    TEinzelEtikett label;
    FillBoxes(label, 2);
    label.SelectAll();

    // Nobody answers: cancelled.
    label.PenDialog();
    label.PenColorDialog();
    label.FillDialog(TFillData());
    // With no scripted answers these three dialogs count as cancelled: no item, and the label
    // stays unmodified.
    EXPECT_EQ(label.UndoCount(), 0);
    EXPECT_FALSE(label.Modified());

    {
        double preset = 0;
        // The handler sees the request before the command uses it; returning true confirms it with
        // a width of 0.7 mm.
        TScopedDialog<TPenWidthRequest> dialog([&](TPenWidthRequest &r) {
            preset = r.widthMm;
            r.widthMm = 0.7;
            return true;
        });
        label.PenDialog();
        // With two figures selected the width starts at the default rather than at either figure's
        // width.
        EXPECT_DOUBLE_EQ(preset, TPenWidthRequest::kDefault); // two selected
        EXPECT_EQ(label.UndoCaption(), QStringLiteral("Stift"));
        EXPECT_FLOAT_EQ(dynamic_cast<TLinie &>(label.Figure(1)).PenWidth(), 0.7f);
    }
    // No figure qualifies: a beep, no item.
    label.FontDialog();
    label.AlignDialog();
    label.EditText();
    label.EditField();
    label.EditObjectProperties();
    EXPECT_EQ(label.UndoCount(), 1);
    int beeps = 0;
    for (const auto &r : ui.ui.Asked())
        beeps += r.call == QStringLiteral("Beep");
    EXPECT_EQ(beeps, 5);

    // The figure's own dialog: cancelled leaves no item (the label counts as
    // modified already), confirmed records "Text ändern".
    label.ClearSelection();
    label.SelectIndex(0);
    {
        // Returning false cancels the dialog, so the count stays at the one pen item.
        TScopedDialog<TPositionDialogData> dialog([](TPositionDialogData &) { return false; });
        label.EditFigure();
        EXPECT_EQ(label.UndoCount(), 1);
    }
    {
        TScopedDialog<TPositionDialogData> dialog([](TPositionDialogData &d) {
            d.x = 77;
            return true;
        });
        const QByteArray saved = SavedFigures(label);
        label.EditFigure();
        // The confirmed position edit records one item under this caption, and Undo brings back
        // the saved bytes.
        EXPECT_EQ(label.UndoCaption(), QStringLiteral("Text ändern"));
        EXPECT_DOUBLE_EQ(label.Figure(0).X(), 77);
        label.Undo();
        EXPECT_EQ(SavedFigures(label), saved);
    }
}

TEST(Undo, ClipboardWithoutItsCodeBeepsAndChangesNothing)
{
    ScopedScriptedUi ui;
    TEinzelEtikett label;
    FillBoxes(label, 2);
    label.SelectAll();
    label.CopySelection();
    label.CutSelection();
    label.Paste();
    EXPECT_EQ(label.FigureCount(), 2);
    EXPECT_EQ(label.UndoCount(), 0);
    // Copy, cut and paste each make one UI request and change neither the figures nor the history.
    EXPECT_EQ(ui.ui.Asked().size(), 3);
}
