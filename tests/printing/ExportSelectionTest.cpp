// Pictures of a label's selection: the metafile has the selection's device
// bounds plus one pixel with the selection at the origin, the bitmap plus
// two; "E&xport..." asks for the file (never the program's folder), writes
// nothing without a selection and reports a file it cannot write; the
// clipboard copy offers the bitmap besides the figures.
#include "TestSupport.h"
#include "document/FigureClipboard.h"
#include "document/TEinzelEtikett.h"
#include "figures/TRechteck.h"
#include "metafile/WmfRecords.h"
#include "printing/SelectionExport.h"
#include "printing/TExportWMFCanvas.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wmf;

namespace {

// Builds a rectangle from its left and top corner: the figure is placed by its centre, so half the
// width and height are added. The red fill is what the bitmap test finds in the picture's middle.
std::unique_ptr<TRechteck> Box(double left, double top, double width, double height)
{
    auto r = std::make_unique<TRechteck>(nullptr);
    r->SetWidth(width);
    r->SetHeight(height);
    r->SetX(left + width / 2.0);
    r->SetY(top + height / 2.0);
    r->SetPenColor(TColor::FromRgb(0, 0, 0));
    r->SetBrushColor(TColor::FromRgb(255, 0, 0));
    return r;
}

// The points of every drawing record (polygons, polylines, rectangles).
struct Drawn {
    // The minimums start at INT_MAX and the maximums at INT_MIN so the first point sets all four;
    // with no drawing records they stay at those extremes, which is why the tests check records
    // first.
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    int records = 0;
};

// Walks the metafile's records one by one and widens the extent by every point of a polygon,
// polyline, polypolygon or rectangle; other records are stepped over without being read.
Drawn DrawnExtent(const QByteArray &file)
{
    Drawn d;
    const auto *p = reinterpret_cast<const uint8_t *>(file.constData());
    // The records begin right after the placeable header and the standard metafile header.
    std::size_t at = kPlaceableHeaderBytes + kMetaHeaderBytes;
    auto add = [&](int x, int y) {
        d.minX = std::min(d.minX, x);
        d.minY = std::min(d.minY, y);
        d.maxX = std::max(d.maxX, x);
        d.maxY = std::max(d.maxY, y);
    };
    while (at < static_cast<std::size_t>(file.size())) {
        const RecordView v(p + at, static_cast<std::size_t>(file.size()) - at);
        // A record that does not parse, or the end record, ends the walk, so trailing bytes are
        // never read as records.
        if (!v.valid() || v.function() == META_EOF)
            break;
        if (v.function() == META_POLYGON || v.function() == META_POLYLINE) {
            ++d.records;
            // The first word is the point count, followed by x,y pairs; for 4 points the words are
            // 1..8.
            for (int i = 0; i < v.i16(0); ++i)
                add(v.i16(std::size_t(1 + 2 * i)), v.i16(std::size_t(2 + 2 * i)));
        } else if (v.function() == META_POLYPOLYGON) {
            ++d.records;
            int points = 0;
            // A polypolygon holds the polygon count, then one point count per polygon, then all
            // points in one run; with 2 polygons of 4 and 5 points, the points start at word 3 and
            // there are 9 of them.
            for (int i = 0; i < v.i16(0); ++i)
                points += v.i16(std::size_t(1 + i));
            const std::size_t first = std::size_t(1 + v.i16(0));
            for (int i = 0; i < points; ++i)
                add(v.i16(first + std::size_t(2 * i)), v.i16(first + std::size_t(2 * i + 1)));
        } else if (v.function() == META_RECTANGLE) {
            ++d.records;
            add(v.i16(RectParams::Left), v.i16(RectParams::Top));
            // A rectangle's right and bottom edges are exclusive, so 1 is taken off to get the
            // last drawn pixel.
            add(v.i16(RectParams::Right) - 1, v.i16(RectParams::Bottom) - 1);
        }
        // The record's own size moves the walk to the next record.
        at += v.sizeBytes();
    }
    return d;
}

class ExportSelection : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    static QByteArray ReadAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Counts the warnings with exactly this text among everything the scripted UI was asked; the
    // tests compare the running total after each call.
    int Warnings(const QString &text) const
    {
        int n = 0;
        for (const auto &r : scripted.ui.Asked())
            if (r.call == QLatin1String("Message") && r.kind == IUiServices::MessageKind::Warning &&
                r.text == text)
                ++n;
        return n;
    }

    // File dialogs are answered from the queued names, and the requests and messages it records
    // are what the tests inspect.
    ScopedScriptedUi scripted;
    QTemporaryDir dir;
    TEinzelEtikett label;
    const QString noSelection = QStringLiteral("Es ist kein Element markiert.");
};

} // namespace

TEST_F(ExportSelection, MetafileHasTheBoundsOfTheSelectionPlusOneWithItAtTheOrigin)
{
    label.AddFigure(Box(30.0, 40.0, 20.0, 10.0), true);
    const QByteArray file = SelectionAsMetafile(label);
    ASSERT_FALSE(file.isEmpty());

    TExportWMFCanvas probe;
    // The reference bounds are measured on a fresh metafile canvas and every size check below
    // compares against them.
    const TRect bounds = label.Selection().DeviceBounds(probe.Canvas());
    // 20 x 10 mm at the screen's 96 pixels per inch.
    EXPECT_NEAR(bounds.Width(), 20.0 / 25.4 * 96.0, 2.0);
    EXPECT_NEAR(bounds.Height(), 10.0 / 25.4 * 96.0, 2.0);

    const auto ph = PlaceableHeader::Parse(reinterpret_cast<const uint8_t *>(file.constData()),
                                           static_cast<std::size_t>(file.size()));
    ASSERT_TRUE(ph);
    EXPECT_TRUE(ph->ChecksumValid());
    EXPECT_EQ(ph->left, 0);
    EXPECT_EQ(ph->top, 0);
    // The header is one unit larger than the bounds: bounds 76 wide give right 77.
    EXPECT_EQ(ph->right, bounds.Width() + 1);
    EXPECT_EQ(ph->bottom, bounds.Height() + 1);
    EXPECT_EQ(ph->unitsPerInch, 96);

    const Drawn d = DrawnExtent(file);
    ASSERT_GT(d.records, 0);
    // The drawing is shifted so that it starts exactly at 0,0 and ends within the bounds, at most
    // 2 pixels short of them.
    EXPECT_EQ(d.minX, 0);
    EXPECT_EQ(d.minY, 0);
    EXPECT_LE(d.maxX, bounds.Width());
    EXPECT_LE(d.maxY, bounds.Height());
    EXPECT_GE(d.maxX, bounds.Width() - 2);
    EXPECT_GE(d.maxY, bounds.Height() - 2);
}

TEST_F(ExportSelection, BitmapHasTheBoundsPlusTwoOnWhite)
{
    // Only the second box is selected, so the picture covers that box alone.
    label.AddFigure(Box(5.0, 5.0, 20.0, 10.0), false);
    label.AddFigure(Box(60.0, 50.0, 10.0, 10.0), true);
    const QImage img = SelectionAsBitmap(label);
    ASSERT_FALSE(img.isNull());
    TExportWMFCanvas probe;
    const TRect bounds = label.Selection().DeviceBounds(probe.Canvas());
    EXPECT_EQ(img.width(), bounds.Width() + 2);
    EXPECT_EQ(img.height(), bounds.Height() + 2);
    // The mask drops the alpha byte; the middle shows the red fill, while the last pixel lies in
    // the white margin of the extra two.
    EXPECT_EQ(img.pixel(img.width() / 2, img.height() / 2) & 0xffffff, 0xff0000u);
    EXPECT_EQ(img.pixel(img.width() - 1, img.height() - 1) & 0xffffff, 0xffffffu);

    // With nothing selected, the bitmap is a null image.
    label.ClearSelection();
    EXPECT_TRUE(SelectionAsBitmap(label).isNull());
}

// "E&xport..." as the main window runs it.
TEST_F(ExportSelection, ExportAsksForTheFileAndWritesTheMetafileThere)
{
    label.AddFigure(Box(30.0, 40.0, 20.0, 10.0), true);
    const QString chosen = Path("cover.wmf");
    scripted.ui.QueueFileName(chosen);
    // The second argument is the folder the dialog starts in, where it proposes "export.wmf".
    EXPECT_EQ(ExportSelectionToFile(label, dir.path()), chosen);
    ASSERT_EQ(scripted.ui.FileRequests().size(), 1);
    const auto &request = scripted.ui.FileRequests().front();
    EXPECT_TRUE(request.forSaving);
    EXPECT_EQ(QDir::cleanPath(request.directory), QDir(dir.path()).filePath(QStringLiteral("export.wmf")));
    EXPECT_TRUE(request.filter.contains(QStringLiteral("*.wmf")));
    EXPECT_EQ(ReadAll(chosen), SelectionAsMetafile(label));
    // Nothing went to the program's folder or the working folder.
    EXPECT_FALSE(
        QFile::exists(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("export.wmf"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("export.wmf")));

    // A name without an extension gets ".wmf"; cancelling writes nothing.
    scripted.ui.QueueFileName(Path("back"));
    EXPECT_EQ(ExportSelectionToFile(label, dir.path()), Path("back.wmf"));
    EXPECT_TRUE(QFile::exists(Path("back.wmf")));
    // No name is queued for this call, which acts as cancelling; it returns empty, so only the two
    // written files remain.
    EXPECT_TRUE(ExportSelectionToFile(label, dir.path()).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(ExportSelection, WithoutSelectionOnlyTheWarningAndNothingWritten)
{
    // The figure is not selected; the existing file shows that nothing overwrites it.
    label.AddFigure(Box(30.0, 40.0, 20.0, 10.0), false);
    const QString previous = Path("export.wmf");
    {
        QFile f(previous);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the last export");
    }
    scripted.ui.QueueFileName(previous);
    EXPECT_TRUE(ExportSelectionToFile(label, dir.path()).isEmpty());
    // The queued name is never taken, because the warning comes before any dialog.
    EXPECT_TRUE(scripted.ui.FileRequests().isEmpty()) << "no file dialog without a selection";
    EXPECT_EQ(Warnings(noSelection), 1);

    // Each of the three entry points warns once on its own, so the count rises from 1 to 3.
    EXPECT_FALSE(SaveSelectionAsMetafile(label, previous));
    EXPECT_EQ(Warnings(noSelection), 2);
    EXPECT_EQ(ReadAll(previous), QByteArray("the last export"));
    EXPECT_TRUE(SelectionAsMetafile(label).isEmpty());
    EXPECT_EQ(Warnings(noSelection), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(ExportSelection, AFileThatCannotBeWrittenIsReported)
{
    label.AddFigure(Box(30.0, 40.0, 20.0, 10.0), true);
    // The folder does not exist, so writing the chosen file fails.
    const QString target = Path("missing-folder/export.wmf");
    scripted.ui.QueueFileName(target);
    EXPECT_TRUE(ExportSelectionToFile(label, dir.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(target));
    const QStringList messages = scripted.ui.Messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith(
        QStringLiteral("Die Datei %1 konnte nicht gespeichert werden.").arg(target)))
        << qPrintable(messages.front());
    const auto &asked = scripted.ui.Asked();
    ASSERT_FALSE(asked.isEmpty());
    // The failure comes as an error message, not a warning.
    EXPECT_EQ(asked.back().kind, IUiServices::MessageKind::Error);
}

TEST_F(ExportSelection, ClipboardCopyOffersTheSelectionsBitmap)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    // Both are installed before copying, so one copy offers the figures' own format and the image.
    TFigureClipboard::Install();
    InstallSelectionBitmap();
    label.AddFigure(Box(10.0, 10.0, 20.0, 10.0), true);
    label.CopySelection();
    const QMimeData *data = clipboard->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasFormat(QString::fromLatin1(TFigureClipboard::kMimeType)));
    ASSERT_TRUE(data->hasImage());
    const QImage offered = qvariant_cast<QImage>(data->imageData());
    const QImage expected = SelectionAsBitmap(label);
    EXPECT_EQ(offered.size(), expected.size());
    EXPECT_EQ(offered.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    // The label's clipboard is set back to null at the end, so the one installed here does not
    // carry over.
    TEinzelEtikett::SetClipboard(nullptr);
}
