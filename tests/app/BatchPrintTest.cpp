// "ravelin-batch print" as a script runs it: the PDF it writes for each
// mode, usage mistakes with status 2, nothing to print with status 1, one
// German sentence and no file, a damaged document with status 1.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Status -1 means the program did not finish within the wait. -2 means it crashed, because
// exitCode() has a meaning only after a normal exit. Any other value is its exit code. Neither -1
// nor -2 equals an expected status, so a hang or crash fails the case.
struct BatchRun {
    int status = -1;
    QString err;
};

// Puts "print" before the caller's arguments, so the cases list only the document, -o and options.
// Stdout is not read. On a two-minute timeout it returns the default BatchRun with an empty err.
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
    // cleanPath resolves the "..", so the path handed to the program and shown in failure messages
    // is a plain one.
    return QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../document/data/golden/two_designs.rvn"));
}

// Reads the number after "Pages:" in pdfinfo's output. It gives -1 when there is no such line, as
// for a PDF that was never written, so a missing output fails the page comparison.
int PdfPages(const QString &pdf)
{
    QProcess p;
    p.start(FindTool(QStringLiteral("pdfinfo")), {pdf});
    p.waitForFinished(60000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Each case writes to its own file (out1.pdf, out2.pdf, …), so a case that writes nothing cannot
// pass by reading a PDF an earlier case left behind.
TEST(BatchPrint, WritesThePagesEachModeNeeds)
{
    RAVELIN_REQUIRE_TOOL(pdfinfo, "pdfinfo");
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        int pages;
    };
    // --count is per design, and two_designs.rvn has two designs on 3 × 5 = 15 positions. With
    // --count 7 and --missing 1,2, there are 14 labels for 13 free positions, so one spills onto
    // page two. With --missing 1 alone, the 14 labels fill the 15 − 1 = 14 free positions exactly,
    // so one page.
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
          QStringLiteral("--correction"), QStringLiteral("1.5,-2")},
         2},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString out = dir.filePath(QStringLiteral("out%1.pdf").arg(++n));
        const BatchRun r = BatchPrint(QStringList{TwoDesigns(), QStringLiteral("-o"), out} + c.args);
        // All cases run in one test body, so the arguments and the program's stderr are streamed
        // to name the failing case.
        EXPECT_EQ(r.status, 0) << c.args.join(' ').toStdString() << r.err.toStdString();
        EXPECT_EQ(PdfPages(out), c.pages) << c.args.join(' ').toStdString();
    }
}

// Every case shares one output path, and each one checks afterwards that the path does not exist.
// Usage mistakes and failed prints alike must therefore leave no PDF behind.
TEST(BatchPrint, ExitStatuses)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    QFile damaged(dir.filePath(QStringLiteral("damaged.rvn")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file begins with the same text that info reports as the format of two_designs.rvn,
    // followed by bytes that do not form a document. The program must report it with status 1.
    damaged.write("KOVA_0101\x05garbage");
    damaged.close();
    const QString doc = TwoDesigns();
    const QString o = QStringLiteral("-o");
    struct Case {
        QStringList args;
        int status;
        const char *lastLine; // nullptr: not checked
    };
    // The first case omits -o, so the output option is required. Values are checked before
    // printing. --designs accepts only 1 and 2 for two designs and no repeats. --missing 16
    // exceeds the 15 positions. --correction needs two comma-separated numbers, and nan is
    // refused.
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
            // Only the last stderr line is compared, after trimming, so earlier diagnostic lines
            // and a trailing newline do not matter.
            EXPECT_EQ(r.err.trimmed().split(QLatin1Char('\n')).last(), QString::fromUtf8(c.lastLine));
        }
        EXPECT_FALSE(QFile::exists(out)) << c.args.join(' ').toStdString();
    }
}

} // namespace

namespace {

// Builds the path of any file in the shared golden folder, the same way TwoDesigns does for one
// file.
QString Golden(const char *name)
{
    return QDir::cleanPath(QStringLiteral(RAVELIN_TEST_DATA "/../document/data/golden/") +
                           QString::fromLatin1(name));
}

// The text of one page of a PDF.
QString PageText(const QString &pdf, int page)
{
    QProcess p;
    // -f and -l with the same number limit the text to that one page, and "-" sends it to stdout
    // instead of a file.
    p.start(FindTool(QStringLiteral("pdftotext")),
            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
             QStringLiteral("-")});
    p.waitForFinished(60000);
    // simplified() collapses line breaks and runs of spaces, so a whole page compares equal to a
    // one-line string such as a or b.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

// A stock with one label per sheet prints every design asked for, each on
// sheets of its own: the copies of one design together, or in turn.
TEST(BatchPrint, OneLabelStocksPrintEveryDesign)
{
    RAVELIN_REQUIRE_TOOL(pdfinfo, "pdfinfo");
    RAVELIN_REQUIRE_TOOL(pdftotext, "pdftotext");
    QTemporaryDir dir;
    // These are the complete texts of the two designs' pages in field_texts.rvn, as PageText
    // returns them.
    const QString a = QStringLiteral("Greatest Hits Fritz Lang"), b = QStringLiteral("Zweite Seite");
    struct Case {
        QStringList args;
        QStringList pages; // the text of each page
    };
    const QString designs = QStringLiteral("--designs"), count = QStringLiteral("--count");
    // Without --designs, every design prints in document order, and the order given to --designs
    // sets the page order. With --count 2, the default mode keeps copies of one design together (a
    // a b b), while labels-interleaved alternates them (a b a b).
    const Case cases[] = {
        {{designs, QStringLiteral("1,2")}, {a, b}},
        {{designs, QStringLiteral("2,1")}, {b, a}},
        {{}, {a, b}},
        {{designs, QStringLiteral("2")}, {b}},
        {{count, QStringLiteral("2")}, {a, a, b, b}},
        {{count, QStringLiteral("2"), QStringLiteral("--mode"), QStringLiteral("labels-interleaved")},
         {a, b, a, b}},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Tags every failure in this iteration with its arguments. The ASSERTs below end the whole
        // test at the first broken case.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QString out = dir.filePath(QStringLiteral("single%1.pdf").arg(++n));
        const BatchRun r =
            BatchPrint(QStringList{Golden("field_texts.rvn"), QStringLiteral("-o"), out} + c.args);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        // Asserted, so the page loop never asks pdftotext for pages the PDF does not have.
        ASSERT_EQ(PdfPages(out), c.pages.size());
        for (int page = 1; page <= c.pages.size(); ++page)
            EXPECT_EQ(PageText(out, page), c.pages[page - 1]) << "page " << page;
    }
    // A ring sheet, area by area, the same way.
    const QString ring = dir.filePath(QStringLiteral("ring.pdf"));
    // Two designs asked for on the ring stock give two pages, one per design as with the one-label
    // stock.
    const BatchRun r =
        BatchPrint({Golden("ring_two_designs.rvn"), QStringLiteral("-o"), ring, designs,
                    QStringLiteral("1,2"), QStringLiteral("--mode"), QStringLiteral("offscreen")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(PdfPages(ring), 2);
}

// An option that cannot apply to the stock is a usage mistake naming it,
// never silently ignored; where it applies it prints.
TEST(BatchPrint, OptionsThatCannotApplyAreRefused)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.pdf"));
    const QString o = QStringLiteral("-o"), mode = QStringLiteral("--mode");
    struct Case {
        const char *doc;
        QStringList args;
        int status;
        const char *named; // in the first line of stderr when refused
    };
    // --missing is refused on the ring and field_texts stocks. The sheet modes and offscreen are
    // refused on field_texts, and offscreen also on two_designs. --landscape is refused on both
    // two_designs and field_texts. The last two cases show offscreen and --landscape printing
    // where they apply.
    const Case cases[] = {
        {"ring_two_designs.rvn", {QStringLiteral("--missing"), QStringLiteral("1")}, 2, "--missing"},
        {"field_texts.rvn", {QStringLiteral("--missing"), QStringLiteral("1")}, 2, "--missing"},
        {"field_texts.rvn", {mode, QStringLiteral("sheets")}, 2, "--mode sheets"},
        {"field_texts.rvn", {mode, QStringLiteral("sheets-interleaved")}, 2, "--mode sheets-interleaved"},
        {"field_texts.rvn", {mode, QStringLiteral("offscreen")}, 2, "--mode offscreen"},
        {"two_designs.rvn", {mode, QStringLiteral("offscreen")}, 2, "--mode offscreen"},
        {"two_designs.rvn", {QStringLiteral("--landscape")}, 2, "--landscape"},
        {"field_texts.rvn", {QStringLiteral("--landscape")}, 2, "--landscape"},
        {"ring_two_designs.rvn", {mode, QStringLiteral("offscreen")}, 0, nullptr},
        {"landscape_sheet.rvn", {QStringLiteral("--landscape")}, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.doc) + " " + c.args.join(' ').toStdString());
        // Without this removal, the final landscape case could pass on the PDF the ring case wrote
        // just before it.
        QFile::remove(out);
        const BatchRun r = BatchPrint(QStringList{Golden(c.doc), o, out} + c.args);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        if (c.named) {
            // Only the start of the first stderr line is checked. The message must therefore open
            // with the option as the user typed it, value included, e.g. "--mode sheets".
            EXPECT_TRUE(r.err.split(QLatin1Char('\n')).first().startsWith(QString::fromUtf8(c.named)))
                << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(out));
        } else {
            EXPECT_TRUE(QFile::exists(out));
        }
    }
}
