// The document window: figure creation with the drawing tools, moving the
// selection, the keyboard table, the zoom row, the zoom tool, the text tools'
// dialogs and defaults, the field panel's drop, commands during a drag and
// the close query.
#include "ChildTestSupport.h"

#include "core/DialogRegistry.h"
#include "document/LabelDialogRequests.h"
#include "document/TEtikett.h"
#include "editor/ChildPrinterBorder.h"
#include "editor/EditorTools.h"
#include "editor/FieldListPanel.h"
#include "editor/TRectTracker.h"
#include "figures/TEllipse.h"
#include "figures/TFeldListe.h"
#include "figures/TFieldText.h"
#include "figures/TLinie.h"
#include "figures/TRechteck.h"
#include "figures/TRotateText.h"
#include "figures/TText.h"
#include "figures/dialogs/TDlgTextEingabe.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Returns a copy of the stock of the first built-in catalogue entry whose key matches. A missing
// key records a non-fatal failure and returns a default TEtikett, so the test goes on and fails at
// its own checks.
TEtikett StockWithKey(const QString &key)
{
    for (const TEtikettEntry &e : EtikettKatalog::BuiltIn())
        if (e.stock.StockKey() == key)
            return e.stock;
    ADD_FAILURE() << "no built-in stock " << qPrintable(key);
    return {};
}

// A filled rectangle of the window at millimetres (left, top, w, h); an
// unfilled one is hit only near its edges.
std::unique_ptr<TRechteck> BoxIn(TChild &child, double left, double top, double w, double h)
{
    // The rectangle belongs to the window's view and is filled, so clicks inside it hit it.
    auto r = std::make_unique<TRechteck>(child.View());
    r->SetBrushColor(TColor::FromRgb(255, 255, 200));
    r->SetWidth(w);
    r->SetHeight(h);
    // The position is the centre: BoxIn(child, 40, 40, 30, 20) spans 40 to 70 and 40 to 60 mm,
    // with its centre at (55, 50), where the move tests press.
    r->SetX(left + w / 2.0);
    r->SetY(top + h / 2.0);
    return r;
}

} // namespace

using ChildTest = ChildFixture;

TEST_F(ChildTest, ClickWithTheRectangleToolMakesA100PixelBoxAtTheSnappedPoint)
{
    int arrow = 0;
    // Counts the arrowToolRequested signals expected once the figure is made.
    QObject::connect(child.get(), &TChild::arrowToolRequested, [&arrow] { ++arrow; });
    // A fine grid: new figures snap their corners to it.
    Rasten::SetGridSpacing(0.1);
    ASSERT_TRUE(child->SetTool(EditorTools::Rectangle));
    // The point lies off the 0.1 mm grid on both axes, so any snapping shows.
    const QPoint p = At(20.33, 30.66);
    // The snapped point is computed from the same pixel and canvas before the click, for
    // comparison with what the tool does.
    const QPoint snapped = Rasten::SnapPoint(p, Canvas());
    Click(p);
    ASSERT_EQ(Label().FigureCount(), 1);
    const TFigure &f = Label().Figure(0);
    EXPECT_EQ(f.TypeTag(), TRechteck::kTypeTag);
    // The new figure's top-left corner, converted back to pixels, must sit on the snapped point
    // within one pixel.
    EXPECT_NEAR(Canvas().MMToPixelX(float(f.GetLeft())), snapped.x(), 1);
    EXPECT_NEAR(Canvas().MMToPixelY(float(f.GetTop())), snapped.y(), 1);
    // A click without a band gives a 100 x 100 pixel figure, whatever that comes to in millimetres
    // at the current zoom.
    EXPECT_NEAR(Canvas().MMToPixelLength(float(f.Width())), 100, 1);
    EXPECT_NEAR(Canvas().MMToPixelLength(float(f.Height())), 100, 1);
    // The creation is one undo step captioned "Neues Element", the figure is selected and the
    // document is marked changed.
    EXPECT_EQ(Label().UndoCaption(), "Neues Element");
    EXPECT_EQ(Label().SelectionCount(), 1);
    EXPECT_TRUE(child->Document().Modified());
    // After one figure the tool falls back to selection.
    EXPECT_EQ(child->Tool(), EditorTools::Selection);
    EXPECT_GE(arrow, 1);
}

TEST_F(ChildTest, ClickWithTheLineToolMakesAHorizontal100PixelLine)
{
    Rasten::SetGridSpacing(0.1);
    ASSERT_TRUE(child->SetTool(EditorTools::Line));
    const QPoint p = At(40.33, 50);
    Click(p);
    ASSERT_EQ(Label().FigureCount(), 1);
    // The reference cast throws std::bad_cast unless the figure is a TLinie.
    auto &line = dynamic_cast<TLinie &>(Label().Figure(0));
    const auto ends = line.EndPoints();
    const QPoint a(Canvas().MMToPixelX(ends[0].x), Canvas().MMToPixelY(ends[0].y));
    const QPoint b(Canvas().MMToPixelX(ends[1].x), Canvas().MMToPixelY(ends[1].y));
    // Equal y at both ends means the line is horizontal.
    EXPECT_EQ(a.y(), b.y());
    EXPECT_NEAR(std::abs(b.x() - a.x()), 100, 1);
    // The left end, whichever of the two it is, starts at the snapped x.
    EXPECT_NEAR(std::min(a.x(), b.x()), Rasten::SnapPoint(p, Canvas()).x(), 1);
}

TEST_F(ChildTest, ABandSmallerThan4PixelsOnOneAxisGivesTheClickSize)
{
    // 3 pixels high, 60 wide: too small on one axis, so the click size.
    ASSERT_TRUE(child->SetTool(EditorTools::Ellipse));
    Rasten::SetGridSpacing(0.1);
    const QPoint p = At(30, 30);
    Drag(p, p + QPoint(60, 3));
    ASSERT_EQ(Label().FigureCount(), 1);
    // The band is 60 wide but only 3 high, and that still gives 100 x 100 pixels: one axis under 4
    // is enough.
    EXPECT_NEAR(Canvas().MMToPixelLength(float(Label().Figure(0).Width())), 100, 1);
    EXPECT_NEAR(Canvas().MMToPixelLength(float(Label().Figure(0).Height())), 100, 1);
}

TEST_F(ChildTest, CtrlMakesTheBandSquareAndShiftCentresItOnTheFirstPoint)
{
    Rasten::SetGridSpacing(0.1);
    // Without modifiers the centre lies half the band away, (40, 20). Ctrl squares the band to its
    // longer side, 80. Shift makes the start point the centre, doubling the band to 160 x 80. Both
    // together give 160 x 160 about the start.
    const struct {
        Qt::KeyboardModifiers modifiers;
        double w, h, cx, cy; // pixels, relative to the start
    } cases[] = {
        {Qt::NoModifier, 80, 40, 40, 20},
        {Qt::ControlModifier, 80, 80, 40, 40},
        {Qt::ShiftModifier, 160, 80, 0, 0},
        {Qt::ControlModifier | Qt::ShiftModifier, 160, 160, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.modifiers));
        // Each row starts from an empty label and sets the tool again, since the tool falls back
        // to selection after each figure.
        Label().SelectAll();
        Label().DeleteSelection();
        ASSERT_TRUE(child->SetTool(EditorTools::Rectangle));
        const QPoint s = At(60, 60);
        Drag(s, s + QPoint(80, 40), c.modifiers);
        ASSERT_EQ(Label().FigureCount(), 1);
        const TFigure &f = Label().Figure(0);
        // Two pixels of tolerance.
        EXPECT_NEAR(Canvas().MMToPixelLength(float(f.Width())), c.w, 2);
        EXPECT_NEAR(Canvas().MMToPixelLength(float(f.Height())), c.h, 2);
        EXPECT_NEAR(Canvas().MMToPixelX(float(f.X())) - s.x(), c.cx, 2);
        EXPECT_NEAR(Canvas().MMToPixelY(float(f.Y())) - s.y(), c.cy, 2);
    }
}

TEST_F(ChildTest, MovingTheSelectionNeeds4PixelsAndCtrlKeepsOneAxis)
{
    // A shift below 4 pixels on both axes, such as (3, -3), moves nothing, while 4 on one axis is
    // enough. With Ctrl only the axis of the larger movement keeps its value: (30, 10) becomes
    // (30, 0) and (-5, 20) becomes (0, 20).
    const struct {
        QPoint move;
        Qt::KeyboardModifiers modifiers;
        QPoint expected; // pixels; (0, 0): nothing moves and nothing is recorded
    } cases[] = {
        {{3, 0}, Qt::NoModifier, {0, 0}},         {{3, -3}, Qt::NoModifier, {0, 0}},
        {{4, 0}, Qt::NoModifier, {4, 0}},         {{0, -4}, Qt::NoModifier, {0, -4}},
        {{30, 10}, Qt::NoModifier, {30, 10}},     {{30, 10}, Qt::ControlModifier, {30, 0}},
        {{-5, 20}, Qt::ControlModifier, {0, 20}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.move.x()).arg(c.move.y()).toStdString());
        Label().SelectAll();
        Label().DeleteSelection();
        // The box is added selected, so the press at its centre starts a move.
        Label().AddFigure(BoxIn(*child, 40, 40, 30, 20), true);
        // The undo list is cleared, so an UndoCount of 0 later proves the drag added no step.
        Label().ClearUndo();
        // The saved bytes capture the whole label, so a figure that did not move must leave them
        // identical.
        const QByteArray before = Saved(Label());
        const double x = Label().Figure(0).X();
        const double y = Label().Figure(0).Y();
        // The press point (55, 50) is the box's centre.
        const QPoint from = At(55, 50);
        Drag(from, from + c.move, c.modifiers);
        if (c.expected.isNull()) {
            EXPECT_EQ(Saved(Label()), before);
            EXPECT_EQ(Label().UndoCount(), 0);
        } else {
            EXPECT_EQ(Label().UndoCaption(), "Position");
            // The shift in millimetres must equal the pixel shift converted at the canvas's scale.
            EXPECT_NEAR(Label().Figure(0).X() - x, Canvas().PixelToMMLength(float(c.expected.x())), 1e-3);
            EXPECT_NEAR(Label().Figure(0).Y() - y, Canvas().PixelToMMLength(float(c.expected.y())), 1e-3);
        }
        // In both outcomes the handles stay shown and no drag remains after the release.
        EXPECT_TRUE(Label().HandlesShown());
        EXPECT_FALSE(child->Dragging());
    }
}

// Whatever changed a selected figure's geometry (the mouse, the keys, a
// command, undo, a dialog), its handles stand on it afterwards: they are
// painted there, and dragging the right edge's handle widens the figure
// where it now is instead of throwing the change away.
TEST_F(ChildTest, HandlesFollowTheFigureAfterEveryChangeOfItsGeometry)
{
    // A box in the middle of what the view shows.
    const QPointF mid = View().CentreMM();
    // A 30 x 20 mm box placed about the rounded centre of the visible area, so it stays in the
    // picture after being moved, turned and grown.
    const double left = std::round(mid.x()) - 30.0, top = std::round(mid.y()) - 20.0;
    // The box's centre, where the mouse row presses.
    const QPoint inside = At(left + 15.0, top + 10.0);
    const struct {
        const char *name;
        // Each row names an edit and runs it on the selected box.
        std::function<void()> edit;
    } cases[] = {
        {"mouse move", [&] { Drag(inside, inside + QPoint(60, 40)); }},
        {"arrow keys",
         [this] {
             for (int i = 0; i < 6; ++i)
                 Key(Qt::Key_Right);
             Key(Qt::Key_Down);
         }},
        {"rotation", [this] { Key(Qt::Key_Right, Qt::ControlModifier); }},
        {"alignment",
         [this] {
             // Aligns the selection to the label's right edge through RunCommand.
             child->RunCommand(
                 [](TEinzelEtikett &l) { l.AlignSelection(AlignFlag::Right | AlignFlag::RelLabel); });
         }},
        {"undo",
         [this] {
             // The key moves the box, and the 8 mm growth is then undone, so the handles must
             // follow the moved box.
             Key(Qt::Key_Up);
             child->RunCommand([](TEinzelEtikett &l) { l.GrowSelection(8.0, 0.0); });
             child->RunCommand([](TEinzelEtikett &l) { l.Undo(); });
         }},
        {"position dialog",
         [this] {
             // The dialog handler shifts x by 12 mm, sets the angle to 30 degrees and accepts.
             TScopedDialog<TPositionDialogData> dialog([](TPositionDialogData &d) {
                 d.x += 12.0;
                 d.angle = 30.0;
                 return true;
             });
             child->RunCommand([](TEinzelEtikett &l) { l.EditFigure(); });
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Label().SelectAll();
        Label().DeleteSelection();
        Label().AddFigure(BoxIn(*child, left, top, 30, 20), true);
        // Handles are switched on before the edit, so the test checks that they move with the
        // figure.
        Label().SetHandles(true);
        Picture();
        c.edit();
        // Pending events run before the state is read.
        QApplication::processEvents();
        const TFigure &f = Label().Figure(0);
        ASSERT_TRUE(f.Selected());
        ASSERT_TRUE(Label().HandlesShown());
        // The geometry is read after the edit, so the expected handle follows wherever the figure
        // went.
        const double x = f.X(), y = f.Y(), w = f.Width(), angle = f.Angle();

        // The right edge's handle: 7 pixels beyond the edge, turned with the
        // figure about its centre.
        const double a = angle * M_PI / 180.0;
        // Worked case: at angle 30 the direction is (0.866, 0.5). The handle lies reach pixels
        // from the centre in that direction, reach being half the width in pixels plus the handle
        // margin.
        const QPoint centre = At(x, y);
        const double reach =
            Canvas().MMToPixelX(float(x + w / 2.0)) - centre.x() + TRectTracker::kHandleMargin;
        const QPointF dir(std::cos(a), std::sin(a));
        const QPoint handle = centre + (dir * reach).toPoint();
        const QImage picture = Picture();
        // A handle outside the picture would make the pixel check meaningless, so its place and
        // the picture's size are reported instead.
        ASSERT_TRUE(picture.valid(handle))
            << handle.x() << "," << handle.y() << " " << picture.width() << "x" << picture.height()
            << " centre " << centre.x() << "," << centre.y();
        // Handles are painted pure green, qRgb(0, 255, 0).
        EXPECT_EQ(picture.pixel(handle), qRgb(0, 255, 0)) << "no handle painted where it belongs";

        // Dragging 40 pixels along the figure's axis must widen it by 40 pixels' worth of
        // millimetres without turning it, within 0.6 mm.
        Drag(handle, handle + (dir * 40.0).toPoint());
        const double grown = Canvas().PixelToMMLength(40.0f);
        EXPECT_NEAR(f.Width(), w + grown, 0.6);
        EXPECT_NEAR(f.Angle(), angle, 1e-3);
        // The left edge stayed: the centre went half the growth along the
        // figure's axis.
        EXPECT_NEAR(f.X(), x + dir.x() * grown / 2.0, 0.6);
        EXPECT_NEAR(f.Y(), y + dir.y() * grown / 2.0, 0.6);
        // The resize is one undo step captioned "Größe".
        EXPECT_EQ(Label().UndoCaption(), "Größe");
    }
}

TEST_F(ChildTest, RubberBandSelectsAndShiftClickToggles)
{
    // Three unselected 10 x 10 mm boxes at x 10, 40 and 80.
    Label().AddFigure(BoxIn(*child, 10, 10, 10, 10), false);
    Label().AddFigure(BoxIn(*child, 40, 10, 10, 10), false);
    Label().AddFigure(BoxIn(*child, 80, 10, 10, 10), false);
    // The band from (5, 5) to (55, 25) mm encloses the first two boxes (10 to 20 and 40 to 50) but
    // not the third (80 to 90).
    Drag(At(5, 5), At(55, 25));
    EXPECT_EQ(Label().SelectionCount(), 2);
    // Shift-click adds the third box, and a second Shift-click removes the first.
    Click(At(85, 15), Qt::ShiftModifier);
    EXPECT_EQ(Label().SelectionCount(), 3);
    Click(At(15, 15), Qt::ShiftModifier);
    EXPECT_EQ(Label().SelectionCount(), 2);
    EXPECT_FALSE(Label().Figure(0).Selected());
    // A click beside everything clears the selection.
    Click(At(150, 150));
    EXPECT_EQ(Label().SelectionCount(), 0);
    // An empty string means no invariant of the label is broken.
    EXPECT_EQ(Label().CheckInvariants(), QString());
}

TEST_F(ChildTest, EveryKeyOfTheKeyboardTableLeavesItsUndoCaption)
{
    // The grid spacing: the arrow keys move, and Shift with an arrow resizes, by this many
    // millimetres.
    const double g = 2.0;
    // Ctrl turns by 5 degrees with Up and Down and by 15 with Left and Right, wrapping below 0, so
    // Up gives 355. Shift with Up grows the height and with Down shrinks it. Space, F2 and the
    // Ctrl zoom keys change no figure and record nothing.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *caption; // "" when the key records nothing
        double dx, dy, dw, dh, angle;
    } cases[] = {
        {Qt::Key_Up, Qt::NoModifier, "Position", 0, -g, 0, 0, 0},
        {Qt::Key_Down, Qt::NoModifier, "Position", 0, g, 0, 0, 0},
        {Qt::Key_Left, Qt::NoModifier, "Position", -g, 0, 0, 0, 0},
        {Qt::Key_Right, Qt::NoModifier, "Position", g, 0, 0, 0, 0},
        {Qt::Key_Up, Qt::ControlModifier, "Winkel", 0, 0, 0, 0, 355},
        {Qt::Key_Down, Qt::ControlModifier, "Winkel", 0, 0, 0, 0, 5},
        {Qt::Key_Left, Qt::ControlModifier, "Winkel", 0, 0, 0, 0, 345},
        {Qt::Key_Right, Qt::ControlModifier, "Winkel", 0, 0, 0, 0, 15},
        {Qt::Key_Up, Qt::ShiftModifier, "Größe", 0, 0, 0, g, 0},
        {Qt::Key_Down, Qt::ShiftModifier, "Größe", 0, 0, 0, -g, 0},
        {Qt::Key_Left, Qt::ShiftModifier, "Größe", 0, 0, -g, 0, 0},
        {Qt::Key_Right, Qt::ShiftModifier, "Größe", 0, 0, g, 0, 0},
        {Qt::Key_Delete, Qt::NoModifier, "Löschen", 0, 0, 0, 0, 0},
        {Qt::Key_Space, Qt::NoModifier, "", 0, 0, 0, 0, 0},
        {Qt::Key_F2, Qt::NoModifier, "", 0, 0, 0, 0, 0},
        {Qt::Key_Period, Qt::ControlModifier, "", 0, 0, 0, 0, 0},
        {Qt::Key_Comma, Qt::ControlModifier, "", 0, 0, 0, 0, 0},
    };
    Rasten::SetGridSpacing(g);
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("key %1 modifiers %2").arg(c.key).arg(int(c.modifiers)).toStdString());
        // Tool and zoom are reset for each row, since F2 switches to the zoom tool and the Ctrl
        // keys change the zoom.
        child->SetTool(EditorTools::Selection);
        child->SetZoom(1.0);
        Label().SelectAll();
        Label().DeleteSelection();
        Label().AddFigure(BoxIn(*child, 40, 40, 30, 20), true);
        Label().ClearUndo();
        // The pointer is taken before the key; after Delete it no longer points to a figure, so
        // that row ends before reading through it.
        const TFigure *f = &Label().Figure(0);
        const double x = f->X(), y = f->Y(), w = f->Width(), h = f->Height();
        Key(c.key, c.modifiers);
        EXPECT_EQ(Label().UndoCaption(), QString::fromUtf8(c.caption));
        if (c.key == Qt::Key_Delete) {
            EXPECT_EQ(Label().FigureCount(), 0);
            continue;
        }
        ASSERT_EQ(Label().FigureCount(), 1);
        EXPECT_NEAR(f->X() - x, c.dx, 1e-4);
        EXPECT_NEAR(f->Y() - y, c.dy, 1e-4);
        EXPECT_NEAR(f->Width() - w, c.dw, 1e-4);
        EXPECT_NEAR(f->Height() - h, c.dh, 1e-4);
        EXPECT_NEAR(f->Angle(), c.angle, 1e-4);
        if (c.key == Qt::Key_Space)
            EXPECT_EQ(child->Tool(), EditorTools::Selection);
        if (c.key == Qt::Key_F2)
            EXPECT_EQ(child->Tool(), EditorTools::Zoom);
        // From zoom 1.0, Ctrl+Period gives 1.25 and Ctrl+Comma gives 0.75.
        if (c.key == Qt::Key_Period)
            EXPECT_NEAR(child->Zoom(), 1.25, 1e-6);
        if (c.key == Qt::Key_Comma)
            EXPECT_NEAR(child->Zoom(), 0.75, 1e-6);
    }
}

TEST_F(ChildTest, KeysWithNothingSelectedRecordNothing)
{
    // The box is added unselected, so none of the keys has a figure to act on.
    Label().AddFigure(BoxIn(*child, 40, 40, 30, 20), false);
    Label().ClearUndo();
    for (int key : {Qt::Key_Up, Qt::Key_Left})
        for (Qt::KeyboardModifiers m : {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier})
            Key(key, m);
    // Without a selection, neither moving, turning nor resizing keys record a step.
    EXPECT_EQ(Label().UndoCount(), 0);
}

TEST_F(ChildTest, ZoomRowFollowsTheStockKey)
{
    // ApplyStock takes a catalogue stock, and the zoom row's captions follow its key.
    ASSERT_TRUE(child->Document().ApplyStock(StockWithKey("QM-5104")));
    EXPECT_EQ(child->ZoomRowCaptions(),
              QStringList({"Zoom:", "Seite", "Ring 1", "Ring 2", "Ring 3", "Mini-Ringe oben",
                           "Mini-Ring mitte", "Mini-Ringe unten"}));
    // A button zooms to its rectangle: Ring 2 (89, 83, 206, 201).
    QToolButton *ring2 = child->ZoomButton("Ring 2");
    ASSERT_NE(ring2, nullptr);
    // The button centres the view on its rectangle, within 1 mm.
    ring2->click();
    const QPointF centre = View().CentreMM();
    // (89 + 206) / 2 = 147.5 and (83 + 201) / 2 = 142.
    EXPECT_NEAR(centre.x(), (89 + 206) / 2.0, 1.0);
    EXPECT_NEAR(centre.y(), (83 + 201) / 2.0, 1.0);
    // Zooming to a button's rectangle sets mode 0; the page button sets mode 1.
    EXPECT_EQ(child->ZoomMode(), 0);
    child->ZoomButton("Seite")->click();
    EXPECT_EQ(child->ZoomMode(), 1);

    ASSERT_TRUE(child->Document().ApplyStock(StockWithKey("QM-5105")));
    EXPECT_EQ(child->ZoomRowCaptions(), QStringList({"Zoom:", "Seite", "Ring 1", "Ring 2", "Etikett 1-2",
                                                     "Etikett 3-4", "Etikett 5-6", "Etikett 7-8"}));
    // An ordinary stock hides the row.
    TEtikett plain;
    // A default stock gives an empty caption list.
    plain.SetDefaults();
    ASSERT_TRUE(child->Document().ApplyStock(plain));
    EXPECT_EQ(child->ZoomRowCaptions(), QStringList());
}

TEST_F(ChildTest, ZoomToolRightButtonZoomsOutAboutThePointWithoutAMenu)
{
    child->SetZoom(2.0);
    ASSERT_TRUE(child->SetTool(EditorTools::Zoom));
    const QPoint p = At(50, 60);
    bool menuSeen = false;
    // A single-shot timer with zero delay fires on the next pass of an event loop. If a popup is
    // showing then, it is noted and closed, so a menu running its own loop cannot hold the test.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&menuSeen] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            menuSeen = true;
            popup->close();
        }
    });
    closer.start(0);
    // The context menu event is sent straight to the viewport at the point.
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, Viewport()->mapToGlobal(p));
    QApplication::sendEvent(Viewport(), &e);
    QApplication::processEvents();
    EXPECT_FALSE(menuSeen);
    // One right click takes the zoom from 2.0 to 1.7, centred on the clicked point, and the zoom
    // tool stays active.
    EXPECT_NEAR(child->Zoom(), 1.7, 1e-6);
    const QPointF centre = View().CentreMM();
    EXPECT_NEAR(centre.x(), 50.0, 1.0);
    EXPECT_NEAR(centre.y(), 60.0, 1.0);
    EXPECT_EQ(child->Tool(), EditorTools::Zoom);
}

TEST_F(ChildTest, ZoomToolBandAndClick)
{
    ASSERT_TRUE(child->SetTool(EditorTools::Zoom));
    // A click zooms in by 1/0.7 about the point.
    Click(At(50, 50));
    EXPECT_NEAR(child->Zoom(), 1.0 / 0.7, 1e-6);
    // Ctrl and a click: 0.7 of the zoom.
    Click(At(50, 50), Qt::ControlModifier);
    // 0.7 of 1 / 0.7 brings the zoom back to exactly 1.0.
    EXPECT_NEAR(child->Zoom(), 1.0, 1e-6);
    // A band: the rectangle fills the view.
    Drag(At(20, 20), At(60, 40));
    EXPECT_NEAR(View().CentreMM().x(), 40.0, 1.0);
    EXPECT_NEAR(View().CentreMM().y(), 30.0, 1.0);
    EXPECT_GT(child->Zoom(), 1.5);
    EXPECT_EQ(Label().FigureCount(), 0);
}

TEST_F(ChildTest, PopupMenuOffersTheCommandsOfTheHitFigure)
{
    Label().AddFigure(BoxIn(*child, 40, 40, 30, 20), false);
    QStringList entries;
    // On the next event loop pass this reads the open menu's entries, skipping separators, and
    // closes the menu so that sendEvent returns.
    QTimer reader;
    reader.setSingleShot(true);
    QObject::connect(&reader, &QTimer::timeout, [&entries] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions())
                if (!a->isSeparator())
                    entries << a->text();
            menu->close();
        }
    });
    reader.start(0);
    // Inside the box, whose centre is (55, 50).
    const QPoint p = At(55, 50);
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, Viewport()->mapToGlobal(p));
    QApplication::sendEvent(Viewport(), &e);
    // A rectangle offers size and position, pen width, pen colour, fill, the three turns and zoom,
    // in this order.
    EXPECT_EQ(entries, QStringList({"Größe und Position...", "Stiftdicke...", "Stiftfarbe...", "Füllung...",
                                    "90° im Uhrzeigersinn drehen", "90° gegen Uhrzeigersinn drehen",
                                    "180° drehen", "Zoom"}));
    // The hit figure became the selection.
    EXPECT_EQ(Label().SelectionCount(), 1);
}

TEST_F(ChildTest, TextToolsRunTheirDialogsAndACancelDropsTheFigure)
{
    // Non-default font settings, so each created text shows whether it took them.
    TToolDefaults defaults;
    defaults.fontName = "Courier New";
    defaults.fontSize = 20;
    defaults.bold = true;
    defaults.fontColor = TColor::FromRgb(200, 0, 0);
    defaults.horizontalAlignment = 2;
    defaults.verticalAlignment = 0;
    child->SetToolDefaults(&defaults);
    const struct {
        int tool;
        int typeTag;
    } tools[] = {{EditorTools::Text, TText::kTypeTag},
                 {EditorTools::RotateText, TRotateText::kTypeTag},
                 {EditorTools::FieldText, TFieldText::kTypeTag}};
    // First every dialog is cancelled, then every dialog is accepted.
    for (bool answer : {false, true}) {
        // Each handler fills its dialog's data and returns answer as the dialog's outcome.
        TScopedDialog<TTextEntryData> text([answer](TTextEntryData &d) {
            d.text = "Hallo";
            return answer;
        });
        TScopedDialog<TRotateTextDialogData> circle([answer](TRotateTextDialogData &d) {
            d.text = "Rund";
            return answer;
        });
        TScopedDialog<TFieldChoiceData> field([answer](TFieldChoiceData &d) {
            // The field dialog picks index 1 and its value; QList::value gives an empty string if
            // there is no such entry.
            d.index = 1;
            d.value = d.values.value(1);
            return answer;
        });
        for (const auto &t : tools) {
            SCOPED_TRACE(QStringLiteral("tool %1 answer %2").arg(t.tool).arg(answer).toStdString());
            Label().SelectAll();
            Label().DeleteSelection();
            // The undo list and the modified flag are reset, so the cancel row can prove that
            // nothing was recorded.
            Label().ClearUndo();
            child->Document().SetModified(false);
            ASSERT_TRUE(child->SetTool(t.tool));
            Drag(At(20, 20), At(80, 60));
            // The tool falls back to selection whether the dialog was accepted or cancelled.
            EXPECT_EQ(child->Tool(), EditorTools::Selection);
            if (!answer) {
                EXPECT_EQ(Label().FigureCount(), 0);
                EXPECT_EQ(Label().UndoCount(), 0);
                EXPECT_FALSE(child->Document().Modified());
                continue;
            }
            ASSERT_EQ(Label().FigureCount(), 1);
            // Each of the three tools must create a TText or a class derived from it; otherwise
            // the reference cast throws.
            auto &f = dynamic_cast<TText &>(Label().Figure(0));
            EXPECT_EQ(f.TypeTag(), t.typeTag);
            EXPECT_EQ(f.Font().name, "Courier New");
            EXPECT_EQ(f.Font().size, 20);
            EXPECT_EQ(f.FontStyles(), FontStyle::Bold);
            EXPECT_EQ(f.FontColor(), TColor::FromRgb(200, 0, 0));
            EXPECT_EQ(f.HorizontalAlignment(), 2);
            EXPECT_EQ(f.VerticalAlignment(), 0);
            if (t.tool == EditorTools::FieldText)
                EXPECT_EQ(dynamic_cast<TFieldText &>(f).FieldId(), Label().Fields().Keys().at(1));
            else if (t.tool == EditorTools::Text)
                EXPECT_EQ(f.Text(), "Hallo");
        }
    }
    // The defaults object lives on this test's stack, so the window is detached from it before it
    // goes out of scope.
    child->SetToolDefaults(nullptr);
}

TEST_F(ChildTest, ShapesTakePenAndFillFromTheDefaults)
{
    TToolDefaults defaults;
    defaults.penColor = TColor::FromRgb(1, 2, 3);
    defaults.penWidth = 0.5f;
    defaults.fillColor = TColor::FromRgb(10, 20, 30);
    child->SetToolDefaults(&defaults);
    ASSERT_TRUE(child->SetTool(EditorTools::Ellipse));
    Drag(At(20, 20), At(80, 60));
    ASSERT_EQ(Label().FigureCount(), 1);
    auto &e = dynamic_cast<TEllipse &>(Label().Figure(0));
    EXPECT_EQ(e.PenColor(), TColor::FromRgb(1, 2, 3));
    EXPECT_FLOAT_EQ(e.PenWidth(), 0.5f);
    EXPECT_EQ(e.Fill().Kind(), TFillKind::Solid);
    EXPECT_EQ(e.Fill().Color(), TColor::FromRgb(10, 20, 30));
    // The no-colour button: no fill.
    defaults.fillColor = TColor::None();
    ASSERT_TRUE(child->SetTool(EditorTools::Rectangle));
    Drag(At(100, 20), At(150, 60));
    ASSERT_EQ(Label().FigureCount(), 2);
    // TColor::None as the fill colour gives fill kind None instead of a solid fill.
    EXPECT_EQ(dynamic_cast<TRechteck &>(Label().Figure(1)).Fill().Kind(), TFillKind::None);
    child->SetToolDefaults(nullptr);
}

TEST_F(ChildTest, FieldCaptionDroppedOnTheViewMakesAFieldText)
{
    // The field panel is shown through the view options.
    TViewOptions o = child->ViewOptions();
    o.fieldListShown = true;
    child->SetViewOptions(o);
    EXPECT_TRUE(child->FieldPanel()->isVisible());
    ASSERT_GT(child->FieldPanel()->List()->count(), 2);
    // The panel's rows follow the order of the label's field keys.
    const QString key = child->FieldPanel()->KeyAt(2);
    EXPECT_EQ(key, Label().Fields().Keys().at(2));

    child->SetZoom(2.0);
    Rasten::SetGridSpacing(0.1);
    const QPoint p = At(60, 70);
    QMimeData data;
    // The drag carries the field key as UTF-8 under the panel's own MIME type.
    data.setData(FieldListPanel::MimeType(), key.toUtf8());
    QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &enter);
    // The view accepts an enter event that carries this type.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &drop);
    ASSERT_EQ(Label().FigureCount(), 1);
    // The dropped key becomes the new field text's field.
    auto &f = dynamic_cast<TFieldText &>(Label().Figure(0));
    EXPECT_EQ(f.FieldId(), key);
    // l = round(zoom x 15) = 30 pixels: a band of 8 l x 2 l about the point.
    EXPECT_NEAR(Canvas().MMToPixelLength(float(f.Width())), 240, 1);
    EXPECT_NEAR(Canvas().MMToPixelLength(float(f.Height())), 60, 1);
    // The figure is centred on the drop point and selected, and the document is marked changed.
    EXPECT_NEAR(Canvas().MMToPixelX(float(f.X())), p.x(), 1);
    EXPECT_NEAR(Canvas().MMToPixelY(float(f.Y())), p.y(), 1);
    EXPECT_TRUE(f.Selected());
    EXPECT_TRUE(child->Document().Modified());

    // A value typed into the panel goes into the field list.
    child->FieldPanel()->List()->setCurrentRow(2);
    child->FieldPanel()->ValueEdit()->setPlainText("Der Film");
    EXPECT_EQ(Label().Fields().ValueOf(key), "Der Film");
}

TEST_F(ChildTest, CommandsAreRefusedWhileADragRunsAndClosingEndsIt)
{
    // A selected box covering 40 to 70 mm across and 40 to 60 mm down.
    Label().AddFigure(BoxIn(*child, 40, 40, 30, 20), true);
    Label().ClearUndo();
    child->Document().SetModified(false);
    // A move is running: the button is held.
    Press(At(50, 50));
    MoveTo(At(60, 50));
    ASSERT_TRUE(child->Dragging());
    // Earlier records are dropped, so the first record afterwards belongs to the refused key.
    ui.ui.ClearRecords();
    // RunCommand refuses with false and leaves the figure in place.
    EXPECT_FALSE(child->RunCommand([](TEinzelEtikett &l) { l.DeleteSelection(); }));
    EXPECT_EQ(Label().FigureCount(), 1);
    // Switching tools is refused as well.
    EXPECT_FALSE(child->SetTool(EditorTools::Line));
    Key(Qt::Key_Delete);
    EXPECT_EQ(Label().FigureCount(), 1);
    // The refused Delete key produces a "Beep" record and deletes nothing.
    ASSERT_FALSE(ui.ui.Asked().isEmpty());
    EXPECT_EQ(ui.ui.Asked().first().call, "Beep");
    // Closing ends the move first (as a release where the mouse was), then asks.
    ui.ui.QueueAnswer(IUiServices::Answer::No);
    EXPECT_TRUE(child->close());
    EXPECT_FALSE(child->Dragging());
    // The move was completed and recorded as a "Position" step.
    EXPECT_EQ(Label().UndoCaption(), "Position");
}

TEST_F(ChildTest, ClosingRunsTheCloseQuery)
{
    Label().AddFigure(BoxIn(*child, 40, 40, 30, 20), true);
    // Adding a figure marks the document changed, so closing asks a question.
    ASSERT_TRUE(child->Document().Modified());
    ui.ui.QueueAnswer(IUiServices::Answer::Cancel);
    // Cancel refuses the close and keeps the window visible.
    EXPECT_FALSE(child->close());
    EXPECT_TRUE(child->isVisible());
    ui.ui.QueueAnswer(IUiServices::Answer::No);
    // No closes the window and leaves the document unmodified.
    EXPECT_TRUE(child->close());
    EXPECT_FALSE(child->Document().Modified());
    // One question per close attempt, two in all.
    const auto questions = std::count_if(ui.ui.Asked().begin(), ui.ui.Asked().end(),
                                         [](const auto &r) { return r.call == "Question"; });
    EXPECT_EQ(questions, 2);
}

TEST_F(ChildTest, DesignTabsFollowTheDocument)
{
    // A 2 x 2 sheet of 100 x 140 mm labels, on which a new design can be added.
    TEtikett sheet;
    sheet.SetDefaults();
    sheet.SetAcross(2);
    sheet.SetDown(2);
    sheet.SetLabelWidth(100);
    sheet.SetLabelHeight(140);
    ASSERT_TRUE(child->Document().ApplyStock(sheet));
    ASSERT_TRUE(child->NewDesignButton()->isEnabled());
    // A new design gets a tab named "Design 2" and becomes current.
    child->NewDesignButton()->click();
    ASSERT_EQ(child->TabBar()->count(), 2);
    EXPECT_EQ(child->TabBar()->tabText(1), "Design 2");
    EXPECT_EQ(child->TabBar()->currentIndex(), 1);
    // Switching tabs changes both the document's current design and the label the window edits.
    child->TabBar()->setCurrentIndex(0);
    EXPECT_EQ(child->Document().CurrentDesign(), 0);
    EXPECT_EQ(child->CurrentLabel(), &child->Document().Design(0));
    EXPECT_TRUE(child->DeleteDesignButton()->isEnabled());
    // Yes confirms the deletion; with one design left, the delete button is disabled.
    ui.ui.QueueAnswer(IUiServices::Answer::Yes);
    child->DeleteDesignButton()->click();
    EXPECT_EQ(child->TabBar()->count(), 1);
    EXPECT_FALSE(child->DeleteDesignButton()->isEnabled());
}

TEST_F(ChildTest, PrinterMarginsAreAskedOfThePrinterAndDrawnOnlyWhenThereAreAny)
{
    QSizeF asked;
    // The query records the page size it was asked about and reports 10 mm margins on every side.
    ChildPrinterBorder::SetQuery([&asked](const QSizeF &page, bool) -> std::optional<QMarginsF> {
        asked = page;
        return QMarginsF(10, 10, 10, 10);
    });
    child->SetZoom(0.5);
    // A picture without margins, for comparison.
    const QImage without = Picture();
    TViewOptions o = child->ViewOptions();
    o.printerMarginsShown = true;
    child->SetViewOptions(o);
    const QImage with = Picture();
    // The query is reset right after use, so later tests see no margins.
    ChildPrinterBorder::SetQuery({});
    // The page asked about is the label's 210 x 297 mm page.
    EXPECT_EQ(asked, QSizeF(210, 297));
    EXPECT_NE(with, without);
    // The frame runs 10 mm inside the page's left edge.
    int red = 0;
    // Down the column 10 mm from the page's left edge, between 50 and 250 mm, more than 50 pixels
    // must be pure red.
    for (int y = At(0, 50).y(); y < At(0, 250).y(); ++y)
        if (with.pixel(At(10, 0).x(), y) == qRgb(255, 0, 0))
            ++red;
    EXPECT_GT(red, 50);
    // The built-in PDF printer has no border: nothing is drawn.
    EXPECT_EQ(ChildPrinterBorder::Query(QSizeF(210, 297), false).value_or(QMarginsF()), QMarginsF());
}

TEST(EditorTools, RegistryKnowsTheBuiltToolsAndTheButtons)
{
    // Registers the built-in tool factories before availability is asked.
    EditorTools::RegisterBuiltInToolFactories();
    for (int tool = 0; tool < EditorTools::kToolCount; ++tool) {
        // The built tools are those with indices 0 to 4, 7, 8, 10 and 11; every other index below
        // kToolCount is unavailable.
        const bool built = tool == 0 || tool == 1 || tool == 2 || tool == 3 || tool == 4 || tool == 7 ||
                           tool == 8 || tool == 10 || tool == 11;
        EXPECT_EQ(EditorTools::ToolAvailable(tool), built) << tool;
    }
    // Indices outside the range are never available.
    EXPECT_FALSE(EditorTools::ToolAvailable(-1));
    EXPECT_FALSE(EditorTools::ToolAvailable(19));
    // Buttons 18 and 8 both select the picture tool, and ButtonOfTool maps it back to 8, so the
    // round trip below skips 18.
    EXPECT_EQ(EditorTools::ToolOfButton(18), EditorTools::Picture);
    EXPECT_EQ(EditorTools::ToolOfButton(8), EditorTools::Picture);
    EXPECT_EQ(EditorTools::ToolOfButton(11), EditorTools::Zoom);
    // Button 6 has no tool, and the rotated text tool has no button.
    EXPECT_EQ(EditorTools::ToolOfButton(6), -1);
    EXPECT_EQ(EditorTools::ButtonOfTool(EditorTools::RotateText), -1);
    for (int button = 1; button <= 20; ++button) {
        const int tool = EditorTools::ToolOfButton(button);
        if (tool >= 0 && button != 18)
            EXPECT_EQ(EditorTools::ButtonOfTool(tool), button);
    }
    // A later tool registers itself and becomes available.
    EditorTools::TToolFactory f;
    // The factory creates a TRechteck for the given view context and hands it back as a
    // unique_ptr.
    f.create = [](ViewContext *owner) -> std::unique_ptr<TFigure> {
        return std::make_unique<TRechteck>(owner);
    };
    EditorTools::RegisterToolFactory(EditorTools::Barcode, f);
    EXPECT_TRUE(EditorTools::ToolAvailable(EditorTools::Barcode));
    // Registering an empty factory makes the tool unavailable again, leaving the registry as it
    // was for other tests.
    EditorTools::RegisterToolFactory(EditorTools::Barcode, {});
    EXPECT_FALSE(EditorTools::ToolAvailable(EditorTools::Barcode));
}
