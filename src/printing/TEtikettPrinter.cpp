/*
 * Prints a document's label designs onto a print target in one of three ways. Sheets of many
 * labels follow a precomputed plan of sheet and position. Single-label stock gets one design per
 * page. Ring sheets print each sub-area as its own region, optionally through a 300 ppi off-screen
 * bitmap. Print first runs Check, which validates the stock, calls Setup and rejects empty work,
 * then picks one of the three printers. Each of them resets "lfdNr", opens the job with StartJob,
 * calls SetPosition before painting, advances the counter per label and always ends with CloseJob,
 * even when an exception passes through. OriginOf, ClipRectMM and Plan read the fields that Setup
 * fills.
 */
#include "printing/TEtikettPrinter.h"

#include "catalogue/OffscreenBitmap.h"
#include "core/Rounding.h"
#include "document/TDocument.h"
#include "document/uWasserzeichen.h"
#include "figures/TSuchTabelle.h"
#include "geometry/QPainterSurface.h"
#include "geometry/RecordingSurface.h"
#include "geometry/TRegionScaleCanvas.h"
#include "printing/TPrintTarget.h"
#include "services/SettingsNames.h"
#include "services/TLocalizer.h"
#include "services/TZKRegIniFile.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Placeholder names in each design's search table: the running number and the total count.
const QString kLfdNr = QStringLiteral("lfdNr");
const QString kGesNr = QStringLiteral("GesNr");

} // namespace

bool TEtikettPrinter::IsRingSheet(const QString &key)
{
    // The match is exact and case-sensitive. PrintSingleSheet only asks when the request has
    // separateAreas set.
    static const char *const kKeys[] = {"QM-5101", "QM-5104", "VX-6005", "VX-RING3", "VX-6004", "VX-6001"};
    return std::any_of(std::begin(kKeys), std::end(kKeys),
                       [&](const char *k) { return key == QLatin1String(k); });
}

std::vector<int> TEtikettPrinter::SheetDesigns(const TPrintRequest &request, int copies)
{
    std::vector<int> sheets;
    // Example: designs {4, 7} with 2 copies give {4, 4, 7, 7} when kept together and {4, 7, 4, 7}
    // otherwise. Zero or negative copies give an empty list in both modes.
    if (request.keepTogether) {
        for (int d : request.designs)
            sheets.insert(sheets.end(), std::size_t(std::max(copies, 0)), d);
    } else {
        for (int c = 0; c < copies; ++c)
            sheets.insert(sheets.end(), request.designs.begin(), request.designs.end());
    }
    return sheets;
}

namespace {

// The off-screen bitmap's resolution.
constexpr double kOffscreenPpi = 300.0;

// Surface-independent pixel rectangle that includes its right and bottom
// pixel row (the clip rectangles and ring areas are meant inclusive).
TRect Inclusive(TRect rect)
{
    // Adds one so the last pixel row and column are covered. Saturation keeps an edge at INT_MAX
    // from overflowing.
    rect.right = Rounding::SaturateToInt(double(rect.right) + 1.0);
    rect.bottom = Rounding::SaturateToInt(double(rect.bottom) + 1.0);
    return rect;
}

} // namespace

// The surface and canvas of a running job.
struct TEtikettPrinter::Job {
    // surface is declared before canvas, so on implicit destruction the canvas, which holds a
    // pointer to the surface, is destroyed first.
    std::unique_ptr<QPainterSurface> surface;
    std::unique_ptr<TRegionScaleCanvas> canvas;
    // Set only after Begin succeeded. CloseJob and the destructor end or abort only a started job.
    bool started = false;
};

TEtikettPrinter::TEtikettPrinter(TDocument &document, TPrintTarget &target, int landscapeAngle)
    : m_document(document), m_target(target), m_angle(landscapeAngle)
{
}

TEtikettPrinter::~TEtikettPrinter()
{
    // CloseJob resets m_job, so only a job left started without CloseJob is aborted here.
    if (m_job && m_job->started && m_target.IsActive())
        m_target.Abort();
}

QString TEtikettPrinter::StockProblem(int across, int down)
{
    // The product is computed in long long so that large grids cannot overflow int before the
    // kMaxLabels test.
    if (across < 1 || down < 1)
        return Localizer().GetText(QStringLiteral("IDS_DLGDEFETIKETTMSG1"));
    if (static_cast<long long>(across) * down > TEtikett::kMaxLabels)
        return Localizer().GetText(QStringLiteral("IDS_DLGDEFETIKETTMSG5"));
    return {};
}

// --- set-up
// ---------------------------------------------------------------------------------------------------------

void TEtikettPrinter::Setup(const TPrintRequest &request)
{
    const TEtikett &s = m_document.Stock();
    m_landscape = s.Landscape();
    m_across = s.Across();
    m_down = s.Down();
    m_bitmaps = request.bitmapsZeilenweise;

    // The correction in portrait terms, turned as the landscape page is.
    QPointF portrait;
    // A correction in the request replaces the stored one. A non-finite component, from either
    // source, zeroes both.
    if (request.correction) {
        portrait = *request.correction;
    } else {
        TZKRegIniFile &settings = Settings();
        portrait = QPointF(settings.ReadFloat(RegSection::Drucker, RegKey::OffsetX, 0.0),
                           settings.ReadFloat(RegSection::Drucker, RegKey::OffsetY, 0.0));
    }
    if (!std::isfinite(portrait.x()) || !std::isfinite(portrait.y()))
        portrait = QPointF();
    // This is the same turn as TDruckPositionData::LoadOffsets, but the angle is the constructor
    // argument, and any value other than 90 takes the last branch.
    if (!m_landscape) {
        m_corrX = portrait.x();
        m_corrY = portrait.y();
    } else if (m_angle == 90) {
        m_corrX = -portrait.y();
        m_corrY = portrait.x();
    } else {
        m_corrX = portrait.y();
        m_corrY = -portrait.x();
    }

    m_asymmetric = false;
    m_slackX = m_slackY = 0.0;
    // In landscape the axes swap: label width and height exchange, portrait Across becomes the
    // rows, and Down becomes the columns. m_across and m_down keep the portrait counts for the
    // position arithmetic.
    if (!m_landscape) {
        m_labelW = s.LabelWidth();
        m_labelH = s.LabelHeight();
        m_marginX = s.MarginLeft();
        m_marginY = s.MarginTop();
        m_gapW = s.GapX();
        m_gapH = s.GapY();
        m_cols = s.Across();
        m_rows = s.Down();
    } else {
        m_labelW = s.LabelHeight();
        m_labelH = s.LabelWidth();
        m_marginX = s.MarginTop();
        m_marginY = s.MarginLeft();
        m_gapW = s.GapY();
        m_gapH = s.GapX();
        m_cols = s.Down();
        m_rows = s.Across();
        // A sheet whose labels are not centred: the turned print needs the
        // difference between the two margins.
        const double slackX = double(s.PageWidth()) - 2.0 * s.MarginLeft() -
                              s.Across() * double(s.LabelWidth()) - (s.Across() - 1) * double(s.GapX());
        const double slackY = double(s.PageHeight()) - 2.0 * s.MarginTop() -
                              s.Down() * double(s.LabelHeight()) - (s.Down() - 1) * double(s.GapY());
        // Differences of 1 mm or less are treated as rounding and ignored.
        if (std::abs(slackX) > 1.0) {
            m_asymmetric = true;
            m_slackX = slackX;
        }
        if (std::abs(slackY) > 1.0) {
            m_asymmetric = true;
            m_slackY = slackY;
        }
        // The slack moves the correction only for turned landscape requests: slackY leaves x and
        // slackX joins y.
        if (m_asymmetric && request.landscapeTurned) {
            m_corrX -= m_slackY;
            m_corrY += m_slackX;
        }
    }
}

QPointF TEtikettPrinter::OriginOf(int position) const
{
    const TEtikett &s = m_document.Stock();
    // Positions are 1-based. k counts in portrait reading order, so k / cols is the row and k %
    // cols the column.
    const int k = position - 1;
    const int across = std::max(1, m_across);
    const int cols = std::max(1, m_cols);
    // Example: labelW 60, gapW 5, marginX 10, 3 columns, position 5: k = 4, column 1, so x = 65 +
    // 10 = 75.
    if (!m_landscape)
        return {(m_labelW + m_gapW) * (k % cols) + m_marginX, (m_labelH + m_gapH) * (k / cols) + m_marginY};
    // At 90° the portrait row becomes x, counted back from PageHeight (the landscape width), and
    // the portrait column becomes y. The other angle counts the column back from PageWidth in y.
    if (m_angle == 90)
        return {double(s.PageHeight()) - (m_labelW + m_marginX) - (m_labelW + m_gapW) * (k / across),
                m_marginY + (m_labelH + m_gapH) * (k % across)};
    return {(m_labelW + m_gapW) * (k / across) + m_marginX,
            double(s.PageWidth()) - (m_marginY + m_labelH) - (m_labelH + m_gapH) * (k % across)};
}

QRectF TEtikettPrinter::ClipRectMM(int position) const
{
    // By default a label's clip reaches halfway into each gap, so neighbours share the gap.
    // Example: gapW 4, labelW 60 gives -2 to 62 mm.
    double left = -m_gapW / 2.0, top = -m_gapH / 2.0;
    double right = m_labelW + m_gapW / 2.0, bottom = m_labelH + m_gapH / 2.0;
    const double outLeft = -m_marginX / 2.0, outRight = m_labelW + m_marginX / 2.0;
    const double outTop = -m_marginY / 2.0, outBottom = m_labelH + m_marginY / 2.0;
    // A single column or row has no neighbours on either side, so both sides reach halfway into
    // the margin.
    if (m_cols == 1) {
        left = outLeft;
        right = outRight;
    }
    if (m_rows == 1) {
        top = outTop;
        bottom = outBottom;
    }
    const int k = position - 1;
    if (!m_landscape) {
        const int cols = std::max(1, m_cols);
        const int r = k / cols, c = k % cols;
        if (c == 0)
            left = outLeft;
        if (c == m_cols - 1)
            right = outRight;
        if (r == 0)
            top = outTop;
        if (r == m_rows - 1)
            bottom = outBottom;
    } else {
        const int across = std::max(1, m_across);
        // The outer edges are decided in portrait terms, then mapped to the landscape side each
        // one turned into. At 90° the first portrait row lies on the right and the first column on
        // top.
        const int r = k / across, c = k % across; // portrait row and column
        const bool firstRow = r == 0, lastRow = r == m_down - 1;
        const bool firstCol = c == 0, lastCol = c == m_across - 1;
        if (m_angle == 90) {
            if (firstRow)
                right = outRight;
            if (lastRow)
                left = outLeft;
            if (firstCol)
                top = outTop;
            if (lastCol)
                bottom = outBottom;
        } else {
            if (firstRow)
                left = outLeft;
            if (lastRow)
                right = outRight;
            if (firstCol)
                bottom = outBottom;
            if (lastCol)
                top = outTop;
        }
    }
    // Millimetres relative to the label's origin; SetPosition converts them to device pixels.
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// --- the plan
// -------------------------------------------------------------------------------------------------------

std::vector<TEtikettPrinter::Placement> TEtikettPrinter::Plan(const TPrintRequest &request) const
{
    std::vector<Placement> plan;
    // No designs, a bad grid or an oversized grid all give an empty plan, which Check reports as
    // nothing to print.
    const int d = int(request.designs.size());
    const long long n64 = static_cast<long long>(m_across) * m_down;
    if (d == 0 || m_across < 1 || m_down < 1 || n64 > TEtikett::kMaxLabels)
        return plan;
    const int n = int(n64);

    // The first sheet's map, one character per position; missing ones free.
    QString map = request.firstSheetMap.left(n);
    if (map.size() < n)
        map += QString(n - map.size(), QLatin1Char('1'));
    const int freeFirst = int(map.count(QLatin1Char('1')));
    const bool allMissing = freeFirst == 0;

    // With no free position on the first sheet the job begins on the
    // second, and its first page has every position free.
    int sheet = allMissing ? 2 : 1;
    // On the first sheet, next skips used positions and returns 1 when it runs past n; on later
    // sheets it simply cycles 1..n. Callers read a return of 1 as "new sheet". Example with
    // "0111": next(0) = 2 and next(4) = 1.
    auto next = [&](int pos) {
        if (sheet > 1)
            return pos % n + 1;
        int q = pos + 1;
        while (q <= n && map[q - 1] != QLatin1Char('1'))
            ++q;
        return q > n ? 1 : q;
    };

    // Sheets mode: the positions of the sheets asked for.
    const long long sheetPositions =
        request.sheetCount < 1 ? 0 : freeFirst + static_cast<long long>(request.sheetCount - 1) * n;

    if (request.keepTogether) {
        const long long perDesign =
            request.sheetsMode ? sheetPositions / d : std::max<long long>(0, request.labelCount);
        int pos = 0;
        bool first = true;
        for (int i = 0; i < d; ++i) {
            for (long long j = 0; j < perDesign; ++j) {
                Placement p;
                pos = next(pos);
                // The first placement never starts a sheet, even when it lands on 1, because that
                // is the job's first page.
                if (pos == 1 && !first) {
                    ++sheet;
                    p.newSheet = true;
                }
                p.sheet = sheet;
                p.position = pos;
                p.slot = i;
                plan.push_back(p);
                first = false;
            }
        }
        return plan;
    }

    // Interleaved: the designs take turns.
    const long long total =
        request.sheetsMode ? sheetPositions : static_cast<long long>(d) * std::max(0, request.labelCount);
    // The designs take turns by slot k % d; with d = 2 the slots run 0, 1, 0, 1. newSheet marks
    // the first placement after a wrap.
    int pos = next(0);
    bool newSheet = false;
    for (long long k = 0; k < total; ++k) {
        plan.push_back({sheet, pos, int(k % d), newSheet});
        pos = next(pos);
        newSheet = false;
        // Raising sheet here also switches next into its cycling mode for later sheets.
        if (pos == 1) {
            ++sheet;
            newSheet = true;
        }
    }
    return plan;
}

std::vector<int> TEtikettPrinter::Totals(const TPrintRequest &request,
                                         const std::vector<Placement> &plan) const
{
    // Every design's copies in the job: in the modes that keep designs
    // together the count per design, in the interleaved ones what the
    // turns give each design.
    std::vector<int> totals(request.designs.size(), 0);
    // Counts each slot's placements. These counts become each design's "GesNr" in
    // PrintLabelSheets.
    for (const Placement &p : plan)
        ++totals[std::size_t(p.slot)];
    return totals;
}

// --- printing
// -------------------------------------------------------------------------------------------------------

TPrintResult TEtikettPrinter::Check(const TPrintRequest &request)
{
    TPrintResult result;
    const TEtikett &s = m_document.Stock();
    // The stock is checked before Setup, so Setup and Plan only ever see a grid of at least 1×1
    // within kMaxLabels.
    const QString problem = StockProblem(s.Across(), s.Down());
    if (!problem.isEmpty()) {
        result.status = TPrintResult::Failed;
        result.message = problem;
        return result;
    }
    Setup(request);
    bool nothing = request.designs.empty();
    // A design index out of range is reported as nothing to print, not as a failure.
    for (int d : request.designs)
        nothing = nothing || d < 0 || d >= m_document.DesignCount();
    // Single-label stock is judged by copies alone; other stock builds the plan, which
    // PrintLabelSheets builds again.
    if (s.Across() * s.Down() == 1)
        nothing = nothing || request.copies < 1;
    else
        nothing = nothing || Plan(request).empty();
    if (nothing) {
        result.status = TPrintResult::NothingToPrint;
        result.message = Localizer().GetText(QStringLiteral("IDS_NICHTSZUDRUCKEN"));
    }
    return result;
}

TPrintResult TEtikettPrinter::Print(const TPrintRequest &request)
{
    // Cleared before Check so a cancel from an earlier job does not carry over.
    m_aborted = false;
    const TPrintResult check = Check(request);
    // Printing goes on only when Check left the status as Printed.
    if (check.status != TPrintResult::Printed)
        return check;
    if (m_document.Stock().Across() * m_document.Stock().Down() == 1)
        return PrintSingleSheet(request);
    return PrintLabelSheets(request);
}

void TEtikettPrinter::ShowProgress(const QString &key, std::initializer_list<int> args)
{
    if (!m_progress)
        return;
    TFormatArgs list;
    for (int a : args)
        list << TFormatArg(a);
    // Without arguments the plain text for key is shown; otherwise the ints are formatted into it.
    m_progress->ShowText(list.isEmpty() ? Localizer().GetText(key) : Localizer().FormatText(key, list));
}

bool TEtikettPrinter::StartJob(const TPrintRequest &request, TPrintResult &result)
{
    const TEtikett &s = m_document.Stock();
    m_target.SetPageSizeMM(QSizeF(s.PageWidth(), s.PageHeight()));
    m_target.SetOrientation(m_landscape);
    if (m_progress)
        m_progress->JobStarted(*this);
    const QString title = request.title.isEmpty() ? QCoreApplication::applicationName() : request.title;
    // m_job exists before Begin so that CloseJob still runs its clean-up after a failed Begin.
    // started stays false, so the job is neither aborted nor ended.
    m_job = std::make_unique<Job>();
    if (!m_target.Begin(title) || !m_target.Painter()) {
        result.status = TPrintResult::Failed;
        result.message = m_target.ErrorText();
        return false;
    }
    m_job->started = true;
    // Counts the page that Begin opens; NewSheet adds the rest.
    result.pages = 1;
    m_job->surface = std::make_unique<QPainterSurface>(m_target.Painter());
    m_job->canvas = std::make_unique<TRegionScaleCanvas>(m_job->surface.get());
    TRegionScaleCanvas &canvas = *m_job->canvas;
    canvas.SetPrinter(this);
    // Ring tests stay off for ordinary jobs; PrintRingSheet turns them on after building its
    // regions.
    canvas.SetRingTestEnabled(false);
    canvas.InitForDevice(TCustomScaler::kPrinterDevice);
    // The job's own resolution and offsets, whatever the device reports.
    const float ppmm = float(m_target.Dpi() / 25.4);
    canvas.SetPixelsPerMMX(ppmm);
    canvas.SetPixelsPerMMY(ppmm);
    canvas.SetDeviceOffsetX(m_target.Offsets().x());
    canvas.SetDeviceOffsetY(m_target.Offsets().y());
    return true;
}

QPoint TEtikettPrinter::PrintableAreaOffset() const
{
    return m_target.Offsets();
}

bool TEtikettPrinter::PrintAborted() const
{
    // This is also the aborted callback passed to PrintAll and PrintSelected, so the progress
    // object is polled while figures paint, not only between labels.
    if (m_progress)
        m_progress->Poll();
    return m_aborted;
}

TFeldListe *TEtikettPrinter::PrintedFieldList() const
{
    // Non-null only while PrintDesign, PrintRingSheet or UsesCounters has a label set; CloseJob
    // clears it.
    return m_currentLabel ? &m_currentLabel->Fields() : nullptr;
}

TSuchTabelle *TEtikettPrinter::PrintedPlaceholders() const
{
    return m_currentLabel ? &m_currentLabel->SearchTable() : nullptr;
}

bool TEtikettPrinter::NewSheet(TPrintResult &result)
{
    ShowProgress(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG3"), {});
    // On failure the result is already Failed, so CloseJob aborts the job instead of ending it.
    if (!m_target.NewPage()) {
        result.status = TPrintResult::Failed;
        result.message = m_target.ErrorText();
        return false;
    }
    ++result.pages;
    return true;
}

void TEtikettPrinter::SetPosition(int position)
{
    // The origin is kept for the TPrintedLabel reports. The canvas offset is the correction plus
    // the origin, both in mm.
    const QPointF origin = OriginOf(position);
    m_originX = origin.x();
    m_originY = origin.y();
    TRegionScaleCanvas &canvas = *m_job->canvas;
    canvas.SetOffsetX(float(m_corrX + m_originX));
    canvas.SetOffsetY(float(m_corrY + m_originY));
    const QRectF clip = ClipRectMM(position);
    // The clip is converted through the offsets just set, so it is measured from this label's
    // origin.
    const TRect rect = Inclusive(canvas.MMToPixelRect(float(clip.left()), float(clip.top()),
                                                      float(clip.right()), float(clip.bottom())));
    m_job->surface->SelectClip(Region::FromRect(rect));
}

void TEtikettPrinter::PrintDesign(int design, int total, bool selectedOnly)
{
    TEinzelEtikett &l = m_document.Design(design);
    m_currentLabel = &l;
    // "GesNr" is set on every label, while the callers advance "lfdNr" after each one.
    l.SearchTable().SetValue(kGesNr, QString::number(total));
    auto aborted = [this] { return PrintAborted(); };
    if (selectedOnly)
        l.PrintSelected(*m_job->canvas, aborted);
    else
        l.PrintAll(*m_job->canvas, aborted);
}

void TEtikettPrinter::CloseJob(TPrintResult &result, const std::vector<int> &printedDesigns, bool failed)
{
    ShowProgress(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG3"), {});
    // The canvas and surface go before the job ends: the surface gives the
    // painter its state back.
    if (m_job) {
        m_job->canvas.reset();
        m_job->surface.reset();
    }
    if (m_job && m_job->started) {
        // An exception, a cancel or an earlier failure aborts the job. Otherwise End's own error
        // text is used, falling back to the target's.
        if (failed || m_aborted || result.status == TPrintResult::Failed) {
            m_target.Abort();
        } else {
            QString error;
            if (!m_target.End(&error)) {
                result.status = TPrintResult::Failed;
                result.message = error.isEmpty() ? m_target.ErrorText() : error;
            }
        }
    }
    // The next job on this printer must not repeat every page.
    m_target.SetCopies(1);
    m_job.reset();
    m_currentLabel = nullptr;
    if (m_progress)
        m_progress->JobEnded();
    // Counters are reset on every design passed in, printed or not.
    for (int d : printedDesigns)
        m_document.Design(d).SearchTable().ResetCounters();
    // A cancel is reported only when nothing failed.
    if (result.status != TPrintResult::Failed && m_aborted)
        result.status = TPrintResult::Aborted;
}

TPrintResult TEtikettPrinter::PrintLabelSheets(const TPrintRequest &request)
{
    TPrintResult result;
    const std::vector<Placement> plan = Plan(request);
    if (plan.empty()) {
        result.status = TPrintResult::NothingToPrint;
        result.message = Localizer().GetText(QStringLiteral("IDS_NICHTSZUDRUCKEN"));
        return result;
    }
    const std::vector<int> totals = Totals(request, plan);
    // Each design starts at 1 and counts only its own labels, since only the printed design is
    // incremented.
    for (int d : request.designs)
        m_document.Design(d).SearchTable().SetValue(kLfdNr, QStringLiteral("1"));

    try {
        if (StartJob(request, result)) {
            ShowProgress(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG2"), {1, 1});
            for (const Placement &p : plan) {
                if (p.newSheet && !NewSheet(result))
                    break;
                SetPosition(p.position);
                ShowProgress(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG2"), {p.position, p.sheet});
                const int design = request.designs[std::size_t(p.slot)];
                const TPrintedLabel label{p.sheet, p.position, design, QPointF(m_originX, m_originY)};
                if (m_progress)
                    m_progress->LabelStarted(label);
                // Checked after LabelStarted so a cancel from that callback skips this label, and
                // again after painting so a cancel during painting stops before the next one.
                if (m_aborted)
                    break;
                PrintDesign(design, totals[std::size_t(p.slot)], false);
                m_document.Design(design).SearchTable().Increment(kLfdNr);
                ++result.labels;
                if (m_aborted)
                    break;
            }
        }
    } catch (...) {
        CloseJob(result, request.designs, true);
        throw;
    }
    CloseJob(result, request.designs, false);
    return result;
}

bool TEtikettPrinter::UsesCounters(TEinzelEtikett &label)
{
    // Print the design twice onto a recorder with different counters: when
    // what it writes differs, some text shows them.
    TSuchTabelle &table = label.SearchTable();
    // The current values are kept and restored afterwards. A missing "lfdNr" comes back as "1" and
    // a missing "GesNr" as "##".
    QString lfd, ges;
    const bool hadLfd = table.Lookup(kLfdNr, lfd);
    const bool hadGes = table.Lookup(kGesNr, ges);
    TEinzelEtikett *previous = m_currentLabel;
    m_currentLabel = &label;
    auto texts = [&](const QString &value) {
        table.SetValue(kLfdNr, value);
        table.SetValue(kGesNr, value);
        // Both passes draw on a 254×254 recorder at 10 px/mm. Texts are compared by content and
        // other records by kind, so a change in the drawing calls also counts.
        RecordingSurface recorder(254.0, 254.0);
        TScaleCanvas canvas(&recorder);
        canvas.SetPrinter(this);
        canvas.InitForDevice(TCustomScaler::kUnitDevice);
        canvas.SetPixelsPerMMX(10.0f);
        canvas.SetPixelsPerMMY(10.0f);
        label.PrintAll(canvas);
        QStringList out;
        for (const SurfaceRecord &r : recorder.Records())
            out << (r.kind == SurfaceRecord::Kind::ExtTextOut ? r.text : QString::number(int(r.kind)));
        return out;
    };
    // Example: a text "Nr. <lfdNr>" records "Nr. 1" and then "Nr. 23", so the lists differ and the
    // result is true.
    const bool uses = texts(QStringLiteral("1")) != texts(QStringLiteral("23"));
    table.SetValue(kLfdNr, hadLfd ? lfd : QStringLiteral("1"));
    table.SetValue(kGesNr, hadGes ? ges : QStringLiteral("##"));
    // The previous label is restored so a call in the middle of a job keeps the field lookups
    // working.
    m_currentLabel = previous;
    return uses;
}

TPrintResult TEtikettPrinter::PrintSingleSheet(const TPrintRequest &request)
{
    TPrintResult result;
    if (request.designs.empty() || request.copies < 1) {
        result.status = TPrintResult::NothingToPrint;
        result.message = Localizer().GetText(QStringLiteral("IDS_NICHTSZUDRUCKEN"));
        return result;
    }
    // Every design asked for gets sheets of its own; none is left out.
    const std::vector<int> &designs = request.designs;
    // Ring stock only gets its area-by-area printing when separateAreas is set.
    if (request.separateAreas && IsRingSheet(m_document.Stock().StockKey()))
        return PrintRingSheet(request);

    // The driver's copies all show the same running number: a design that
    // shows it gets its copies printed one by one, and so do several designs
    // (the driver would repeat the whole job).
    const int copies = request.copies;
    bool ownCopies = m_target.MaxCopies() < 2 || designs.size() > 1;
    for (int d : designs)
        ownCopies = ownCopies || UsesCounters(m_document.Design(d));
    // Example: 3 copies of one design without counters, on a target allowing 2 or more copies,
    // give one sheet and SetCopies(3). With ownCopies, SheetDesigns repeats the sheets instead.
    const std::vector<int> sheets = SheetDesigns(request, ownCopies ? copies : 1);
    for (int d : designs)
        m_document.Design(d).SearchTable().SetValue(kLfdNr, QStringLiteral("1"));
    if (!ownCopies)
        m_target.SetCopies(copies);
    try {
        if (StartJob(request, result)) {
            ShowProgress(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG1"), {1});
            // Positioned once, since every page of single-label stock shares position 1, the same
            // origin and the same clip.
            SetPosition(1);
            for (std::size_t i = 0; i < sheets.size(); ++i) {
                const int page = int(i) + 1;
                const int design = sheets[i];
                if (page > 1 && !NewSheet(result))
                    break;
                ShowProgress(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG1"), {page});
                const TPrintedLabel label{page, 1, design, QPointF(m_originX, m_originY)};
                if (m_progress)
                    m_progress->LabelStarted(label);
                if (m_aborted)
                    break;
                // "GesNr" shows the copies asked for, even when the driver makes them.
                PrintDesign(design, copies, request.selectedOnly);
                m_document.Design(design).SearchTable().Increment(kLfdNr);
                ++result.labels;
                if (m_aborted)
                    break;
            }
        }
    } catch (...) {
        CloseJob(result, designs, true);
        throw;
    }
    CloseJob(result, designs, false);
    return result;
}

TPrintResult TEtikettPrinter::PrintRingSheet(const TPrintRequest &request)
{
    TPrintResult result;
    const TEtikett &stock = m_document.Stock();
    const std::vector<int> &designs = request.designs;
    // The count is taken before the driver is given the copies, so "GesNr"
    // shows all of them.
    const int copies = request.copies;
    const int total = copies;
    bool ownCopies = m_target.MaxCopies() < 2 || designs.size() > 1;
    for (int d : designs)
        ownCopies = ownCopies || UsesCounters(m_document.Design(d));
    const std::vector<int> sheets = SheetDesigns(request, ownCopies ? copies : 1);
    if (!ownCopies)
        m_target.SetCopies(copies);
    for (int d : designs)
        m_document.Design(d).SearchTable().SetValue(kLfdNr, QStringLiteral("1"));

    // The areas in sheet millimetres, enlarged by 1 mm; mirrored on the
    // turned ring sheet as the stock mirrors its regions.
    const bool mirror = stock.Rotated() && stock.StockKey() == QLatin1String("QM-5101");
    std::vector<QRectF> areas;
    for (const TSubLabelArea &a : SubLabelAreas(stock.StockKey())) {
        double left = a.left, right = a.right;
        if (mirror) {
            left = stock.PageWidth() - a.right;
            right = stock.PageWidth() - a.left;
        }
        // 1 mm is added on every side.
        areas.emplace_back(QPointF(left - 1.0, a.top - 1.0), QPointF(right + 1.0, a.bottom + 1.0));
    }

    try {
        if (StartJob(request, result)) {
            ShowProgress(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG1"), {1});
            SetPosition(1);
            TRegionScaleCanvas &canvas = *m_job->canvas;
            // Figures print only when their centre lies in an area.
            std::vector<Region> regions;
            // The regions are built after SetPosition, on the job canvas, so they are in device
            // pixels. ClearRegions drops any earlier ones first.
            stock.BuildSubLabelRegions(canvas, regions);
            canvas.ClearRegions();
            for (const Region &r : regions)
                canvas.AddRegion(r);
            canvas.SetRingTestEnabled(true);
            for (std::size_t sheet = 0; sheet < sheets.size() && !m_aborted; ++sheet) {
                const int page = int(sheet) + 1;
                const int design = sheets[sheet];
                TEinzelEtikett &label = m_document.Design(design);
                if (page > 1 && !NewSheet(result))
                    break;
                ShowProgress(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG1"), {page});
                const TPrintedLabel info{page, 1, design, QPointF(m_originX, m_originY)};
                if (m_progress)
                    m_progress->LabelStarted(info);
                if (m_aborted)
                    break;
                m_currentLabel = &label;
                label.SearchTable().SetValue(kGesNr, QString::number(total));
                auto aborted = [this] { return PrintAborted(); };
                // The whole design is printed once per region, and the clip limits each pass to
                // that region.
                for (std::size_t k = 0; k < regions.size() && !m_aborted; ++k) {
                    if (!request.useOffscreen) {
                        m_job->surface->SelectClip(regions[k]);
                        if (request.selectedOnly)
                            label.PrintSelected(canvas, aborted);
                        else
                            label.PrintAll(canvas, aborted);
                        continue;
                    }
                    // Rendered at 300 ppi with the area's enlarged corner at
                    // the bitmap's origin, then copied into the area.
                    TOffscreenBitmap &bitmap = OffscreenBitmap();
                    QPainterSurface &os = bitmap.Canvas();
                    TRegionScaleCanvas oc(&os);
                    oc.SetPrinter(this);
                    oc.InitForDevice(TCustomScaler::kUnitDevice);
                    oc.SetPixelsPerMMX(float(kOffscreenPpi / 25.4));
                    oc.SetPixelsPerMMY(float(kOffscreenPpi / 25.4));
                    const QRectF &a = areas[k];
                    // The offset puts the enlarged area's top-left corner at bitmap pixel (0, 0).
                    // Example: origin 0 and area left 129 give an offset of -129.
                    oc.SetOffsetX(float(m_originX - a.left()));
                    oc.SetOffsetY(float(m_originY - a.top()));
                    os.SelectClip(std::nullopt);
                    TBrush white;
                    white.color = TColor::FromRgb(255, 255, 255);
                    // The bitmap from OffscreenBitmap() is shared, so it is cleared to white
                    // before each area.
                    os.FillRect({0, 0, TOffscreenBitmap::kSize, TOffscreenBitmap::kSize}, white);
                    std::vector<Region> own;
                    // The regions are built again on the off-screen canvas, in its 300 ppi pixels.
                    stock.BuildSubLabelRegions(oc, own);
                    for (const Region &r : own)
                        oc.AddRegion(r);
                    oc.SetRingTestEnabled(true);
                    os.SelectClip(own[k]);
                    if (request.selectedOnly)
                        label.PrintSelected(oc, aborted);
                    else
                        label.PrintAll(oc, aborted);
                    os.SelectClip(std::nullopt);
                    // Both rectangles come from the same mm rectangle, relative to the origin, in
                    // bitmap and device pixels respectively; they differ in size unless the device
                    // is also at 300 ppi.
                    const TRect source = Inclusive(
                        oc.MMToPixelRect(float(a.left() - m_originX), float(a.top() - m_originY),
                                         float(a.right() - m_originX), float(a.bottom() - m_originY)));
                    const TRect dest = Inclusive(
                        canvas.MMToPixelRect(float(a.left() - m_originX), float(a.top() - m_originY),
                                             float(a.right() - m_originX), float(a.bottom() - m_originY)));
                    // Only the area itself: the rectangle round it would
                    // cover what the neighbouring areas put there.
                    m_job->surface->SelectClip(regions[k]);
                    bitmap.CopyToCanvas(*m_job->surface, dest, source);
                }
                // "lfdNr" advances once per sheet, not once per area.
                label.SearchTable().Increment(kLfdNr);
                ++result.labels;
            }
        }
    } catch (...) {
        CloseJob(result, designs, true);
        throw;
    }
    CloseJob(result, designs, false);
    return result;
}
