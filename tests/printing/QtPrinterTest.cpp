// The job on a QPrinter, tried without a print server: a QPrinter writing
// a PDF file runs the same job code as a CUPS queue (paper, orientation,
// offsets from the printable area, copies, pages, abort).
#include "printing/dialogs/CupsQueue.h"
#include "printing/dialogs/TQtPrinter.h"

#include "TestSupport.h"

#include <QFile>
#include <QMap>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

std::unique_ptr<QPrinter> PdfPrinter(const QString &fileName, const QMarginsF &marginsMM)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(fileName);
    printer->setPageMargins(marginsMM, QPageLayout::Millimeter);
    return printer;
}

// pdfinfo's page sizes (points) and the title.
struct PdfFacts {
    QList<QSizeF> pages;
    QString title;
};

PdfFacts Facts(const QString &fileName)
{
    QProcess p;
    p.start(FindTool(QStringLiteral("pdfinfo")), {QStringLiteral("-f"), QStringLiteral("1"),
                                                  QStringLiteral("-l"), QStringLiteral("99"), fileName});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    PdfFacts facts;
    static const QRegularExpression size(QStringLiteral("Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    for (auto it = size.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        facts.pages << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    static const QRegularExpression title(QStringLiteral("Title:\\s+(.*)\\n"));
    facts.title = title.match(out).captured(1).trimmed();
    return facts;
}

double Pt(double mm)
{
    return mm / 25.4 * 72.0;
}

} // namespace

TEST(QtPrintTarget, JobTakesPaperOrientationOffsetsAndCopies)
{
    RAVELIN_REQUIRE_TOOL(pdfinfo, "pdfinfo");
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("druck.pdf"));
    const auto printer = PdfPrinter(name, QMarginsF(5, 8, 6, 9));
    TQtPrintTarget job(*printer);
    // A stock's paper, neither A4 nor the locale's Letter.
    job.SetPageSizeMM(QSizeF(100.0, 150.0));
    job.SetOrientation(true);
    EXPECT_TRUE(job.Landscape());
    // A PDF file holds one copy; the count is still handed to the device.
    EXPECT_EQ(job.MaxCopies(), 1);
    job.SetCopies(3);
    EXPECT_EQ(printer->copyCount(), 3);
    job.SetCopies(1000);
    EXPECT_EQ(printer->copyCount(), 99);
    job.SetCopies(1);

    ASSERT_TRUE(job.Begin(QStringLiteral("Etiketten")));
    EXPECT_FALSE(job.Begin(QStringLiteral("noch einer")));
    EXPECT_FALSE(job.ErrorText().isEmpty());
    EXPECT_TRUE(job.IsActive());
    const int dpi = job.Dpi();
    EXPECT_EQ(dpi, 1200);
    // The painter's origin is the printable area's corner: the offsets are
    // the left and top margins (landscape: the page turned, the margins
    // with it).
    const QPoint offsets = job.Offsets();
    // (Qt keeps the margins in whole points.)
    const QMarginsF m = printer->pageLayout().margins(QPageLayout::Point);
    EXPECT_NEAR(offsets.x(), m.left() / 72.0 * dpi, 1.0);
    EXPECT_NEAR(offsets.y(), m.top() / 72.0 * dpi, 1.0);
    EXPECT_NEAR(m.left(), 5.0 / 25.4 * 72.0, 0.5);
    EXPECT_NEAR(m.top(), 8.0 / 25.4 * 72.0, 0.5);
    EXPECT_GT(offsets.x(), 0);
    EXPECT_GT(offsets.y(), 0);
    ASSERT_NE(job.Painter(), nullptr);
    job.Painter()->drawRect(0, 0, 600, 600);
    job.SetOrientation(false);
    ASSERT_TRUE(job.NewPage());
    job.Painter()->drawLine(0, 0, 600, 600);
    QString error = QStringLiteral("unchanged");
    ASSERT_TRUE(job.End(&error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(job.IsActive());
    EXPECT_EQ(job.Painter(), nullptr);

    const PdfFacts facts = Facts(name);
    ASSERT_EQ(facts.pages.size(), 2);
    EXPECT_NEAR(facts.pages[0].width(), Pt(150), 1.0);
    EXPECT_NEAR(facts.pages[0].height(), Pt(100), 1.0);
    EXPECT_NEAR(facts.pages[1].width(), Pt(100), 1.0);
    EXPECT_NEAR(facts.pages[1].height(), Pt(150), 1.0);
    EXPECT_EQ(facts.title, QStringLiteral("Etiketten"));
}

TEST(QtPrintTarget, AbortedJobLeavesNoFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("abbruch.pdf"));
    const auto printer = PdfPrinter(name, QMarginsF(5, 5, 5, 5));
    {
        TQtPrintTarget job(*printer);
        ASSERT_TRUE(job.Begin(QStringLiteral("Abbruch")));
        job.Painter()->drawRect(0, 0, 600, 600);
        ASSERT_TRUE(job.NewPage());
        job.Abort();
        EXPECT_TRUE(job.Aborted());
        EXPECT_FALSE(job.IsActive());
        QString error;
        EXPECT_FALSE(job.End(&error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(name));
    }
    // A job given up by being destroyed while it runs: aborted too.
    {
        TQtPrintTarget job(*printer);
        ASSERT_TRUE(job.Begin(QStringLiteral("verlassen")));
        job.Painter()->drawRect(0, 0, 600, 600);
    }
    EXPECT_FALSE(QFile::exists(name));
    // Nothing begun: End reports that there is no job.
    TQtPrintTarget idle(*printer);
    QString error;
    EXPECT_FALSE(idle.End(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(QtPrinter, DeviceSettingsBordersAndJobsOfAPrinter)
{
    RAVELIN_REQUIRE_TOOL(pdfinfo, "pdfinfo");
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("drucker.pdf"));
    TQtPrinter printer(QPrinterInfo(), PdfPrinter(name, QMarginsF(4, 6, 7, 9)));
    // No queue behind it: not valid, no names; the device still answers.
    EXPECT_FALSE(printer.IsValid());
    EXPECT_TRUE(printer.DeviceName().isEmpty());
    EXPECT_EQ(printer.Dpi(), 1200);
    EXPECT_EQ(printer.MaxCopies(), 1);

    // The unreachable border follows the paper and the orientation; asking
    // leaves the device's own page as it was.
    const QPageLayout before = printer.Device().pageLayout();
    const QMarginsF portrait = printer.NonPrintableMM(QSizeF(100, 150), false);
    EXPECT_NEAR(portrait.left(), 4, 0.1);
    EXPECT_NEAR(portrait.top(), 6, 0.1);
    EXPECT_NEAR(portrait.right(), 7, 0.1);
    EXPECT_NEAR(portrait.bottom(), 9, 0.1);
    EXPECT_TRUE(printer.Device().pageLayout().isEquivalentTo(before));
    EXPECT_EQ(printer.Device().pageLayout().orientation(), before.orientation());

    // Settings saved, changed and restored (a cancelled dialog).
    const auto saved = printer.SaveDeviceSettings();
    printer.SetLandscape(true);
    printer.Device().setCopyCount(5);
    EXPECT_TRUE(printer.Landscape());
    printer.RestoreDeviceSettings(*saved);
    EXPECT_FALSE(printer.Landscape());
    EXPECT_EQ(printer.Device().copyCount(), 1);

    // Its jobs print on its device.
    auto job = printer.CreateTarget();
    job->SetPageSizeMM(QSizeF(100, 150));
    ASSERT_TRUE(job->Begin(QStringLiteral("Testdruck")));
    job->Painter()->drawRect(0, 0, 100, 100);
    ASSERT_TRUE(job->End());
    EXPECT_EQ(Facts(name).pages.size(), 1);
}

TEST(CupsJobOptions, LabelSheetsAreNeverSeveralPerPageNorScaled)
{
    const CupsQueue::Options page{{QStringLiteral("media"), QStringLiteral("A4")},
                                  {QStringLiteral("sides"), QStringLiteral("one-sided")}};
    // What the printer dialogs may have left on the device: pages per sheet,
    // fitting, another paper, and a driver option that must pass.
    const QStringList chosen{QStringLiteral("number-up"),
                             QStringLiteral("2"),
                             QStringLiteral("number-up-layout"),
                             QStringLiteral("btlr"),
                             QStringLiteral("fit-to-page"),
                             QStringLiteral("true"),
                             QStringLiteral("print-scaling"),
                             QStringLiteral("fit"),
                             QStringLiteral("scaling"),
                             QStringLiteral("80"),
                             QStringLiteral("media"),
                             QStringLiteral("Letter"),
                             QStringLiteral("ColorModel"),
                             QStringLiteral("Gray")};
    const CupsQueue::Options options = CupsQueue::SheetOptions(page, chosen);
    QMap<QString, QStringList> byName;
    for (const auto &[name, value] : options)
        byName[name] << value;
    EXPECT_EQ(byName.value(QStringLiteral("number-up")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(byName.value(QStringLiteral("print-scaling")), QStringList{QStringLiteral("none")});
    EXPECT_EQ(byName.value(QStringLiteral("media")), QStringList{QStringLiteral("A4")});
    EXPECT_EQ(byName.value(QStringLiteral("ColorModel")), QStringList{QStringLiteral("Gray")});
    EXPECT_EQ(byName.value(QStringLiteral("sides")), QStringList{QStringLiteral("one-sided")});
    for (const char *gone : {"number-up-layout", "fit-to-page", "scaling"})
        EXPECT_FALSE(byName.contains(QString::fromLatin1(gone))) << gone;
    // An odd list (a broken option pair) loses only the incomplete pair.
    EXPECT_EQ(CupsQueue::SheetOptions({}, {QStringLiteral("ColorModel")}).size(), 2);
}

TEST(QtPrinter, LandscapeBorderTurnsWithTheLandscapeAngle)
{
    QTemporaryDir dir;
    TQtPrinter printer(QPrinterInfo(),
                       PdfPrinter(dir.filePath(QStringLiteral("x.pdf")), QMarginsF(4, 6, 7, 9)));
    const QMarginsF landscape = printer.NonPrintableMM(QSizeF(100, 150), true);
    // 90 degrees (the default): the portrait's right edge is the top.
    EXPECT_NEAR(landscape.left(), 6, 0.1);
    EXPECT_NEAR(landscape.top(), 7, 0.1);
    EXPECT_NEAR(landscape.right(), 9, 0.1);
    EXPECT_NEAR(landscape.bottom(), 4, 0.1);
}
