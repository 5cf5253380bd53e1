// Copy and paste through the system clipboard (offscreen): the private block
// goes out under its MIME type and comes back as the same figures; a damaged
// block from another process adds nothing. Other programs get the selection
// as a PNG at 300 dpi (transparent around the figures), as SVG and as the
// text of its text figures; their plain text pastes as a text figure and
// their PNG keeps its transparency.
#include "FilerTestSupport.h"
#include "LabelTestSupport.h"
#include "TestSupport.h"

#include "document/FigureClipboard.h"
#include "figures/TBild32.h"
#include "figures/TRechteck.h"
#include "figures/TText.h"
#include "printing/SelectionExport.h"
#include "printing/TExportBMPCanvas.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QSvgRenderer>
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

TEST_F(Clipboard, CopyOffersPngSvgAndTextToOtherPrograms)
{
    InstallSelectionBitmap();
    TEinzelEtikett label(nullptr, &document);
    // A frame of 62 x 32 mm without fill, a text inside it, and a text that
    // is not selected.
    auto frame = std::make_unique<TRechteck>(nullptr);
    frame->SetX(50);
    frame->SetY(40);
    frame->SetWidth(62);
    frame->SetHeight(32);
    frame->SetPenColor(TColor::FromRgb(0, 0, 255));
    frame->SetPenWidth(0.5f);
    frame->SetBrushColor(TColor::None());
    auto title = std::make_unique<TText>(nullptr);
    title->SetText(QStringLiteral("Seite A\r\nLieder"));
    title->SetX(50);
    title->SetY(32);
    title->SetWidth(40);
    title->SetHeight(12);
    auto other = std::make_unique<TText>(nullptr);
    other->SetText(QStringLiteral("nicht dabei"));
    other->SetX(10);
    other->SetY(10);
    other->SetWidth(15);
    other->SetHeight(5);
    label.AddFigure(std::move(frame), true);
    label.AddFigure(std::move(other), false);
    label.AddFigure(std::move(title), false);
    label.SelectIndex(2);
    ASSERT_EQ(label.SelectionCount(), 2);
    label.CopySelection();

    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    for (const char *type :
         {TFigureClipboard::kMimeType, "application/x-qt-image", "image/png", "image/svg+xml", "text/plain"})
        EXPECT_TRUE(data->hasFormat(QLatin1String(type))) << type;

    // The PNG: the selection's bounds at 300 dpi plus two pixels, 300 dpi
    // stored, transparent inside the unfilled frame, the frame opaque blue.
    TExportBMPCanvas probe(300.0);
    const TRect bounds = label.Selection().DeviceBounds(probe.Canvas());
    EXPECT_NEAR(bounds.Width(), 62.0 / 25.4 * 300.0, 8.0);
    EXPECT_NEAR(bounds.Height(), 32.0 / 25.4 * 300.0, 8.0);
    const QByteArray pngBytes = data->data(QStringLiteral("image/png"));
    ASSERT_TRUE(pngBytes.startsWith("\x89PNG"));
    const QImage png = QImage::fromData(pngBytes, "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.width(), bounds.Width() + 2);
    EXPECT_EQ(png.height(), bounds.Height() + 2);
    EXPECT_NEAR(png.dotsPerMeterX() * 0.0254, 300.0, 0.5);
    EXPECT_TRUE(png.hasAlphaChannel());
    const QImage argb = png.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(argb.pixel(png.width() / 2, png.height() - 60)), 0);
    EXPECT_EQ(qAlpha(argb.pixel(png.width() / 10, png.height() / 2)), 0);
    const QRgb edge = argb.pixel(png.width() / 2, 2);
    EXPECT_EQ(edge, qRgba(0, 0, 255, 255));
    // The bitmap of before is still there, on white.
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), SelectionAsBitmap(label).size());

    // The SVG: a document Qt's renderer reads, of the selection's size.
    QSvgRenderer svg(data->data(QStringLiteral("image/svg+xml")));
    ASSERT_TRUE(svg.isValid());
    EXPECT_NEAR(svg.viewBoxF().width(), bounds.Width() + 1, 1.0);
    EXPECT_NEAR(svg.viewBoxF().height(), bounds.Height() + 1, 1.0);

    // The text: the selected text figures' text, lines as other programs
    // break them.
    EXPECT_EQ(data->text(), QStringLiteral("Seite A\nLieder"));
    EXPECT_EQ(TFigureClipboard::SelectionText(label), data->text());

    // Without a text figure no text is offered.
    label.ClearSelection();
    label.SelectIndex(0);
    label.CopySelection();
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText());
    TFigureClipboard::SetSelectionFormats(nullptr);
}

// Plain text of another program pastes as one text figure in the tool
// bar's look, centred on the label; blank text does not paste.
TEST_F(Clipboard, PlainTextPastesAsACentredTextFigure)
{
    document.stock.SetLabelWidth(120);
    document.stock.SetLabelHeight(80);
    TEinzelEtikett label(nullptr, &document);
    FillBoxes(label, 1);
    TFigureClipboard::Instance().SetTextStyler([](TFigure &figure) {
        figure.SetFontName(QStringLiteral("Courier New"));
        figure.SetFontSize(20);
    });

    QGuiApplication::clipboard()->setText(QStringLiteral("   "));
    EXPECT_FALSE(TFigureClipboard::Instance().CanPaste());
    QGuiApplication::clipboard()->setText(QStringLiteral("Erste Zeile\nzweite\n"));
    ASSERT_TRUE(TFigureClipboard::Instance().CanPaste());
    label.Paste();
    TFigureClipboard::Instance().SetTextStyler({});

    ASSERT_EQ(label.FigureCount(), 2);
    const auto *text = dynamic_cast<const TText *>(&label.Figure(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), QStringLiteral("Erste Zeile\r\nzweite"));
    EXPECT_EQ(text->Font().name, QStringLiteral("Courier New"));
    EXPECT_EQ(text->Font().size, 20);
    EXPECT_DOUBLE_EQ(text->X(), 60.0);
    EXPECT_DOUBLE_EQ(text->Y(), 40.0);
    // Room for both lines of 20 points (7 mm each) and the longer one, but
    // not beyond the label.
    EXPECT_GT(text->Height(), 2 * 20 * 25.4 / 72);
    EXPECT_GT(text->Width(), 11 * 0.6 * 20 * 25.4 / 72 - 1);
    EXPECT_LE(text->Width(), 120.0);
    EXPECT_EQ(label.SelectionCount(), 1);
    EXPECT_TRUE(label.Figure(1).Selected());
    EXPECT_EQ(label.UndoCount(), 1);
    EXPECT_TRUE(ui.ui.Messages().isEmpty());
}

// A PNG of another program keeps its transparency and its bytes: the
// stored picture is the file, and what lies behind shows through.
TEST_F(Clipboard, PastedPngKeepsItsAlphaChannel)
{
    document.stock.SetLabelWidth(100);
    document.stock.SetLabelHeight(100);
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            image.setPixel(x, y, qRgba(0, 0, 255, 255));
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(data);

    TEinzelEtikett label(nullptr, &document);
    label.Paste();
    ASSERT_EQ(label.FigureCount(), 1);
    const auto &picture = dynamic_cast<const TBild32 &>(label.Figure(0));
    EXPECT_EQ(picture.PictureBytes().mid(4), QByteArray(".png") + png);
    EXPECT_EQ(qAlpha(picture.Bitmap().Upright().pixel(5, 5)), 0);
    EXPECT_EQ(picture.Bitmap().Upright().pixel(30, 5), qRgba(0, 0, 255, 255));
}

} // namespace
