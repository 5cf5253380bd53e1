#pragma once
// "ravelin-batch print": the print engine on the built-in "PDF" printer, as
// the print selection would drive it.
//
//   print DOC -o OUT.pdf [--designs 1,3] [--count N] [--missing 1,2,5]
//         [--mode labels|labels-interleaved|sheets|sheets-interleaved|offscreen]
//         [--correction X,Y] [--landscape]
//
// A bad option exits 2; nothing to print exits 1 with one German sentence
// and writes no file; a document that does not load exits 1 with the load
// error; a failed or refused job exits 1 with its message.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class EFileLoadError;
struct TPrintRequest;
class TDocument;

// The options after the command word, checked as far as they can be
// without the document.
struct TBatchPrintOptions {
    QString input;
    QString output;
    std::optional<std::vector<int>> designs; // 1-based
    int count = 1;
    std::vector<int> missing; // 1-based portrait positions
    QString mode = QStringLiteral("labels");
    std::optional<double> correctionX, correctionY;
    bool landscape = false;
};

// Parses the options; on a usage mistake returns false with the reason.
bool ParseBatchPrintOptions(const QStringList &args, TBatchPrintOptions &options, QString &error);

// The request for a loaded document; false with the reason when an option
// does not fit it: a design or position it does not have, a copy count
// outside 1 to 99 on a stock with one label per sheet, or an option that
// cannot apply to its stock and would be ignored (--missing and the sheets
// modes on a stock with one label per sheet, --mode offscreen anywhere but
// on a ring sheet, --landscape anywhere but on a landscape sheet whose
// labels are not centred: asymmetricLandscape, as the print engine finds).
bool BatchPrintRequest(const TBatchPrintOptions &options, const TDocument &document, bool asymmetricLandscape,
                       TPrintRequest &request, QString &error);

// What batch_main gives the command: its usage-error and load-error reports
// (each returns the exit status).
struct TBatchReporters {
    std::function<int(const QString &)> usageError;
    std::function<int(const EFileLoadError &, const QString &)> loadFailed;
};

int BatchPrint(const QStringList &args, const TBatchReporters &report);
