// Printing on a real print server: each test starts a private cupsd (its own
// folder for configuration, spool and logs, listening only on a socket in
// that folder, no network) with queues made from small PPDs of our own, one
// with a non-printable border and one without. The queues write what they
// get to files (the server's file device, after its pdftopdf filter, so
// "several pages per sheet" would show in the output).
//
// The program side runs in a child process of this test binary: CUPS_SERVER
// must be set before Qt's print support reads it, so the child starts with
// it in its environment. The child tests are named DISABLED_CupsChild so a
// normal run leaves them out; CupsIntegration runs each one by name.
#include "../printing/EtikettPrinterTestSupport.h"
#include "TestSupport.h"
#include "editor/ChildPrinterBorder.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/CupsQueue.h"
#include "printing/dialogs/PrintCommand.h"
#include "printing/dialogs/PrinterCommands.h"
#include "printing/dialogs/TDlgDruckauswahl.h"
#include "printing/dialogs/TDlgSelPrinter.h"
#include "printing/dialogs/TQtPrinter.h"
#include "printing/dialogs/TZKDruckDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QLocalSocket>
#include <QPageSetupDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace {

// --- tools ---------------------------------------------------------------------

QString Tool(const char *name)
{
    // Looks in PATH first, then in /usr/sbin and /sbin, where cupsd and lpadmin may lie outside a
    // user's PATH. An empty result means the tool was not found, and callers test for that.
    QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(QString::fromLatin1(name),
                                              {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return path;
}

// Runs a tool to its end; its output (both channels) in *output.
bool Run(const QString &program, const QStringList &args, QString *output = nullptr)
{
    QProcess p;
    // Both channels are merged, so *output holds error and normal output in the order they were
    // written.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool finished = p.waitForFinished(60000);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    // Success needs all three: finishing within 60 s, a normal exit and exit code 0. The output is
    // read even when the run failed, so callers can show it.
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A PPD of a PostScript-free printer that takes the PDF the server's
// pdftopdf filter makes (the filter applies number-up and scaling) as it is.
// The border is given in millimetres (left, top, right, bottom), A4 and
// Letter both carry it.
QByteArray Ppd(const char *model, const QMarginsF &borderMM)
{
    // Converts millimetres to PostScript points: 5 mm gives 5 / 25.4 * 72 = 14.17.
    auto pt = [](double mm) { return QByteArray::number(mm / 25.4 * 72.0, 'f', 2); };
    // A PPD ImageableArea lists lower-left x, lower-left y, upper-right x and upper-right y in
    // points. For A4 with kRandBorder (5, 15, 12, 8 mm) this gives 14.17 22.68 560.98 799.48,
    // since 595 - 34.02 = 560.98 and 842 - 42.52 = 799.48.
    auto area = [&](double w, double h) {
        return pt(borderMM.left()) + ' ' + pt(borderMM.bottom()) + ' ' +
               QByteArray::number(w - borderMM.right() / 25.4 * 72.0, 'f', 2) + ' ' +
               QByteArray::number(h - borderMM.top() / 25.4 * 72.0, 'f', 2);
    };
    QByteArray ppd = "*PPD-Adobe: \"4.3\"\n"
                     "*FormatVersion: \"4.3\"\n"
                     "*FileVersion: \"1.0\"\n"
                     "*LanguageVersion: English\n"
                     "*LanguageEncoding: ISOLatin1\n"
                     "*PCFileName: \"RVTEST.PPD\"\n"
                     "*Manufacturer: \"Ravelin Test\"\n"
                     "*Product: \"(@)\"\n"
                     "*ModelName: \"@\"\n"
                     "*ShortNickName: \"@\"\n"
                     "*NickName: \"@\"\n"
                     "*PSVersion: \"(3010.000) 0\"\n"
                     "*LanguageLevel: \"3\"\n"
                     "*ColorDevice: True\n"
                     "*DefaultColorSpace: RGB\n"
                     "*FileSystem: False\n"
                     "*Throughput: \"1\"\n"
                     "*LandscapeOrientation: Plus90\n"
                     "*TTRasterizer: Type42\n"
                     "*cupsFilter2: \"application/vnd.cups-pdf application/pdf 0 -\"\n"
                     "*OpenUI *PageSize/Media Size: PickOne\n"
                     "*OrderDependency: 10 AnySetup *PageSize\n"
                     "*DefaultPageSize: A4\n"
                     "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                     "*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
                     "*CloseUI: *PageSize\n"
                     "*OpenUI *PageRegion/Media Size: PickOne\n"
                     "*OrderDependency: 10 AnySetup *PageRegion\n"
                     "*DefaultPageRegion: A4\n"
                     "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                     "*PageRegion Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
                     "*CloseUI: *PageRegion\n"
                     "*DefaultImageableArea: A4\n"
                     "*ImageableArea A4/A4: \"A4AREA\"\n"
                     "*ImageableArea Letter/US Letter: \"LETTERAREA\"\n"
                     "*DefaultPaperDimension: A4\n"
                     "*PaperDimension A4/A4: \"595 842\"\n"
                     "*PaperDimension Letter/US Letter: \"612 792\"\n";
    // Fills the placeholders: every @ becomes the model name, and each area marker becomes the
    // computed imageable area of its paper.
    ppd.replace("@", model);
    ppd.replace("A4AREA", area(595, 842));
    ppd.replace("LETTERAREA", area(612, 792));
    return ppd;
}

// The borders of the two test queues.
const QMarginsF kRandBorder(5, 15, 12, 8);

// --- the private server ------------------------------------------------------------

class PrivateCups {
public:
    ~PrivateCups() { Stop(); }

    // Writes the configuration and the PPDs, starts cupsd and waits until it
    // answers. false with the reason.
    bool Start(QString *why)
    {
        // Both tools are looked up first. A missing one yields a reason containing "missing",
        // which SetUp turns into a failure instead of a skip.
        m_cupsd = Tool("cupsd");
        m_lpadmin = Tool("lpadmin");
        if (m_cupsd.isEmpty() || m_lpadmin.isEmpty()) {
            *why = QStringLiteral(
                "cupsd or lpadmin is missing (packages cups, cups-client): run scripts/setup-deps");
            return false;
        }
        if (!m_dir.isValid()) {
            *why = QStringLiteral("no temporary folder");
            return false;
        }
        const QDir d(m_dir.path());
        // Creates the folders that cups-files.conf below names for state, cache, spool, temporary
        // files and logs, plus ppd for the PPDs and out for the queues' files.
        for (const char *sub : {"spool", "spool/tmp", "log", "cache", "state", "ppd", "out"})
            d.mkpath(QString::fromLatin1(sub));
        // The server's filters run as its own user: they must reach the spool.
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        // The top folder gets traversal rights for everyone; without them the server's user could
        // not reach anything inside it.
        QFile::setPermissions(d.path(), open);
        // out and spool/tmp are also writable for all, since the file device and the filters write
        // there as the server's user.
        QFile::setPermissions(d.filePath(QStringLiteral("out")),
                              open | QFile::WriteGroup | QFile::WriteOther);
        QFile::setPermissions(d.filePath(QStringLiteral("spool/tmp")),
                              open | QFile::WriteGroup | QFile::WriteOther);

        // As root the server runs as lp. Otherwise it gets the test's own user and group, since a
        // process without root cannot change to another user; lp stays when a lookup fails.
        QString user = QStringLiteral("lp"), groupName = QStringLiteral("lp");
        if (geteuid() != 0) {
            if (const passwd *pw = getpwuid(geteuid()))
                user = QString::fromLocal8Bit(pw->pw_name);
            if (const struct group *gr = getgrgid(getegid()))
                groupName = QString::fromLocal8Bit(gr->gr_name);
        }
        const QString base = d.path();
        // The server listens only on the socket in the folder, with browsing and the web interface
        // off and every request allowed without authentication. PreserveJobHistory keeps finished
        // jobs listed, which FinishedJobs relies on.
        Write(QStringLiteral("cupsd.conf"),
              QStringLiteral(
                  "Listen %1/cups.sock\n"
                  "Browsing Off\n"
                  "BrowseLocalProtocols none\n"
                  "DefaultAuthType None\n"
                  "WebInterface No\n"
                  "LogLevel info\n"
                  "PreserveJobHistory Yes\n"
                  "PreserveJobFiles No\n"
                  "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                  "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n")
                  .arg(base)
                  .toUtf8());
        Write(QStringLiteral("cups-files.conf"), QStringLiteral("FileDevice Yes\n"
                                                                "Printcap %1/printcap\n"
                                                                "ServerRoot %1\n"
                                                                "StateDir %1/state\n"
                                                                "CacheDir %1/cache\n"
                                                                "RequestRoot %1/spool\n"
                                                                "TempDir %1/spool/tmp\n"
                                                                "AccessLog %1/log/access_log\n"
                                                                "ErrorLog %1/log/error_log\n"
                                                                "PageLog %1/log/page_log\n"
                                                                "User %2\n"
                                                                "Group %3\n")
                                                     .arg(base, user, groupName)
                                                     .toUtf8());
        Write(QStringLiteral("ppd/rand.ppd"), Ppd("Ravelin Rand", kRandBorder));
        Write(QStringLiteral("ppd/randlos.ppd"), Ppd("Ravelin Randlos", QMarginsF()));

        m_server.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground, so it stays the child process that m_server can stop;
        // -c and -s name the two files written above.
        m_server.start(m_cupsd,
                       {QStringLiteral("-f"), QStringLiteral("-c"), d.filePath(QStringLiteral("cupsd.conf")),
                        QStringLiteral("-s"), d.filePath(QStringLiteral("cups-files.conf"))});
        if (!m_server.waitForStarted(10000)) {
            *why = QStringLiteral("cupsd does not start: ") + m_server.errorString();
            return false;
        }
        // Polls for up to 20 s. A server that has exited fails at once with its output and log;
        // otherwise each round tries a 200 ms connect to its socket and then pauses 100 ms.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            if (m_server.state() != QProcess::Running) {
                *why = QStringLiteral("cupsd stopped at once: ") +
                       QString::fromLocal8Bit(m_server.readAll()) + Log();
                return false;
            }
            QLocalSocket probe;
            probe.connectToServer(Server());
            if (probe.waitForConnected(200))
                return true;
            QThread::msleep(100);
        }
        *why = QStringLiteral("cupsd does not answer on its socket: ") + Log();
        return false;
    }

    void Stop()
    {
        // Returns at once when nothing runs, so a second call, as the destructor makes, does
        // nothing.
        if (m_server.state() == QProcess::NotRunning)
            return;
        // Sends SIGTERM first; a kill follows only when the server has not exited within 10 s.
        m_server.terminate();
        if (!m_server.waitForFinished(10000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

    // The same path that the Listen line of cupsd.conf names.
    QString Server() const { return m_dir.filePath(QStringLiteral("cups.sock")); }
    QString Folder() const { return m_dir.path(); }
    // Passed to the child, which stops the server itself in LostQueueAndStoppedServerAreReported.
    qint64 Pid() const { return m_server.processId(); }
    QString Log() const
    {
        QFile f(m_dir.filePath(QStringLiteral("log/error_log")));
        // Returns the last 3000 bytes of error_log, or an empty string when the file cannot be
        // opened.
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(3000)) : QString();
    }

    // Environment for the tools and the child: this server only.
    QProcessEnvironment Environment() const
    {
        // CUPS_SERVER points lpadmin and the program's print support at this socket. PRINTER and
        // LPDEST are dropped so that no default destination from the user's session reaches the
        // test.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), Server());
        env.insert(QStringLiteral("RAVELIN_CUPS_DIR"), Folder());
        env.insert(QStringLiteral("RAVELIN_CUPSD_PID"), QString::number(Pid()));
        env.remove(QStringLiteral("PRINTER"));
        env.remove(QStringLiteral("LPDEST"));
        return env;
    }

private:
    void Write(const QString &name, const QByteArray &data)
    {
        QFile f(m_dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(data);
    }

    // Stop in the destructor runs before any member is destroyed, and m_dir, declared first, goes
    // last. So the server has ended before its folder is removed.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/rvcups-XXXXXX")};
    QProcess m_server;
    QString m_cupsd, m_lpadmin;
};

// --- inside the child: the server's folder and queues -------------------------------

QString CupsDir()
{
    // Set by the parent through Environment() and empty in a normal run, which the child's SetUp
    // rejects.
    return qEnvironmentVariable("RAVELIN_CUPS_DIR");
}

QString OutputOf(const QString &queue)
{
    // The file each queue's device writes to, such as <folder>/out/Randlos.pdf for Randlos.
    return CupsDir() + QStringLiteral("/out/") + queue + QStringLiteral(".pdf");
}

// lpadmin against the server in CUPS_SERVER: a queue from one of the PPDs
// ("rand", "randlos") writing to out/<queue>.pdf, or removed.
bool AddQueue(const QString &queue, const QString &ppd, QString *output)
{
    return Run(Tool("lpadmin"),
               {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file://") + OutputOf(queue), QStringLiteral("-P"),
                CupsDir() + QStringLiteral("/ppd/") + ppd + QStringLiteral(".ppd")},
               output);
}

bool RemoveQueue(const QString &queue, QString *output)
{
    // -x deletes the queue from the server.
    return Run(Tool("lpadmin"), {QStringLiteral("-x"), queue}, output);
}

// The first window of type T that shows up gets `drive`; the caller then
// runs the code that opens it (a dialog's exec).
template <typename T> void WhenShown(std::function<void(T &)> drive)
{
    // A heap timer polls the top-level widgets every 20 ms, so it keeps running inside a dialog's
    // modal event loop and must be set up before that loop starts. On the first visible T it
    // stops, schedules its own deletion and calls drive once.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, drive] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<T *>(w); dialog && dialog->isVisible()) {
                timer->stop();
                timer->deleteLater();
                drive(*dialog);
                return;
            }
        }
    });
    timer->start();
}

// "Drucken" on the label sheet selection, after `before` ran.
void PressPrint(std::function<void()> before = {})
{
    // before runs while the dialog is open, which is how the tests remove a queue or stop the
    // server at that moment. Next is clicked until it hides, then Print is clicked.
    WhenShown<TDlgDruckauswahl>([before](TDlgDruckauswahl &dialog) {
        if (before)
            before();
        while (dialog.NextButton()->isVisible())
            dialog.NextButton()->click();
        dialog.PrintButton()->click();
    });
}

// A sheet of 2 x 4 labels of 80 x 50 mm, 20 mm from the left and 30 mm from
// the top, 10 mm apart: label 1 is a frame from (20, 30) to (100, 80) mm.
std::unique_ptr<TDocument> SheetDocument()
{
    StockShape shape;
    shape.w = 80;
    shape.h = 50;
    shape.left = 20;
    shape.top = 30;
    shape.gapX = 10;
    shape.gapY = 10;
    shape.across = 2;
    shape.down = 4;
    // The page is set to A4 (210 x 297 mm); label 2 would then start 20 + 80 + 10 = 110 mm from
    // the left. The file name has non-ASCII letters and lies in the server folder. Its name
    // without the folder is the job title checked later.
    auto doc = MakeDocument(shape, 1, QString());
    doc->Stock().SetPageWidth(210);
    doc->Stock().SetPageHeight(297);
    doc->SetFileName(QDir(CupsDir()).filePath(QStringLiteral("Etikett Ölmühle.rvn")));
    return doc;
}

// Waits until the server has finished every job of the queue.
QList<CupsQueue::Job> FinishedJobs(const QString &queue)
{
    QElapsedTimer clock;
    clock.start();
    QList<CupsQueue::Job> jobs;
    // Polls every 100 ms for up to 30 s until the queue lists at least one job and every job is
    // finished. On timeout the last list is returned anyway, and the caller's checks on size and
    // state report the failure.
    while (clock.elapsed() < 30000) {
        jobs = CupsQueue::Jobs(queue);
        const bool done = !jobs.isEmpty() && std::all_of(jobs.begin(), jobs.end(),
                                                         [](const CupsQueue::Job &j) { return j.finished; });
        if (done)
            return jobs;
        QThread::msleep(100);
    }
    return jobs;
}

// The box of dark pixels of the first page, in millimetres.
QRectF InkBoxMM(const QString &pdf)
{
    const QString base = QDir(CupsDir()).filePath(QStringLiteral("ink"));
    // At 72 dpi one pixel is one point. -singlefile renders only the first page, to
    // <folder>/ink.png, and a failed render gives an empty rectangle.
    if (!Run(Tool("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"),
                                QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, base}))
        return {};
    const QImage image(base + QStringLiteral(".png"));
    QRect box;
    // Any pixel darker than grey 200 counts as ink, and the box is the union of all such pixels.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    const double mm = 25.4 / 72.0;
    // Converts pixels to millimetres: a box starting at x = 57 starts at 57 * 25.4 / 72 = 20.1 mm.
    return QRectF(box.left() * mm, box.top() * mm, (box.width()) * mm, (box.height()) * mm);
}

QString PdfInfo(const QString &pdf)
{
    QString out;
    // Returns pdfinfo's output whether or not the run succeeded; the tests match it with regular
    // expressions.
    Run(Tool("pdfinfo"), {pdf}, &out);
    return out;
}

} // namespace

// --- run by the parent, one child each -------------------------------------------------

class CupsIntegration : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"pdfinfo", "pdftoppm"})
            ASSERT_FALSE(Tool(tool).isEmpty())
                << tool << " (poppler-utils) is missing: run scripts/setup-deps";
        QString why;
        // A server that cannot start makes the test skip, unless RAVELIN_REQUIRE_TOOLS is 1 or the
        // reason says a tool is missing; in those cases the test fails.
        if (!m_cups.Start(&why)) {
            if (qEnvironmentVariableIntValue("RAVELIN_REQUIRE_TOOLS") == 1 ||
                why.contains(QLatin1String("missing")))
                FAIL() << "the private cupsd cannot run: " << why.toStdString();
            GTEST_SKIP() << "the private cupsd cannot run here: " << why.toStdString();
        }
        const QProcessEnvironment env = m_cups.Environment();
        // Rand and Weg share the bordered PPD, and Randlos has no border. Weg exists only to be
        // removed during LostQueueAndStoppedServerAreReported.
        for (const auto &[queue, ppd] :
             {std::pair{"Rand", "rand"}, std::pair{"Randlos", "randlos"}, std::pair{"Weg", "rand"}}) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.setProcessChannelMode(QProcess::MergedChannels);
            const QString dir = m_cups.Folder();
            p.start(
                Tool("lpadmin"),
                {QStringLiteral("-p"), QString::fromLatin1(queue), QStringLiteral("-E"), QStringLiteral("-v"),
                 QStringLiteral("file://%1/out/%2.pdf").arg(dir, QString::fromLatin1(queue)),
                 QStringLiteral("-P"), QStringLiteral("%1/ppd/%2.ppd").arg(dir, QString::fromLatin1(ppd))});
            // A queue that lpadmin rejects fails the test, showing lpadmin's output and the server
            // log.
            ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0)
                << "lpadmin: " << p.readAll().toStdString() << m_cups.Log().toStdString();
        }
    }

    // Runs DISABLED_CupsChild.<name> in a child process against this server.
    void RunChild(const char *name)
    {
        QProcess child;
        child.setProcessEnvironment(m_cups.Environment());
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Runs the same binary, filtered to one child test. --gtest_also_run_disabled_tests is
        // needed because the DISABLED_ prefix would otherwise hide that test.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=DISABLED_CupsChild.") + QString::fromLatin1(name)});
        ASSERT_TRUE(child.waitForFinished(240000)) << "the child does not finish";
        const QString out = QString::fromLocal8Bit(child.readAll());
        // A failing child shows its whole output and the tail of the cupsd log.
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << "\n--- cupsd log ---\n"
                                       << m_cups.Log().toStdString();
        // A filter that matched nothing would pass without testing anything.
        EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test."))) << out.toStdString();
    }

    // gtest builds a new fixture for each test, so each test gets its own server folder and
    // freshly made queues.
    PrivateCups m_cups;
};

// Each parent test only runs the child test of the same name.
TEST_F(CupsIntegration, LabelSheetPrintsOneToOneUnderTheDocumentsName)
{
    RunChild("LabelSheetPrintsOneToOneUnderTheDocumentsName");
}

TEST_F(CupsIntegration, LostQueueAndStoppedServerAreReported)
{
    RunChild("LostQueueAndStoppedServerAreReported");
}

TEST_F(CupsIntegration, PrinterDialogsListTheQueuesOfNow)
{
    RunChild("PrinterDialogsListTheQueuesOfNow");
}

TEST_F(CupsIntegration, MarginGuideIsTheQueuesImageableArea)
{
    RunChild("MarginGuideIsTheQueuesImageableArea");
}

// --- the child's side: the program on the private server ------------------------------

class DISABLED_CupsChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Outside a child RAVELIN_CUPS_DIR is unset, so the test refuses to run.
        ASSERT_FALSE(CupsDir().isEmpty()) << "runs only as a child of CupsIntegration";
        InstallPrinterSupport();
        TPrinterSupport::ResetInstance(std::make_unique<TQtPrinterSource>());
    }
    void TearDown() override
    {
        // Clears the border query and frees printer support, so nothing that a test set stays
        // behind.
        ChildPrinterBorder::SetQuery({});
        TPrinterSupport::Free();
    }
    TPrinterSupport &ps() { return TPrinterSupport::Instance(); }
    // Records messages and questions instead of showing them; the tests read them through
    // scripted.ui.
    ScopedScriptedUi scripted;
};

TEST_F(DISABLED_CupsChild, LabelSheetPrintsOneToOneUnderTheDocumentsName)
{
    // On failure the printer names that were found are listed.
    ASSERT_TRUE(ps().SelectPrinter(QStringLiteral("Randlos")))
        << ps().PrinterNames().join(u',').toStdString();
    // "Seiten pro Blatt: 2 (2x1)" in the printer's own settings.
    WhenShown<QPageSetupDialog>([](QPageSetupDialog &dialog) {
        // The combo is found by its object name, and the item whose text begins with "2 " is
        // chosen. Without the combo the dialog is accepted unchanged, and the check below fails.
        auto *perSheet = dialog.findChild<QComboBox *>(QStringLiteral("pagesPerSheetCombo"));
        if (perSheet) {
            for (int i = 0; i < perSheet->count(); ++i)
                if (perSheet->itemText(i).startsWith(QLatin1String("2 ")))
                    perSheet->setCurrentIndex(i);
        }
        dialog.accept();
    });
    // The driver for the page setup dialog was armed before this call, which opens that dialog.
    ASSERT_TRUE(ShowPrinterProperties(nullptr));
    auto &queue = dynamic_cast<TQtPrinter &>(ps().Current());
    const QStringList chosen =
        queue.Device().printEngine()->property(QPrintEngine::PrintEnginePropertyKey(0xfe00)).toStringList();
    // The chosen options come back as a string list in which both "number-up" and "2" must appear.
    ASSERT_TRUE(chosen.contains(QStringLiteral("number-up")) && chosen.contains(QStringLiteral("2")))
        << "the dialog did not choose two pages per sheet: " << chosen.join(u',').toStdString();

    auto doc = SheetDocument();
    // Armed first, since PrintDocument blocks in the label sheet dialog's event loop.
    PressPrint();
    PrintDocument(nullptr, *doc);
    EXPECT_TRUE(scripted.ui.Messages().isEmpty()) << scripted.ui.Messages().join(u'\n').toStdString();

    const QList<CupsQueue::Job> jobs = FinishedJobs(QStringLiteral("Randlos"));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs.first().completed);
    // The job title is the document's file name without its folder, umlauts included.
    EXPECT_EQ(jobs.first().title, QStringLiteral("Etikett Ölmühle.rvn"));

    // What the printer got: one A4 page, upright, label 1 at 1:1 where the
    // stock puts it.
    const QString info = PdfInfo(OutputOf(QStringLiteral("Randlos")));
    // Two pages per sheet were chosen. A page shrunk or turned by number-up would still fail the
    // size, rotation and ink checks below.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    // A height of either 841 or 842 points is accepted, with optional decimals.
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page rot:\\s+0\\n")))) << info.toStdString();
    const QRectF ink = InkBoxMM(OutputOf(QStringLiteral("Randlos")));
    // A 1 mm tolerance is under 3 pixels at 72 dpi, since 1 mm is 2.83 px.
    EXPECT_NEAR(ink.left(), 20, 1.0);
    EXPECT_NEAR(ink.top(), 30, 1.0);
    EXPECT_NEAR(ink.width(), 80, 1.0);
    EXPECT_NEAR(ink.height(), 50, 1.0);
}

TEST_F(DISABLED_CupsChild, LostQueueAndStoppedServerAreReported)
{
    // The queue goes while the print dialog is open.
    ASSERT_TRUE(ps().SelectPrinter(QStringLiteral("Weg")));
    auto doc = SheetDocument();
    QString lpadmin;
    // The queue is removed while the dialog is open, after the program has already chosen it.
    // lpadmin's output is shown if the check below fails.
    PressPrint([&lpadmin] { RemoveQueue(QStringLiteral("Weg"), &lpadmin); });
    PrintDocument(nullptr, *doc);
    // Expects exactly one message, of kind Error, naming the queue and the reason.
    ASSERT_EQ(scripted.ui.Messages().size(), 1) << lpadmin.toStdString();
    EXPECT_EQ(
        scripted.ui.Messages().first().toStdString(),
        std::string("Der Drucker Weg kann nicht drucken (diese Druckerwarteschlange gibt es nicht mehr)."));
    EXPECT_EQ(scripted.ui.Asked().first().kind, IUiServices::MessageKind::Error);
    EXPECT_TRUE(CupsQueue::Jobs(QString()).isEmpty());
    // The lost queue must leave no output file.
    EXPECT_FALSE(QFile::exists(OutputOf(QStringLiteral("Weg"))));

    // The server stops while the dialog is open.
    scripted.ui.ClearRecords();
    ASSERT_TRUE(ps().SelectPrinter(QStringLiteral("Randlos")));
    // The parent passes the server's process id in RAVELIN_CUPSD_PID.
    const qint64 pid = qEnvironmentVariable("RAVELIN_CUPSD_PID").toLongLong();
    ASSERT_GT(pid, 0);
    // Sends SIGTERM, then runs up to 100 rounds of a 100 ms connect attempt and a 100 ms pause
    // until the socket refuses. This way the server is gone before Print is clicked.
    PressPrint([pid] {
        ::kill(pid_t(pid), SIGTERM);
        QLocalSocket probe;
        for (int i = 0; i < 100; ++i) {
            probe.connectToServer(qEnvironmentVariable("CUPS_SERVER"));
            if (!probe.waitForConnected(100))
                break;
            probe.disconnectFromServer();
            QThread::msleep(100);
        }
    });
    PrintDocument(nullptr, *doc);
    ASSERT_EQ(scripted.ui.Messages().size(), 1);
    EXPECT_EQ(scripted.ui.Messages().first().toStdString(),
              std::string("Der Drucker Randlos kann nicht drucken (der Druckdienst CUPS antwortet nicht)."));
    // The stopped server leaves no file behind for Randlos.
    EXPECT_FALSE(QFile::exists(OutputOf(QStringLiteral("Randlos"))));
}

TEST_F(DISABLED_CupsChild, PrinterDialogsListTheQueuesOfNow)
{
    // Queues are changed after printer support has started. Each dialog built afterwards must show
    // the queues as they are now, not as they were at start.
    EXPECT_TRUE(ps().PrinterNames().contains(QStringLiteral("Rand")));
    EXPECT_FALSE(ps().PrinterNames().contains(QStringLiteral("Neu")));
    ASSERT_TRUE(ps().SelectPrinter(QStringLiteral("Randlos")));
    QString output;
    ASSERT_TRUE(AddQueue(QStringLiteral("Neu"), QStringLiteral("randlos"), &output)) << output.toStdString();
    ASSERT_TRUE(RemoveQueue(QStringLiteral("Rand"), &output)) << output.toStdString();

    // Collects item texts through a count callback and a text callback, so a list widget and a
    // combo box can share it.
    auto items = [](auto count, auto text) {
        QStringList names;
        for (int i = 0; i < count(); ++i)
            names << text(i);
        return names;
    };
    {
        TDlgSelPrinter dialog;
        QListWidget *list = dialog.PrinterList();
        const QStringList names =
            items([list] { return list->count(); }, [list](int i) { return list->item(i)->text(); });
        EXPECT_TRUE(names.contains(QStringLiteral("Neu"))) << names.join(u',').toStdString();
        EXPECT_FALSE(names.contains(QStringLiteral("Rand"))) << names.join(u',').toStdString();
    }
    // Neu goes and Neu2 comes between the dialogs, so TZKDruckDlg must reflect a change made after
    // the previous dialog.
    ASSERT_TRUE(RemoveQueue(QStringLiteral("Neu"), &output)) << output.toStdString();
    ASSERT_TRUE(AddQueue(QStringLiteral("Neu2"), QStringLiteral("randlos"), &output)) << output.toStdString();
    {
        TZKDruckDlg dialog;
        QComboBox *list = dialog.PrinterList();
        const QStringList names =
            items([list] { return list->count(); }, [list](int i) { return list->itemText(i); });
        EXPECT_TRUE(names.contains(QStringLiteral("Neu2"))) << names.join(u',').toStdString();
        EXPECT_FALSE(names.contains(QStringLiteral("Neu"))) << names.join(u',').toStdString();
        dialog.CancelButton()->click();
    }
    // Neu3 checks the label sheet dialog the same way.
    ASSERT_TRUE(AddQueue(QStringLiteral("Neu3"), QStringLiteral("randlos"), &output)) << output.toStdString();
    {
        TSheetGeometry g;
        TDlgDruckauswahl dialog({QStringLiteral("A")}, g, false, nullptr);
        QComboBox *list = dialog.PrinterList();
        const QStringList names =
            items([list] { return list->count(); }, [list](int i) { return list->itemText(i); });
        EXPECT_TRUE(names.contains(QStringLiteral("Neu3"))) << names.join(u',').toStdString();
        dialog.CancelButton()->click();
    }
    // The printer chosen before stays current through all of it.
    EXPECT_EQ(ps().DeviceName(), QStringLiteral("Randlos"));
}

TEST_F(DISABLED_CupsChild, MarginGuideIsTheQueuesImageableArea)
{
    const QSizeF a4(210, 297);
    // 0.05 mm is far above the PPD's rounding to 0.01 pt, which is about 0.0035 mm.
    auto near = [](const QMarginsF &got, const QMarginsF &want) {
        return std::abs(got.left() - want.left()) < 0.05 && std::abs(got.top() - want.top()) < 0.05 &&
               std::abs(got.right() - want.right()) < 0.05 && std::abs(got.bottom() - want.bottom()) < 0.05;
    };
    // Formats the margins for a failure message, or gives "none" when the query returned nothing.
    auto text = [](const std::optional<QMarginsF> &m) {
        return m ? QStringLiteral("%1 %2 %3 %4")
                       .arg(m->left())
                       .arg(m->top())
                       .arg(m->right())
                       .arg(m->bottom())
                       .toStdString()
                 : std::string("none");
    };
    // The borderless queue has zero margins in both orientations.
    ASSERT_TRUE(ps().SelectPrinter(QStringLiteral("Randlos")));
    // value_or with margins of -1 turns a missing result into a failed comparison instead of
    // reading an empty optional.
    EXPECT_TRUE(near(ChildPrinterBorder::Query(a4, false).value_or(QMarginsF(-1, -1, -1, -1)), QMarginsF()))
        << text(ChildPrinterBorder::Query(a4, false));
    EXPECT_TRUE(near(ChildPrinterBorder::Query(a4, true).value_or(QMarginsF(-1, -1, -1, -1)), QMarginsF()));

    ASSERT_TRUE(ps().SelectPrinter(QStringLiteral("Rand")));
    // Portrait on Rand gives the PPD border back: left 5, top 15, right 12, bottom 8.
    EXPECT_TRUE(near(*ChildPrinterBorder::Query(a4, false), kRandBorder))
        << text(ChildPrinterBorder::Query(a4, false));
    // A landscape document: the border turns with the page (90 degrees: the
    // portrait's right edge at the top).
    EXPECT_TRUE(near(*ChildPrinterBorder::Query(a4, true), QMarginsF(15, 12, 8, 5)))
        << text(ChildPrinterBorder::Query(a4, true));
    // Turning the other way round, with angle 270 the portrait bottom comes to the left. That
    // gives left 8, top 5, right 15, bottom 12, where the default gave 15, 12, 8, 5.
    TPrinterSupport::SetLandscapeAngleOf(QStringLiteral("Rand"), 270);
    EXPECT_TRUE(near(*ChildPrinterBorder::Query(a4, true), QMarginsF(8, 5, 15, 12)))
        << text(ChildPrinterBorder::Query(a4, true));
    // Letter carries the same border in its PPD.
    EXPECT_TRUE(near(*ChildPrinterBorder::Query(QSizeF(215.9, 279.4), false), kRandBorder))
        << text(ChildPrinterBorder::Query(QSizeF(215.9, 279.4), false));
}
