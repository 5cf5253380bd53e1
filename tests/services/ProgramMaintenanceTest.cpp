// The GUI program's language-file maintenance modes, run as a user would.
#include "services/LanguageFile.h"
#include "services/uLocalizeGlobals.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Program()
{
    // RAVELIN_BIN_DIR is a string literal given at build time, joined with the program name by
    // literal concatenation.
    return QStringLiteral(RAVELIN_BIN_DIR "/ravelin");
}

// Returns the exit code, -1 if the program is still running after 60 seconds (it is then killed),
// or -2 if it ended abnormally; stderr is read only when the program has finished.
int RunProgram(const QStringList &args, const QString &cwd, QString *err = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the GUI program start without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(cwd);
    p.start(Program(), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        return -1;
    }
    if (err)
        *err = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ProgramMaintenance, ResWriteDumpsEveryDefaultAsUtf8)
{
    ASSERT_TRUE(QFile::exists(Program())) << "ravelin is not built: build the whole tree (scripts/build)";
    QTemporaryDir cwd;
    QString err;
    ASSERT_EQ(RunProgram({"/RESWRITE"}, cwd.path(), &err), 0) << qPrintable(err);
    const QByteArray bytes = Read(cwd.filePath("ravelin.txt"));
    ASSERT_FALSE(bytes.isEmpty());
    const QString text = QString::fromUtf8(bytes);
    // Re-encoding the decoded text gives back the same bytes only if they were valid UTF-8.
    EXPECT_EQ(text.toUtf8(), bytes); // valid UTF-8
    for (const TLocalizeDefault &d : LocalizeDefaults()) {
        // Line breaks are written as #10#, as in the language files.
        const QString line = QString::fromUtf8(d.key) + "=" +
                             QString::fromUtf8(d.text).replace(QLatin1Char('\n'), QStringLiteral("#10#"));
        EXPECT_TRUE(text.contains(line)) << qPrintable(line);
    }
    EXPECT_TRUE(text.contains("[TDlgVideoFelder]"));
    EXPECT_TRUE(text.contains("DlgVideoFelder.Caption=Felder bearbeiten"));
}

TEST(ProgramMaintenance, EncryptThenDecryptGivesTheFileBack)
{
    ASSERT_TRUE(QFile::exists(Program())) << "ravelin is not built: build the whole tree (scripts/build)";
    QTemporaryDir dir;
    const QString path = dir.filePath("ravelin_cze.lng");
    // The non-ASCII letters check that the bytes survive scrambling and unscrambling unchanged.
    const QByteArray original = QString::fromUtf8("[Default]\r\nIDS_UNDOSIZE=Velikost čř\r\n").toUtf8();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    QString err;
    // Encrypting scrambles the file in place and keeps the plain copy as ".001"; decrypting below
    // restores it and keeps the scrambled copy as ".002".
    ASSERT_EQ(RunProgram({"/RESENCRYPT:" + path}, dir.path(), &err), 0) << qPrintable(err);
    EXPECT_TRUE(LanguageFile::IsScrambled(Read(path)));
    EXPECT_EQ(Read(dir.filePath("ravelin_cze.001")), original);
    ASSERT_EQ(RunProgram({"/RESDECRYPT:" + path}, dir.path(), &err), 0) << qPrintable(err);
    EXPECT_EQ(Read(path), original);
    EXPECT_EQ(Read(dir.filePath("ravelin_cze.002")), LanguageFile::Scramble(original));
}
