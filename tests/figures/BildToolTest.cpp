// The picture tool: registered as tool 7; its dialog asks for a file through
// the UI services, loads it and fits the box; a cancelled question or a file
// nobody reads drops the figure.
#include "TestSupport.h"

#include "editor/EditorTools.h"
#include "editor/PictureTool.h"
#include "figures/TBild32.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(BildTool, PicksLoadsAndFits)
{
    RegisterPictureTool();
    ASSERT_TRUE(EditorTools::ToolAvailable(EditorTools::Picture));
    const EditorTools::TToolFactory *factory = EditorTools::ToolFactory(EditorTools::Picture);
    ASSERT_NE(factory, nullptr);
    const QString png = QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../catalogue/data/picture.png"));
    const QString junk = QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../catalogue/data/undecodable.xyz"));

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
