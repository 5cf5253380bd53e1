#pragma once
// The printing engine: places the designs of a document on the label
// positions of its stock's sheets, in the numbers and order a print request
// asks for, shifts everything by the print position correction, clips each
// label to its area and drives the print job. Stocks with one label per
// sheet print with a copy count, every design of the request on sheets of
// its own; the CD ring sheets print area by area,
// each clipped to its ring or strip (optionally rendered off-screen at
// 300 ppi first).
//
// The engine opens no window: the request comes from the print dialogs or
// from ravelin-batch, the job is a TPrintTarget, and a TPrintProgress hears
// about every label. While it prints it is the canvas's print context: the
// figures ask it for the label being printed, its placeholders and the
// "Bitmaps zeilenweise ausgeben" option, and read its abort flag after every
// figure.
//
// A job is started only when at least one label will print; a stock whose
// counts are not sane is refused before anything starts.
#include "figures/TFigurePrintContext.h"
#include "printing/TPrintProgress.h"
#include "printing/TPrintRequest.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class TDocument;
class TEinzelEtikett;
class TPrintTarget;
class TRegionScaleCanvas;
class QPainterSurface;

struct TPrintResult {
    enum Status {
        Printed,        // the job ended and was written
        NothingToPrint, // no label would print: no job was started
        Aborted,        // "Abbrechen": the job was cancelled
        Failed,         // refused stock, or the printer reported an error
    };
    Status status = Printed;
    // The text to show for NothingToPrint and Failed.
    QString message;
    int labels = 0; // labels painted
    int pages = 0;  // pages started
};

class TEtikettPrinter : public TFigurePrintContext {
public:
    // One label placed by the plan, before it is painted.
    struct Placement {
        int sheet = 0;
        int position = 0;
        int slot = 0;          // index into the request's designs
        bool newSheet = false; // a new page starts before this label
    };

    // landscapeAngle: the printer's landscape rotation (90 or 270; 0 when it
    // has none, treated as 270). The document and target must outlive the
    // engine.
    TEtikettPrinter(TDocument &document, TPrintTarget &target, int landscapeAngle);
    ~TEtikettPrinter() override;
    TEtikettPrinter(const TEtikettPrinter &) = delete;
    TEtikettPrinter &operator=(const TEtikettPrinter &) = delete;

    void SetProgress(TPrintProgress *progress) { m_progress = progress; }

    // Prints the request: sheets of several labels, or one label per sheet
    // (copies; ring sheets area by area). Errors other than the printer's
    // (a picture that cannot be made) propagate after the closing steps.
    TPrintResult Print(const TPrintRequest &request);
    // What Print would answer before it starts a job: Failed for a stock
    // it cannot place, NothingToPrint when no label would print, else
    // Printed. Asks nothing of the printer (callers ask for a file name
    // only when something will print).
    TPrintResult Check(const TPrintRequest &request);

    // Our own abort flag: the loops stop after the current figure; the job
    // is cancelled and leaves no output.
    void Abort() { m_aborted = true; }
    bool Aborted() const { return m_aborted; }

    // --- the set-up (valid after Setup or Print) --------------------------
    // Reads the stock's geometry as printed (landscape swapped), the
    // correction (turned for landscape; a given portrait correction or the
    // stored one) and the slack of asymmetric landscape sheets.
    void Setup(const TPrintRequest &request);
    bool Landscape() const { return m_landscape; }
    bool Asymmetric() const { return m_asymmetric; }
    double SlackX() const { return m_slackX; }
    double SlackY() const { return m_slackY; }
    QPointF Correction() const { return {m_corrX, m_corrY}; }
    int Cols() const { return m_cols; }
    int Rows() const { return m_rows; }
    // The top left corner of position p on the sheet (mm, page terms).
    QPointF OriginOf(int position) const;
    // The clip rectangle of position p in label-local millimetres.
    QRectF ClipRectMM(int position) const;

    // The labels the request places, in printing order. Empty when nothing
    // would print (no designs, counts below 1, the sheet count used up by
    // missing positions).
    std::vector<Placement> Plan(const TPrintRequest &request) const;
    // "GesNr" of each of the request's designs in this plan.
    std::vector<int> Totals(const TPrintRequest &request, const std::vector<Placement> &plan) const;

    // The stock's counts as the engine can print them: empty when sane,
    // else the message (IDS_DLGDEFETIKETTMSG1 or ...MSG5).
    static QString StockProblem(int across, int down);
    // The ring sheets, printed area by area when "Etiketten abgrenzen" is on.
    static bool IsRingSheet(const QString &stockKey);
    // On a stock with one label per sheet: the design of each sheet printed,
    // copies sheets of every design of the request, one design after the
    // other ("Gleiche Designs zusammenhalten") or in turn.
    static std::vector<int> SheetDesigns(const TPrintRequest &request, int copies);

    // --- PrintContext -----------------------------------------------------------
    TEinzelEtikett *PrintedLabel() const override { return m_currentLabel; }
    bool BitmapsZeilenweise() const override { return m_bitmaps; }
    QPoint PrintableAreaOffset() const override;
    bool PrintAborted() const override;
    TFeldListe *PrintedFieldList() const override;
    TSuchTabelle *PrintedPlaceholders() const override;

private:
    struct Job;

    TPrintResult PrintLabelSheets(const TPrintRequest &request);
    TPrintResult PrintSingleSheet(const TPrintRequest &request);
    TPrintResult PrintRingSheet(const TPrintRequest &request);
    // Whether painting the design shows its running number or total.
    bool UsesCounters(TEinzelEtikett &label);

    // Starts the job (orientation, copies, Begin) and sets up the canvas;
    // false (with the message in result) when the printer refused.
    bool StartJob(const TPrintRequest &request, TPrintResult &result);
    // The closing steps: end or cancel the job, tell the watcher, reset the
    // placeholders of the printed designs and the driver's copy count.
    void CloseJob(TPrintResult &result, const std::vector<int> &printedDesigns, bool failed);
    bool NewSheet(TPrintResult &result);
    void SetPosition(int position);
    // Paints design (a document index) at the current position with "GesNr"
    // set to total, stopping after the figure at which the job was aborted.
    void PrintDesign(int design, int total, bool selectedOnly);
    void ShowProgress(const QString &key, std::initializer_list<int> args);

    TDocument &m_document;
    TPrintTarget &m_target;
    int m_angle;
    TPrintProgress *m_progress = nullptr;
    bool m_aborted = false;
    bool m_bitmaps = false;
    TEinzelEtikett *m_currentLabel = nullptr;

    // The geometry as printed.
    bool m_landscape = false;
    double m_corrX = 0.0, m_corrY = 0.0;
    double m_originX = 0.0, m_originY = 0.0;
    double m_labelW = 0.0, m_labelH = 0.0, m_marginX = 0.0, m_marginY = 0.0, m_gapW = 0.0, m_gapH = 0.0;
    int m_cols = 1, m_rows = 1;
    int m_across = 1, m_down = 1;
    bool m_asymmetric = false;
    double m_slackX = 0.0, m_slackY = 0.0;

    std::unique_ptr<Job> m_job;
};
