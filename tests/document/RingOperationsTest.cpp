// The CD ring commands and the context menu rules.
#include "LabelTestSupport.h"

#include "TestSupport.h"
#include "document/RingOperations.h"
#include "figures/TFeldListe.h"
#include "figures/TFieldText.h"
#include "geometry/TScaleCanvas.h"
#include "geometry/uMMCalcScaleCanvas.h"

#include <gtest/gtest.h>

using namespace RingOperations;

namespace {

// The built-in stock of that name; the default stock for "".
TEtikett StockNamed(const char *name)
{
    // An empty name returns a default-constructed stock, which the cases that expect no ring at
    // all rely on.
    if (!*name)
        return {};
    for (const TEtikettEntry &e : EtikettKatalog::BuiltIn())
        if (e.stock.Name() == QLatin1String(name))
            return e.stock;
    // A misspelt name fails the test here but still returns a default stock, so the caller's
    // checks go on and report as well.
    ADD_FAILURE() << "no built-in stock " << name;
    return {};
}

// A box selected alone whose device box on the measuring canvas (right and
// bottom pixel included) is centred exactly on (x, y).
void SelectBoxAt(TEinzelEtikett &label, double x, double y)
{
    // The box starts 5 mm left of and above the point and is 9.99 mm wide, so for (62, 67) it
    // spans 57 to 66.99 across and 62 to 71.99 down.
    label.AddFigure(MakeBox(x - 5, y - 5, 9.99, 9.99), true);
}

} // namespace

TEST(RingOperations, CentresAreTheCentresOfTheStocksRingAreas)
{
    TScaleCanvas &canvas = MMCalcScaleCanvas();
    for (const char *name :
         {"QM-5101 CD Ringetikett", "QM-5101 CD Ringetikett gedreht", "QM-5104 CD Kombiringetikett"}) {
        SCOPED_TRACE(name);
        const TEtikett stock = StockNamed(name);
        // CentresOf is checked two ways: against the pixel bounds of the sub-label regions the
        // stock builds on the measuring canvas, within one pixel, and against the area table for
        // the stock's key.
        const RingCentres centres = CentresOf(stock);
        std::vector<Region> regions;
        stock.BuildSubLabelRegions(canvas, regions);
        // Ring r is taken to be region r, so each of these stocks must yield its three ring areas
        // first.
        ASSERT_GE(regions.size(), 3u);
        const auto areas = SubLabelAreas(stock.StockKey());
        for (int r = 0; r < 3; ++r) {
            ASSERT_TRUE(centres[r].has_value());
            // The areas as the stock places them on the sheet (mirrored on
            // the turned sheet) ...
            const TRect b = regions[r].Bounds();
            EXPECT_NEAR((b.left + b.right) / 2.0, canvas.MMToPixelX(float(centres[r]->x())), 1.0)
                << "ring " << r + 1;
            EXPECT_NEAR((b.top + b.bottom) / 2.0, canvas.MMToPixelY(float(centres[r]->y())), 1.0)
                << "ring " << r + 1;
            // ... and in the table itself.
            EXPECT_TRUE(areas[r].ellipse);
            // Only the y centre is compared with the table directly; x is covered by the region
            // check above.
            EXPECT_DOUBLE_EQ(centres[r]->y(), (areas[r].top + areas[r].bottom) / 2.0);
        }
    }
    const RingCentres photo = CentresOf(StockNamed("QM-5105 CD Fotoringetikett"));
    // The photo stock has centres for rings 1 and 3 but none for ring 2, which later keeps ring 2
    // out of its menu entries.
    EXPECT_TRUE(photo[0] && !photo[1] && photo[2]);
    // A default stock has no rings.
    EXPECT_FALSE(IsRingStock(TEtikett()));
    EXPECT_TRUE(IsMiniRingStock(StockNamed("QM-5103 CD Miniringetikett")));
}

TEST(RingOperations, NearestRingWinsAndTiesGoToTheHigherRing)
{
    const TScaleCanvas &canvas = MMCalcScaleCanvas();
    struct Case {
        const char *stock;
        double x, y;
        int ring;
    };
    // Each case centres a small selected box on (x, y) and names the ring SelectionRing must
    // return; 0 means no ring, as with the default stock.
    const Case cases[] = {
        {"QM-5101 CD Ringetikett", 62, 67, 1},
        {"QM-5101 CD Ringetikett", 104, 107.75, 2}, // exactly between 1 and 2
        {"QM-5101 CD Ringetikett", 104, 189.25, 3}, // exactly between 2 and 3
        {"QM-5101 CD Ringetikett", 60, 225, 3},
        {"QM-5101 CD Ringetikett gedreht", 150, 70, 1},
        {"QM-5104 CD Kombiringetikett", 140, 140, 2},
        {"QM-5105 CD Fotoringetikett", 105, 148.5, 3}, // between 1 and 3
        {"QM-5105 CD Fotoringetikett", 105, 100, 1},
        {"", 105, 148.5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stock << " " << c.x << "," << c.y);
        const TEtikett stock = StockNamed(c.stock);
        TEinzelEtikett label;
        SelectBoxAt(label, c.x, c.y);
        EXPECT_EQ(SelectionRing(label, stock, canvas), c.ring);
    }
}

TEST(RingOperations, MoveCopyAndCentre)
{
    const TScaleCanvas &canvas = MMCalcScaleCanvas();
    const TEtikett stock = StockNamed("QM-5101 CD Ringetikett");
    TEinzelEtikett label;
    label.AddFigure(MakeBox(55, 65, 10, 10), true); // on ring 1
    // Clearing the history makes UndoCount count only the commands below.
    label.ClearUndo();

    // A move to the ring the selection is already on records no undo item.
    MoveToRing(label, stock, canvas, 1); // already there
    EXPECT_EQ(label.UndoCount(), 0);
    MoveToRing(label, stock, canvas, 3);
    // The box spans 55 to 65 across and 65 to 75 down, so its centre is (60, 70); after the move
    // the figure is expected at 60 across and 70 + 163 down.
    EXPECT_DOUBLE_EQ(label.Figure(0).Y(), 70 + 163);
    EXPECT_DOUBLE_EQ(label.Figure(0).X(), 60);
    EXPECT_EQ(label.UndoCaption(), QStringLiteral("Position"));

    CopyToRing(label, stock, canvas, 2);
    ASSERT_EQ(label.FigureCount(), 2);
    // The copy lands 84 to the right of and 81.5 above the moved figure, at (144, 151.5).
    EXPECT_DOUBLE_EQ(label.Figure(1).X(), 60 + 84);
    EXPECT_DOUBLE_EQ(label.Figure(1).Y(), 233 - 81.5);
    // The two items are the earlier move and the whole copy, so one Undo takes away the copy
    // alone.
    EXPECT_EQ(label.UndoCount(), 2); // one item for the whole copy
    label.Undo();
    EXPECT_EQ(label.FigureCount(), 1);

    label.SelectIndex(0);
    // CenterOnRing puts the figure on ring 2's centre, (146, 148.5), which is not where the copy
    // to ring 2 landed.
    CenterOnRing(label, stock, 2);
    EXPECT_DOUBLE_EQ(label.Figure(0).X(), 146);
    EXPECT_DOUBLE_EQ(label.Figure(0).Y(), 148.5);

    const TEtikett mini = StockNamed("QM-5103 CD Miniringetikett");
    // Centring on the whole label of the mini ring stock gives (20, 20).
    CenterOnLabel(label, mini);
    EXPECT_DOUBLE_EQ(label.Figure(0).X(), 20);
    EXPECT_DOUBLE_EQ(label.Figure(0).Y(), 20);
}

TEST(RingOperations, ContextMenuEntriesOverTypeCodes)
{
    const TScaleCanvas &canvas = MMCalcScaleCanvas();
    const TEtikett plain;
    // Bits: pen entries, fill, text, font, text alignment, properties, field.
    enum { PE = 1, FI = 2, TX = 4, FO = 8, TA = 16, PR = 32, FD = 64 };
    // Indexed by type code 1 to 18; entry 0 is never read, so expected[code] needs no offset.
    const int expected[19] = {0,
                              PE,
                              PE | FI,
                              PE | FI,
                              TX | FO | TA,
                              0,
                              0,
                              TX | FO,
                              PE | FO | PR,
                              FO | TA | FD,
                              PE | FI | TX | FO | TA,
                              TX | FO,
                              0,
                              PE | FI,
                              PE | FI | PR,
                              PR,
                              PE | FO | PR,
                              PE | FI,
                              PE | FI | FO | PR};
    auto bits = [](const MenuEntries &m) {
        // The pen bit is set only when both the width and the colour entries are on, and the field
        // bit only together with its type switch.
        return (m.penWidth && m.penColor ? PE : 0) | (m.fill ? FI : 0) | (m.text ? TX : 0) |
               (m.font ? FO : 0) | (m.textAlign ? TA : 0) | (m.properties ? PR : 0) |
               (m.field && m.switchFieldType ? FD : 0);
    };
    for (int code = 1; code <= 18; ++code) {
        SCOPED_TRACE(code);
        TEinzelEtikett label;
        label.AddFigure(std::make_unique<TKindFigure>(code), true);
        // Modes 1 and 2 give the same entries for one figure on a stock without rings, and neither
        // offers ring commands or centring.
        for (int mode : {1, 2}) {
            const MenuEntries m = EntriesFor(label, plain, canvas, mode);
            EXPECT_EQ(bits(m), expected[code]);
            EXPECT_TRUE(m.sizeAndPosition && m.rotations);
            EXPECT_FALSE(m.AnyRingCommand() || m.center);
        }
        // Mode 0 shows none of the figure entries, not even size and position or rotation.
        const MenuEntries none = EntriesFor(label, plain, canvas, 0);
        EXPECT_EQ(bits(none), 0);
        EXPECT_FALSE(none.sizeAndPosition || none.rotations);
    }
}

TEST(RingOperations, ContextMenuForSeveralFiguresFieldsAndRings)
{
    const TScaleCanvas &canvas = MMCalcScaleCanvas();
    TEinzelEtikett label;
    label.AddFigure(std::make_unique<TFieldText>(nullptr), true);
    MenuEntries m = EntriesFor(label, TEtikett(), canvas, 2);
    EXPECT_TRUE(m.field && m.switchFieldType);
    // The field types offered are the label's field names, in the same order.
    EXPECT_EQ(m.fieldTypes, label.Fields().Names());
    // Two figures: no entries meant for one figure.
    label.AddFigure(std::make_unique<TKindFigure>(4), false);
    label.SelectIndex(1);
    m = EntriesFor(label, TEtikett(), canvas, 2);
    // With two figures selected, size and position, rotation, text and field go, while font and
    // text alignment stay.
    EXPECT_FALSE(m.sizeAndPosition || m.rotations || m.text || m.field);
    EXPECT_TRUE(m.font && m.textAlign);

    TEinzelEtikett ring;
    SelectBoxAt(ring, 62, 67); // ring 1
    m = EntriesFor(ring, StockNamed("QM-5101 CD Ringetikett"), canvas, 1);
    EXPECT_EQ(m.selectionRing, 1);
    // The ring the selection is on is left out of move and copy, while centring is offered for all
    // three rings.
    EXPECT_EQ(m.moveTo, (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(m.copyTo, (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(m.centerOn, (std::array<bool, 3>{true, true, true}));
    m = EntriesFor(ring, StockNamed("QM-5105 CD Fotoringetikett"), canvas, 1);
    // On the photo stock ring 2 has no centre, so it drops out of these lists too.
    EXPECT_EQ(m.moveTo, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(m.centerOn, (std::array<bool, 3>{true, false, true}));
    m = EntriesFor(ring, StockNamed("QM-5103 CD Miniringetikett"), canvas, 1);
    // The mini ring stock offers plain centring in place of any ring command.
    EXPECT_TRUE(m.center);
    EXPECT_FALSE(m.AnyRingCommand());
}

TEST(RingOperations, RightClickChoosesTheModeAndTheSelection)
{
    TCountingView view;
    view.canvas = &MMCalcScaleCanvas(); // 100 view pixels per millimetre
    TEinzelEtikett label(&view);
    for (double left : {10.0, 50.0}) {
        auto box = std::make_unique<TRechteck>(&view);
        box->SetWidth(20);
        box->SetHeight(20);
        box->SetX(left + 10);
        box->SetY(20);
        label.AddFigure(std::move(box), false);
    }
    label.SelectIndex(0);
    // At 100 pixels per millimetre, (5000, 2000) is (50, 20) mm and (1000, 2000) is (10, 20) mm;
    // (3000, 9000), at (30, 90) mm, is on neither box.
    const QPoint onSecond(5000, 2000), onFirst(1000, 2000), nowhere(3000, 9000);
    // A click on empty space returns 0 and leaves the selection as it was.
    EXPECT_EQ(SelectForContextMenu(label, nowhere), 0);
    EXPECT_EQ(label.SelectionCount(), 1);
    // Clicking an unselected figure selects it alone, shows its handles and returns 1.
    EXPECT_EQ(SelectForContextMenu(label, onSecond), 1);
    ASSERT_EQ(label.SelectionCount(), 1);
    EXPECT_EQ(&label.Selection().Figure(0), &label.Figure(1));
    EXPECT_TRUE(label.HandlesShown());
    // Clicking a figure that is already selected keeps the selection and returns 2, also when the
    // selection holds two figures.
    EXPECT_EQ(SelectForContextMenu(label, onSecond), 2);
    label.SelectIndex(0);
    EXPECT_EQ(SelectForContextMenu(label, onFirst), 2);
    EXPECT_EQ(label.SelectionCount(), 2);
    EXPECT_EQ(label.CheckInvariants(), QString());
    // One tool-state refresh per command, not one per figure.
    view.toolStateRequests = 0;
    label.SelectAll();
    EXPECT_EQ(view.toolStateRequests, 1);
    EXPECT_EQ(view.arrowTool, 1);
}
