/*
 * Installs Qt as the source of printers, registers the printer dialogs, and opens the
 * printer-related dialogs. For the PDF printer the properties dialog edits its resolution. For a
 * Qt printer it opens Qt's page setup on the printer's own device. Each accepted change is
 * announced through NotifyChanged.
 */
#include "printing/dialogs/PrinterCommands.h"

#include "core/Errors.h"
#include "printing/TPdfPrintTarget.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/TDlgDruckPosition2.h"
#include "printing/dialogs/TDlgPdfAufloesung.h"
#include "printing/dialogs/TDlgSelPrinter.h"
#include "printing/dialogs/TQtPrinter.h"
#include "printing/dialogs/TZKDruckDlg.h"
#include "services/TLocalizer.h"

#include <QPageSetupDialog>
#include <QPrinter>

void InstallPrinterSupport()
{
    TPrinterSupport::SetSourceFactory([] { return std::make_unique<TQtPrinterSource>(); });
    TZKDruckDlg::Install();
    TRVLDruckDlg::Install();
    TDlgPdfAufloesung::Install();
    TDlgSelPrinter::Install();
    TDlgDruckPosition2::Install();
}

bool ShowPrinterProperties(QWidget *owner)
{
    TPrinterSupport &ps = TPrinterSupport::Instance();
    TPrinter &printer = ps.Current();
    // For the PDF printer, the properties are just its resolution.
    if (auto *pdf = dynamic_cast<TPdfPrinter *>(&printer)) {
        TDlgPdfAufloesung dialog(owner);
        dialog.SetDpi(pdf->Dpi());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        pdf->SetDpi(dialog.Dpi());
        ps.NotifyChanged();
        return true;
    }
    auto *qt = dynamic_cast<TQtPrinter *>(&printer);
    if (!qt)
        return false;
    // A printer without Qt printer info has no properties to show; a printer with info but an
    // invalid device throws instead.
    if (qt->PrinterInfoQt().isNull())
        return false;
    if (!qt->Device().isValid())
        throw ERavelinError(Localizer().GetText(QStringLiteral("IDS_PRINTSUPP1")));
    QPageSetupDialog dialog(&qt->Device(), owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The wrapper rereads the device the page setup dialog changed before listeners hear of it.
    qt->DeviceSettingsChanged();
    ps.NotifyChanged();
    return true;
}

void ShowPrinterSetup(QWidget *parent)
{
    TDlgSelPrinter::Execute(parent);
}

bool ShowPrintPosition(QWidget *parent, const TEtikett *stock)
{
    return TDlgDruckPosition2::Execute(stock, parent);
}
