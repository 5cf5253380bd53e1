// A scripted editing session on a document window, as a user would do it
// with the mouse and keys: draw a line, a rectangle, an ellipse and a text,
// select with a band, move with Ctrl, resize with Shift, rotate, and undo
// every step again, checking the document after each.
#include "ChildTestSupport.h"

#include "core/DialogRegistry.h"
#include "editor/EditorTools.h"
#include "editor/TRectTracker.h"
#include "figures/TText.h"

#include <vector>

namespace {

// The handle of a rectangle tracker farthest right and down (a corner).
QPoint LowerRightCorner(TRectTracker &tracker)
{
    QPoint best = tracker.HandlePos(0);
    for (int h = 1; h < 4; ++h) {
        const QPoint p = tracker.HandlePos(h);
        if (p.x() + p.y() > best.x() + best.y())
            best = p;
    }
    return best;
}

} // namespace

using EditingRun = ChildFixture;

TEST_F(EditingRun, DrawSelectMoveResizeRotateThenUndoEveryStep)
{
    TScopedDialog<TTextEntryData> answer([](TTextEntryData &d) {
        d.text = QStringLiteral("Etikett");
        return true;
    });
    // Filled shapes are hit inside, not only at their edges.
    TToolDefaults defaults;
    defaults.fillColor = TColor::FromRgb(255, 255, 200);
    child->SetToolDefaults(&defaults);
    std::vector<QByteArray> states{Saved(Label())};
    std::vector<QString> captions;
    auto step = [&](const char *caption) {
        EXPECT_EQ(Label().UndoCaption(), QString::fromUtf8(caption));
        EXPECT_EQ(Label().CheckInvariants(), QString());
        EXPECT_FALSE(child->Dragging());
        states.push_back(Saved(Label()));
        captions.push_back(QString::fromUtf8(caption));
        EXPECT_NE(states.back(), states[states.size() - 2]) << caption;
    };

    const struct {
        int tool;
        QPoint from, to;
    } drawings[] = {{EditorTools::Line, At(10, 10), At(60, 10)},
                    {EditorTools::Rectangle, At(20, 30), At(60, 50)},
                    {EditorTools::Ellipse, At(80, 30), At(120, 60)},
                    {EditorTools::Text, At(20, 80), At(100, 100)}};
    for (const auto &d : drawings) {
        ASSERT_TRUE(child->SetTool(d.tool));
        Drag(d.from, d.to);
        EXPECT_EQ(child->Tool(), EditorTools::Selection);
        step("Neues Element");
    }
    ASSERT_EQ(Label().FigureCount(), 4);
    EXPECT_EQ(dynamic_cast<TText &>(Label().Figure(3)).Text(), "Etikett");

    // A band around the rectangle and the ellipse selects both, records nothing.
    Click(At(150, 150));
    const int undoCount = Label().UndoCount();
    Drag(At(15, 25), At(125, 65));
    EXPECT_EQ(Label().SelectionCount(), 2);
    EXPECT_TRUE(Label().Figure(1).Selected());
    EXPECT_TRUE(Label().Figure(2).Selected());
    EXPECT_EQ(Label().UndoCount(), undoCount);

    // Dragged with Ctrl: only the larger axis moves.
    const double y1 = Label().Figure(1).Y();
    const double x1 = Label().Figure(1).X();
    Drag(At(40, 40), At(70, 45), Qt::ControlModifier);
    step("Position");
    EXPECT_NEAR(Label().Figure(1).X() - x1, 30.0, 0.5);
    EXPECT_DOUBLE_EQ(Label().Figure(1).Y(), y1);

    // The rectangle alone, resized at its corner with Shift.
    Click(At(150, 150));
    Click(At(70, 40));
    ASSERT_EQ(Label().SelectionCount(), 1);
    TFigure &box = Label().Figure(1);
    auto &tracker = dynamic_cast<TRectTracker &>(box.Tracker());
    const double w = box.Width();
    const double h = box.Height();
    const QPoint corner = LowerRightCorner(tracker);
    Drag(corner, corner + QPoint(40, 20), Qt::ShiftModifier);
    step("Größe");
    EXPECT_TRUE(box.Width() != w || box.Height() != h);

    // Turned with the rotation handle a quarter round about the centre.
    const QPoint centre(Canvas().MMToPixelX(float(box.X())), Canvas().MMToPixelY(float(box.Y())));
    const QPoint handle = tracker.HandlePos(TCustomTracker::kRotationHandle);
    const QPoint arm = handle - centre;
    Drag(handle, centre + QPoint(-arm.y(), arm.x()));
    step("Winkel");
    EXPECT_NE(box.Angle(), 0.0);

    // Undo, step by step, gives back each earlier document byte for byte.
    for (std::size_t i = captions.size(); i-- > 0;) {
        SCOPED_TRACE(captions[i].toStdString());
        EXPECT_EQ(Label().UndoCaption(), captions[i]);
        ASSERT_TRUE(child->RunCommand([](TEinzelEtikett &l) { l.Undo(); }));
        EXPECT_EQ(Saved(Label()), states[i]);
        EXPECT_EQ(Label().CheckInvariants(), QString());
    }
    EXPECT_EQ(Label().FigureCount(), 0);
    EXPECT_EQ(Label().UndoCount(), 0);
    child->SetToolDefaults(nullptr);
}
