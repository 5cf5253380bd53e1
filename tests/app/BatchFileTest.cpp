// ravelin-batch and the files it reads and writes: a device, pipe or folder
// as the output is refused before anything is written and stays what it
// was; every failure to read or write is told in German in one format for
// every command (the reason, then the message that names the file), with
// nothing from Qt or the libraries on stderr.
#include "BatchTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kNotRegular = QStringLiteral("Das ist keine gewöhnliche Datei (sondern ein Gerät, eine Pipe "
                                           "oder ein Ordner); sie wird nicht ersetzt.");
const QString kDiskFull =
    QStringLiteral("Die Daten konnten nicht vollständig geschrieben werden (ist der Datenträger voll?).");

QString CannotLoad(const QString &file)
{
    return QStringLiteral("Die Datei %1 konnte nicht geladen werden.").arg(file);
}

QString CannotSave(const QString &file)
{
    return QStringLiteral("Die Datei %1 konnte nicht gespeichert werden.").arg(file);
}

QString CannotWritePdf(const QString &file)
{
    return QStringLiteral("Die PDF-Datei %1 konnte nicht geschrieben werden.").arg(file);
}

// The command line that writes out, and the message its failure ends with.
struct Writer {
    const char *what;
    QStringList args;
    QString message;
};

std::vector<Writer> Writers(const QString &doc, const QString &dir, const QString &stem)
{
    const QString o = QStringLiteral("-o");
    auto out = [&](const char *ext) { return dir + QLatin1Char('/') + stem + QString::fromLatin1(ext); };
    return {
        {"convert", {QStringLiteral("convert"), doc, o, out(".rvn")}, CannotSave(out(".rvn"))},
        {"export png", {QStringLiteral("export"), doc, o, out(".png")}, CannotSave(out(".png"))},
        {"export pdf", {QStringLiteral("export"), doc, o, out(".pdf")}, CannotSave(out(".pdf"))},
        {"export svg", {QStringLiteral("export"), doc, o, out(".svg")}, CannotSave(out(".svg"))},
        {"export wmf", {QStringLiteral("export"), doc, o, out(".wmf")}, CannotSave(out(".wmf"))},
        {"print", {QStringLiteral("print"), doc, o, out(".pdf")}, CannotWritePdf(out(".pdf"))},
    };
}

QStringList Entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

} // namespace

// A pipe, and a symbolic link to one, as the output of every command that
// writes: exit 1 with the reason and the message, the pipe and the link
// stay, and no other file appears beside them.
TEST(BatchFiles, NonRegularOutputIsRefusedAndStays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString doc = GoldenDocument("two_designs.rvn");
    for (const char *ext : {".rvn", ".png", ".pdf", ".svg", ".wmf"}) {
        const QString fifo = dir.filePath(QStringLiteral("pipe") + QString::fromLatin1(ext));
        ASSERT_TRUE(MakeFifo(fifo));
        ASSERT_TRUE(QFile::link(fifo, dir.filePath(QStringLiteral("link") + QString::fromLatin1(ext))));
    }
    const QStringList before = Entries(dir.path());
    for (const char *stem : {"pipe", "link"}) {
        for (const Writer &w : Writers(doc, dir.path(), QString::fromLatin1(stem))) {
            SCOPED_TRACE(std::string(w.what) + " onto the " + stem);
            const BatchResult r = RunBatch(w.args);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.ErrLines(), (QStringList{kNotRegular, w.message}));
            const QString target = w.args.last();
            EXPECT_TRUE(IsFifo(QFileInfo(target).canonicalFilePath())) << qPrintable(target);
            if (QLatin1String(stem) == QLatin1String("link")) {
                EXPECT_TRUE(QFileInfo(target).isSymLink());
            }
        }
    }
    EXPECT_EQ(Entries(dir.path()), before);
}

TEST(BatchFiles, ConvertWritesDocumentsUnderTheirOwnExtensionOnly)
{
    QTemporaryDir dir;
    const QString doc = GoldenDocument("two_designs.rvn");
    for (const char *name : {"out.png", "out", "out.rvl", "out.rvn.pdf"}) {
        const BatchResult r =
            RunBatch({QStringLiteral("convert"), doc, QStringLiteral("-o"), dir.filePath(name)});
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_TRUE(r.ErrLines().value(0).contains(QStringLiteral(".rvn enden"))) << qPrintable(r.err);
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name;
    }
    const BatchResult upper = RunBatch(
        {QStringLiteral("convert"), doc, QStringLiteral("-o"), dir.filePath(QStringLiteral("OUT.RVN"))});
    EXPECT_EQ(upper.status, 0) << qPrintable(upper.err);
}

// What goes wrong with the files, for every command: the reason in German,
// then the message naming the file, and nothing else.
TEST(BatchFiles, FileProblemsAreToldInGermanInOneFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString doc = GoldenDocument("two_designs.rvn");
    const QString missing = dir.filePath(QStringLiteral("fehlt.rvn"));
    const QString folder = dir.filePath(QStringLiteral("ordner.rvn"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString readOnly = dir.filePath(QStringLiteral("schreibgeschuetzt"));
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    const QString pipe = dir.filePath(QStringLiteral("pipe.rvn"));
    ASSERT_TRUE(MakeFifo(pipe));
    const QString noFolder = dir.filePath(QStringLiteral("gibtsnicht"));
    const QString full = dir.filePath(QStringLiteral("voll"));
    ASSERT_TRUE(QDir().mkpath(full));

    // Reading: every command, a missing file, a folder and a pipe (which
    // would never end).
    const QString o = QStringLiteral("-o");
    const QString out = dir.filePath(QStringLiteral("aus.pdf"));
    for (const auto &[input, reason] :
         {std::pair{missing, QStringLiteral("Die Datei gibt es nicht.")},
          std::pair{folder, QStringLiteral("Das ist ein Ordner, keine Datei.")},
          std::pair{pipe,
                    QStringLiteral("Das ist keine gewöhnliche Datei, sondern ein Gerät oder eine Pipe.")}}) {
        const QStringList commands[] = {
            {QStringLiteral("info"), input},
            {QStringLiteral("convert"), input, o, dir.filePath(QStringLiteral("aus.rvn"))},
            {QStringLiteral("export"), input, o, dir.filePath(QStringLiteral("aus.png"))},
            {QStringLiteral("print"), input, o, out},
        };
        for (const QStringList &args : commands) {
            SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
            const BatchResult r = RunBatch(args);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.ErrLines(), (QStringList{reason, CannotLoad(input)}));
            EXPECT_TRUE(r.out.isEmpty());
        }
    }

    // Writing: a read-only folder, a folder that does not exist, a full
    // disk (a file size limit of 0).
    struct Place {
        QString folder;
        QString reason;
        int maxFileBlocks;
    };
    const Place places[] = {
        {readOnly, QStringLiteral("Im Ordner %1 darf nicht geschrieben werden.").arg(readOnly), -1},
        {noFolder, QStringLiteral("Den Ordner %1 gibt es nicht.").arg(noFolder), -1},
        {full, kDiskFull, 0},
    };
    for (const Place &place : places) {
        for (const Writer &w : Writers(doc, place.folder, QStringLiteral("aus"))) {
            SCOPED_TRACE(std::string(w.what) + " into " + place.folder.toStdString());
            const BatchResult r = RunBatch(w.args, place.maxFileBlocks);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.ErrLines(), (QStringList{place.reason, w.message}));
        }
        EXPECT_TRUE(Entries(place.folder).isEmpty()) << qPrintable(Entries(place.folder).join(' '));
    }
}
