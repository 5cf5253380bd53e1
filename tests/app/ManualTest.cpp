// The manual: the build lays docs/handbuch/ravelin.md out as ravelin.pdf
// beside the programs, with every chapter and every picture, and installs it
// into the data folder of an installed program. Its build tool finds
// pictures relative to the Markdown file and stops on a missing one.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ToolResult {
    int status = -1;
    QString out;
};

ToolResult RunTool(const QString &program, const QStringList &args, const QString &workDir = {})
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ToolResult r;
    if (!p.waitForFinished(120000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromUtf8(p.readAll());
    return r;
}

// A poppler tool; the test fails when it is missing.
QString Poppler(const char *name)
{
    return ToolOrFailure(QString::fromLatin1(name));
}

int PageCount(const QString &pdf)
{
    const ToolResult info = RunTool(Poppler("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info.out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The images of the PDF, one line each after pdfimages' two header lines.
int ImageCount(const QString &pdf)
{
    const ToolResult list = RunTool(Poppler("pdfimages"), {QStringLiteral("-list"), pdf});
    if (list.status != 0)
        return -1;
    return int(list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
}

QString Source()
{
    QFile md(QStringLiteral(RAVELIN_MANUAL_SOURCE "/ravelin.md"));
    return md.open(QIODevice::ReadOnly) ? QString::fromUtf8(md.readAll()) : QString();
}

void WritePng(const QString &path, Qt::GlobalColor color)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(image.save(path, "PNG"));
}

void WriteText(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

} // namespace

TEST(Manual, BuiltManualHoldsEveryChapterAndPicture)
{
    const QString pdf = QStringLiteral(RAVELIN_BIN_DIR "/ravelin.pdf");
    ASSERT_TRUE(QFileInfo(pdf).isFile()) << "the build made no manual";
    EXPECT_GT(PageCount(pdf), 15);

    const ToolResult text =
        RunTool(Poppler("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_EQ(text.status, 0) << qPrintable(text.out);
    const QString source = Source();
    ASSERT_FALSE(source.isEmpty());
    // The chapters the manual must have, and every chapter of its source.
    QStringList chapters = {QStringLiteral("Das erste Etikett"), QStringLiteral("Etikettenbögen"),
                            QStringLiteral("Die Werkzeuge"),     QStringLiteral("Drucken"),
                            QStringLiteral("Druckposition"),     QStringLiteral("ravelin-batch")};
    const QRegularExpression heading(QStringLiteral("^# (.+)$"), QRegularExpression::MultilineOption);
    int headings = 0;
    for (auto it = heading.globalMatch(source); it.hasNext(); ++headings)
        chapters << it.next().captured(1).trimmed();
    EXPECT_GE(headings, 6);
    for (const QString &title : chapters)
        EXPECT_TRUE(text.out.contains(title)) << qPrintable(title);
    // Each tool of the tool column has its section.
    for (const char *tool : {"Auswahl", "Linie", "Rechteck", "Ellipse", "Text im Kreis", "Feldtext", "Bild",
                             "Zoom", "AutoFormen", "WordArt", "Barcode", "Sonderzeichen", "Titelliste",
                             "Verzeichnisbaum", "Formatierter Text"})
        EXPECT_TRUE(text.out.contains(QString::fromUtf8(tool))) << tool;
    // Each command of ravelin-batch.
    for (const char *command :
         {"ravelin-batch info", "ravelin-batch convert", "ravelin-batch export", "ravelin-batch print"})
        EXPECT_TRUE(text.out.contains(QString::fromLatin1(command))) << command;

    // Every picture the source names is in the PDF (the same picture named
    // twice is stored once).
    QSet<QString> pictures;
    const QRegularExpression image(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
    for (auto it = image.globalMatch(source); it.hasNext();) {
        const QString name = it.next().captured(1);
        pictures << name;
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(RAVELIN_MANUAL_SOURCE "/") + name)) << qPrintable(name);
    }
    EXPECT_GE(pictures.size(), 8);
    EXPECT_GE(ImageCount(pdf), int(pictures.size()));
}

TEST(Manual, BuildToolFindsPicturesBesideTheTextAndStopsOnAMissingOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Run from another folder: the picture is found relative to the text.
    const QString book = dir.filePath(QStringLiteral("buch"));
    WritePng(book + QStringLiteral("/bilder/rot.png"), Qt::red);
    WritePng(book + QStringLiteral("/bilder/blau.png"), Qt::blue);
    WriteText(book + QStringLiteral("/a.md"),
              QStringLiteral("# Erstes Kapitel\n\nText ![rot](bilder/rot.png)\n\n# Zweites Kapitel\n\n"
                             "![blau](bilder/blau.png)\n"));
    const QString out = dir.filePath(QStringLiteral("a.pdf"));
    const ToolResult ok =
        RunTool(QStringLiteral(RAVELIN_MKMANUAL), {book + QStringLiteral("/a.md"), out}, dir.path());
    ASSERT_EQ(ok.status, 0) << qPrintable(ok.out);
    // Each chapter on its own page, both pictures inside.
    EXPECT_EQ(PageCount(out), 2);
    EXPECT_EQ(ImageCount(out), 2);
    const ToolResult text = RunTool(Poppler("pdftotext"), {out, QStringLiteral("-")});
    EXPECT_TRUE(text.out.contains(QStringLiteral("Zweites Kapitel")));

    // A missing picture fails the build and leaves no PDF behind.
    WriteText(book + QStringLiteral("/b.md"), QStringLiteral("# Kapitel\n\n![fehlt](bilder/gruen.png)\n"));
    const QString bad = dir.filePath(QStringLiteral("b.pdf"));
    const ToolResult missing =
        RunTool(QStringLiteral(RAVELIN_MKMANUAL), {book + QStringLiteral("/b.md"), bad}, dir.path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.contains(QStringLiteral("bilder/gruen.png"))) << qPrintable(missing.out);
    EXPECT_FALSE(QFile::exists(bad));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("b.pdf*")}).isEmpty());
}

TEST(Manual, InstallPutsTheManualIntoTheDataFolder)
{
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    ASSERT_FALSE(cmake.isEmpty()) << "cmake is missing (scripts/setup-deps installs it)";
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString build = QDir::cleanPath(QStringLiteral(RAVELIN_BIN_DIR "/.."));
    const ToolResult installed =
        RunTool(cmake, {QStringLiteral("--install"), build, QStringLiteral("--prefix"), prefix.path()});
    ASSERT_EQ(installed.status, 0) << qPrintable(installed.out);
    // An installed program looks in <prefix>/share/ravelin.
    QFile copy(prefix.filePath(QStringLiteral("share/ravelin/ravelin.pdf")));
    QFile built(QStringLiteral(RAVELIN_BIN_DIR "/ravelin.pdf"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll() == built.readAll());
}
