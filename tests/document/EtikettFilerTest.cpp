// The document reader and writer: damaged files fail with the right message
// and leave no document, saving never harms the file on disk, and loading
// stays quiet (no undo, no tool refreshes, progress at most ten times a
// second, field texts merge into their design's fields).
#include "FilerTestSupport.h"
#include "LabelTestSupport.h"
#include "TestSupport.h"

#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "figures/TFeldListe.h"
#include "figures/TFigure.h"
#include "figures/TFigureGroup.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The name passed with loaded bytes; it appears in the expected load message.
const QString kName = QStringLiteral("test.rvn");

// The message every load failure gives once the format check has passed.
QString LoadError()
{
    return QStringLiteral("Die Datei test.rvn konnte nicht geladen werden.");
}

// The message a load of data fails with; empty when it loads.
QString LoadFailure(const QByteArray &data, QString *reason = nullptr)
{
    try {
        LoadBytes(data);
    } catch (const EFileLoadError &e) {
        // The reason is optional; only EFileLoadError is caught, so any other exception fails the
        // test.
        if (reason)
            *reason = e.Reason();
        return e.Message();
    }
    return {};
}

// --- byte surgery on the golden files -------------------------------------------------

QByteArray Prefix()
{
    // Everything of new_document.rvn before the design count.
    const QByteArray doc = Golden(QStringLiteral("new_document.rvn"));
    // The tail removed here is what OneDesign and the design-count cases write anew.
    return doc.left(doc.size() - 1 - 13 - 1 - 5);
}

// Encodes typed fields with the same writer the filer uses and returns the raw bytes.
QByteArray Fields(const std::function<void(TTypedFieldWriter &)> &write)
{
    TByteWriter bytes;
    TTypedFieldWriter out(bytes);
    write(out);
    return bytes.TakeData();
}

// A document with one design holding the given records.
QByteArray OneDesign(const QByteArray &records)
{
    // One design is written as count 1, marker 1 and the name "Design 1", then the records. The
    // final zero byte ends the design's record list; the "no end marker" case chops exactly that
    // byte.
    return Prefix() + Fields([&](TTypedFieldWriter &w) {
               w.WriteLongint(1);
               w.WriteMarker(1);
               w.WriteString(QStringLiteral("Design 1"));
           }) +
           records + QByteArray(1, '\0');
}

QByteArray LineRecord()
{
    const QByteArray line = Golden(QStringLiteral("line.rvn"));
    // Cuts the line's record out of line.rvn, starting where new_document.rvn's closing byte
    // stands.
    return line.mid(Golden(QStringLiteral("new_document.rvn")).size() - 1, 85);
}

QByteArray GroupHeader(int32_t count)
{
    // A group's own fields taken from a box record, then its count.
    const QByteArray box = Golden(QStringLiteral("box.rvn"));
    // The first byte is overwritten so that the box's fields are read as a group's. Two booleans
    // and the member count follow.
    QByteArray record = box.mid(Golden(QStringLiteral("new_document.rvn")).size() - 1, 138);
    record[0] = 9;
    return record + Fields([&](TTypedFieldWriter &w) {
               w.WriteBoolean(true);
               w.WriteBoolean(false);
               w.WriteInteger(count);
           });
}

TEST(Etifiler, GoldenFilesCutAtEveryByteFailCleanly)
{
    ScopedScriptedUi ui;
    for (const QString &name : GoldenFiles()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray data = Golden(name);
        // Every prefix of every golden file must fail with a message. Cuts under 9 bytes get the
        // format message; longer cuts get the load error.
        for (qsizetype n = 0; n < data.size(); ++n) {
            const QString message = LoadFailure(data.left(n));
            const QString expected =
                n < 9 ? QStringLiteral("Die Datei hat nicht das richtige Format.") : LoadError();
            ASSERT_EQ(message, expected) << "cut at " << n;
            // The other readers of the same bytes never crash either.
            QImage preview(64, 64, QImage::Format_RGB32);
            // The preview renderer and the figure-block reader run on the same cut bytes and must
            // not crash. EReadError is the only exception accepted from the block reader.
            TEtikettFiler::RenderPreviewFromBytes(preview, data.left(n));
            try {
                TEtikettFiler::ReadFigureBlock(data.mid(19, n), nullptr);
            } catch (const EReadError &) {
            }
        }
    }
}

struct DamageCase {
    const char *what;
    QByteArray data;
    // An empty part matches any reason, since QString::contains of an empty string is true.
    const char *reasonPart; // part of the reason, or empty
};

TEST(Etifiler, DamagedFilesFailWithTheLoadError)
{
    ScopedScriptedUi ui;
    const QByteArray good = Golden(QStringLiteral("line.rvn"));
    QByteArray badStockMarker = good;
    badStockMarker[18] = 2;
    QByteArray badDesignMarker = good;
    badDesignMarker[148 - 1 - 13 - 1] = 4;
    QByteArray hugeString = good;
    // The length of "Standard".
    const qsizetype standard = good.indexOf("Standard") - 4;
    // Overwrites the four bytes in front of "Standard", its length, so the length becomes 2^31 -
    // 1.
    hugeString.replace(standard, 4, QByteArray::fromHex("ffffff7f"));
    QByteArray nan = good;
    const double qnan = std::numeric_limits<double>::quiet_NaN();
    // Eight bytes of a quiet NaN overwrite a double of the line record.
    nan.replace(148 - 1 + 2, 8, QByteArray(reinterpret_cast<const char *>(&qnan), 8));
    QByteArray acrossZero = good;
    const qsizetype across = good.indexOf(QByteArray::fromHex("020100000002010000000200000000"));
    // The byte after the start of the found pattern is set to 0, which gives the stock an Across
    // of 0.
    acrossZero[across + 1] = 0;
    QByteArray nested;
    // 65 group headers, each claiming one member, nest 65 deep around a single line.
    for (int i = 0; i < 65; ++i)
        nested += GroupHeader(1);
    nested += LineRecord();

    const DamageCase cases[] = {
        {"stock marker 2", badStockMarker, "Markierung"},
        {"design marker 4", badDesignMarker, "Markierung"},
        {"kind 13", OneDesign(QByteArray(1, 13)), "13"},
        {"kind 1", OneDesign(QByteArray(1, 1)), ""},
        {"kind 200", OneDesign(QByteArray(1, char(200))), ""},
        {"string length 2^31 - 1", hugeString, ""},
        {"design count -5", Prefix() + Fields([](TTypedFieldWriter &w) { w.WriteLongint(-5); }), "-5"},
        {"design count 1025", Prefix() + Fields([](TTypedFieldWriter &w) { w.WriteLongint(1025); }), "1025"},
        {"design count beyond the bytes left",
         Prefix() + Fields([](TTypedFieldWriter &w) { w.WriteLongint(3); }) + QByteArray(20, '\0'), "3"},
        {"group member count -5", OneDesign(GroupHeader(-5)), "-5"},
        {"nesting 65 deep", OneDesign(nested), ""},
        {"a NaN centre", nan, ""},
        {"Across 0", acrossZero, ""},
        {"kind 11 (not built yet)", OneDesign(QByteArray(1, 11)), "TDirOutline"},
        {"no end marker", OneDesign(LineRecord()).chopped(1), ""},
    };
    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.what);
        QString reason;
        // Every damage must end in the load error; the reason must contain the given part.
        EXPECT_EQ(LoadFailure(c.data, &reason), LoadError());
        EXPECT_TRUE(reason.contains(QString::fromLatin1(c.reasonPart))) << reason.toStdString();
    }
}

TEST(Etifiler, WrongMagicHasItsOwnMessage)
{
    QByteArray data = Golden(QStringLiteral("new_document.rvn"));
    // A changed byte in the file header gives the format message, not the load error.
    data[5] = '9';
    EXPECT_EQ(LoadFailure(data), QStringLiteral("Die Datei hat nicht das richtige Format."));
}

TEST(Etifiler, InvalidKindShowsTheElementMessageOnce)
{
    ScopedScriptedUi ui;
    auto doc = std::make_unique<TDocument>();
    TEtikettFiler filer(*doc);
    // The valid line is followed by kind 13. The element message is shown exactly once, and Abort
    // stays false.
    EXPECT_THROW(filer.LoadFromBytes(OneDesign(LineRecord() + QByteArray(1, 13)), kName), EFileLoadError);
    EXPECT_EQ(
        ui.ui.Messages(),
        QStringList{QStringLiteral("Ungültiges Element gefunden. Die Datei ist wahrscheinlich beschädigt.")});
    EXPECT_FALSE(filer.Abort());
}

TEST(Etifiler, GroupShortOfMembersBeforeTheDesignEndKeepsWhatItHas)
{
    // The group claims 5 members but the design ends after 2 lines. The group keeps the 2 and is
    // the design's only figure.
    const std::unique_ptr<TDocument> doc = LoadBytes(OneDesign(GroupHeader(5) + LineRecord() + LineRecord()));
    ASSERT_EQ(doc->Design(0).FigureCount(), 1);
    EXPECT_EQ(dynamic_cast<const TFigureGroup &>(doc->Design(0).Figure(0)).MemberCount(), 2);
}

TEST(Etifiler, LoadFileThatCannotBeOpenedNamesIt)
{
    try {
        TEtikettFiler::LoadDocument(QStringLiteral("/nonexistent/x.rvn"));
        FAIL();
    } catch (const EFileLoadError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Die Datei /nonexistent/x.rvn konnte nicht geladen werden."));
    }
}

// A window that gives the current design's field list to field texts and
// counts tool refreshes.
class TFieldView : public TCountingView {
public:
    // Returns the current design's field list, or null while there is no document or no current
    // design.
    TFeldListe *FieldList() override
    {
        return doc && doc->CurrentLabel() ? &doc->CurrentLabel()->Fields() : nullptr;
    }
    // Set after the document is built, because the document takes the view in its constructor.
    TDocument *doc = nullptr;
};

TEST(Etifiler, LoadingIsQuietAndFieldTextsJoinTheirDesign)
{
    TFieldView view;
    auto doc = std::make_unique<TDocument>(&view);
    view.doc = doc.get();
    int progress = 0;
    TEtikettFiler filer(*doc);
    filer.SetProgress([&](const QString &text) {
        ++progress;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Datei wird geladen - ")));
    });
    filer.LoadFromBytes(Golden(QStringLiteral("field_text.rvn")), kName);
    const TEinzelEtikett &label = doc->Design(0);
    EXPECT_EQ(label.UndoCount(), 0);
    EXPECT_EQ(label.SelectionCount(), 0);
    EXPECT_EQ(view.toolStateRequests, 0);
    EXPECT_FALSE(doc->Modified());
    EXPECT_EQ(label.View(), &view);
    // A small file reports progress exactly once.
    EXPECT_EQ(progress, 1);
    // The value "Greatest Hits" stored in the file must land in the design's "Titel" field.
    const int field = label.Fields().IndexOfName(QStringLiteral("Titel"));
    ASSERT_GE(field, 0);
    EXPECT_EQ(label.Fields().Values()[field], QStringLiteral("Greatest Hits"));
}

TEST(Etifiler, ProgressAtMostTenTimesASecond)
{
    QByteArray records;
    // 20000 records make the load long enough for several progress intervals to pass.
    for (int i = 0; i < 20000; ++i)
        records += LineRecord();
    const QByteArray data = OneDesign(records);
    auto doc = std::make_unique<TDocument>();
    TEtikettFiler filer(*doc);
    int calls = 0;
    QString last;
    filer.SetProgress([&](const QString &text) {
        ++calls;
        last = text;
    });
    QElapsedTimer timer;
    timer.start();
    filer.LoadFromBytes(data, kName);
    const qint64 elapsed = timer.elapsed();
    EXPECT_GE(calls, 1);
    // Calls are bounded by the elapsed time. For example, with 350 ms elapsed and an interval of
    // 100 ms, 350 / 100 + 1 allows 4 calls at most.
    EXPECT_LE(calls, elapsed / TEtikettFiler::kProgressIntervalMs + 1);
    EXPECT_EQ(doc->Design(0).FigureCount(), 20000);
}

// --- document preview ---------------------------------------------------------------

TEST(EtifilerPreview, DrawsTheLabelShapeAndFailsOnlyOnTheFraming)
{
    const QByteArray good = Golden(QStringLiteral("two_designs.rvn"));
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    ASSERT_TRUE(TEtikettFiler::RenderPreviewFromBytes(image, good));
    // 70 x 50 mm: the larger extent stays.
    EXPECT_EQ(image.size(), QSize(100, 71));
    // The alpha bits are ORed in, so only the colour is compared: the label's centre is white.
    EXPECT_EQ(image.pixel(50, 35) | 0xFF000000u, 0xFFFFFFFFu);

    QByteArray wrongMagic = good;
    wrongMagic[0] = 'X';
    QByteArray stockMarker = good;
    stockMarker[18] = 1;
    QByteArray designMarker = good;
    designMarker[good.indexOf(QByteArray("Vorderseite")) - 6] = 2;
    // Damage to the magic or to either marker makes the preview return false.
    for (const QByteArray &bad : {wrongMagic, stockMarker, designMarker}) {
        QImage img(100, 100, QImage::Format_RGB32);
        EXPECT_FALSE(TEtikettFiler::RenderPreviewFromBytes(img, bad));
    }
    // An ellipse ten kilometres wide is left out instead of being filled
    // pixel row by pixel row (the preview hung on it).
    QByteArray huge = Golden(QStringLiteral("ellipse.rvn"));
    const double width = 1e7;
    huge.replace(147 + 1 + 2 * 9 + 1, 8, QByteArray(reinterpret_cast<const char *>(&width), 8));
    // Loading confirms that the overwritten bytes landed on the ellipse's width.
    ASSERT_EQ(LoadBytes(huge)->Design(0).Figure(0).Width(), 1e7);
    QImage big(100, 100, QImage::Format_RGB32);
    EXPECT_TRUE(TEtikettFiler::RenderPreviewFromBytes(big, huge));
    // Damage after the first design's name ends the drawing, which still
    // counts.
    QImage cut(100, 100, QImage::Format_RGB32);
    EXPECT_TRUE(
        TEtikettFiler::RenderPreviewFromBytes(cut, good.left(good.indexOf(QByteArray("Vorderseite")) + 40)));
}

// --- saving -----------------------------------------------------------------------------------

// A rectangle that fails while it is written.
class TThrowingFigure : public TRechteck {
public:
    TThrowingFigure() : TRechteck(nullptr) {}
    void SaveFields(TTypedFieldWriter &) const override { throw EWriteError(QStringLiteral("kaputt")); }
};

class EtifilerSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("doc.rvn"));
        doc = TDocument::NewDocument();
    }
    // Hidden files are listed too, so any leftover temporary or backup file would show in the
    // checks below.
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    // Returns the save error's message, or an empty string when the save succeeds.
    QString SaveError()
    {
        try {
            TEtikettFiler(*doc).SaveToFile(path);
        } catch (const EFileSaveError &e) {
            return e.Message();
        }
        return {};
    }

    ScopedScriptedUi ui;
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TDocument> doc;
};

TEST_F(EtifilerSave, SuccessWritesTheBytesAndNoBackup)
{
    ASSERT_TRUE(WriteAll(path, "older contents"));
    EXPECT_EQ(SaveError(), QString());
    // The old contents are fully replaced by exactly the golden bytes of a new document.
    EXPECT_EQ(ReadAll(path), Golden(QStringLiteral("new_document.rvn")));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("doc.rvn")});
}

TEST_F(EtifilerSave, MissingFolderFailsAndCreatesNothing)
{
    // The folder does not exist; the save must fail without creating it or anything else.
    path = dir.filePath(QStringLiteral("nicht da/doc.rvn"));
    EXPECT_EQ(SaveError(), QStringLiteral("Die Datei %1 konnte nicht gespeichert werden.").arg(path));
    EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(EtifilerSave, FigureThatThrowsLeavesTheFileAsItWas)
{
    ASSERT_TRUE(WriteAll(path, "older contents"));
    doc->Design(0).AddFigure(std::make_unique<TThrowingFigure>(), false);
    EXPECT_EQ(SaveError(), QStringLiteral("Die Datei %1 konnte nicht gespeichert werden.").arg(path));
    // The failed save leaves the old contents in place and no extra file beside them.
    EXPECT_EQ(ReadAll(path), QByteArray("older contents"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("doc.rvn")});
}

TEST_F(EtifilerSave, ReadOnlyFileIsRefusedEvenForRoot)
{
    ASSERT_TRUE(WriteAll(path, "older contents"));
    // Read-only for everyone. The test name expects refusal even when running as root, who could
    // write the file regardless of the bits.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    EXPECT_EQ(SaveError(),
              QStringLiteral(
                  "Die Datei %1 ist schreibgeschützt. Bitte speichern Sie sie unter einem anderen Namen ab.")
                  .arg(path));
    EXPECT_EQ(ReadAll(path), QByteArray("older contents"));
}

TEST_F(EtifilerSave, CharactersOutsideWindows1252WarnOncePerSave)
{
    doc->SetDesignName(0, QStringLiteral("名前 €"));
    doc->AppendDesign(QStringLiteral("Ω"));
    EXPECT_EQ(SaveError(), QString());
    ASSERT_EQ(ui.ui.Messages().size(), 1);
    EXPECT_TRUE(ui.ui.Messages()[0].contains(QStringLiteral("\"?\"")));
    const std::unique_ptr<TDocument> back = TEtikettFiler::LoadDocument(path);
    EXPECT_EQ(back->DesignName(0), QStringLiteral("?? €"));
    EXPECT_EQ(back->DesignName(1), QStringLiteral("?"));
}

} // namespace
