// Copy and paste through the system clipboard (offscreen): the private block
// goes out under its MIME type and comes back as the same figures; a damaged
// block from another process adds nothing.
#include "FilerTestSupport.h"
#include "LabelTestSupport.h"
#include "TestSupport.h"

#include "document/FigureClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

class Clipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        QGuiApplication::clipboard()->clear();
        TFigureClipboard::Install();
    }
    void TearDown() override { TEinzelEtikett::SetClipboard(nullptr); }

    void PutBlock(const QByteArray &block)
    {
        auto *data = new QMimeData;
        data->setData(QString::fromLatin1(TFigureClipboard::kMimeType), block);
        QGuiApplication::clipboard()->setMimeData(data);
    }

    ScopedScriptedUi ui;
    TTestDocument document;
};

TEST_F(Clipboard, CopiedSelectionPastesAsTheSameFigures)
{
    const std::unique_ptr<TDocument> source = LoadBytes(Golden(QStringLiteral("two_designs.rvn")));
    TEinzelEtikett &from = source->Design(0);
    from.SelectIndex(2);
    from.SelectIndex(0);
    EXPECT_FALSE(TFigureClipboard::Instance().CanPaste());
    from.CopySelection();
    ASSERT_TRUE(TFigureClipboard::Instance().CanPaste());

    TEinzelEtikett to(nullptr, &document);
    FillBoxes(to, 1);
    to.Paste();
    ASSERT_EQ(to.FigureCount(), 3);
    EXPECT_EQ(to.SelectionCount(), 2);
    EXPECT_EQ(to.UndoCount(), 1);
    // Selection order: the ellipse, then the line.
    EXPECT_EQ(to.Figure(1).FileKind(), 6);
    EXPECT_EQ(to.Figure(2).FileKind(), 4);
    EXPECT_EQ(TFigureClipboard::SelectionBlock(to), TFigureClipboard::SelectionBlock(from));
    EXPECT_TRUE(ui.ui.Messages().isEmpty());
}

TEST_F(Clipboard, CopyWithoutSelectionLeavesTheClipboard)
{
    PutBlock(QByteArray(1, '\0'));
    TEinzelEtikett label(nullptr, &document);
    FillBoxes(label, 2);
    EXPECT_FALSE(TFigureClipboard::Instance().CopyFigures(label));
    EXPECT_EQ(ui.ui.Messages(), QStringList{QStringLiteral("Es ist kein Element markiert.")});
    EXPECT_EQ(
        QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(TFigureClipboard::kMimeType)),
        QByteArray(1, '\0'));
}

TEST_F(Clipboard, DamagedBlocksAddNothing)
{
    const QByteArray good = Golden(QStringLiteral("two_designs.rvn"));
    // The three records of the first design and the end marker.
    const qsizetype start = good.indexOf(QByteArray("Vorderseite ") + char(0x80)) + 13;
    const QByteArray records = good.mid(start, 85 + 138 + 178);
    ASSERT_EQ(records[0], 4);
    const QByteArray blocks[] = {
        records,                                 // no end marker
        records.left(100) + QByteArray(1, '\0'), // a record cut short
        records + QByteArray(1, 13),             // an invalid kind
        QByteArray(1, 8) + QByteArray(1, '\0'),  // a kind not built yet
    };
    for (const QByteArray &block : blocks) {
        ui.ui.ClearRecords();
        PutBlock(block);
        TEinzelEtikett label(nullptr, &document);
        label.Paste();
        EXPECT_EQ(label.FigureCount(), 0);
        EXPECT_TRUE(ui.ui.Messages().contains(QStringLiteral("Es konnte kein Element eingefügt werden")));
    }
    PutBlock(records + QByteArray(1, '\0'));
    TEinzelEtikett label(nullptr, &document);
    label.Paste();
    EXPECT_EQ(label.FigureCount(), 3);
}

} // namespace
