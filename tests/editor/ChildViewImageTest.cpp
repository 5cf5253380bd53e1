// The document window's view as a picture: background, grid, the stock's
// page and caption, a figure and its handles, compared with a stored
// picture within a tolerance (fonts differ a little between machines).
// RAVELIN_UPDATE_GOLDEN=1 writes the stored picture again.
#include "ChildTestSupport.h"

#include "document/LabelDialogRequests.h"
#include "document/TEtikett.h"
#include "editor/EditorTools.h"
#include "editor/TRectTracker.h"
#include "figures/TRechteck.h"

#include <QDir>
#include <QImage>
#include <cstdlib>
#include <functional>

namespace {

// How many pixels of two pictures of one size differ.
int DifferingPixels(const QImage &a, const QImage &b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

QString GoldenPath()
{
    return QDir::cleanPath(RAVELIN_TEST_DATA "/../editor/data/child_view.png");
}

QRgb Rgb(unsigned value)
{
    return qRgb(int(value >> 16) & 0xFF, int(value >> 8) & 0xFF, int(value) & 0xFF);
}

} // namespace

class ChildViewImage : public ChildFixture {
protected:
    void SetUp() override
    {
        ChildFixture::SetUp();
        child->resize(640, 480);
        QApplication::processEvents();
        TEtikett stock;
        stock.SetDefaults();
        stock.SetName("Testetikett");
        stock.SetLabelWidth(60);
        stock.SetLabelHeight(40);
        ASSERT_TRUE(child->Document().ApplyStock(stock));
        View().ZoomAt(20.0, 30.0, 1.0);
        auto box = std::make_unique<TRechteck>(&View());
        box->SetWidth(20);
        box->SetHeight(10);
        box->SetX(20);
        box->SetY(15);
        box->SetBrushColor(TColor::FromRgb(255, 255, 160));
        Label().AddFigure(std::move(box), true);
    }
};

TEST_F(ChildViewImage, BackgroundGridCaptionAndHandles)
{
    const QImage image = Picture();
    ASSERT_FALSE(image.isNull());
    // Background outside the page.
    EXPECT_EQ(image.pixel(2, 2), Rgb(TChild::kBackground));
    // A grid line (x = 5 mm) away from the figure.
    EXPECT_EQ(image.pixel(At(5, 30)), Rgb(TChild::kGridColor));
    // Between grid lines the paper is white.
    EXPECT_EQ(image.pixel(At(7.5, 32.5)), qRgb(255, 255, 255));
    // The handles: 7 x 7 lime squares on the figure's corners.
    auto &tracker = dynamic_cast<TRectTracker &>(Label().Figure(0).Tracker());
    for (int h = 0; h < 4; ++h) {
        const QPoint c = tracker.HandlePos(h);
        EXPECT_EQ(image.pixel(c), qRgb(0, 255, 0)) << "handle " << h;
        EXPECT_NE(image.pixel(c + QPoint(5, 0)), qRgb(0, 255, 0)) << "handle " << h;
    }
    // The caption: dark text starting 10 pixels below the label.
    const int top = At(0, 40).y() + 10;
    int dark = 0;
    for (int y = top; y < top + 16; ++y)
        for (int x = At(0, 0).x(); x < At(60, 0).x(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++dark;
    EXPECT_GT(dark, 20);

    if (std::getenv("RAVELIN_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image.save(GoldenPath()));
        GTEST_SKIP() << "wrote " << qPrintable(GoldenPath());
    }
    const QImage golden = QImage(GoldenPath()).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(golden.isNull()) << qPrintable(GoldenPath());
    ASSERT_EQ(golden.size(), image.size());
    // At most 0.5 % of the pixels may differ by more than 24 in a channel.
    int differing = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb a = image.pixel(x, y);
            const QRgb b = golden.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24 ||
                std::abs(qBlue(a) - qBlue(b)) > 24)
                ++differing;
        }
    EXPECT_LE(differing, image.width() * image.height() / 200);
}

TEST_F(ChildViewImage, FeedbackOfAMoveLeavesNoTraceAndTheGridCanBeSwitchedOff)
{
    const QImage before = Picture();
    const QPoint from = At(20, 15);
    Press(from);
    MoveTo(from + QPoint(10, 0));
    MoveTo(from + QPoint(30, 20));
    const QImage during = Picture();
    EXPECT_NE(during, before);
    // Ending the drag by hand where it started: nothing moves, nothing stays.
    MoveTo(from);
    Release(from);
    EXPECT_EQ(Picture(), before);

    TViewOptions o = child->ViewOptions();
    o.gridShown = false;
    child->SetViewOptions(o);
    EXPECT_EQ(Picture().pixel(At(5, 30)), qRgb(255, 255, 255));
}

// Drawing a second figure renders only the places that changed (the first
// figure's handles, the new figure) again: the cached scene then equals a
// full repaint. The first figure's edges lie on grid lines, which a grid
// drawn outside the place being rendered would cover.
TEST_F(ChildViewImage, RenderingSomePlacesLeavesTheOthersAsAFullRepaintDraws)
{
    TViewOptions o = child->ViewOptions();
    ASSERT_TRUE(o.offscreen);
    o.gridShown = true;
    child->SetViewOptions(o);
    Picture();
    ASSERT_TRUE(child->SetTool(EditorTools::Rectangle));
    Click(At(45, 30));
    ASSERT_EQ(Label().FigureCount(), 2);
    const QImage partial = Picture();
    child->RepaintView();
    const QImage full = Picture();
    ASSERT_EQ(partial.size(), full.size());
    EXPECT_EQ(DifferingPixels(partial, full), 0);
    // The first rectangle's top edge is still there.
    EXPECT_LT(qGray(partial.pixel(At(20, 10))), 100);
}

// With "Im Hintergrund zeichnen" only the places an edit touched are
// rendered again. Whatever the edit, the view must then show the same
// pixels as a full repaint: no grid over figures, no piece of an outline
// missing. Two boxes with thick pens, their edges on grid lines, overlap
// so that the places rendered again border on and cut through them.
TEST_F(ChildViewImage, AfterEveryKindOfEditThePartialRepaintEqualsAFullOne)
{
    TViewOptions o = child->ViewOptions();
    ASSERT_TRUE(o.offscreen);
    o.gridShown = true;
    child->SetViewOptions(o);
    const auto reset = [this] {
        Label().SelectAll();
        if (Label().SelectionCount() > 0)
            Label().DeleteSelection();
        auto back = std::make_unique<TRechteck>(&View());
        back->SetWidth(25);
        back->SetHeight(15);
        back->SetX(32.5);
        back->SetY(22.5);
        back->SetPenWidth(0.7f);
        back->SetBrushColor(TColor::FromRgb(160, 220, 255));
        Label().AddFigure(std::move(back), false);
        auto box = std::make_unique<TRechteck>(&View());
        box->SetWidth(20);
        box->SetHeight(10);
        box->SetX(20);
        box->SetY(15);
        box->SetPenWidth(1.0f);
        box->SetBrushColor(TColor::FromRgb(255, 255, 160));
        Label().AddFigure(std::move(box), true);
        Label().SetHandles(true);
        Label().ClearUndo();
    };
    const auto handle = [this](int h) {
        auto &tracker = dynamic_cast<TRectTracker &>(Label().Figure(1).Tracker());
        tracker.RecalcHandles();
        return tracker.HandlePos(h);
    };
    const struct {
        const char *name;
        std::function<void()> edit;
    } cases[] = {
        {"move with the mouse", [this] { Drag(At(20, 15), At(20, 15) + QPoint(23, 17)); }},
        {"move with a key", [this] { Key(Qt::Key_Down); }},
        {"resize", [&] { Drag(handle(2), handle(2) + QPoint(-21, -13)); }},
        {"rotation", [this] { Key(Qt::Key_Right, Qt::ControlModifier); }},
        {"undo of a move",
         [this] {
             Drag(At(20, 15), At(20, 15) + QPoint(30, 21));
             Picture();
             child->RunCommand([](TEinzelEtikett &l) { l.Undo(); });
         }},
        {"alignment",
         [this] {
             child->RunCommand(
                 [](TEinzelEtikett &l) { l.AlignSelection(AlignFlag::Right | AlignFlag::Bottom); });
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        child->RepaintView();
        Picture();
        c.edit();
        const QImage partial = Picture();
        child->RepaintView();
        const QImage full = Picture();
        ASSERT_EQ(partial.size(), full.size());
        EXPECT_EQ(DifferingPixels(partial, full), 0);
    }
}
