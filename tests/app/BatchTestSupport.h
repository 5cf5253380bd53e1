#pragma once
// Runs ravelin-batch as a script would, for the batch tests that need more
// than the exit status: the environment, a limit on the file size, stdout.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

struct BatchResult {
    int status = -1;
    QByteArray out;
    QString err;
    QStringList ErrLines() const { return err.trimmed().split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

inline QString BatchProgram()
{
    return QStringLiteral(RAVELIN_BIN_DIR "/ravelin-batch");
}

// maxFileBlocks >= 0: the program runs with that limit on the size of the
// files it writes (ulimit -f, SIGXFSZ ignored), as on a full disk.
inline BatchResult RunBatch(const QStringList &args, int maxFileBlocks = -1)
{
    QProcess p;
    if (maxFileBlocks >= 0)
        p.start(
            QStringLiteral("/bin/sh"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("ulimit -f %1; trap '' XFSZ; exec \"$0\" \"$@\"").arg(maxFileBlocks),
                        BatchProgram()} +
                args);
    else
        p.start(BatchProgram(), args);
    BatchResult r;
    if (!p.waitForFinished(120000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline QString GoldenDocument(const char *name)
{
    return QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../document/data/golden/") +
                           QString::fromLatin1(name));
}

inline bool IsFifo(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

inline bool MakeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}
