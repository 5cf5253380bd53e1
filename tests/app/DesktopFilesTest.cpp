// The desktop entry passes desktop-file-validate and opens our documents;
// the MIME package, installed into a private XDG_DATA_HOME, makes gio call
// .rvn and .rvl files in any letter case, and documents without an
// extension by their magic, application/x-ravelin.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString DataFile(const char *name)
{
    return QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../../data/") + QString::fromLatin1(name));
}

struct ToolRun {
    int status = -1;
    QString out;
};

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
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validate.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is missing (scripts/setup-deps installs desktop-file-utils)";
    const QString entry = DataFile("ravelin.desktop");
    const ToolRun r = RunTool(validate, {entry});
    EXPECT_EQ(r.status, 0) << qPrintable(r.out);
    // Errors and warnings fail; hints do not.
    EXPECT_FALSE(r.out.contains(QStringLiteral("error:"))) << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains(QStringLiteral("warning:"))) << qPrintable(r.out);

    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=ravelin %F")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Icon=ravelin")));
    EXPECT_TRUE(lines.contains(QStringLiteral("MimeType=application/x-ravelin;")));
    EXPECT_TRUE(QFile::exists(DataFile("ravelin.svg")));
}

TEST(DesktopFiles, GioKnowsOurDocumentsByNameAndByMagic)
{
    const QString update = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (update.isEmpty() || gio.isEmpty())
        GTEST_SKIP() << "update-mime-database or gio is missing (scripts/setup-deps installs shared-mime-info and "
                        "libglib2.0-bin)";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString mime = home.filePath(QStringLiteral("mime"));
    ASSERT_TRUE(QDir().mkpath(mime + QStringLiteral("/packages")));
    ASSERT_TRUE(QFile::copy(DataFile("ravelin-mime.xml"), mime + QStringLiteral("/packages/ravelin.xml")));
    const ToolRun updated = RunTool(update, {mime});
    ASSERT_EQ(updated.status, 0) << qPrintable(updated.out);

    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile f(home.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QByteArray document = QByteArray("KOVA_0101") + QByteArray("\x01\x00\x00\x00\x07Etikett", 13);
    struct Case {
        QString file;
        const char *expected;
    };
    const std::vector<Case> cases = {
        {write(QStringLiteral("a.rvn"), document), "application/x-ravelin"},
        {write(QStringLiteral("B.RVL"), "something"), "application/x-ravelin"},
        {write(QStringLiteral("cover"), document), "application/x-ravelin"},
        {write(QStringLiteral("old cover"), QByteArray("KOVA_0196") + QByteArray(20, '\0')), "application/x-ravelin"},
        // Not ours: another magic without our extension.
        {write(QStringLiteral("notes"), QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")), "application/pdf"},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    for (const Case &c : cases) {
        const ToolRun r = RunTool(gio, {QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"), c.file}, env);
        ASSERT_EQ(r.status, 0) << qPrintable(r.out);
        EXPECT_TRUE(r.out.contains(QStringLiteral("standard::content-type: ") + QLatin1String(c.expected)))
            << qPrintable(c.file) << ": " << qPrintable(r.out);
    }
}
