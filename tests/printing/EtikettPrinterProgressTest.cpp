// The GUI's progress window during a job: the main window is disabled while
// the job runs, events keep flowing so "Abbrechen" is served, the job is
// cancelled, and everything is enabled again afterwards.
#include "EtikettPrinterTestSupport.h"

#include "printing/TRecordingPrintTarget.h"
#include "printing/dialogs/PrintProgressWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(PrintProgressWindow, CancelAbortsTheJobAndEnablesTheMainWindow)
{
    StockShape def;
    def.w = 60;
    def.h = 30;
    def.across = 3;
    def.down = 8;
    auto doc = MakeDocument(def, 1);
    QWidget main;
    main.show();
    TPrintProgressWindow progress(&main);
    TRecordingPrintTarget target(20);
    TEtikettPrinter printer(*doc, target, 90);
    printer.SetProgress(&progress);
    TPrintRequest r;
    r.designs = {0};
    r.labelCount = 30;
    r.correction = QPointF();

    bool mainDisabled = false, windowShown = false;
    // Served from the events the job lets through.
    QTimer::singleShot(0, [&] {
        mainDisabled = !main.isEnabled();
        windowShown = progress.isVisible();
        progress.CancelButton()->click();
    });
    const TPrintResult result = printer.Print(r);
    EXPECT_EQ(result.status, TPrintResult::Aborted);
    EXPECT_LT(result.labels, 30);
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(windowShown);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_FALSE(progress.isVisible());
    EXPECT_TRUE(target.Calls().contains(QStringLiteral("Abort")));
    EXPECT_EQ(progress.TextLabel()->text(), QStringLiteral("Die Seite wird zum Drucker gesendet."));
}

} // namespace
