// Printing sheets to PDF: a 24-up stock (3 x 8 labels of 70 x 37 mm), one
// design with a frame and the text "Etikett {lfdNr} von {GesNr}", ten sheets
// at 600 ppi (target: under 300 ms, the file under 1 MB; the counter
// "pdf_bytes" reports its size). And a CD ring sheet rendered area by area
// through the 300 ppi off-screen bitmap (target: under 1.5 s per sheet).
#include "document/TDocument.h"
#include "figures/TRechteck.h"
#include "figures/TText.h"
#include "printing/TEtikettPrinter.h"
#include "printing/TPdfPrintTarget.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

void AddDesign(TDocument &doc, double w, double h, const QString &text)
{
    TEinzelEtikett &label = doc.AppendDesign(QStringLiteral("Design 1"));
    auto frame = std::make_unique<TRechteck>(nullptr);
    frame->SetWidth(w - 4);
    frame->SetHeight(h - 4);
    frame->SetX(w / 2);
    frame->SetY(h / 2);
    frame->SetBrushColor(TColor::FromRgb(230, 240, 255));
    label.AddFigure(std::move(frame), false);
    auto t = std::make_unique<TText>(nullptr);
    t->SetWidth(w * 0.8);
    t->SetHeight(h * 0.4);
    t->SetX(w / 2);
    t->SetY(h / 2);
    t->SetText(text);
    label.AddFigure(std::move(t), false);
    label.ClearUndo();
}

std::unique_ptr<TDocument> SheetDocument()
{
    auto doc = std::make_unique<TDocument>();
    TEtikett &s = doc->Stock();
    s.SetName(QStringLiteral("Etiketten 3 x 8"));
    s.SetFormatText(QStringLiteral("70,0 x 37,0 mm"));
    s.SetLabelWidth(70);
    s.SetLabelHeight(37);
    s.SetMarginTop(0.5f);
    s.SetAcross(3);
    s.SetDown(8);
    AddDesign(*doc, 70, 37, QStringLiteral("Etikett {lfdNr} von {GesNr}"));
    return doc;
}

void BM_PrintTenSheets(benchmark::State &state)
{
    auto doc = SheetDocument();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sheets.pdf"));
    TPrintRequest request;
    request.designs = {0};
    request.sheetsMode = true;
    request.sheetCount = 10;
    request.correction = QPointF();
    for (auto _ : state) {
        TPdfPrintTarget target(600, file);
        TEtikettPrinter printer(*doc, target, 90);
        if (printer.Print(request).status != TPrintResult::Printed)
            state.SkipWithError("the job failed");
    }
    state.counters["pdf_bytes"] = double(QFileInfo(file).size());
}
BENCHMARK(BM_PrintTenSheets)->Unit(benchmark::kMillisecond);

void BM_PrintRingSheetOffscreen(benchmark::State &state)
{
    auto doc = std::make_unique<TDocument>();
    doc->Stock().SetName(QStringLiteral("QM-5101 CD Ringetikett"));
    doc->Stock().SetFormatText(QStringLiteral("xxx"));
    AddDesign(*doc, 210, 297, QStringLiteral("Etikett {lfdNr} von {GesNr}"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ring.pdf"));
    TPrintRequest request;
    request.designs = {0};
    request.useOffscreen = true;
    request.correction = QPointF();
    for (auto _ : state) {
        TPdfPrintTarget target(600, file);
        TEtikettPrinter printer(*doc, target, 90);
        if (printer.Print(request).status != TPrintResult::Printed)
            state.SkipWithError("the job failed");
    }
    state.counters["pdf_bytes"] = double(QFileInfo(file).size());
}
BENCHMARK(BM_PrintRingSheetOffscreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
