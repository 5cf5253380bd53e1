/*
 * Gathers the install step of every localised window into one function, so one call sets up all
 * their hooks and dump registrations.
 */
#include "editor/uLocalizeForms.h"

#include "document/dialogs/StockDialogs.h"
#include "editor/TMaster.h"
#include "figures/dialogs/FigureDialogs.h"
#include "figures/dialogs/TDlgVideoFelder.h"
#include "printing/dialogs/PrintProgressWindow.h"
#include "printing/dialogs/TDlgDruckPosition2.h"
#include "printing/dialogs/TDlgDruckauswahl.h"
#include "printing/dialogs/TDlgPdfAufloesung.h"
#include "printing/dialogs/TDlgSelPrinter.h"
#include "printing/dialogs/TZKDruckDlg.h"

// Each call installs one window or, for the Register calls, one folder's dialog group.
void InstallLocalizedForms()
{
    TDlgVideoFelder::Install();
    RegisterFigureDialogs();
    RegisterStockDialogs();
    TMaster::Install();
    TZKDruckDlg::Install();
    TRVLDruckDlg::Install();
    TDlgPdfAufloesung::Install();
    TDlgSelPrinter::Install();
    TDlgDruckPosition2::Install();
    TDlgDruckauswahl::Install();
    TPrintProgressWindow::Install();
}
