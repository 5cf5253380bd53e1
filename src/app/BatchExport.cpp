/*
 * Implements the export command. It parses the arguments after "export", picks the format from the
 * output file's extension, loads the document and draws one design onto an export canvas the size
 * of the stock's label, then saves it. PDF and SVG targets are sized in millimetres, while PNG and
 * WMF targets take pixel dimensions from the label rectangle as their canvas computes it. A usage
 * mistake returns 2 and prints the usage lines, a load or save failure returns 1, and success
 * returns 0.
 */
#include "app/BatchExport.h"

#include "document/TDocument.h"
#include "document/TEinzelEtikett.h"
#include "document/TEtikett.h"
#include "document/TEtikettFiler.h"
#include "figures/TFeldListe.h"
#include "printing/TExportBMPCanvas.h"
#include "printing/TExportVectorCanvas.h"
#include "printing/TExportWMFCanvas.h"

#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <memory>

const char kBatchExportUsage[] =
    "  export DOC -o OUT [--design N] [--dpi D]\n"
    "                           ein Design als PNG, SVG, PDF oder WMF (nach der Endung von OUT);\n"
    "                           N ab 1 (Vorgabe 1), D Pixel je Zoll (Vorgabe 300)\n";

namespace {

constexpr double kDefaultDpi = 300.0;
// Upper bound that Parse enforces on --dpi; the lower bound is 1.
constexpr double kMaxDpi = 2400.0;
// A PNG larger than this many pixels is refused (four bytes each in memory).
constexpr double kMaxPixels = double(1 << 28);

enum class Format { Png, Pdf, Svg, Wmf };

void PrintLine(const QString &text)
{
    if (!text.isEmpty())
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Prints the mistake when there is one, then the usage lines; status 2 marks a usage mistake, as
// opposed to 1 for load and save failures.
int Usage(const QString &text)
{
    PrintLine(text);
    std::fputs(kBatchExportUsage, stderr);
    return 2;
}

bool FormatOf(const QString &fileName, Format &format)
{
    // The suffix is compared in lower case, so "OUT.PNG" counts as png. A name without a known
    // suffix returns false and leaves format untouched.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png"))
        format = Format::Png;
    else if (suffix == QLatin1String("pdf"))
        format = Format::Pdf;
    else if (suffix == QLatin1String("svg"))
        format = Format::Svg;
    else if (suffix == QLatin1String("wmf"))
        format = Format::Wmf;
    else
        return false;
    return true;
}

std::unique_ptr<TExportCanvas> MakeTarget(Format format, double dpi)
{
    switch (format) {
    case Format::Png:
        return std::make_unique<TExportBMPCanvas>(dpi);
    case Format::Pdf:
        return std::make_unique<TExportPDFCanvas>(dpi);
    case Format::Svg:
        return std::make_unique<TExportSVGCanvas>(dpi);
    case Format::Wmf:
        // Wmf leaves the switch and reaches the WMF canvas after it, so every enumerator returns a
        // target.
        break;
    }
    return std::make_unique<TExportWMFCanvas>(dpi);
}

struct Options {
    QString input;
    QString output;
    int design = 1;
    double dpi = kDefaultDpi;
};

// An empty string when the arguments are fine, else what is wrong.
QString Parse(const QStringList &args, Options &o)
{
    bool haveDesign = false, haveDpi = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes the next argument as this option's value and moves i past it. It returns false
        // when the option is the last argument.
        auto value = [&](QString &out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("-o")) {
            // Refuses -o given twice, -o with no value, and -o with an empty value.
            if (!o.output.isEmpty() || !value(o.output) || o.output.isEmpty())
                return QStringLiteral("-o erwartet eine Ausgabedatei");
        } else if (a == QLatin1String("--design")) {
            bool ok = false;
            // The comma operator stores the number first and then tests ok. Only the form is
            // checked here; the range is checked against the document's design count once it is
            // loaded.
            if (haveDesign || !value(v) || (o.design = v.toInt(&ok), !ok))
                return QStringLiteral("--design erwartet eine Designnummer");
            haveDesign = true;
        } else if (a == QLatin1String("--dpi")) {
            bool ok = false;
            // NaN and infinities fail isfinite; anything outside 1 to 2400 also fails, e.g. 300
            // passes and 0.5 fails.
            if (haveDpi || !value(v) || (o.dpi = v.toDouble(&ok), !ok) || !std::isfinite(o.dpi) ||
                o.dpi < 1.0 || o.dpi > kMaxDpi)
                return QStringLiteral("--dpi erwartet eine Auflösung von 1 bis %1").arg(kMaxDpi);
            haveDpi = true;
        } else if (a.startsWith(QLatin1Char('-')) || !o.input.isEmpty()) {
            return QStringLiteral("Unbekanntes Argument: %1").arg(a);
        } else {
            o.input = a;
        }
    }
    if (o.input.isEmpty() || o.output.isEmpty())
        return QStringLiteral("export erwartet DOC -o OUT");
    return {};
}

} // namespace

int BatchExport(const QStringList &args)
{
    Options o;
    const QString mistake = Parse(args, o);
    if (!mistake.isEmpty())
        return Usage(mistake);
    Format format = Format::Png;
    if (!FormatOf(o.output, format))
        return Usage(QStringLiteral("Unbekanntes Ausgabeformat: %1 (png, pdf, svg oder wmf)").arg(o.output));

    std::unique_ptr<TDocument> doc;
    try {
        doc = TEtikettFiler::LoadDocument(o.input);
    } catch (const EFileLoadError &e) {
        // For a wrong file format, the loader's message comes first and then the cannot-read text
        // naming the input; for other failures, the reason comes first.
        if (e.WrongFormat()) {
            PrintLine(e.Message());
            PrintLine(FilerText(TEtikettFiler::kCannotReadKey, o.input));
        } else {
            PrintLine(e.Reason());
            PrintLine(e.Message());
        }
        return 1;
    }
    if (o.design < 1 || o.design > doc->DesignCount())
        return Usage(QStringLiteral("Design %1 gibt es nicht (das Dokument hat %2)")
                         .arg(o.design)
                         .arg(doc->DesignCount()));

    const TEtikett &stock = doc->Stock();
    // A landscape stock swaps the label's width and height, so the output follows the turned
    // label.
    const double widthMM = stock.Landscape() ? stock.LabelHeight() : stock.LabelWidth();
    const double heightMM = stock.Landscape() ? stock.LabelWidth() : stock.LabelHeight();
    // Worked example: a 120 x 120 mm label at 300 dpi is about 1417 x 1417, roughly 2.0 million
    // pixels, far under 2^28. The negated comparison also refuses a NaN product. Only PNG is
    // checked.
    const double pixels = (widthMM / 25.4 * o.dpi) * (heightMM / 25.4 * o.dpi);
    if (format == Format::Png && !(pixels <= kMaxPixels))
        return Usage(QStringLiteral("Das Bild wäre bei %1 dpi zu groß").arg(o.dpi));

    std::unique_ptr<TExportCanvas> target = MakeTarget(format, o.dpi);
    // Vector canvases take the label size in millimetres; the others get the pixel size of the
    // label rectangle as computed for their own canvas.
    if (auto *vector = dynamic_cast<TExportVectorCanvas *>(target.get())) {
        vector->SetSizeMM(QSizeF(widthMM, heightMM));
    } else {
        const TRect label = stock.LabelRect(target->Canvas());
        target->SetSize(label.Width(), label.Height());
        // The metafile gets the white ground of the picture as its first
        // record: players that size a picture by what it draws then show the
        // whole label.
        if (format == Format::Wmf)
            target->GetCanvas()->FillRect(
                TRect(0, 0, label.Width(), label.Height()),
                TBrush{BrushStyle::Solid, TColor::FromRgb(255, 255, 255), HatchStyle::Horizontal, {}});
    }
    {
        // Field texts show the values of the design drawn.
        TEinzelEtikett &design = doc->Design(o.design - 1);
        // The scope object lives only in this block, so the design's field list is in effect just
        // while it prints. The design number is 1-based and the index 0-based.
        const TFieldListScope fields(&design.Fields());
        design.PrintAll(target->Canvas());
    }

    QString error;
    // On failure, the reason returned through error is printed, then the cannot-save text naming
    // OUT.
    if (!target->SaveToFile(o.output, &error)) {
        PrintLine(error);
        PrintLine(FilerText(TEtikettFiler::kCannotSaveKey, o.output));
        return 1;
    }
    return 0;
}
