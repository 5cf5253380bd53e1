// The desktop entry passes desktop-file-validate and opens our documents;
// the MIME package, installed into a private XDG_DATA_HOME, makes gio call
// .rvn and .rvl files in any letter case, and documents without an
// extension by their magic, application/x-ravelin. "cmake --install" puts
// the entry, the type and the icon where the desktop finds them, so .rvn
// files carry our type and open in ravelin.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString DataFile(const char *name)
{
    // The data folder lies two levels above the test data folder.
    return QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../../data/") + QString::fromLatin1(name));
}

struct ToolRun {
    int status = -1;
    QString out;
};

// An empty environment keeps the inherited one. Merged channels put stdout and stderr into out, so
// the checks find "error:" or a gio line whichever stream carries it.
ToolRun RunTool(const QString &program, const QStringList &args, const QProcessEnvironment &env = {})
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    ToolRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromLocal8Bit(p.readAll());
    return r;
}

} // namespace

TEST(DesktopFiles, DesktopEntryValidatesAndOpensOurDocuments)
{
    RAVELIN_REQUIRE_TOOL(validate, "desktop-file-validate");
    const QString entry = DataFile("ravelin.desktop");
    const ToolRun r = RunTool(validate, {entry});
    EXPECT_EQ(r.status, 0) << qPrintable(r.out);
    // Errors and warnings fail; hints do not.
    EXPECT_FALSE(r.out.contains(QStringLiteral("error:"))) << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains(QStringLiteral("warning:"))) << qPrintable(r.out);

    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Only exact whole lines match, so extra spaces or a different field code fail.
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=ravelin %F")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=ravelin")));
    EXPECT_TRUE(lines.contains(QStringLiteral("MimeType=application/x-ravelin;")));
    // The Icon line must have an icon file in the same data folder.
    EXPECT_TRUE(QFile::exists(DataFile("ravelin.svg")));
}

TEST(DesktopFiles, GioKnowsOurDocumentsByNameAndByMagic)
{
    RAVELIN_REQUIRE_TOOL(update, "update-mime-database");
    RAVELIN_REQUIRE_TOOL(gio, "gio");
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The MIME package is installed into a temporary XDG_DATA_HOME, so the system database is
    // neither needed nor changed. update-mime-database reads the packages subfolder of the folder
    // it is given.
    const QString mime = home.filePath(QStringLiteral("mime"));
    ASSERT_TRUE(QDir().mkpath(mime + QStringLiteral("/packages")));
    ASSERT_TRUE(QFile::copy(DataFile("ravelin-mime.xml"), mime + QStringLiteral("/packages/ravelin.xml")));
    const ToolRun updated = RunTool(update, {mime});
    ASSERT_EQ(updated.status, 0) << qPrintable(updated.out);

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function returning void,
    // and this lambda returns the path for the case table.
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(home.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The explicit size of 12 keeps embedded zero bytes, which construction from a bare const
    // char* would cut at the first zero.
    const QByteArray document = QByteArray("KOVA_0101") + QByteArray("\x01\x00\x00\x00\x07"
                                                                     "Etikett",
                                                                     12);
    struct Case {
        QString file;
        const char *expected;
    };
    // B.RVL holds no document, so it is recognised by its upper-case extension alone. cover and
    // old cover have no extension and are recognised by their leading bytes. notes has neither,
    // and must stay a PDF.
    const std::vector<Case> cases = {
        {write(QStringLiteral("a.rvn"), document), "application/x-ravelin"},
        {write(QStringLiteral("B.RVL"), "something"), "application/x-ravelin"},
        {write(QStringLiteral("cover"), document), "application/x-ravelin"},
        {write(QStringLiteral("old cover"), QByteArray("KOVA_0196") + QByteArray(20, '\0')),
         "application/x-ravelin"},
        // Not ours: another magic without our extension.
        {write(QStringLiteral("notes"), QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")), "application/pdf"},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This points gio at the private database built above.
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    for (const Case &c : cases) {
        const ToolRun r = RunTool(
            gio,
            {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"), c.file},
            env);
        ASSERT_EQ(r.status, 0) << qPrintable(r.out);
        EXPECT_TRUE(r.out.contains(QStringLiteral("standard::content-type: ") + QLatin1String(c.expected)))
            << qPrintable(c.file) << ": " << qPrintable(r.out);
    }
}

TEST(DesktopFiles, InstalledProgramOwnsItsDocuments)
{
    RAVELIN_REQUIRE_TOOL(cmake, "cmake");
    RAVELIN_REQUIRE_TOOL(update, "update-mime-database");
    RAVELIN_REQUIRE_TOOL(desktops, "update-desktop-database");
    RAVELIN_REQUIRE_TOOL(gio, "gio");
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    // The build folder is the parent of the program folder.
    const QString build = QDir::cleanPath(QStringLiteral(RAVELIN_BIN_DIR "/.."));
    const ToolRun installed =
        RunTool(cmake, {QStringLiteral("--install"), build, QStringLiteral("--prefix"), prefix.path()});
    ASSERT_EQ(installed.status, 0) << qPrintable(installed.out);
    const QString share = prefix.filePath(QStringLiteral("share"));
    for (const char *file : {"applications/ravelin.desktop", "mime/packages/ravelin.xml",
                             "icons/hicolor/scalable/apps/ravelin.svg", "ravelin/ravelin_eng.lng"})
        EXPECT_TRUE(QFile::exists(share + QLatin1Char('/') + QLatin1String(file))) << file;
    EXPECT_TRUE(QFileInfo(prefix.filePath(QStringLiteral("bin/ravelin"))).isExecutable());

    // What a package's installation runs afterwards.
    const ToolRun updated = RunTool(update, {share + QStringLiteral("/mime")});
    ASSERT_EQ(updated.status, 0) << qPrintable(updated.out);
    const ToolRun indexed = RunTool(desktops, {share + QStringLiteral("/applications")});
    ASSERT_EQ(indexed.status, 0) << qPrintable(indexed.out);
    QFile document(prefix.filePath(QStringLiteral("cover.rvn")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    // The file is named .rvn with a document's leading text followed by zero bytes.
    document.write(QByteArray("KOVA_0101") + QByteArray(16, '\0'));
    document.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Pointing XDG_DATA_HOME at the prefix's share folder makes gio read the types and entries
    // just indexed there.
    env.insert(QStringLiteral("XDG_DATA_HOME"), share);
    // The desktop offers only programs it finds on the path.
    env.insert(QStringLiteral("PATH"),
               prefix.filePath(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    const ToolRun type = RunTool(gio,
                                 {QStringLiteral("info"), QStringLiteral("-a"),
                                  QStringLiteral("standard::content-type"), document.fileName()},
                                 env);
    EXPECT_TRUE(type.out.contains(QStringLiteral("standard::content-type: application/x-ravelin")))
        << qPrintable(type.out);
    const ToolRun handler =
        RunTool(gio, {QStringLiteral("mime"), QStringLiteral("application/x-ravelin")}, env);
    // "Default application for ...: ravelin.desktop" (the quotes follow the locale).
    EXPECT_TRUE(handler.out.startsWith(QStringLiteral("Default application for")) &&
                handler.out.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral(": ravelin.desktop")))
        << qPrintable(handler.out);
}
