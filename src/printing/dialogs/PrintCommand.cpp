/*
 * Runs the print command. A stock refused by the label printer stops the command before any dialog
 * opens. Otherwise the dialogs fill a TPrintRequest, which is checked against a fresh print
 * target. If the target needs one, a PDF file name is asked for, and then the job prints under a
 * progress window. One-label sheets use the ring dialog or the simple dialog; multi-label sheets
 * use the print selection, which is told whether the layout is asymmetric. Any cancel or failed
 * step returns without printing, and failures show a message.
 */
#include "printing/dialogs/PrintCommand.h"

#include "core/Errors.h"
#include "core/UiServices.h"
#include "document/TDocument.h"
#include "printing/TEtikettPrinter.h"
#include "printing/TPrintTarget.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/PrintProgressWindow.h"
#include "printing/dialogs/TDlgDruckauswahl.h"
#include "printing/dialogs/TZKDruckDlg.h"
#include "services/TLocalizer.h"

#include <QFileInfo>

namespace {

// Exact, case-sensitive comparison against a fixed list of stock keys; only these count as ring
// sheets.
bool IsRingKey(const QString &key)
{
    for (const char *k : {"QM-5101", "QM-5104", "VX-6005", "VX-RING3", "VX-6004", "VX-6001"})
        if (key == QLatin1String(k))
            return true;
    return false;
}

// What the dialogs ask; false when the user cancelled.
bool AskRequest(QWidget *parent, TDocument &doc, bool separateAreas, TPrintRequest &request)
{
    const TEtikett &stock = doc.Stock();
    // Across times Down equal to 1 means one label per sheet.
    if (stock.Across() * stock.Down() == 1) {
        TDruckDlgChoice choice;
        // The selection range is only offered when the first design has something selected.
        choice.selectionAvailable = doc.DesignCount() > 0 && doc.Design(0).SelectionCount() > 0;
        const bool ring = separateAreas && IsRingKey(stock.StockKey());
        if (!(ring ? TRVLDruckDlg::Execute(choice, parent) : TZKDruckDlg::Execute(choice, parent)))
            return false;
        // Every design on sheets of its own; the print range "Markierung"
        // is the first design's selection.
        request.designs.clear();
        // With selectedOnly only design 0 goes out; otherwise every index in order, e.g. three
        // designs give 0, 1, 2.
        for (int i = 0; i < (choice.selectedOnly ? 1 : doc.DesignCount()); ++i)
            request.designs.push_back(i);
        request.copies = choice.copies;
        request.selectedOnly = choice.selectedOnly;
        request.bitmapsZeilenweise = choice.bitmapsZeilenweise;
        request.separateAreas = separateAreas;
        // Offscreen painting is used only for ring sheets, whatever the dialog reports otherwise.
        request.useOffscreen = ring && choice.UseOffscreen();
        return true;
    }
    QStringList names;
    for (int i = 0; i < doc.DesignCount(); ++i)
        names << doc.DesignName(i);
    TSheetGeometry g;
    g.labelWidth = stock.LabelWidth();
    g.labelHeight = stock.LabelHeight();
    g.marginLeft = stock.MarginLeft();
    g.marginTop = stock.MarginTop();
    g.gapX = stock.GapX();
    g.gapY = stock.GapY();
    g.across = stock.Across();
    g.down = stock.Down();
    // Only an asymmetric landscape sheet needs the turned print.
    const std::unique_ptr<TPrintTarget> unused = TPrinterSupport::Instance().CreatePrintTarget();
    TEtikettPrinter probe(doc, *unused, TPrinterSupport::Instance().LandscapeAngle());
    TPrintRequest none;
    // The probe is set up with an empty request only to ask whether the sheet is asymmetric;
    // nothing is printed on its target.
    probe.Setup(none);
    TDlgDruckauswahl dialog(names, g, probe.Asymmetric(), &stock, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog's model replaces the whole request.
    request = dialog.Model().ToRequest();
    return true;
}

} // namespace

void InstallPrintCommand()
{
    TDlgDruckauswahl::Install();
    TPrintProgressWindow::Install();
}

void PrintDocument(QWidget *mainWindow, TDocument &doc, bool separateAreas)
{
    IUiServices &ui = UiServices();
    const QString problem = TEtikettPrinter::StockProblem(doc.Stock().Across(), doc.Stock().Down());
    if (!problem.isEmpty()) {
        ui.Message(problem, IUiServices::MessageKind::Error);
        return;
    }
    TPrintRequest request;
    if (!AskRequest(mainWindow, doc, separateAreas, request))
        return;
    // The job is named after the document, as the print queue shows it.
    request.title = QFileInfo(doc.FileName()).fileName();

    TPrinterSupport &printers = TPrinterSupport::Instance();
    std::unique_ptr<TPrintTarget> target = printers.CreatePrintTarget();
    TEtikettPrinter printer(doc, *target, printers.LandscapeAngle());
    // The check comes before the file dialog, so a request that would fail or print nothing shows
    // its message without asking for a file; Failed is an error, any other non-printing status
    // information.
    const TPrintResult check = printer.Check(request);
    if (check.status != TPrintResult::Printed) {
        ui.Message(check.message, check.status == TPrintResult::Failed
                                      ? IUiServices::MessageKind::Error
                                      : IUiServices::MessageKind::Information);
        return;
    }
    if (target->NeedsFileName()) {
        IUiServices::SaveRequest save;
        save.caption = Localizer().GetText(QStringLiteral("IDS_DLGDRUCKENCAPTION"));
        save.fileName = QFileInfo(doc.FileName()).completeBaseName() + QStringLiteral(".pdf");
        save.filter = QStringLiteral("PDF (*.pdf)");
        save.defaultSuffix = QStringLiteral("pdf");
        const QString fileName = ui.SaveFileName(save);
        // An empty name means the file dialog was cancelled.
        if (fileName.isEmpty())
            return;
        target->SetFileName(fileName);
    }

    // On the stack, so its destructor re-enables the main window on every way out, the catch
    // included.
    TPrintProgressWindow progress(mainWindow);
    printer.SetProgress(&progress);
    TPrintResult result;
    try {
        // Only ERavelinError is caught and shown; other exceptions pass on to the caller.
        result = printer.Print(request);
    } catch (const ERavelinError &e) {
        ui.Message(e.Message(), IUiServices::MessageKind::Error);
        return;
    }
    // Only these two statuses produce a message; any other result ends silently.
    if (result.status == TPrintResult::Failed || result.status == TPrintResult::NothingToPrint)
        ui.Message(result.message, result.status == TPrintResult::Failed
                                       ? IUiServices::MessageKind::Error
                                       : IUiServices::MessageKind::Information);
}
