// Printing sheets to PDF: a 24-up stock (3 x 8 labels of 70 x 37 mm), one
// design with a frame, the text "Etikett {lfdNr} von {GesNr}" and a
// 1600 x 1200 JPEG photo in a 30 x 20 mm picture box, ten sheets at 600 ppi
// (target: under 300 ms, the file under 1 MB with the picture stored once;
// the counter "pdf_bytes" reports its size). And a CD ring sheet with the
// same design rendered area by area through the 300 ppi off-screen bitmap
// (target: under 1.5 s per sheet).
#include "document/TDocument.h"
#include "figures/TBild32.h"
#include "figures/TRechteck.h"
#include "figures/TText.h"
#include "printing/TEtikettPrinter.h"
#include "printing/TPdfPrintTarget.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// A 1600 x 1200 JPEG with the detail of a photo (gradients and noise, so it
// compresses as a photo does), written once.
QString PhotoFile()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        QImage image(1600, 1200, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 1600, 1200);
        g.setColorAt(0, QColor(30, 60, 160));
        g.setColorAt(0.5, QColor(220, 200, 90));
        g.setColorAt(1, QColor(40, 120, 50));
        p.fillRect(image.rect(), g);
        p.end();
        QRandomGenerator random(1234);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int n = int(random.bounded(40)) - 20;
                const QRgb c = line[x];
                line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                               std::clamp(qBlue(c) + n, 0, 255));
            }
        }
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QImageWriter writer(path, "jpeg");
        writer.setQuality(85);
        writer.write(image);
        return path;
    }();
    return file;
}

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
    auto picture = std::make_unique<TBild32>(nullptr);
    picture->SetWidth(30);
    picture->SetHeight(20);
    picture->SetX(w / 2);
    picture->SetY(h / 2);
    if (!picture->LoadFromFile(PhotoFile()))
        std::abort();
    label.AddFigure(std::move(picture), false);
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
