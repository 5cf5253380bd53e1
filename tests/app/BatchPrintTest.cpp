// "ravelin-batch print" as a script runs it: the PDF it writes for each
// mode, usage mistakes with status 2, nothing to print with status 1, one
// German sentence and no file, a damaged document with status 1.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct BatchRun {
    int status = -1;
    QString err;
};

BatchRun BatchPrint(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(RAVELIN_BIN_DIR "/ravelin-batch"), QStringList{QStringLiteral("print")} + args);
    BatchRun r;
    if (!p.waitForFinished(120000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// A 3 x 5 stock with two designs.
QString TwoDesigns()
{
    return QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../document/data/golden/two_designs.rvn"));
}

int PdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {pdf});
    p.waitForFinished(60000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

TEST(BatchPrint, WritesThePagesEachModeNeeds)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "poppler-utils is missing (scripts/setup-deps installs it)";
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        int pages;
    };
    const Case cases[] = {
        {{}, 1},                                               // one label of each design
        {{QStringLiteral("--count"), QStringLiteral("8")}, 2}, // 16 labels on 15 positions
        {{QStringLiteral("--count"), QStringLiteral("7"), QStringLiteral("--missing"), QStringLiteral("1,2")},
         2},
        {{QStringLiteral("--count"), QStringLiteral("7"), QStringLiteral("--missing"), QStringLiteral("1"),
          QStringLiteral("--mode"), QStringLiteral("labels-interleaved")},
         1}, // ends on the last position
        {{QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--mode"), QStringLiteral("sheets")},
         3},
        {{QStringLiteral("--count"), QStringLiteral("2"), QStringLiteral("--mode"),
          QStringLiteral("sheets-interleaved"), QStringLiteral("--designs"), QStringLiteral("2"),
          QStringLiteral("--correction"), QStringLiteral("1.5,-2"), QStringLiteral("--landscape")},
         2},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString out = dir.filePath(QStringLiteral("out%1.pdf").arg(++n));
        const BatchRun r = BatchPrint(QStringList{TwoDesigns(), QStringLiteral("-o"), out} + c.args);
        EXPECT_EQ(r.status, 0) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(PdfPages(out), c.pages) << c.args.join(' ').toStdString();
    }
}

TEST(BatchPrint, ExitStatuses)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    QFile damaged(dir.filePath(QStringLiteral("damaged.rvn")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("KOVA_0101\x05garbage");
    damaged.close();
    const QString doc = TwoDesigns();
    const QString o = QStringLiteral("-o");
    struct Case {
        QStringList args;
        int status;
        const char *lastLine; // nullptr: not checked
    };
    const Case cases[] = {
        {{doc}, 2, nullptr},
        {{doc, o, out, QStringLiteral("--mode"), QStringLiteral("diagonal")}, 2, nullptr},
        {{doc, o, out, QStringLiteral("--count"), QStringLiteral("0")}, 2, nullptr},
        {{doc, o, out, QStringLiteral("--count")}, 2, nullptr},
        {{doc, o, out, QStringLiteral("--designs"), QStringLiteral("0")}, 2, nullptr},
        {{doc, o, out, QStringLiteral("--designs"), QStringLiteral("3")}, 2, nullptr},
        {{doc, o, out, QStringLiteral("--designs"), QStringLiteral("1,1")}, 2, nullptr},
        {{doc, o, out, QStringLiteral("--missing"), QStringLiteral("16")}, 2, nullptr},
        {{doc, o, out, QStringLiteral("--correction"), QStringLiteral("1")}, 2, nullptr},
        {{doc, o, out, QStringLiteral("--correction"), QStringLiteral("nan,0")}, 2, nullptr},
        {{doc, o, out, QStringLiteral("--frobnicate")}, 2, nullptr},
        // One sheet whose every position is used: nothing prints.
        {{doc, o, out, QStringLiteral("--mode"), QStringLiteral("sheets"), QStringLiteral("--missing"),
          QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15")},
         1,
         "Es ist nichts zu drucken."},
        {{damaged.fileName(), o, out}, 1, nullptr},
        {{dir.filePath(QStringLiteral("missing.rvn")), o, out}, 1, nullptr},
        {{doc, o, dir.filePath(QStringLiteral("no/such/folder/out.pdf"))}, 1, nullptr},
    };
    for (const Case &c : cases) {
        const BatchRun r = BatchPrint(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        if (c.lastLine) {
            EXPECT_EQ(r.err.trimmed().split(QLatin1Char('\n')).last(), QString::fromUtf8(c.lastLine));
        }
        EXPECT_FALSE(QFile::exists(out)) << c.args.join(' ').toStdString();
    }
}

} // namespace
