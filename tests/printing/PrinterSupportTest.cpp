// The printer list and the current printer, with the installed printers
// injected (none, or a fake CUPS list), and once with the real machine's.
#include "printing/TPdfPrintTarget.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/TQtPrinter.h"
#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"

#include <gtest/gtest.h>

namespace {

TPrinterDescription Printer(const char *name, bool isDefault = false)
{
    TPrinterDescription d;
    d.name = QString::fromUtf8(name);
    d.isDefault = isDefault;
    return d;
}

// Each call replaces the singleton with one that reads the given list, and returns that new
// instance. Later tests therefore read a second list through the reference returned by the second
// call.
TPrinterSupport &WithPrinters(QList<TPrinterDescription> list)
{
    return TPrinterSupport::ResetInstance(std::make_unique<TListPrinterSource>(std::move(list)));
}

class PrinterSupport : public ::testing::Test {
protected:
    // Landscape angles written through SetLandscapeAngleOf or Settings() land in per-printer
    // option sections that outlive the test. Erasing the section of every printer name used here
    // keeps a stored angle from leaking into the next test; freeing the singleton makes the next
    // test start from a fresh instance.
    void TearDown() override
    {
        TPrinterSupport::Free();
        for (const char *name : {"PDF", "PDF (Datei)", "Laser", "Tinte", "Flur"})
            Settings().EraseSection(TPrinterSupport::OptionSection(QString::fromUtf8(name)));
    }
};

} // namespace

TEST_F(PrinterSupport, WithoutInstalledPrintersOnlyPdf)
{
    // A null source means no installed printers, so the list holds only the built-in printer,
    // under the plain name "PDF".
    TPrinterSupport &ps = TPrinterSupport::ResetInstance(nullptr);
    EXPECT_EQ(ps.PrinterNames(), QStringList{QStringLiteral("PDF")});
    EXPECT_TRUE(ps.CurrentIsPdf());
    EXPECT_EQ(ps.DeviceName(), QStringLiteral("PDF"));
    EXPECT_EQ(ps.Dpi(), 600);
    EXPECT_EQ(ps.MaxCopies(), 1);
    EXPECT_EQ(ps.NonPrintableBorderMM(), QMarginsF());

    const TPageGeometry a4 = ps.PageGeometry(QSizeF(210, 297), false);
    EXPECT_EQ(a4.dpi, 600);
    // 210 mm / 25.4 × 600 = 4960.6, rounded to 4961; 297 mm gives 7015.7, rounded to 7016. The
    // tolerance below is one pixel expressed in millimetres.
    EXPECT_EQ(a4.physWidth, 4961); // 210 mm at 600 ppi
    EXPECT_EQ(a4.physHeight, 7016);
    EXPECT_EQ(a4.physOffsetX, 0);
    EXPECT_EQ(a4.physOffsetY, 0);
    EXPECT_EQ(a4.marginRight, 0);
    EXPECT_EQ(a4.marginBottom, 0);
    EXPECT_NEAR(a4.physWidthMM, 210.0, 25.4 / 600);
    // Landscape swaps the pixel width and height of the same paper.
    const TPageGeometry landscape = ps.PageGeometry(QSizeF(210, 297), true);
    EXPECT_EQ(landscape.physWidth, 7016);
    EXPECT_EQ(landscape.physHeight, 4961);

    auto target = ps.CreatePrintTarget();
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->NeedsFileName());
    EXPECT_EQ(target->Dpi(), 600);
    EXPECT_EQ(target->Offsets(), QPoint(0, 0));
    EXPECT_EQ(target->MaxCopies(), 1);

    // The PDF printer has landscape, at the default angle.
    EXPECT_EQ(ps.LandscapeAngle(), 90);
    const TPrinterInfo info = ps.PrinterInfo();
    EXPECT_EQ(info.printerName, QStringLiteral("PDF"));
    EXPECT_EQ(info.status, QStringLiteral("Bereit"));
}

TEST_F(PrinterSupport, CupsListInPlatformOrderWithPdfLast)
{
    // A CUPS queue already holds the name "PDF", so the built-in printer is appended under "PDF
    // (Datei)". The source order is kept as given.
    TPrinterSupport &ps = WithPrinters({Printer("Tinte"), Printer("PDF"), Printer("Laser", true)});
    // Not sorted; the built-in printer is told apart from the CUPS queue "PDF".
    EXPECT_EQ(ps.PrinterNames(), (QStringList{"Tinte", "PDF", "Laser", "PDF (Datei)"}));
    EXPECT_EQ(ps.PdfPrinterName(), QStringLiteral("PDF (Datei)"));
    EXPECT_TRUE(ps.Printer(3).IsBuiltInPdf());
    EXPECT_FALSE(ps.Printer(1).IsBuiltInPdf());
    // The default printer is current at start.
    EXPECT_EQ(ps.DeviceName(), QStringLiteral("Laser"));
    EXPECT_EQ(ps.IndexOf(QStringLiteral("PDF (Datei)")), 3);

    // Without a default the built-in PDF printer is current.
    TPrinterSupport &noDefault = WithPrinters({Printer("Tinte"), Printer("Laser")});
    EXPECT_EQ(noDefault.PrinterNames(), (QStringList{"Tinte", "Laser", "PDF"}));
    EXPECT_TRUE(noDefault.CurrentIsPdf());
}

TEST_F(PrinterSupport, SelectingResetsTheDriverSettingsAndKeepsTheOrientation)
{
    TPrinterSupport &ps = WithPrinters({Printer("Tinte", true), Printer("Laser")});
    int changed = 0;
    // Counting the signal lets the test check that one successful selection emits exactly one
    // change.
    QObject::connect(&ps, &TPrinterSupport::CurrentPrinterChanged, [&changed] { ++changed; });
    ps.Current().SetLandscape(true);
    // The cast relies on printers from TListPrinterSource being TDescribedPrinter objects.
    auto &laser = static_cast<TDescribedPrinter &>(ps.Printer(1));
    laser.SetDpi(1200); // left over from an earlier properties dialog
    EXPECT_TRUE(ps.SelectPrinter(QStringLiteral("Laser")));
    EXPECT_EQ(ps.DeviceName(), QStringLiteral("Laser"));
    // The 1200 set above is gone after selecting: the chosen printer's driver settings are reset
    // to 600. The orientation of the previous current printer carries over.
    EXPECT_EQ(ps.Dpi(), 600);
    EXPECT_TRUE(ps.Current().Landscape());
    EXPECT_EQ(changed, 1);
    // Index 7 is out of range (Tinte, Laser, PDF) and "Fehlt" is not in the list. Both selections
    // fail and leave Laser current.
    EXPECT_FALSE(ps.SelectPrinter(7));
    EXPECT_FALSE(ps.SelectPrinter(QStringLiteral("Fehlt")));
    EXPECT_EQ(ps.DeviceName(), QStringLiteral("Laser"));
}

TEST_F(PrinterSupport, LandscapeAngleIsReadPerPrinter)
{
    TPrinterDescription portraitOnly = Printer("Flur");
    portraitOnly.supportsLandscape = false;
    TPrinterSupport &ps = WithPrinters({Printer("Tinte", true), Printer("Laser"), portraitOnly});
    TPrinterSupport::SetLandscapeAngleOf(QStringLiteral("Laser"), 270);
    // Tinte's stored 45 is not taken: the next line expects the default 90 instead.
    Settings().WriteInteger(TPrinterSupport::OptionSection(QStringLiteral("Tinte")),
                            PrinterSettings::Querformatwinkel, 45); // not an angle a driver has
    EXPECT_EQ(ps.LandscapeAngle(), 90);
    ps.SelectPrinter(QStringLiteral("Laser"));
    EXPECT_EQ(ps.LandscapeAngle(), 270);
    // The angle stored for Laser is read back from section "Druckoption\Laser", key
    // "Querformatwinkel".
    EXPECT_EQ(
        Settings().ReadInteger(QStringLiteral("Druckoption\\Laser"), QStringLiteral("Querformatwinkel"), 0),
        270);
    ps.SelectPrinter(QStringLiteral("Flur"));
    // A printer whose description says it has no landscape reports an angle of 0.
    EXPECT_EQ(ps.LandscapeAngle(), 0);
    ps.SelectPrinter(ps.PdfPrinterName());
    EXPECT_EQ(ps.LandscapeAngle(), 90);
}

TEST_F(PrinterSupport, PrinterInfoStatusTexts)
{
    TPrinterDescription busy = Printer("Laser");
    // The state value appears in the status text as hex, "(1F)".
    busy.state = 0x1f;
    busy.makeAndModel = QStringLiteral("Laser 5000 PS");
    busy.description = QStringLiteral("zweiter Stock");
    busy.location = QStringLiteral("Flur");
    TPrinterDescription broken = Printer("Tinte");
    broken.valid = false;
    broken.makeAndModel = QStringLiteral("Tinte 1");
    // Flur is the default printer, so its status starts with "Standarddrucker; ".
    TPrinterSupport &ps = WithPrinters({Printer("Flur", true), busy, broken});

    EXPECT_EQ(ps.PrinterInfo().status, QStringLiteral("Standarddrucker; Bereit"));
    ps.SelectPrinter(QStringLiteral("Laser"));
    const TPrinterInfo info = ps.PrinterInfo();
    EXPECT_EQ(info.status, QStringLiteral("Der Drucker ist beschäftigt bzw nicht bereit. (1F)."));
    EXPECT_EQ(info.driverName, QStringLiteral("Laser 5000 PS"));
    EXPECT_EQ(info.comment, QStringLiteral("zweiter Stock"));
    // CUPS has no ports: the location stands in.
    EXPECT_EQ(info.port, QStringLiteral("Flur"));
    EXPECT_EQ(ps.PortName(), QStringLiteral("Flur"));
    // A printer that cannot be opened leaves every text empty.
    ps.SelectPrinter(QStringLiteral("Tinte"));
    EXPECT_TRUE(ps.PrinterInfo().driverName.isEmpty());
    EXPECT_TRUE(ps.PrinterInfo().status.isEmpty());
}

TEST_F(PrinterSupport, NonPrintableBorderAndGeometryOfAPrinter)
{
    TPrinterDescription laser = Printer("Laser", true);
    laser.dpi = 300;
    // At 300 dpi: 4.233 mm → 49.99 → 50 px, 2.54 → 30, 6.35 → 75, 8.467 → 100.0. These are the
    // pixel values expected below.
    laser.nonPrintableMM = QMarginsF(4.233, 2.54, 6.35, 8.467);
    TPrinterSupport &ps = WithPrinters({laser});
    EXPECT_EQ(ps.NonPrintableBorderMM(), laser.nonPrintableMM);
    const TPageGeometry g = ps.PageGeometry(QSizeF(210, 297), false);
    EXPECT_EQ(g.physOffsetX, 50); // 4.233 mm at 300 ppi
    EXPECT_EQ(g.physOffsetY, 30);
    EXPECT_EQ(g.marginRight, 75);
    EXPECT_EQ(g.marginBottom, 100);
    // The millimetre offset is derived back from the rounded pixel count: 50 × 25.4 / 300 =
    // 4.2333, not the 4.233 given.
    EXPECT_NEAR(g.physOffsetXMM, 50 * 25.4 / 300, 1e-9);
}

TEST_F(PrinterSupport, RefreshKeepsTheCurrentPrinter)
{
    TPrinterSupport &ps = WithPrinters({Printer("Tinte", true), Printer("Laser")});
    ps.SelectPrinter(QStringLiteral("Laser"));
    // Refresh re-reads the list but keeps the current printer, both for a queue and for the
    // built-in PDF printer.
    ps.Refresh();
    EXPECT_EQ(ps.DeviceName(), QStringLiteral("Laser"));
    ps.SelectPrinter(ps.PdfPrinterName());
    ps.Refresh();
    EXPECT_TRUE(ps.CurrentIsPdf());
}

TEST_F(PrinterSupport, TheFirstInstanceUsesTheRegisteredSource)
{
    // Instance() uses the registered factory only when it has to build an instance, so the
    // existing one is freed first.
    TPrinterSupport::Free();
    TPrinterSupport::SetSourceFactory([] {
        return std::make_unique<TListPrinterSource>(QList<TPrinterDescription>{Printer("Laser", true)});
    });
    EXPECT_EQ(TPrinterSupport::Instance().PrinterNames(), (QStringList{"Laser", "PDF"}));
    // Clearing the factory keeps later Instance() calls from building this one-printer list.
    TPrinterSupport::SetSourceFactory({});
}

// The only test that asks the machine: whatever CUPS reports, "PDF" is there.
TEST_F(PrinterSupport, RealMachineHasPdf)
{
    // The only assertions are that some entry is named "PDF" and the last entry is the built-in
    // printer. Both hold whatever queues CUPS reports.
    TPrinterSupport &ps = TPrinterSupport::ResetInstance(std::make_unique<TQtPrinterSource>());
    EXPECT_TRUE(ps.PrinterNames().contains(QStringLiteral("PDF")));
    EXPECT_TRUE(ps.Printer(ps.Count() - 1).IsBuiltInPdf());
}

namespace {

// A source whose queues the test changes between two reads.
class ChangingSource : public TPrinterSource {
public:
    // The source keeps a pointer to the test's list rather than a copy. Assignments to that list
    // between reads are therefore seen, and the list must outlive the source.
    explicit ChangingSource(QList<TPrinterDescription> *list) : m_list(list) {}
    std::vector<std::unique_ptr<TPrinter>> Printers() override
    {
        // Each read builds fresh printers from the list's content at that moment.
        return TListPrinterSource(*m_list).Printers();
    }

private:
    QList<TPrinterDescription> *m_list;
};

} // namespace

TEST_F(PrinterSupport, RefreshFollowsTheQueuesAndKeepsTheSettingsOfThoseStillThere)
{
    QList<TPrinterDescription> queues{Printer("Tinte", true), Printer("Laser")};
    TPrinterSupport &ps = TPrinterSupport::ResetInstance(std::make_unique<ChangingSource>(&queues));
    ps.SelectPrinter(QStringLiteral("Laser"));
    static_cast<TDescribedPrinter &>(ps.Current()).SetDpi(1200); // chosen in its dialog
    int changes = 0;
    // The lambda listens on the shared TPrinterChanges object; passing ps as context drops the
    // connection when ps is destroyed.
    QObject::connect(&TPrinterSupport::Changes(), &TPrinterChanges::CurrentPrinterChanged, &ps,
                     [&changes] { ++changes; });

    // A queue added, another removed: the list follows, the current printer
    // stays with its settings, and nobody is told of a change.
    queues = {Printer("Laser"), Printer("Flur")};
    // Tinte is removed and Flur added. Laser is no longer the default but stays current and keeps
    // its 1200 dpi.
    ps.Refresh();
    EXPECT_EQ(ps.PrinterNames(), (QStringList{"Laser", "Flur", "PDF"}));
    EXPECT_EQ(ps.DeviceName(), QStringLiteral("Laser"));
    EXPECT_EQ(ps.Dpi(), 1200);
    EXPECT_EQ(changes, 0);

    // The current queue removed: the default one (here none: "PDF") takes
    // over, and the windows hear of it.
    queues = {Printer("Flur")};
    // Laser is gone and no queue is the default, so the built-in printer takes over. Only this
    // refresh emits a change.
    ps.Refresh();
    EXPECT_EQ(ps.PrinterNames(), (QStringList{"Flur", "PDF"}));
    EXPECT_TRUE(ps.CurrentIsPdf());
    EXPECT_EQ(changes, 1);
}
