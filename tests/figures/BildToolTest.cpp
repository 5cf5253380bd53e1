// The picture tool: registered as tool 7; its dialog asks for a file through
// the UI services, loads it and fits the box; a cancelled question or a file
// nobody reads drops the figure; in a document window the picture is placed
// on the middle of the label.
#include "TestSupport.h"

#include "document/TDocument.h"
#include "document/TEinzelEtikett.h"
#include "editor/EditorTools.h"
#include "editor/PictureTool.h"
#include "editor/TChild.h"
#include "editor/TDocView.h"
#include "figures/TBild32.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <gtest/gtest.h>

TEST(BildTool, PicksLoadsAndFits)
{
    RegisterPictureTool();
    ASSERT_TRUE(EditorTools::ToolAvailable(EditorTools::Picture));
    const EditorTools::TToolFactory *factory = EditorTools::ToolFactory(EditorTools::Picture);
    ASSERT_NE(factory, nullptr);
    const QString png = QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../catalogue/data/picture.png"));
    const QString junk =
        QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../catalogue/data/undecodable.xyz"));

    ScopedScriptedUi ui;
    ui.ui.QueueFileName(png);
    ui.ui.QueueFileName(QString());
    ui.ui.QueueFileName(junk);
    std::unique_ptr<TFigure> figure = factory->create(nullptr);
    figure->SetWidth(60);
    figure->SetHeight(60);
    EXPECT_TRUE(factory->dialog(*figure));
    EXPECT_DOUBLE_EQ(figure->Width(), 60);
    EXPECT_DOUBLE_EQ(figure->Height(), 40); // 48 x 32 pixels
    EXPECT_TRUE(dynamic_cast<TBild32 &>(*figure).IsBitmap());

    std::unique_ptr<TFigure> cancelled = factory->create(nullptr);
    EXPECT_FALSE(factory->dialog(*cancelled));
    std::unique_ptr<TFigure> unreadable = factory->create(nullptr);
    EXPECT_FALSE(factory->dialog(*unreadable));
    EXPECT_EQ(ui.ui.Messages().size(), 1);
}

// In a document window the new picture goes onto the middle of the label,
// in 90 % of its width and height shrunk to the picture's proportions,
// wherever the band was drawn; one undo step.
TEST(BildTool, NewPictureIsCentredInNinetyPercentOfTheLabel)
{
    const QString png = QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../catalogue/data/picture.png"));
    struct Case {
        float labelWidth, labelHeight;
        bool landscape;
        double width, height, x, y;
    } cases[] = {
        {100, 100, false, 90, 60, 50, 50},   // 48 x 32 pixels: the width touches
        {200, 50, false, 67.5, 45, 100, 25}, // the height touches
        {50, 200, true, 67.5, 45, 100, 25},  // landscape: shown 200 x 50
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.labelWidth);
        auto document = TDocument::NewDocument();
        document->Stock().SetLabelWidth(c.labelWidth);
        document->Stock().SetLabelHeight(c.labelHeight);
        document->Stock().SetLandscape(c.landscape);
        TChild child(std::move(document));
        child.resize(800, 600);
        child.show();
        QApplication::processEvents();
        ScopedScriptedUi ui;
        ui.ui.QueueFileName(png);
        ASSERT_TRUE(child.SetTool(EditorTools::Picture));
        QWidget *viewport = child.View()->viewport();
        const QPoint at = viewport->rect().topLeft() + QPoint(30, 40);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &e);
        }
        QApplication::processEvents();
        TEinzelEtikett &label = *child.CurrentLabel();
        ASSERT_EQ(label.FigureCount(), 1);
        const auto &picture = dynamic_cast<const TBild32 &>(label.Figure(0));
        EXPECT_NEAR(picture.Width(), c.width, 1e-9);
        EXPECT_NEAR(picture.Height(), c.height, 1e-9);
        EXPECT_DOUBLE_EQ(picture.X(), c.x);
        EXPECT_DOUBLE_EQ(picture.Y(), c.y);
        EXPECT_EQ(label.UndoCount(), 1);
        EXPECT_TRUE(ui.ui.Messages().isEmpty());
    }
}
