#pragma once
// The printer commands of the main window and what the user-interface
// library registers for the printers.
#include <QString>

class QWidget;
class TEtikett;

// Registers the installed (CUPS) printers as the printer source of
// TPrinterSupport, and the printer windows for the language dump. Call once
// at start, before the first TPrinterSupport::Instance().
void InstallPrinterSupport();

// "Drucker&einrichtung...": the printer choice "Drucker auswählen". The
// current printer may change; TPrinterSupport tells its listeners.
void ShowPrinterSetup(QWidget *parent);

// "Druck&position...": the print position correction for the stock (its
// orientation and preview); nullptr when no document is open (portrait
// terms, arrows only, no test print). true when the user saved a correction.
bool ShowPrintPosition(QWidget *parent, const TEtikett *stock);

// The current printer's own settings: QPageSetupDialog for a CUPS printer,
// the resolution choice 300/600/1200 ppi for "PDF". true on OK (the new
// settings are then the printer's). Raises ERavelinError with
// "Die Eigenschaftenseite kann nicht angezeigt werden: DeviceMode=0" for a
// printer without device settings.
bool ShowPrinterProperties(QWidget *owner);
