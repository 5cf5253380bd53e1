// The print selection dialog driven offscreen: its pages follow the model
// (page 2 skipped for one design), "Drucken" stays disabled without a
// design, a press in the preview marks a label, the caption names the
// printer, and the remembered options are stored.
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/TDlgDruckauswahl.h"
#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

// Fifteen labels of 60 × 50 mm, three across and five down, counted row by row. Label 7 is
// therefore column 0, row 2, which puts it at 10..70 mm across and 15 + 2 × (50 + 5) = 125..175 mm
// down.
TSheetGeometry ThreeByFive()
{
    TSheetGeometry g;
    g.labelWidth = 60;
    g.labelHeight = 50;
    g.marginLeft = 10;
    g.marginTop = 15;
    g.gapX = 5;
    g.gapY = 5;
    g.across = 3;
    g.down = 5;
    return g;
}

class PrintSelectionDialog : public ::testing::Test {
protected:
    // With no printer source only the PDF printer is left, so the caption reads "Drucken: PDF".
    // TearDown frees the instance so that the next test starts fresh.
    void SetUp() override { TPrinterSupport::ResetInstance(nullptr); }
    void TearDown() override { TPrinterSupport::Free(); }
};

TEST_F(PrintSelectionDialog, PagesFollowTheModel)
{
    // With one design and no landscape offer, the stack's page 1 (the design list) must be skipped
    // both ways, and the landscape box stays hidden.
    TDlgDruckauswahl one({QStringLiteral("A")}, ThreeByFive(), false, nullptr);
    one.show();
    EXPECT_EQ(one.windowTitle(), QStringLiteral("Drucken: PDF"));
    EXPECT_EQ(one.Pages()->currentIndex(), 0);
    EXPECT_FALSE(one.BackButton()->isEnabled());
    EXPECT_FALSE(one.PrintButton()->isVisible());
    one.NextButton()->click();
    EXPECT_EQ(one.Pages()->currentIndex(), 2);
    one.NextButton()->click();
    EXPECT_EQ(one.Pages()->currentIndex(), 3);
    EXPECT_FALSE(one.NextButton()->isVisible());
    EXPECT_TRUE(one.PrintButton()->isVisible());
    EXPECT_FALSE(one.LandscapeBox()->isVisible());
    one.BackButton()->click();
    one.BackButton()->click();
    EXPECT_EQ(one.Pages()->currentIndex(), 0);

    // Two designs start with both selected, and passing true offers the landscape option.
    TDlgDruckauswahl two({QStringLiteral("A"), QStringLiteral("B")}, ThreeByFive(), true, nullptr);
    two.show();
    two.NextButton()->click();
    ASSERT_EQ(two.Pages()->currentIndex(), 1);
    EXPECT_EQ(two.DesignList()->selectedItems().size(), 2);
    // With no design left selected there is nothing to print, so the last page shows "Drucken" but
    // keeps it disabled.
    two.DesignList()->clearSelection();
    two.NextButton()->click();
    two.NextButton()->click();
    EXPECT_TRUE(two.PrintButton()->isVisible());
    EXPECT_FALSE(two.PrintButton()->isEnabled());
    EXPECT_TRUE(two.LandscapeBox()->isVisible());
    // "Drucken" by keyboard or code is refused as well.
    two.accept();
    EXPECT_TRUE(two.isVisible());
    two.BackButton()->click();
    two.BackButton()->click();
    // Selecting every design again makes the selection {0, 1}, so "Drucken" is enabled once the
    // last page is reached.
    two.AllButton()->click();
    EXPECT_EQ(two.Model().SelectedDesigns(), (std::vector<int>{0, 1}));
    two.NextButton()->click();
    two.NextButton()->click();
    EXPECT_TRUE(two.PrintButton()->isEnabled());
}

TEST_F(PrintSelectionDialog, PreviewMarksLabelsAndOptionsAreStored)
{
    // Starts from an unturned stored state, so the check after the dialog proves that "Drucken"
    // wrote true.
    Settings().WriteBool(RegSection::Drucker, RegKey::Gedreht, false);
    {
        TDlgDruckauswahl dialog({QStringLiteral("A")}, ThreeByFive(), true, nullptr);
        dialog.show();
        QWidget *preview = dialog.Preview();
        EXPECT_EQ(preview->size(), QSize(141, 198));
        // This point lies inside label 7's preview cell, which the model test places at (7, 83) to
        // (46, 116).
        const QPointF inside7(20, 100);
        QMouseEvent press(QEvent::MouseButtonPress, inside7, preview->mapToGlobal(inside7), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(preview, &press);
        EXPECT_FALSE(dialog.Model().IsFree(7));
        // Marking every position missing leaves no '1' in the map, and clearing them frees label 7
        // again.
        dialog.AllMissingButton()->click();
        EXPECT_EQ(dialog.Model().PositionMap().count(QLatin1Char('1')), 0);
        dialog.NoneMissingButton()->click();
        EXPECT_TRUE(dialog.Model().IsFree(7));

        // Both options are changed before "Drucken"; they must reach the request and, once the
        // dialog is gone, the settings.
        dialog.BitmapsBox()->setChecked(true);
        dialog.LandscapeBox()->setChecked(true);
        dialog.NextButton()->click();
        dialog.NextButton()->click();
        dialog.PrintButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.Model().ToRequest().bitmapsZeilenweise);
    }
    // The bitmap option is stored per printer under the PDF printer's option section, while the
    // rotation is stored once under the Drucker section.
    EXPECT_TRUE(Settings().ReadBool(TPrinterSupport::OptionSection(QStringLiteral("PDF")),
                                    RegKey::UseBMPScanlines, false));
    EXPECT_TRUE(Settings().ReadBool(RegSection::Drucker, RegKey::Gedreht, false));
    // The next dialog starts with what was stored.
    TDlgDruckauswahl again({QStringLiteral("A")}, ThreeByFive(), true, nullptr);
    EXPECT_TRUE(again.BitmapsBox()->isChecked());
    EXPECT_TRUE(again.LandscapeBox()->isChecked());
    // Clears the stored bitmap option so that later tests do not start with it checked.
    Settings().WriteBool(TPrinterSupport::OptionSection(QStringLiteral("PDF")), RegKey::UseBMPScanlines,
                         false);
}

TEST_F(PrintSelectionDialog, CancelPutsThePrinterAndItsSettingsBack)
{
    TPrinterDescription tinte, laser;
    tinte.name = QStringLiteral("Tinte");
    tinte.isDefault = true;
    laser.name = QStringLiteral("Laser");
    TPrinterSupport &ps =
        TPrinterSupport::ResetInstance(std::make_unique<TListPrinterSource>(QList{tinte, laser}));
    // Tinte is current because it is marked as the default; its DPI and orientation are changed
    // here so that restoring them can be checked.
    auto &current = static_cast<TDescribedPrinter &>(ps.Current());
    current.SetDpi(1200); // chosen in its dialog earlier
    current.SetLandscape(true);
    {
        TDlgDruckauswahl dialog({QStringLiteral("A")}, ThreeByFive(), false, nullptr);
        // Sorted: Laser, PDF, Tinte. Away to the laser and back to "Tinte"
        // resets Tinte's settings to the driver's.
        dialog.PrinterList()->setCurrentIndex(0);
        EXPECT_EQ(ps.DeviceName(), QStringLiteral("Laser"));
        dialog.PrinterList()->setCurrentIndex(2);
        // Coming back to Tinte shows its driver value of 600 instead of the 1200 set above.
        EXPECT_EQ(ps.Dpi(), 600);
        // The dialog is left on the laser so that cancelling must restore both the printer and
        // Tinte's earlier settings.
        dialog.PrinterList()->setCurrentIndex(0);
        dialog.CancelButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(ps.DeviceName(), QStringLiteral("Tinte"));
    EXPECT_EQ(ps.Dpi(), 1200);
    EXPECT_TRUE(ps.Current().Landscape());
    {
        // "Drucken" keeps the printer chosen.
        TDlgDruckauswahl dialog({QStringLiteral("A")}, ThreeByFive(), false, nullptr);
        dialog.PrinterList()->setCurrentIndex(0);
        dialog.NextButton()->click();
        dialog.NextButton()->click();
        dialog.PrintButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ps.DeviceName(), QStringLiteral("Laser"));
}

} // namespace
