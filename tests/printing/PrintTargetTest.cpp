// The PDF print job: the stock's paper, nothing left behind by an aborted
// or failed job, failures reported.
#include "printing/TPdfPrintTarget.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

// The /MediaBox of every page, in points.
QList<QSizeF> MediaBoxes(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(f.readAll());
    QList<QSizeF> boxes;
    static const QRegularExpression re(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        boxes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return boxes;
}

double Pt(double mm)
{
    return mm / 25.4 * 72.0;
}

} // namespace

TEST(PdfPrintTarget, PagesTakeTheStocksPaperAndOrientation)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("seiten.pdf"));
    TPdfPrintTarget target;
    target.SetFileName(name);
    // A ring sheet's paper, not A4 and not the locale's Letter.
    target.SetPageSizeMM(QSizeF(215.9, 305.0));
    ASSERT_TRUE(target.Begin(QStringLiteral("Ravelin")));
    EXPECT_EQ(target.Dpi(), 600);
    EXPECT_EQ(target.Offsets(), QPoint(0, 0));
    // The painter's device is the whole page at 600 ppi.
    EXPECT_NEAR(target.PaintDevice()->width(), 215.9 / 25.4 * 600, 2);
    target.Painter()->drawRect(100, 100, 1000, 1000);
    target.SetOrientation(true);
    ASSERT_TRUE(target.NewPage());
    target.Painter()->drawLine(0, 0, 100, 100);
    QString error = QStringLiteral("unchanged");
    ASSERT_TRUE(target.End(&error));
    EXPECT_TRUE(error.isEmpty());

    const QList<QSizeF> boxes = MediaBoxes(name);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_NEAR(boxes[0].width(), Pt(215.9), 0.6);
    EXPECT_NEAR(boxes[0].height(), Pt(305.0), 0.6);
    EXPECT_NEAR(boxes[1].width(), Pt(305.0), 0.6);
    EXPECT_NEAR(boxes[1].height(), Pt(215.9), 0.6);
}

TEST(PdfPrintTarget, ResolutionChoiceAndBrokenPageSize)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a4.pdf"));
    TPdfPrintTarget target(1200, name);
    // A damaged stock's page size prints on A4 instead of failing.
    target.SetPageSizeMM(QSizeF(std::nan(""), -5));
    ASSERT_TRUE(target.Begin(QStringLiteral("Ravelin")));
    EXPECT_EQ(target.Dpi(), 1200);
    ASSERT_TRUE(target.End());
    const QList<QSizeF> boxes = MediaBoxes(name);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_NEAR(boxes[0].width(), Pt(210), 0.6);
    EXPECT_NEAR(boxes[0].height(), Pt(297), 0.6);
    // Only the offered resolutions.
    EXPECT_EQ(TPdfPrintTarget(72).Dpi(), 600);
}

TEST(PdfPrintTarget, AbortLeavesNoFileAndKeepsAnOldOne)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("neu.pdf"));
    {
        TPdfPrintTarget target(600, fresh);
        ASSERT_TRUE(target.Begin(QStringLiteral("Ravelin")));
        target.Painter()->drawRect(10, 10, 100, 100);
        target.Abort();
        EXPECT_TRUE(target.Aborted());
        EXPECT_FALSE(target.IsActive());
        EXPECT_EQ(target.Painter(), nullptr);
        EXPECT_FALSE(target.NewPage());
        EXPECT_FALSE(target.End()); // an aborted job did not print
    }
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()); // no temporary file either

    const QString old = dir.filePath(QStringLiteral("alt.pdf"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("alt");
    }
    {
        // A job destroyed while running counts as aborted.
        TPdfPrintTarget target(600, old);
        ASSERT_TRUE(target.Begin(QStringLiteral("Ravelin")));
        target.Painter()->drawRect(10, 10, 100, 100);
    }
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("alt"));
}

TEST(PdfPrintTarget, FailuresAreReported)
{
    QTemporaryDir dir;
    // No name, a folder that is not there: Begin fails with a text.
    TPdfPrintTarget unnamed;
    EXPECT_FALSE(unnamed.Begin(QStringLiteral("Ravelin")));
    EXPECT_FALSE(unnamed.ErrorText().isEmpty());
    TPdfPrintTarget missing(600, dir.filePath(QStringLiteral("fehlt/x.pdf")));
    EXPECT_FALSE(missing.Begin(QStringLiteral("Ravelin")));
    EXPECT_TRUE(missing.ErrorText().startsWith(QStringLiteral("Die PDF-Datei ")))
        << qPrintable(missing.ErrorText());
    EXPECT_EQ(missing.Painter(), nullptr);

    // A disk that fills up while the file is written: End reports it and
    // nothing is left.
    const QString full = dir.filePath(QStringLiteral("voll.pdf"));
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 2000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    TPdfPrintTarget target(600, full);
    const bool begun = target.Begin(QStringLiteral("Ravelin"));
    bool ended = true;
    QString error;
    if (begun) {
        for (int page = 0; page < 20; ++page) {
            for (int i = 0; i < 200; ++i)
                target.Painter()->drawText(50 + i, 100 + 20 * i,
                                           QStringLiteral("Zeile %1 auf Seite %2").arg(i).arg(page));
            target.NewPage();
        }
        ended = target.End(&error);
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    ASSERT_TRUE(begun) << qPrintable(target.ErrorText());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Die PDF-Datei "))) << qPrintable(error);
    EXPECT_FALSE(QFile::exists(full));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}
