/*
 * Runs the print command. It parses the arguments into options, loads the document and prints the
 * chosen designs through the built-in PDF printer into the output file. ParseBatchPrintOptions
 * checks only the form of the options; BatchPrintRequest then checks them against the loaded stock
 * and builds the request. The printer must be set up once before the request is built, because its
 * Asymmetric answer decides whether --landscape is allowed. Usage and load failures go to the
 * caller's reporters; a failure while printing prints a message and returns 1.
 */
#include "app/BatchPrint.h"

#include "core/Errors.h"
#include "document/TDocument.h"
#include "document/TEtikettFiler.h"
#include "printing/TEtikettPrinter.h"
#include "printing/TPdfPrintTarget.h"
#include "printing/TPrintRequest.h"
#include "printing/TPrinterSupport.h"
#include "services/TLocalizer.h"

#include <QPointF>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

// More labels per design than any sheet job needs; keeps a mistyped count
// from planning millions of labels.
constexpr int kMaxCount = 10000;
// Copies on a stock with one label per sheet.
constexpr int kMaxCopies = 99;

// The text is split on commas, and each part must be an integer of at least 1 that appears only
// once. Order is kept: "1, 3,2" gives 1,3,2, while "1,1" or "0" fails. An empty text gives one
// empty part, which fails to parse.
bool ParseNumberList(const QString &text, std::vector<int> &out)
{
    out.clear();
    std::set<int> seen;
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (!ok || n < 1 || !seen.insert(n).second)
            return false;
        out.push_back(n);
    }
    return !out.empty();
}

// Accepts a finite value up to 1000 in either direction, negatives included; any other text gives
// nullopt.
std::optional<double> ParseMM(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > 1000.0)
        return std::nullopt;
    return v;
}

void PrintLine(const QString &text)
{
    if (!text.isEmpty())
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

bool ParseBatchPrintOptions(const QStringList &args, TBatchPrintOptions &o, QString &error)
{
    static const QStringList kModes = {QStringLiteral("labels"), QStringLiteral("labels-interleaved"),
                                       QStringLiteral("sheets"), QStringLiteral("sheets-interleaved"),
                                       QStringLiteral("offscreen")};
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto value = [&](QString &out) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 erwartet einen Wert").arg(a);
                return false;
            }
            out = args[++i];
            return true;
        };
        QString v;
        if (a == QLatin1String("-o")) {
            if (!o.output.isEmpty()) {
                error = QStringLiteral("-o erwartet eine Ausgabedatei");
                return false;
            }
            // An empty value leaves output empty, which the final check refuses.
            if (!value(o.output))
                return false;
        } else if (a == QLatin1String("--designs")) {
            std::vector<int> list;
            if (!value(v))
                return false;
            if (!ParseNumberList(v, list)) {
                error =
                    QStringLiteral("--designs erwartet Designnummern ab 1, durch Kommas getrennt: %1").arg(v);
                return false;
            }
            // A later --designs replaces an earlier one; --count, --missing, --mode and
            // --correction also keep the last value given.
            o.designs = list;
        } else if (a == QLatin1String("--count")) {
            if (!value(v))
                return false;
            bool ok = false;
            o.count = v.toInt(&ok);
            if (!ok || o.count < 1 || o.count > kMaxCount) {
                error = QStringLiteral("--count erwartet eine Zahl von 1 bis %1: %2").arg(kMaxCount).arg(v);
                return false;
            }
        } else if (a == QLatin1String("--missing")) {
            if (!value(v))
                return false;
            if (!ParseNumberList(v, o.missing)) {
                error = QStringLiteral("--missing erwartet Etikettennummern ab 1, durch Kommas getrennt: %1")
                            .arg(v);
                return false;
            }
        } else if (a == QLatin1String("--mode")) {
            if (!value(v))
                return false;
            if (!kModes.contains(v)) {
                error = QStringLiteral("--mode erwartet %1: %2").arg(kModes.join(QStringLiteral(", ")), v);
                return false;
            }
            o.mode = v;
        } else if (a == QLatin1String("--correction")) {
            if (!value(v))
                return false;
            const QStringList xy = v.split(QLatin1Char(','));
            // Exactly two comma-separated parts are needed, each accepted by ParseMM. For example,
            // "1.5,-0.5" sets both values, while "1.5" alone fails.
            const auto x = xy.size() == 2 ? ParseMM(xy[0]) : std::nullopt;
            const auto y = xy.size() == 2 ? ParseMM(xy[1]) : std::nullopt;
            if (!x || !y) {
                error = QStringLiteral("--correction erwartet X,Y in Millimetern: %1").arg(v);
                return false;
            }
            o.correctionX = x;
            o.correctionY = y;
        } else if (a == QLatin1String("--landscape")) {
            o.landscape = true;
        } else if (a.startsWith(QLatin1Char('-')) || !o.input.isEmpty()) {
            error = QStringLiteral("Unbekanntes Argument: %1").arg(a);
            return false;
        } else {
            o.input = a;
        }
    }
    if (o.input.isEmpty() || o.output.isEmpty()) {
        error = QStringLiteral("print erwartet DOC -o OUT.pdf");
        return false;
    }
    return true;
}

bool BatchPrintRequest(const TBatchPrintOptions &o, const TDocument &doc, bool asymmetricLandscape,
                       TPrintRequest &r, QString &error)
{
    const TEtikett &stock = doc.Stock();
    // The number of label positions is across times down, computed in long long so the product
    // cannot overflow int.
    const long long positions = static_cast<long long>(stock.Across()) * stock.Down();
    // Resetting the request first means nothing the caller left in r carries over.
    r = TPrintRequest();
    // An option the stock gives no meaning to is refused, never ignored.
    const bool ring = positions == 1 && TEtikettPrinter::IsRingSheet(stock.StockKey());
    if (positions == 1 && !o.missing.empty()) {
        error = QStringLiteral("--missing gilt nur für Bögen mit mehreren Etiketten; dieser Bogen hat eines");
        return false;
    }
    if (positions == 1 && o.mode.startsWith(QLatin1String("sheets"))) {
        error = QStringLiteral("--mode %1 gilt nur für Bögen mit mehreren Etiketten; auf diesem Bogen zählt "
                               "--count die Kopien")
                    .arg(o.mode);
        return false;
    }
    // ring holds only for a one-label stock that is a CD ring sheet, so offscreen mode needs both
    // conditions.
    if (o.mode == QLatin1String("offscreen") && !ring) {
        error = QStringLiteral("--mode offscreen gilt nur für CD-Ringbögen");
        return false;
    }
    if (o.landscape && !asymmetricLandscape) {
        error = QStringLiteral(
            "--landscape gilt nur für Bögen im Querformat, deren Etiketten nicht mittig liegen");
        return false;
    }
    // Design numbers are 1-based on the command line and 0-based in the request; without
    // --designs, every design prints in document order.
    if (o.designs) {
        for (int d : *o.designs) {
            if (d > doc.DesignCount()) {
                error = QStringLiteral("Das Dokument hat kein Design %1").arg(d);
                return false;
            }
            r.designs.push_back(d - 1);
        }
    } else {
        for (int i = 0; i < doc.DesignCount(); ++i)
            r.designs.push_back(i);
    }
    // With one label per sheet, the count means copies, so the limit is 99 rather than 10000.
    if (positions == 1 && o.count > kMaxCopies) {
        error = QStringLiteral("--count erwartet bei einem Etikett je Bogen 1 bis %1 Kopien").arg(kMaxCopies);
        return false;
    }
    // The single --count value becomes the label count, the sheet count and the copy count alike.
    r.labelCount = r.sheetCount = r.copies = o.count;
    // Example: "sheets-interleaved" gives sheetsMode true and keepTogether false, and "offscreen"
    // gives sheetsMode false, keepTogether true and useOffscreen true.
    r.sheetsMode = o.mode.startsWith(QLatin1String("sheets"));
    r.keepTogether = !o.mode.endsWith(QLatin1String("-interleaved"));
    r.useOffscreen = o.mode == QLatin1String("offscreen");
    r.separateAreas = true;
    // The first-sheet map has one character per position, '1' to print and '0' for a missing one.
    // For example, a 2 x 4 stock with --missing 2,5 gives "10110111".
    if (positions >= 1 && positions <= TEtikett::kMaxLabels) {
        QString map(int(positions), QLatin1Char('1'));
        for (int p : o.missing) {
            if (p > positions) {
                error = QStringLiteral("--missing: der Bogen hat nur %1 Etiketten").arg(positions);
                return false;
            }
            map[p - 1] = QLatin1Char('0');
        }
        r.firstSheetMap = map;
    }
    // The parser always sets both corrections together, so testing X is enough.
    if (o.correctionX)
        r.correction = QPointF(*o.correctionX, *o.correctionY);
    r.landscapeTurned = o.landscape;
    return true;
}

int BatchPrint(const QStringList &args, const TBatchReporters &report)
{
    TBatchPrintOptions options;
    QString error;
    if (!ParseBatchPrintOptions(args, options, error))
        return report.usageError(error);
    std::unique_ptr<TDocument> doc;
    try {
        doc = TEtikettFiler::LoadDocument(options.input);
    } catch (const EFileLoadError &e) {
        return report.loadFailed(e, options.input);
    }
    // The built-in printer: its resolution and landscape angle as the user
    // set them for the GUI.
    TPdfPrinter pdf;
    // The PDF target takes the built-in printer's resolution and the output path from -o.
    TPdfPrintTarget target(pdf.Dpi(), options.output);
    TEtikettPrinter printer(*doc, target, TPrinterSupport::LandscapeAngleOf(pdf.DeviceName()));
    // Whether the turned print applies, as the print selection offers it.
    printer.Setup(TPrintRequest());
    TPrintRequest request;
    // Asymmetric is read after Setup with a default request, so the --landscape check sees the
    // stock as the printer set it up.
    if (!BatchPrintRequest(options, *doc, printer.Asymmetric(), request, error))
        return report.usageError(error);

    TPrintResult result;
    try {
        // An error thrown while printing prints its message and returns 1, not the usage status.
        result = printer.Print(request);
    } catch (const ERavelinError &e) {
        PrintLine(e.Message());
        return 1;
    }
    if (result.status == TPrintResult::Printed)
        return 0;
    // A file that could not be written: the reason, then the message that
    // names the file, as every command reports it.
    if (const QString reason = target.WriteFailureReason(); !reason.isEmpty()) {
        PrintLine(reason);
        PrintLine(Localizer().FormatText(QStringLiteral("IDS_PRINTJOBPDFFAILED"), {options.output}));
        return 1;
    }
    // Any other outcome that is not Printed prints the printer's own message.
    PrintLine(result.message);
    return 1;
}
