// A seeded random walk of editing operations over a label of mixed figures:
// after every step the invariants hold, and undoing every item gives back the
// starting figures byte for byte. Ownership and index faults show here first
// (and in the sanitizer build).
#include "LabelTestSupport.h"

#include "TestSupport.h"
#include "document/LabelDialogRequests.h"
#include "figures/TFigureGroup.h"
#include "figures/TText.h"
#include "geometry/TFillData.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Builds one figure of a random kind (line, rectangle, ellipse or text) with random place, size
// and angle; the draws come in a fixed order, so one seed always gives the same figure.
std::unique_ptr<TFigure> RandomFigure(std::mt19937 &rng)
{
    // Centres fall in 0 to 150 and sizes in 0 to 40, so sizes of zero can occur and the walk also
    // covers degenerate figures.
    std::uniform_real_distribution<double> pos(0, 150), size(0, 40);
    std::unique_ptr<TFigure> f;
    // Kinds 0 to 2 pick a shape; 3 falls to the default and makes a text figure.
    switch (rng() % 4) {
    case 0:
        f = std::make_unique<TLinie>(nullptr);
        break;
    case 1:
        f = std::make_unique<TRechteck>(nullptr);
        break;
    case 2:
        f = std::make_unique<TEllipse>(nullptr);
        break;
    default: {
        auto t = std::make_unique<TText>(nullptr);
        t->SetText(QStringLiteral("Spur %1").arg(rng() % 100));
        f = std::move(t);
    }
    }
    f->SetX(pos(rng));
    f->SetY(pos(rng));
    f->SetWidth(size(rng));
    f->SetHeight(size(rng));
    // Angles are multiples of 45 degrees, from 0 to 315: a draw of 3 gives 135.
    f->SetAngle(double(rng() % 8) * 45.0);
    return f;
}

class LabelRandomWalk : public testing::TestWithParam<unsigned> {};

} // namespace

TEST_P(LabelRandomWalk, UndoingEveryStepRestoresTheDesign)
{
    ScopedScriptedUi ui; // setters nobody takes beep
    // The seed comes from the test parameter, so a failing seed replays exactly the same walk.
    std::mt19937 rng(GetParam());
    TEinzelEtikett label;
    for (int i = 0; i < 8; ++i)
        label.AddFigure(RandomFigure(rng), false);
    label.SelectIndex(1);
    label.SelectIndex(4);
    label.GroupSelection(); // one group to start with
    label.ClearSelection();
    // Emptying the undo list here keeps the grouping out of it, so undoing everything must end at
    // this grouped state, which is what start records.
    label.ClearUndo();
    const QByteArray start = SavedFigures(label);

    std::uniform_real_distribution<double> delta(-20, 20);
    QStringList done;
    for (int step = 0; step < 400; ++step) {
        const int n = label.FigureCount();
        // There are 22 operation codes: 0 and 1 both toggle, so toggling is twice as likely, and
        // 21 falls to the default, centring the selection.
        const int op = static_cast<int>(rng() % 22);
        switch (op) {
        case 0:
        case 1:
            // After deletions the label may be empty, and rng() % 0 would divide by zero.
            if (n)
                label.ToggleIndex(static_cast<int>(rng() % n));
            break;
        case 2:
            label.SelectAll();
            break;
        case 3:
            label.ClearSelection();
            break;
        case 4:
            label.MoveSelectionBy(delta(rng), delta(rng));
            break;
        case 5:
            label.RotateSelection(delta(rng) * 4);
            break;
        case 6:
            label.GrowSelection(delta(rng), delta(rng));
            break;
        case 7:
            label.SetPenColor(TColor::FromRgb(rng() % 256, rng() % 256, rng() % 256));
            break;
        case 8:
            label.SetPenWidth(float(rng() % 30) / 10.0f);
            break;
        case 9:
            label.SetFillColor(TColor::FromRgb(rng() % 256, 0, 0));
            break;
        case 10:
            label.SetFontSize(6 + static_cast<int>(rng() % 30));
            break;
        case 11:
            label.OneUp();
            break;
        case 12:
            label.ToFront();
            break;
        case 13:
            label.OneDown();
            break;
        case 14:
            label.ToBack();
            break;
        case 15:
            label.GroupSelection();
            break;
        case 16:
            label.UngroupSelection();
            break;
        case 17:
            label.DuplicateSelection();
            break;
        case 18:
            label.DeleteSelection();
            break;
        case 19:
            label.AddFigure(RandomFigure(rng), rng() % 2 == 0);
            break;
        case 20:
            label.AlignSelection(AlignFlag::HCenter | AlignFlag::RelSelection | AlignFlag::DistVGap);
            break;
        default:
            label.CenterSelectionAt(delta(rng) + 60, delta(rng) + 60);
            break;
        }
        // An empty string means every invariant holds; the message names the step and operation
        // that broke one.
        const QString broken = label.CheckInvariants();
        ASSERT_EQ(broken, QString()) << "step " << step << " operation " << op;
        // Runs at steps 0, 50 and so on up to 350; the selection it changes is first checked after
        // the next step.
        if (step % 50 == 0)
            label.SelectNext();
        done << label.UndoCaption();
    }
    // Ensures the walk left more than 50 undo items, so the final comparison covers real edits.
    ASSERT_GT(label.UndoCount(), 50);
    while (label.UndoCount() > 0) {
        label.Undo();
        ASSERT_EQ(label.CheckInvariants(), QString()) << label.UndoCount() << " items left";
    }
    // The figures saved after the last undo must match the bytes taken before the walk.
    EXPECT_EQ(SavedFigures(label), start);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LabelRandomWalk, testing::Values(1u, 7u, 2024u, 31337u));
