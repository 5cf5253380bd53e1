/*
 * Wraps Qt's printer support for TPrinterSupport. TQtPrinterSource yields one TQtPrinter per
 * installed printer; each TQtPrinter creates its QPrinter lazily and answers questions about
 * papers, borders and orientation. CreateTarget hands that same QPrinter to a TQtPrintTarget for
 * one job, which runs Begin, then painting through Painter and NewPage, then End or Abort. For a
 * CUPS queue, Begin checks the queue and redirects the QPrinter into a temporary file, and End
 * submits that file through CupsQueue.
 */
#include "printing/dialogs/TQtPrinter.h"

#include "services/TLocalizer.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryFile>
#include <cmath>

namespace {

// The print engine's property with the driver options (name, value, ...)
// the printer dialogs chose; Qt's CUPS support keeps it under this key.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// A snapshot of the QPrinter fields that SaveDeviceSettings reads. A resolution of 0 makes
// RestoreDeviceSettings leave the device's resolution alone.
class TQtDeviceSettings : public TPrinterDeviceSettings {
public:
    QPageLayout layout;
    int copies = 1;
    int resolution = 0;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::PaperSource paperSource = QPrinter::Auto;
};

// Accepts only finite sizes strictly between 0 and 10000 on both sides, so StockPage never builds
// a page from a zero, negative, NaN or huge size.
bool SaneSize(const QSizeF &size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0.0 &&
           size.height() > 0.0 && size.width() < 10000.0 && size.height() < 10000.0;
}

QPageSize StockPage(const QSizeF &portraitSizeMM)
{
    // An unusable size falls back to 210 × 297 mm. FuzzyMatch lets Qt map a size close to a
    // standard one onto that named standard size.
    const QSizeF size = SaneSize(portraitSizeMM) ? portraitSizeMM : QSizeF(210.0, 297.0);
    return QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

} // namespace

// --- the printer -------------------------------------------------------------

TQtPrinter::TQtPrinter(const QPrinterInfo &info) : m_info(info) {}

TQtPrinter::TQtPrinter(const QPrinterInfo &info, std::unique_ptr<QPrinter> device)
    : m_info(info), m_printer(std::move(device))
{
    // A null device is allowed; Device() then creates one on first use.
    if (m_printer)
        m_printer->setFullPage(false);
}

TQtPrinter::~TQtPrinter() = default;

QPrinter &TQtPrinter::Device() const
{
    if (!m_printer) {
        // HighResolution makes the QPrinter use the printer's resolution, not the screen's. With
        // fullPage off, the painter's origin is the printable area's corner, as in TQtPrintTarget.
        m_printer = std::make_unique<QPrinter>(m_info, QPrinter::HighResolution);
        m_printer->setFullPage(false);
    }
    return *m_printer;
}

bool TQtPrinter::IsValid() const
{
    // A null QPrinterInfo short-circuits before Device(), so no QPrinter is created for it.
    return !m_info.isNull() && Device().isValid();
}

TPrinterInfo TQtPrinter::Info() const
{
    TPrinterInfo info;
    info.printerName = m_info.printerName();
    info.port = m_info.location();
    info.driverName = m_info.makeAndModel();
    info.comment = m_info.description();
    info.location = m_info.location();
    return info;
}

int TQtPrinter::State() const
{
    return int(m_info.state());
}

int TQtPrinter::Dpi() const
{
    return Device().resolution();
}

int TQtPrinter::MaxCopies() const
{
    return Device().supportsMultipleCopies() ? 99 : 1;
}

QMarginsF TQtPrinter::NonPrintableMM(const QSizeF &portraitSizeMM, bool landscape) const
{
    const QMarginsF portrait = PortraitBorderMM(portraitSizeMM);
    // Landscape borders are derived from the portrait ones using this printer's stored landscape
    // angle, so the cache needs only portrait entries.
    return landscape ? TurnedForLandscape(portrait, TPrinterSupport::LandscapeAngleOf(DeviceName()))
                     : portrait;
}

QMarginsF TQtPrinter::PortraitBorderMM(const QSizeF &portraitSizeMM) const
{
    // Sizes are compared with QSizeF's ==, so a lookup hits only for the same portrait paper as
    // was cached.
    for (const Border &b : m_borders) {
        if (b.size == portraitSizeMM)
            return b.margins;
    }
    QPrinter &p = Device();
    // The probe changes the device's page size and orientation. The saved layout is put back right
    // after reading, so the caller's settings survive.
    const QPageLayout saved = p.pageLayout();
    p.setPageOrientation(QPageLayout::Portrait);
    p.setPageSize(StockPage(portraitSizeMM));
    const QPageLayout layout = p.pageLayout();
    const QRectF paper = p.paperRect(QPrinter::Millimeter);
    const QRectF page = p.pageRect(QPrinter::Millimeter);
    p.setPageLayout(saved);
    QMarginsF margins;
    if (p.outputFormat() == QPrinter::NativeFormat) {
        // A queue: the area its driver can reach (the PPD's ImageableArea for
        // this paper), not the page margins Qt lays over it (10 pt by default).
        const QPageLayout reach(layout.pageSize(), QPageLayout::Portrait, layout.minimumMargins(),
                                layout.units());
        // A layout built with the minimum margins as its margins yields them converted to
        // millimetres.
        margins = reach.margins(QPageLayout::Millimeter);
    } else {
        // A file standing in for a queue: its page margins are its border.
        margins = QMarginsF(page.left() - paper.left(), page.top() - paper.top(),
                            paper.right() - page.right(), paper.bottom() - page.bottom());
    }
    // Negative margins are clamped to 0. For example, a page rect starting 0.5 mm left of the
    // paper gives a left border of 0.
    margins = QMarginsF(std::max(0.0, margins.left()), std::max(0.0, margins.top()),
                        std::max(0.0, margins.right()), std::max(0.0, margins.bottom()));
    // At most 16 papers are kept, and the oldest entry goes first.
    if (m_borders.size() >= 16)
        m_borders.erase(m_borders.begin());
    m_borders.push_back({portraitSizeMM, margins});
    return margins;
}

bool TQtPrinter::Landscape() const
{
    return Device().pageLayout().orientation() == QPageLayout::Landscape;
}

void TQtPrinter::SetLandscape(bool landscape)
{
    Device().setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

std::unique_ptr<TPrinterDeviceSettings> TQtPrinter::SaveDeviceSettings() const
{
    QPrinter &p = Device();
    auto s = std::make_unique<TQtDeviceSettings>();
    s->layout = p.pageLayout();
    s->copies = p.copyCount();
    s->resolution = p.resolution();
    s->colorMode = p.colorMode();
    s->duplex = p.duplex();
    s->paperSource = p.paperSource();
    return s;
}

void TQtPrinter::RestoreDeviceSettings(const TPrinterDeviceSettings &settings)
{
    // Settings of any other TPrinterDeviceSettings type are ignored.
    const auto *s = dynamic_cast<const TQtDeviceSettings *>(&settings);
    if (!s)
        return;
    // Cached borders may no longer match the restored layout.
    m_borders.clear();
    QPrinter &p = Device();
    p.setPageLayout(s->layout);
    p.setCopyCount(s->copies);
    if (s->resolution > 0)
        p.setResolution(s->resolution);
    p.setColorMode(s->colorMode);
    p.setDuplex(s->duplex);
    p.setPaperSource(s->paperSource);
}

void TQtPrinter::ResetDeviceSettings()
{
    m_borders.clear();
    // Dropping the QPrinter and calling Device() builds a fresh one from m_info, without any of
    // the earlier changes.
    m_printer.reset();
    Device();
}

std::unique_ptr<TPrintTarget> TQtPrinter::CreateTarget()
{
    // The job borrows this printer's QPrinter, so this TQtPrinter must outlive the target, and its
    // device settings apply to the job.
    return std::make_unique<TQtPrintTarget>(Device());
}

// --- the job -------------------------------------------------------------------

TQtPrintTarget::TQtPrintTarget(QPrinter &printer) : m_printer(printer)
{
    m_printer.setFullPage(false);
}

TQtPrintTarget::~TQtPrintTarget()
{
    // A job left running is aborted, so its spool file and any half-written PDF are removed.
    if (IsActive())
        Abort();
}

void TQtPrintTarget::SetPageSizeMM(const QSizeF &portraitSizeMM)
{
    m_printer.setPageSize(StockPage(portraitSizeMM));
}

void TQtPrintTarget::SetOrientation(bool landscape)
{
    m_printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool TQtPrintTarget::Landscape() const
{
    return m_printer.pageLayout().orientation() == QPageLayout::Landscape;
}

void TQtPrintTarget::SetCopies(int copies)
{
    // Counts are clamped to 1..99: 0 becomes 1, and 150 becomes 99.
    m_printer.setCopyCount(std::clamp(copies, 1, 99));
}

int TQtPrintTarget::MaxCopies() const
{
    return m_printer.supportsMultipleCopies() ? 99 : 1;
}

bool TQtPrintTarget::ToQueue() const
{
    // A queue job needs native output, no file name and a named printer. A QPrinter writing a PDF
    // file is not one.
    return m_printer.outputFormat() == QPrinter::NativeFormat && m_printer.outputFileName().isEmpty() &&
           !m_printer.printerName().isEmpty();
}

bool TQtPrintTarget::Begin(const QString &title)
{
    // A second Begin while a job runs fails without touching the running job.
    if (IsActive()) {
        m_error = Localizer().GetText(QStringLiteral("IDS_PRINTJOBRUNNING"));
        return false;
    }
    m_error.clear();
    m_aborted = false;
    m_title = title;
    m_jobId = 0;
    m_queue.clear();
    m_spool.reset();
    if (ToQueue()) {
        // A queue gone or a server that does not answer: say so now, not
        // after the whole job was drawn for nothing.
        m_queue = m_printer.printerName();
        // An empty answer is taken to mean the queue is usable.
        const QString problem = CupsQueue::Problem(m_queue);
        if (!problem.isEmpty()) {
            m_error = Localizer().FormatText(QStringLiteral("IDS_PRINTJOBNOQUEUE"), {m_queue, problem});
            m_queue.clear();
            return false;
        }
        // The job is written to a file of ours and submitted by us (End),
        // so the server's answer is read.
        m_spool =
            std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("ravelin-XXXXXX.job")));
        if (!m_spool->open()) {
            m_error = Localizer().FormatText(QStringLiteral("IDS_PRINTJOBOPENFAILED"), {m_queue});
            m_spool.reset();
            m_queue.clear();
            return false;
        }
        // Opening creates the file under its unique name; closing it again leaves that path for
        // QPrinter to write to.
        m_spool->close();
        m_printer.setOutputFileName(m_spool->fileName());
    }
    m_printer.setDocName(title);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_printer)) {
        m_painter.reset();
        m_error = Localizer().FormatText(QStringLiteral("IDS_PRINTJOBOPENFAILED"), {m_printer.printerName()});
        // A failed start also undoes the redirection to the spool file and deletes the file.
        LeaveSpool();
        return false;
    }
    return true;
}

void TQtPrintTarget::LeaveSpool()
{
    if (m_queue.isEmpty())
        return;
    m_printer.setOutputFileName(QString());
    m_spool.reset();
    m_queue.clear();
}

bool TQtPrintTarget::IsActive() const
{
    return m_painter && m_painter->isActive();
}

QPainter *TQtPrintTarget::Painter()
{
    return IsActive() ? m_painter.get() : nullptr;
}

QPaintDevice *TQtPrintTarget::PaintDevice()
{
    return &m_printer;
}

int TQtPrintTarget::Dpi() const
{
    return m_printer.resolution();
}

QPoint TQtPrintTarget::Offsets() const
{
    // With fullPage off, the page rect's top-left in device pixels is where the painter's origin
    // sits on the paper.
    return m_printer.pageRect(QPrinter::DevicePixel).topLeft().toPoint();
}

bool TQtPrintTarget::NewPage()
{
    return IsActive() && m_printer.newPage();
}

CupsQueue::Options TQtPrintTarget::PageOptions() const
{
    CupsQueue::Options options;
    const QPageLayout layout = m_printer.pageLayout();
    options.append({QStringLiteral("media"), layout.pageSize().key()});
    const int copies = m_printer.copyCount();
    if (copies > 1) {
        options.append({QStringLiteral("copies"), QString::number(copies)});
        if (m_printer.collateCopies())
            options.append({QStringLiteral("Collate"), QStringLiteral("True")});
    }
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    QString sides = QStringLiteral("one-sided");
    switch (m_printer.duplex()) {
    case QPrinter::DuplexNone:
        break;
    case QPrinter::DuplexAuto:
        // DuplexAuto follows the orientation: short edge for landscape, long edge for portrait.
        sides = landscape ? QStringLiteral("two-sided-short-edge") : QStringLiteral("two-sided-long-edge");
        break;
    case QPrinter::DuplexLongSide:
        sides = QStringLiteral("two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        sides = QStringLiteral("two-sided-short-edge");
        break;
    }
    options.append({QStringLiteral("sides"), sides});
    if (landscape)
        options.append({QStringLiteral("landscape"), QString()});
    return options;
}

QStringList TQtPrintTarget::DriverOptions() const
{
    const QStringList list = m_printer.printEngine()->property(kCupsOptions).toStringList();
    // The property holds name/value pairs. An odd count drops the trailing lone name, so 5 entries
    // give the first 4.
    return list.size() % 2 == 0 ? list : list.mid(0, list.size() - 1);
}

bool TQtPrintTarget::End(QString *errorText)
{
    if (!IsActive()) {
        // An earlier error, such as one from Begin, is kept. Otherwise the text says whether the
        // job was aborted or never started.
        if (m_error.isEmpty())
            m_error = m_aborted ? Localizer().GetText(QStringLiteral("IDS_PRINTJOBABORTED"))
                                : Localizer().GetText(QStringLiteral("IDS_PRINTJOBNOJOB"));
        if (errorText)
            *errorText = m_error;
        return false;
    }
    const bool ended = m_painter->end();
    m_painter.reset();
    // The job fails if the painter could not end or the QPrinter reports an error state.
    bool ok = ended && m_printer.printerState() != QPrinter::Error;
    if (!ok)
        m_error = Localizer().FormatText(QStringLiteral("IDS_PRINTJOBFAILED"), {m_printer.printerName()});
    if (!m_queue.isEmpty()) {
        // Queue and file name are copied before LeaveSpool clears the members and deletes the
        // file.
        const QString queue = m_queue;
        const QString fileName = m_spool->fileName();
        const CupsQueue::Options options = CupsQueue::SheetOptions(PageOptions(), DriverOptions());
        // The QPrinter stops writing to the spool file before submitting, whether or not Submit
        // succeeds.
        m_printer.setOutputFileName(QString());
        if (ok) {
            QString reason;
            // A job whose drawing failed is never submitted. A job id of 0 or less counts as
            // refused, and reason goes into the error text.
            m_jobId = CupsQueue::Submit(queue, fileName, m_title, options, &reason);
            if (m_jobId <= 0) {
                ok = false;
                m_error = Localizer().FormatText(QStringLiteral("IDS_PRINTJOBNOTSENT"), {queue, reason});
            }
        }
        // The spool file is deleted whether or not it was submitted.
        LeaveSpool();
    }
    if (errorText)
        *errorText = ok ? QString() : m_error;
    return ok;
}

void TQtPrintTarget::Abort()
{
    m_aborted = true;
    // QPrinter::abort is called before end, so the job is dropped rather than finished.
    if (IsActive()) {
        m_printer.abort();
        m_painter->end();
        // Printing to a file, the half-written file would look like a
        // finished one.
        if (m_queue.isEmpty() && m_printer.outputFormat() == QPrinter::PdfFormat &&
            !m_printer.outputFileName().isEmpty())
            QFile::remove(m_printer.outputFileName());
    }
    // Reset even when the painter was never active, so IsActive stays false afterwards.
    m_painter.reset();
    // A job for a queue was never submitted: its file just goes.
    LeaveSpool();
}

// --- the source ----------------------------------------------------------------

std::vector<std::unique_ptr<TPrinter>> TQtPrinterSource::Printers()
{
    std::vector<std::unique_ptr<TPrinter>> printers;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        printers.push_back(std::make_unique<TQtPrinter>(info));
    return printers;
}
