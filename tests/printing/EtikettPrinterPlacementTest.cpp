// Where the engine puts the designs: (sheet, position, design) and the page
// breaks for every placement mode, the first sheet's missing positions, the
// edge cases of the sheet ends, aborts, refused stocks and printer errors,
// all through the recording print job.
#include "EtikettPrinterTestSupport.h"

#include "printing/TRecordingPrintTarget.h"
#include "services/TLocalizer.h"

#include <gtest/gtest.h>

namespace {

struct L {
    int sheet, position;
    char design;
    bool operator==(const L &) const = default;
};

std::ostream &operator<<(std::ostream &os, const L &l)
{
    return os << l.design << "@" << l.sheet << "/" << l.position;
}

struct PlacementCase {
    const char *name;
    int across, down, designs;
    bool sheetsMode;
    int count;
    bool keepTogether;
    const char *map;
    std::vector<L> expected;
    int pages;
    std::vector<int> totals; // "GesNr" per design
};

std::vector<L> Labels(const RecordingProgress &p)
{
    std::vector<L> out;
    for (const auto &s : p.labels)
        out.push_back({s.label.sheet, s.label.position, char('A' + s.label.design)});
    return out;
}

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, LabelsAndPagesAsPlanned)
{
    const PlacementCase &c = GetParam();
    StockShape def;
    def.w = 60;
    def.h = 40;
    def.across = c.across;
    def.down = c.down;
    auto doc = MakeDocument(def, c.designs);
    TRecordingPrintTarget target(20);
    TEtikettPrinter printer(*doc, target, 90);
    RecordingProgress progress;
    printer.SetProgress(&progress);

    TPrintRequest request;
    for (int i = 0; i < c.designs; ++i)
        request.designs.push_back(i);
    request.sheetsMode = c.sheetsMode;
    request.sheetCount = c.count;
    request.labelCount = c.count;
    request.keepTogether = c.keepTogether;
    request.firstSheetMap = QString::fromLatin1(c.map);
    request.correction = QPointF();

    const TPrintResult result = printer.Print(request);
    EXPECT_EQ(result.status, TPrintResult::Printed);
    EXPECT_EQ(Labels(progress), c.expected);
    EXPECT_EQ(int(target.Pages().size()), c.pages);
    EXPECT_EQ(target.Calls().count(QStringLiteral("NewPage")), c.pages - 1);
    EXPECT_TRUE(target.Ended());

    // Every label saw its own running number and its design's total.
    std::vector<int> running(std::size_t(c.designs), 0);
    for (const auto &s : progress.labels) {
        const int d = s.label.design;
        EXPECT_EQ(s.lfdNr, QString::number(++running[std::size_t(d)]));
        EXPECT_EQ(s.gesNr, QString::number(c.totals[std::size_t(d)])) << "design " << d;
    }
    // The closing steps put the counters back.
    for (int i = 0; i < c.designs; ++i) {
        QString lfd, ges;
        doc->Design(i).SearchTable().Lookup(QStringLiteral("lfdNr"), lfd);
        doc->Design(i).SearchTable().Lookup(QStringLiteral("GesNr"), ges);
        EXPECT_EQ(lfd, QStringLiteral("1"));
        EXPECT_EQ(ges, QStringLiteral("##"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Placement,
    ::testing::Values(
        // Two designs on a 2 x 3 sheet whose positions 1 and 2 are used.
        PlacementCase{"WorkedKeepTogether",
                      2,
                      3,
                      2,
                      false,
                      3,
                      true,
                      "001111",
                      {{1, 3, 'A'}, {1, 4, 'A'}, {1, 5, 'A'}, {1, 6, 'B'}, {2, 1, 'B'}, {2, 2, 'B'}},
                      2,
                      {3, 3}},
        PlacementCase{"WorkedInterleaved",
                      2,
                      3,
                      2,
                      false,
                      3,
                      false,
                      "001111",
                      {{1, 3, 'A'}, {1, 4, 'B'}, {1, 5, 'A'}, {1, 6, 'B'}, {2, 1, 'A'}, {2, 2, 'B'}},
                      2,
                      {3, 3}},
        // 10 positions, 3 designs: 3 each, position 10 stays empty.
        PlacementCase{"SheetsKeepTogetherRemainder",
                      2,
                      5,
                      3,
                      true,
                      1,
                      true,
                      "",
                      {{1, 1, 'A'},
                       {1, 2, 'A'},
                       {1, 3, 'A'},
                       {1, 4, 'B'},
                       {1, 5, 'B'},
                       {1, 6, 'B'},
                       {1, 7, 'C'},
                       {1, 8, 'C'},
                       {1, 9, 'C'}},
                      1,
                      {3, 3, 3}},
        // 2 sheets of 12 with 4 missing: 20 positions, 6 per design.
        PlacementCase{"SheetsKeepTogetherTwoSheets",
                      3,
                      4,
                      3,
                      true,
                      2,
                      true,
                      "000011111111",
                      {{1, 5, 'A'},
                       {1, 6, 'A'},
                       {1, 7, 'A'},
                       {1, 8, 'A'},
                       {1, 9, 'A'},
                       {1, 10, 'A'},
                       {1, 11, 'B'},
                       {1, 12, 'B'},
                       {2, 1, 'B'},
                       {2, 2, 'B'},
                       {2, 3, 'B'},
                       {2, 4, 'B'},
                       {2, 5, 'C'},
                       {2, 6, 'C'},
                       {2, 7, 'C'},
                       {2, 8, 'C'},
                       {2, 9, 'C'},
                       {2, 10, 'C'}},
                      2,
                      {6, 6, 6}},
        // Turns over two sheets; the first design gets the odd label more.
        PlacementCase{
            "SheetsInterleaved",
            2,
            2,
            2,
            true,
            2,
            false,
            "0111",
            {{1, 2, 'A'}, {1, 3, 'B'}, {1, 4, 'A'}, {2, 1, 'B'}, {2, 2, 'A'}, {2, 3, 'B'}, {2, 4, 'A'}},
            2,
            {4, 3}},
        // Ending exactly on the last position: no empty page follows.
        PlacementCase{"InterleavedEndsOnSheetEnd",
                      2,
                      2,
                      2,
                      false,
                      2,
                      false,
                      "",
                      {{1, 1, 'A'}, {1, 2, 'B'}, {1, 3, 'A'}, {1, 4, 'B'}},
                      1,
                      {2, 2}},
        PlacementCase{"KeepTogetherEndsOnSheetEnd",
                      2,
                      2,
                      1,
                      false,
                      4,
                      true,
                      "",
                      {{1, 1, 'A'}, {1, 2, 'A'}, {1, 3, 'A'}, {1, 4, 'A'}},
                      1,
                      {4}},
        // Missing positions in the middle of the first sheet are skipped.
        PlacementCase{"HolesSkipped",
                      2,
                      2,
                      1,
                      false,
                      4,
                      true,
                      "1010",
                      {{1, 1, 'A'}, {1, 3, 'A'}, {2, 1, 'A'}, {2, 2, 'A'}},
                      2,
                      {4}},
        // Every position missing: the first page counts as sheet 2 and is
        // filled from position 1.
        PlacementCase{"AllMissingKeepTogether",
                      2,
                      2,
                      1,
                      false,
                      3,
                      true,
                      "0000",
                      {{2, 1, 'A'}, {2, 2, 'A'}, {2, 3, 'A'}},
                      1,
                      {3}},
        PlacementCase{"AllMissingInterleaved",
                      2,
                      2,
                      2,
                      false,
                      3,
                      false,
                      "0000",
                      {{2, 1, 'A'}, {2, 2, 'B'}, {2, 3, 'A'}, {2, 4, 'B'}, {3, 1, 'A'}, {3, 2, 'B'}},
                      2,
                      {3, 3}},
        PlacementCase{
            "AllMissingTwoSheets", 2, 1, 1, true, 2, false, "00", {{2, 1, 'A'}, {2, 2, 'A'}}, 1, {2}}),
    [](const ::testing::TestParamInfo<PlacementCase> &info) { return std::string(info.param.name); });

TPrintRequest AllDesigns(const TDocument &doc)
{
    TPrintRequest r;
    for (int i = 0; i < doc.DesignCount(); ++i)
        r.designs.push_back(i);
    r.correction = QPointF();
    return r;
}

// Nothing will print: no job is started (Qt would write a blank page), and
// the user hears why.
TEST(EtikettPrinter, NoJobWhenNothingPrints)
{
    struct Case {
        const char *name;
        int across, down, designs;
        bool sheetsMode;
        int count;
        const char *map;
        bool noDesigns;
    };
    const Case cases[] = {
        {"no design chosen", 2, 2, 2, false, 3, "", true},
        {"one sheet, every position missing", 2, 2, 1, true, 1, "0000", false},
        {"more designs than positions", 2, 1, 3, true, 1, "", false},
        {"count 0", 2, 2, 1, false, 0, "", false},
        {"single label, no copies", 1, 1, 1, false, 0, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StockShape def;
        def.across = c.across;
        def.down = c.down;
        auto doc = MakeDocument(def, c.designs);
        TRecordingPrintTarget target(20);
        TEtikettPrinter printer(*doc, target, 90);
        RecordingProgress progress;
        printer.SetProgress(&progress);
        TPrintRequest r = AllDesigns(*doc);
        if (c.noDesigns)
            r.designs.clear();
        r.sheetsMode = c.sheetsMode;
        r.sheetCount = r.labelCount = r.copies = c.count;
        r.firstSheetMap = QString::fromLatin1(c.map);
        const TPrintResult result = printer.Print(r);
        EXPECT_EQ(result.status, TPrintResult::NothingToPrint);
        EXPECT_EQ(result.message, QStringLiteral("Es ist nichts zu drucken."));
        EXPECT_TRUE(target.Calls().isEmpty());
        EXPECT_EQ(progress.started, 0);
    }
}

// Counts that would divide by zero or overrun the position map are refused
// with the stock dialog's messages before anything starts.
TEST(EtikettPrinter, RefusesStocksItCannotPlace)
{
    struct Case {
        int across, down;
        const char *key;
    };
    for (const Case &c : {Case{0, 3, "IDS_DLGDEFETIKETTMSG1"}, Case{3, 0, "IDS_DLGDEFETIKETTMSG1"},
                          Case{-2, 5, "IDS_DLGDEFETIKETTMSG1"}, Case{33, 32, "IDS_DLGDEFETIKETTMSG5"}}) {
        StockShape def;
        def.w = 5;
        def.h = 5;
        def.across = c.across;
        def.down = c.down;
        auto doc = MakeDocument(def, 1);
        TRecordingPrintTarget target(20);
        TEtikettPrinter printer(*doc, target, 90);
        const TPrintResult result = printer.Print(AllDesigns(*doc));
        EXPECT_EQ(result.status, TPrintResult::Failed) << c.across << "x" << c.down;
        EXPECT_EQ(result.message, Localizer().GetText(QString::fromLatin1(c.key)));
        EXPECT_TRUE(target.Calls().isEmpty());
    }
}

// "Abbrechen": the loops stop after the current label (sheets mode with
// designs kept together included) or inside a design after the current
// figure; the job is cancelled, not ended, and the closing steps run.
TEST(EtikettPrinter, AbortStopsAfterTheCurrentLabelOrFigure)
{
    struct Case {
        const char *name;
        bool sheetsMode, keepTogether;
        int abortAtLabel, abortAtPoll;
        int labelsStarted, labelsPainted;
    };
    const Case cases[] = {
        {"sheets, kept together, at label 3", true, true, 3, 0, 3, 2},
        {"sheets, interleaved, at label 5", true, false, 5, 0, 5, 4},
        {"count, kept together, at label 2", false, true, 2, 0, 2, 1},
        {"count, interleaved, at label 4", false, false, 4, 0, 4, 3},
        // Two figures per label: the third poll is the first figure of
        // label 2; its second figure and every later label stay unprinted.
        {"sheets, kept together, inside label 2", true, true, 0, 3, 2, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StockShape def;
        def.w = 60;
        def.h = 40;
        def.across = 2;
        def.down = 3;
        auto doc = MakeDocument(def, 2);
        TRecordingPrintTarget target(20);
        TEtikettPrinter printer(*doc, target, 90);
        RecordingProgress progress;
        progress.abortAtLabel = c.abortAtLabel;
        progress.abortAtPoll = c.abortAtPoll;
        printer.SetProgress(&progress);
        TPrintRequest r = AllDesigns(*doc);
        r.sheetsMode = c.sheetsMode;
        r.sheetCount = 3;
        r.labelCount = 5;
        r.keepTogether = c.keepTogether;
        const TPrintResult result = printer.Print(r);
        EXPECT_EQ(result.status, TPrintResult::Aborted);
        EXPECT_EQ(int(progress.labels.size()), c.labelsStarted);
        EXPECT_EQ(result.labels, c.labelsPainted);
        if (c.abortAtPoll > 0) {
            EXPECT_EQ(progress.polls, c.abortAtPoll);
        }
        EXPECT_EQ(target.Calls().last(), QStringLiteral("SetCopies 1"));
        EXPECT_TRUE(target.Calls().contains(QStringLiteral("Abort")));
        EXPECT_FALSE(target.Calls().contains(QStringLiteral("End")));
        EXPECT_FALSE(target.Calls().contains(QStringLiteral("NewPage")));
        EXPECT_EQ(progress.ended, 1);
        QString lfd;
        doc->Design(0).SearchTable().Lookup(QStringLiteral("lfdNr"), lfd);
        EXPECT_EQ(lfd, QStringLiteral("1"));
    }
}

// A printer error is not success: the closing steps run, the job is
// cancelled (no partial output) and the error comes back to be shown.
TEST(EtikettPrinter, PrinterErrorsEndTheJobAndAreReported)
{
    enum Fail { AtBegin, AtPage2, AtEnd };
    for (Fail f : {AtBegin, AtPage2, AtEnd}) {
        SCOPED_TRACE(int(f));
        StockShape def;
        def.w = 60;
        def.h = 40;
        def.across = 2;
        def.down = 2;
        auto doc = MakeDocument(def, 1);
        TRecordingPrintTarget target(20);
        target.FailBegin(f == AtBegin);
        target.FailAtPage(f == AtPage2 ? 2 : 0);
        target.FailEnd(f == AtEnd);
        TEtikettPrinter printer(*doc, target, 90);
        RecordingProgress progress;
        printer.SetProgress(&progress);
        TPrintRequest r = AllDesigns(*doc);
        r.labelCount = 6;
        const TPrintResult result = printer.Print(r);
        EXPECT_EQ(result.status, TPrintResult::Failed);
        EXPECT_EQ(result.message, target.ErrorText());
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_TRUE(target.Pages().empty());
        EXPECT_EQ(progress.ended, progress.started);
        if (f == AtPage2) {
            EXPECT_EQ(result.labels, 4);
            EXPECT_EQ(target.Calls().count(QStringLiteral("Abort")), 1);
        }
        QString lfd;
        doc->Design(0).SearchTable().Lookup(QStringLiteral("lfdNr"), lfd);
        EXPECT_EQ(lfd, QStringLiteral("1"));
    }
}

// One label per sheet: the driver's copies when it can make them and the
// design shows no counter; otherwise the program prints each copy, so the
// running number counts 1, 2, 3. The driver's copy count goes back to 1.
TEST(EtikettPrinter, SingleSheetCopies)
{
    struct Case {
        const char *name;
        int maxCopies;
        const char *text;
        int pages, driverCopies;
    };
    const Case cases[] = {
        {"driver copies, no counter", 99, "Titel", 1, 3},
        {"driver could, but {lfdNr} shows", 99, "Nr. {lfdNr}", 3, 1},
        {"driver could, but {GesNr} shows", 99, "von {gesnr}", 3, 1},
        {"driver cannot", 1, "Titel", 3, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StockShape def;
        def.w = 210;
        def.h = 297;
        def.across = def.down = 1;
        auto doc = MakeDocument(def, 1, QString::fromUtf8(c.text));
        TRecordingPrintTarget target(10);
        target.SetMaxCopies(c.maxCopies);
        TEtikettPrinter printer(*doc, target, 90);
        RecordingProgress progress;
        printer.SetProgress(&progress);
        TPrintRequest r = AllDesigns(*doc);
        r.copies = 3;
        const TPrintResult result = printer.Print(r);
        ASSERT_EQ(result.status, TPrintResult::Printed);
        ASSERT_EQ(int(target.Pages().size()), c.pages);
        EXPECT_EQ(target.PageCopies().front(), c.driverCopies);
        EXPECT_EQ(target.Calls().last(), QStringLiteral("SetCopies 1"));
        for (int i = 0; i < c.pages; ++i) {
            EXPECT_EQ(progress.labels[std::size_t(i)].lfdNr, QString::number(i + 1));
            EXPECT_EQ(progress.labels[std::size_t(i)].gesNr, QStringLiteral("3"));
        }
    }
}

// Landscape: rows and columns exchange, the correction turns with the
// driver's angle, and an asymmetric sheet turned by the user moves by its
// slack.
TEST(EtikettPrinter, LandscapeSetup)
{
    const StockShape def = LandscapeTwoByFive();
    auto doc = MakeDocument(def, 1);
    TRecordingPrintTarget target(20);
    TPrintRequest r = AllDesigns(*doc);
    r.correction = QPointF(2.0, -1.0);
    {
        TEtikettPrinter printer(*doc, target, 90);
        printer.Setup(r);
        EXPECT_EQ(printer.Cols(), 5);
        EXPECT_EQ(printer.Rows(), 2);
        EXPECT_EQ(printer.Correction(), QPointF(1.0, 2.0));
        // 210 - 20 - 180 - 5 = 5 and 297 - 40 - 250 - 12 = -5: off centre.
        EXPECT_TRUE(printer.Asymmetric());
        EXPECT_DOUBLE_EQ(printer.SlackX(), 5.0);
        EXPECT_DOUBLE_EQ(printer.SlackY(), -5.0);
        // Position 1 at the top right of the landscape page.
        EXPECT_EQ(printer.OriginOf(1), QPointF(297.0 - 70.0, 10.0));
        EXPECT_EQ(printer.OriginOf(2), QPointF(297.0 - 70.0, 10.0 + 95.0));
        EXPECT_EQ(printer.OriginOf(3), QPointF(297.0 - 70.0 - 53.0, 10.0));
        r.landscapeTurned = true;
        printer.Setup(r);
        EXPECT_EQ(printer.Correction(), QPointF(1.0 + 5.0, 2.0 + 5.0));
    }
    {
        TEtikettPrinter printer(*doc, target, 270);
        r.landscapeTurned = false;
        printer.Setup(r);
        EXPECT_EQ(printer.Correction(), QPointF(-1.0, -2.0));
        // Position 1 at the bottom left.
        EXPECT_EQ(printer.OriginOf(1), QPointF(20.0, 210.0 - 100.0));
        EXPECT_EQ(printer.OriginOf(2), QPointF(20.0, 210.0 - 100.0 - 95.0));
    }
}

} // namespace
