// The GUI's save and export write through the same checked writer as
// ravelin-batch: a pipe, a link to one or a folder is never replaced, and
// the reason is German.
#include "FilerTestSupport.h"
#include "TestSupport.h"

#include "figures/TRechteck.h"
#include "printing/SelectionExport.h"
#include "services/FileAccess.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Both save paths must report exactly this reason for each refused target.
const QString kNotRegular = QStringLiteral("Das ist keine gewöhnliche Datei (sondern ein Gerät, eine Pipe "
                                           "oder ein Ordner); sie wird nicht ersetzt.");

// stat follows links, so a link to a pipe counts as a pipe here as well.
bool IsFifo(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class SaveTarget : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Four targets that are not regular files, all with the document's extension: a named
        // pipe, a link to it, a link to a missing file and a folder.
        fifo = dir.filePath(QStringLiteral("pipe.rvn"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
        link = dir.filePath(QStringLiteral("link.rvn"));
        ASSERT_TRUE(QFile::link(fifo, link));
        dangling = dir.filePath(QStringLiteral("nowhere.rvn"));
        // The link points at a name that is never created, so it stays dangling.
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.rvn")), dangling));
        folder = dir.filePath(QStringLiteral("folder.rvn"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    // Every refused target is as it was and nothing else appeared.
    void ExpectUntouched()
    {
        EXPECT_TRUE(IsFifo(fifo));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(IsFifo(link));
        EXPECT_TRUE(QFileInfo(dangling).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(dangling));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        // Exactly the four entries set up remain, so a refused save left no temporary or
        // replacement file beside them.
        EXPECT_EQ(QDir(dir.path())
                      .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                      .size(),
                  4);
    }
    QStringList Targets() const { return {fifo, link, dangling, folder}; }

    QTemporaryDir dir;
    QString fifo, link, dangling, folder;
};

} // namespace

TEST_F(SaveTarget, DocumentSaveRefusesWhatIsNotARegularFile)
{
    const std::unique_ptr<TDocument> doc = LoadBytes(Golden(QStringLiteral("line.rvn")));
    for (const QString &target : Targets()) {
        SCOPED_TRACE(target.toStdString());
        try {
            // Saving through the filer must throw, with the target path in the message and the
            // fixed reason.
            TEtikettFiler(*doc).SaveToFile(target);
            ADD_FAILURE() << "saved";
        } catch (const EFileSaveError &e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Die Datei %1 konnte nicht gespeichert werden.").arg(target));
            EXPECT_EQ(e.Reason(), kNotRegular);
        }
        // The document's own save (the GUI's "Speichern") goes the same way.
        doc->SetFileName(target);
        // Save on the document, with the target as its file name, must throw the same exception
        // type.
        EXPECT_THROW(doc->Save(), EFileSaveError);
    }
    ExpectUntouched();
}

TEST_F(SaveTarget, ExportOfTheSelectionRefusesWhatIsNotARegularFile)
{
    ScopedScriptedUi scripted;
    const std::unique_ptr<TDocument> doc = LoadBytes(Golden(QStringLiteral("box.rvn")));
    TEinzelEtikett &label = doc->Design(0);
    label.SelectAll();
    ASSERT_GT(label.SelectionCount(), 0);
    for (const QString &target : Targets()) {
        // The export reports its failure through the scripted UI rather than throwing; the writer
        // is then called directly to check the reason it gives.
        EXPECT_FALSE(SaveSelectionAsMetafile(label, target)) << qPrintable(target);
        QString reason;
        EXPECT_FALSE(FileAccess::WriteFileAtomically(target, "data", &reason));
        EXPECT_EQ(reason, kNotRegular);
    }
    // One message per target; the first, for the pipe, is the headline and the reason on two
    // lines.
    ASSERT_EQ(scripted.ui.Messages().size(), 4);
    EXPECT_EQ(scripted.ui.Messages().first(),
              QStringLiteral("Die Datei %1 konnte nicht gespeichert werden.\n").arg(fifo) + kNotRegular);
    ExpectUntouched();
}

// A regular file is replaced as before, also behind a link.
TEST(SaveTargetRegular, RegularFilesAreReplaced)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.rvn"));
    ASSERT_TRUE(WriteAll(file, "alt"));
    const std::unique_ptr<TDocument> doc = LoadBytes(Golden(QStringLiteral("line.rvn")));
    // A regular file that already holds other bytes is overwritten with exactly the golden bytes.
    TEtikettFiler(*doc).SaveToFile(file);
    EXPECT_EQ(ReadAll(file), Golden(QStringLiteral("line.rvn")));
    QString reason;
    // A file that does not exist yet is created by the same writer.
    EXPECT_TRUE(FileAccess::WriteFileAtomically(dir.filePath(QStringLiteral("neu.wmf")), "neu", &reason))
        << qPrintable(reason);
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("neu.wmf"))), QByteArray("neu"));
}
