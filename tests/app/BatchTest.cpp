// ravelin-batch as a script runs it: info prints JSON that parses back to the
// document, convert gives back the same bytes, every load failure ends with
// the load error and status 1, usage mistakes give status 2.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Stdout is kept as raw bytes because info writes JSON, which QJsonDocument::fromJson parses as
// UTF-8.
struct BatchRun {
    int status = -1;
    QByteArray out;
    QString err;
};

// Unlike the print helper, the caller passes the subcommand too, so the usage cases can leave it
// out or misspell it. The wait is one minute.
BatchRun Batch(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(RAVELIN_BIN_DIR "/ravelin-batch"), args);
    BatchRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QString Golden(const char *name)
{
    return QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../document/data/golden/") +
                           QString::fromLatin1(name));
}

// Returns an empty array when the file cannot be opened.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString LastLine(const QString &text)
{
    // Trimming first keeps a trailing newline from making the last element empty.
    return text.trimmed().split(QLatin1Char('\n')).last();
}

TEST(Batch, InfoPrintsTheDocumentAsJson)
{
    const BatchRun r = Batch({QStringLiteral("info"), Golden("two_designs.rvn")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(r.out, &error).object();
    // Asserted, so a parse failure stops the test instead of checking fields of an empty object.
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(root[QStringLiteral("format")].toString(), QStringLiteral("KOVA_0101"));
    const QJsonObject stock = root[QStringLiteral("stock")].toObject();
    EXPECT_EQ(stock[QStringLiteral("name")].toString(), QStringLiteral("Etiketten 3 × 5"));
    EXPECT_EQ(stock[QStringLiteral("labelWidth")].toDouble(), 70.0);
    EXPECT_EQ(stock[QStringLiteral("marginTop")].toDouble(), 23.5);
    EXPECT_EQ(stock[QStringLiteral("across")].toInt(), 3);
    EXPECT_EQ(stock[QStringLiteral("down")].toInt(), 5);
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(stock[QStringLiteral("landscape")].toInt(-1), 0);
    // The stock must have exactly 15 keys, so any added or dropped field fails, not only the ones
    // checked above.
    EXPECT_EQ(stock.keys().size(), 15);
    const QJsonArray designs = root[QStringLiteral("designs")].toArray();
    ASSERT_EQ(designs.size(), 2);
    // The design names hold non-ASCII characters, which checks that they reach the JSON output
    // intact.
    EXPECT_EQ(designs[0].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Vorderseite €"));
    EXPECT_EQ(designs[1].toObject()[QStringLiteral("name")].toString(), QStringLiteral("Rückseite äöüß"));
    EXPECT_TRUE(designs[1].toObject()[QStringLiteral("figures")].toArray().isEmpty());
    const QJsonArray figures = designs[0].toObject()[QStringLiteral("figures")].toArray();
    ASSERT_EQ(figures.size(), 3);
    const QJsonObject box = figures[1].toObject();
    EXPECT_EQ(box[QStringLiteral("kind")].toInt(), 5);
    EXPECT_EQ(box[QStringLiteral("class")].toString(), QStringLiteral("TRechteck"));
    EXPECT_EQ(box[QStringLiteral("x")].toDouble(), 50.0);
    EXPECT_EQ(box[QStringLiteral("y")].toDouble(), 60.0);
    EXPECT_EQ(box[QStringLiteral("w")].toDouble(), 40.0);
    EXPECT_EQ(box[QStringLiteral("h")].toDouble(), 30.0);
    EXPECT_EQ(box[QStringLiteral("angle")].toDouble(), 30.0);
}

TEST(Batch, InfoShowsGroupMembers)
{
    const BatchRun r = Batch({QStringLiteral("info"), Golden("group.rvn")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Walks to the first figure of the first design, which must be a group. Its first member is
    // itself a group with two members, so nesting is printed at every level.
    const QJsonObject outer = QJsonDocument::fromJson(r.out)
                                  .object()[QStringLiteral("designs")]
                                  .toArray()[0]
                                  .toObject()[QStringLiteral("figures")]
                                  .toArray()[0]
                                  .toObject();
    EXPECT_EQ(outer[QStringLiteral("class")].toString(), QStringLiteral("TFigureGroup"));
    const QJsonArray members = outer[QStringLiteral("members")].toArray();
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].toObject()[QStringLiteral("members")].toArray().size(), 2);
    EXPECT_EQ(members[1].toObject()[QStringLiteral("kind")].toInt(), 4);
}

TEST(Batch, ConvertGivesBackTheSameBytesAndOlderFilesInTheCurrentFormat)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.rvn"));
    // Every conversion overwrites the same out file. Each golden file in the current format must
    // come back byte for byte.
    for (const char *name : {"group.rvn", "two_designs.rvn", "text.rvn"}) {
        const BatchRun r = Batch({QStringLiteral("convert"), Golden(name), QStringLiteral("-o"), out});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(ReadAll(out), ReadAll(Golden(name))) << name;
    }
    const BatchRun r =
        Batch({QStringLiteral("convert"), Golden("old_format.old.rvn"), QStringLiteral("-o"), out});
    // The older file must be rewritten in the current format, as stored in the .expected file
    // beside it.
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(ReadAll(out), ReadAll(Golden("old_format.expected.rvn")));
}

TEST(Batch, LoadFailuresEndWithTheLoadError)
{
    QTemporaryDir dir;
    const QString wrongMagic = dir.filePath(QStringLiteral("magic.rvn"));
    const QString notBuilt = dir.filePath(QStringLiteral("dir.rvn"));
    const QString cut = dir.filePath(QStringLiteral("cut.rvn"));
    QByteArray data = ReadAll(Golden("line.rvn"));
    {
        // Each QFile lives in its own block, so its destructor closes and flushes it before the
        // program reads the file.
        QFile f(wrongMagic);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Only the first four bytes change, and the length and the rest stay as in line.rvn.
        f.write("XOVA" + data.mid(4));
    }
    {
        QFile f(notBuilt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes = data;
        bytes[147] = 11; // the line's kind byte: a directory outline
        f.write(bytes);
    }
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first 200 bytes stop partway through line.rvn, and the load must still fail with the
        // same final message.
        f.write(data.left(200));
    }
    const QString missing = dir.filePath(QStringLiteral("fehlt.rvn"));
    // The missing file is never created, so the message must be the same whether the file is
    // damaged or absent.
    for (const QString &file : {wrongMagic, notBuilt, cut, missing}) {
        SCOPED_TRACE(file.toStdString());
        const BatchRun info = Batch({QStringLiteral("info"), file});
        EXPECT_EQ(info.status, 1);
        EXPECT_TRUE(info.out.isEmpty());
        EXPECT_EQ(LastLine(info.err), QStringLiteral("Die Datei %1 konnte nicht geladen werden.").arg(file));
        // At most two lines allows one reason line before the final message and nothing more.
        EXPECT_LE(info.err.trimmed().split(QLatin1Char('\n')).size(), 2);
        const BatchRun convert =
            Batch({QStringLiteral("convert"), file, QStringLiteral("-o"), dir.filePath("o.rvn")});
        EXPECT_EQ(convert.status, 1);
        // None of the four files may leave a converted output behind.
        EXPECT_FALSE(QFile::exists(dir.filePath("o.rvn")));
    }
    EXPECT_TRUE(Batch({QStringLiteral("info"), wrongMagic})
                    .err.startsWith(QStringLiteral("Die Datei hat nicht das richtige Format.")));
    // The reason must name both the number written at byte 147 and the class it stands for.
    const QString reason = Batch({QStringLiteral("info"), notBuilt}).err;
    EXPECT_TRUE(reason.contains(QStringLiteral("11")) && reason.contains(QStringLiteral("TDirOutline")))
        << reason.toStdString();
}

TEST(Batch, UsageMistakesExitWithTwo)
{
    // The cases are: no arguments, an unknown command, info with no document or two, convert
    // without -o or with -o lacking its value, and an unknown option.
    const QStringList cases[] = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("info")},
        {QStringLiteral("info"), QStringLiteral("a.rvn"), QStringLiteral("b.rvn")},
        {QStringLiteral("convert"), QStringLiteral("a.rvn")},
        {QStringLiteral("convert"), QStringLiteral("a.rvn"), QStringLiteral("-o")},
        {QStringLiteral("convert"), QStringLiteral("a.rvn"), QStringLiteral("--dpi"), QStringLiteral("3")},
    };
    for (const QStringList &args : cases)
        EXPECT_EQ(Batch(args).status, 2) << args.join(QLatin1Char(' ')).toStdString();
}

} // namespace
