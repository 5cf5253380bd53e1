// The print selection without widgets: the four pages with the skip of
// page 2, "Drucken" only with a design chosen, the count modes, the sheet
// preview's cells at 2/3 pixel per millimetre, the strict hit test and the
// buttons that mark every position.
#include "printing/TPrintSelectionModel.h"

#include <gtest/gtest.h>

namespace {

TSheetGeometry ThreeByFive()
{
    TSheetGeometry g;
    g.labelWidth = 60;
    g.labelHeight = 50;
    g.marginLeft = 10;
    g.marginTop = 15;
    g.gapX = 5;
    g.gapY = 5;
    g.across = 3;
    g.down = 5;
    return g;
}

struct NavState {
    int page;
    bool back, next, print;
    bool operator==(const NavState &) const = default;
};

NavState State(const TPrintSelectionModel &m)
{
    return {m.CurrentPage(), m.BackEnabled(), m.NextVisible(), m.PrintVisible()};
}

TEST(PrintSelectionModel, NavigationSkipsTheDesignPageForOneDesign)
{
    TPrintSelectionModel one({QStringLiteral("A")}, ThreeByFive(), false);
    EXPECT_EQ(State(one), (NavState{1, false, true, false}));
    one.Next();
    EXPECT_EQ(State(one), (NavState{3, true, true, false}));
    one.Next();
    EXPECT_EQ(State(one), (NavState{4, true, false, true}));
    one.Next(); // no page after the last
    EXPECT_EQ(one.CurrentPage(), 4);
    one.Back();
    one.Back();
    EXPECT_EQ(State(one), (NavState{1, false, true, false}));

    TPrintSelectionModel two({QStringLiteral("A"), QStringLiteral("B")}, ThreeByFive(), false);
    std::vector<int> pages;
    for (int i = 0; i < 4; ++i, two.Next())
        pages.push_back(two.CurrentPage());
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 4}));
    two.Back();
    EXPECT_EQ(two.CurrentPage(), 3);
    two.Back();
    EXPECT_EQ(two.CurrentPage(), 2);
}

TEST(PrintSelectionModel, DesignsCountsAndTheRequest)
{
    TPrintSelectionModel m({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, ThreeByFive(),
                           true);
    EXPECT_EQ(m.SelectedDesigns(), (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i)
        m.SetSelected(i, false);
    // Nothing to print: "Drucken" stays disabled.
    EXPECT_FALSE(m.PrintEnabled());
    m.SetSelected(2, true);
    m.SetSelected(0, true);
    EXPECT_TRUE(m.PrintEnabled());

    // Typing into a number field chooses its mode.
    EXPECT_FALSE(m.SheetsMode());
    m.SetSheetCount(4);
    EXPECT_TRUE(m.SheetsMode());
    m.SetLabelCount(0);
    EXPECT_FALSE(m.SheetsMode());
    EXPECT_EQ(m.LabelCount(), 1);

    m.SetKeepTogether(false);
    m.SetLandscapeTurned(true);
    m.Click(20, 100); // label 7
    const TPrintRequest r = m.ToRequest();
    EXPECT_EQ(r.designs, (std::vector<int>{0, 2}));
    EXPECT_FALSE(r.sheetsMode);
    EXPECT_EQ(r.labelCount, 1);
    EXPECT_EQ(r.sheetCount, 4);
    EXPECT_FALSE(r.keepTogether);
    EXPECT_TRUE(r.landscapeTurned);
    EXPECT_EQ(r.firstSheetMap, QStringLiteral("111111011111111"));

    // Not offered: the option has no effect.
    TPrintSelectionModel plain({QStringLiteral("A")}, ThreeByFive(), false);
    plain.SetLandscapeTurned(true);
    EXPECT_FALSE(plain.ToRequest().landscapeTurned);
}

TEST(PrintSelectionModel, PreviewCells)
{
    TPrintSelectionModel m({QStringLiteral("A")}, ThreeByFive(), false);
    // Label 7: column 0, row 2; 10..70 mm across, 125..175 mm down.
    EXPECT_EQ(m.CellRect(7), QRect(QPoint(7, 83), QPoint(46, 116)));
    // Label 15: 140..200 mm, 235..285 mm.
    EXPECT_EQ(m.CellRect(15), QRect(QPoint(93, 157), QPoint(132, 189)));
    // The whole sheet fits the preview box.
    EXPECT_LE(m.CellRect(15).right(), TPrintSelectionModel::kPreviewWidth);
    EXPECT_LE(m.CellRect(15).bottom(), TPrintSelectionModel::kPreviewHeight);

    // A left margin of 0: the first column starts one pixel inside the frame.
    TSheetGeometry g = ThreeByFive();
    g.marginLeft = 0;
    g.gapX = 0;
    TPrintSelectionModel edge({QStringLiteral("A")}, g, false);
    EXPECT_EQ(edge.CellRect(1).left(), 1);
    EXPECT_EQ(edge.CellRect(2).left(), 40);
}

TEST(PrintSelectionModel, MarkingPositions)
{
    TPrintSelectionModel m({QStringLiteral("A")}, ThreeByFive(), false);
    struct Click {
        int x, y, position;
    };
    const Click clicks[] = {
        {20, 100, 7},  // inside label 7
        {48, 100, 0},  // in the gap between columns 1 and 2
        {20, 118, 0},  // in the gap between rows 3 and 4
        {7, 100, 0},   // on the left edge: not strictly inside
        {47, 100, 0},  // on the right edge
        {5, 5, 0},     // in the top margin
        {100, 180, 15} // inside label 15
    };
    for (const Click &c : clicks) {
        const QString before = m.PositionMap();
        EXPECT_EQ(m.Click(c.x, c.y), c.position) << c.x << "," << c.y;
        if (c.position == 0) {
            EXPECT_EQ(m.PositionMap(), before);
        } else {
            EXPECT_FALSE(m.IsFree(c.position));
        }
    }
    EXPECT_EQ(m.PositionMap().count(QLatin1Char('0')), 2);
    m.Click(20, 100);
    EXPECT_TRUE(m.IsFree(7));

    m.AllMissing();
    EXPECT_EQ(m.PositionMap(), QString(TPrintSelectionModel::kMapLength, QLatin1Char('0')));
    EXPECT_EQ(m.ToRequest().firstSheetMap, QString(15, QLatin1Char('0')));
    m.NoneMissing();
    EXPECT_EQ(m.PositionMap(), QString(TPrintSelectionModel::kMapLength, QLatin1Char('1')));
}

TEST(PrintSelectionModel, CaptionNamesThePrinter)
{
    EXPECT_EQ(TPrintSelectionModel::CaptionFor(QStringLiteral("PDF")), QStringLiteral("Drucken: PDF"));
}

} // namespace
