/*
 * Runs a PDF print job and provides the built-in PDF printer that creates such jobs. Begin checks
 * the file name and target, then opens a QBuffer, a QPdfWriter on it and a QPainter on the writer;
 * the job paints through Painter and NewPage while the document grows in memory. End ends the
 * painter, drops the writer and buffer, and writes the bytes atomically, keeping an error text if
 * that fails; Abort and Close discard everything. TPdfPrinter keeps orientation in memory and the
 * resolution in the settings under the printer's option section, and CreateTarget hands both to a
 * new job.
 */
#include "printing/TPdfPrintTarget.h"

#include "services/TZKRegIniFile.h"

#include "services/FileAccess.h"
#include "services/TLocalizer.h"
#include <QCoreApplication>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace {

bool SaneSize(const QSizeF &size)
{
    // Rejects non-finite, zero and negative sizes, and sizes of 10000 mm or more.
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0.0 &&
           size.height() > 0.0 && size.width() < 10000.0 && size.height() < 10000.0;
}

class TPdfDeviceSettings : public TPrinterDeviceSettings {
public:
    bool landscape = false;
    int dpi = PrinterSettings::DefaultPdfDpi;
};

} // namespace

// --- the job -----------------------------------------------------------------

TPdfPrintTarget::TPdfPrintTarget(int dpi, const QString &fileName)
    : m_dpi(TPdfPrinter::ValidDpi(dpi) ? dpi : PrinterSettings::DefaultPdfDpi), m_fileName(fileName)
{
}

TPdfPrintTarget::~TPdfPrintTarget()
{
    // A job still running when the target is destroyed is aborted, so no file is written.
    if (IsActive())
        Abort();
}

void TPdfPrintTarget::SetPageSizeMM(const QSizeF &portraitSizeMM)
{
    // A stock with a broken page size still prints on A4 rather than
    // handing the writer a page it cannot make.
    m_pageSizeMM = SaneSize(portraitSizeMM) ? portraitSizeMM : QSizeF(210.0, 297.0);
}

QPageLayout TPdfPrintTarget::Layout() const
{
    // ExactMatch keeps the given millimetres instead of snapping them to a nearby standard paper
    // size.
    const QPageSize size(m_pageSizeMM, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void TPdfPrintTarget::SetOrientation(bool landscape)
{
    m_landscape = landscape;
    // A running job takes the new layout for the pages that follow; before Begin, the layout is
    // applied when the writer is made.
    if (m_writer)
        m_writer->setPageLayout(Layout());
}

bool TPdfPrintTarget::Begin(const QString &title)
{
    if (IsActive()) {
        // A second Begin during a job fails and leaves the running job and its error text as they
        // are.
        m_error = Localizer().GetText(QStringLiteral("IDS_PRINTJOBRUNNING"));
        return false;
    }
    m_error.clear();
    // Reset so that a new job after an aborted one does not report itself as aborted.
    m_aborted = false;
    if (m_fileName.isEmpty()) {
        m_error = Localizer().GetText(QStringLiteral("IDS_PRINTJOBNOFILE"));
        return false;
    }
    m_reason.clear();
    // A device, pipe or folder is never replaced by the PDF file.
    if (const QString problem = FileAccess::WriteProblem(m_fileName); !problem.isEmpty()) {
        SetWriteError(problem);
        return false;
    }
    // The PDF is made in memory and written in one go when the job ends:
    // the writer does not report a device that failed under it.
    m_data.clear();
    m_buffer = std::make_unique<QBuffer>(&m_data);
    m_buffer->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
    m_writer->setResolution(m_dpi);
    m_writer->setTitle(title);
    m_writer->setCreator(QCoreApplication::applicationName());
    m_writer->setPageLayout(Layout());
    m_painter = std::make_unique<QPainter>();
    // If the painter cannot start, Close drops the writer and buffer, so IsActive stays false and
    // no file is written.
    if (!m_painter->begin(m_writer.get())) {
        m_error = Localizer().FormatText(QStringLiteral("IDS_PRINTJOBPDFFAILED"), {m_fileName});
        Close();
        return false;
    }
    // Pictures keep their pixels (no JPEG): see QPainterSurface.
    m_painter->setRenderHint(QPainter::LosslessImageRendering, true);
    return true;
}

void TPdfPrintTarget::SetWriteError(const QString &reason)
{
    m_reason = reason;
    m_error = Localizer().FormatText(QStringLiteral("IDS_PRINTJOBPDFFAILED"), {m_fileName});
    // A reason such as "disk full" is appended to the formatted message as " (disk full)".
    if (!reason.isEmpty())
        m_error += QStringLiteral(" (") + reason + QLatin1Char(')');
}

bool TPdfPrintTarget::IsActive() const
{
    return m_painter && m_painter->isActive();
}

QPainter *TPdfPrintTarget::Painter()
{
    return IsActive() ? m_painter.get() : nullptr;
}

QPaintDevice *TPdfPrintTarget::PaintDevice()
{
    return m_writer.get();
}

bool TPdfPrintTarget::NewPage()
{
    if (!IsActive())
        return false;
    return m_writer->newPage();
}

void TPdfPrintTarget::Close()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    m_buffer.reset();
    m_data.clear();
}

bool TPdfPrintTarget::End(QString *errorText)
{
    if (!IsActive()) {
        // An error stored earlier, by Begin or by a failed write, is kept; otherwise the text
        // tells an aborted job apart from one that was never started.
        if (m_error.isEmpty())
            m_error = m_aborted ? Localizer().GetText(QStringLiteral("IDS_PRINTJOBABORTED"))
                                : Localizer().GetText(QStringLiteral("IDS_PRINTJOBNOJOB"));
        if (errorText)
            *errorText = m_error;
        return false;
    }
    // Only a successful end counts as a finished document; the writer and buffer are then no
    // longer needed, since m_data holds the bytes.
    const bool painted = m_painter->end();
    m_painter.reset();
    m_writer.reset(); // flushes nothing more; the painter's end wrote the document
    m_buffer.reset();
    bool ok = painted;
    if (ok) {
        QString reason;
        // The file is written only here, after the painter ended successfully.
        ok = FileAccess::WriteFileAtomically(m_fileName, m_data, &reason);
        if (!ok)
            SetWriteError(reason);
    } else {
        m_error = Localizer().FormatText(QStringLiteral("IDS_PRINTJOBPDFFAILED"), {m_fileName});
    }
    // The in-memory document is released whether or not the write worked.
    m_data.clear();
    if (errorText)
        *errorText = ok ? QString() : m_error;
    return ok;
}

void TPdfPrintTarget::Abort()
{
    m_aborted = true;
    Close();
}

// --- the printer -------------------------------------------------------------

TPdfPrinter::TPdfPrinter(const QString &deviceName) : m_name(deviceName) {}

TPrinterInfo TPdfPrinter::Info() const
{
    TPrinterInfo info;
    info.printerName = m_name;
    info.driverName = QStringLiteral("PDF");
    return info;
}

int TPdfPrinter::Dpi() const
{
    const int dpi = Settings().ReadInteger(TPrinterSupport::OptionSection(m_name),
                                           PrinterSettings::Aufloesung, PrinterSettings::DefaultPdfDpi);
    // A stored value that is not 300, 600 or 1200, such as 720, reads as the default.
    return ValidDpi(dpi) ? dpi : PrinterSettings::DefaultPdfDpi;
}

void TPdfPrinter::SetDpi(int dpi)
{
    // Values other than 300, 600 and 1200 are ignored, so the stored resolution is unchanged.
    if (ValidDpi(dpi))
        Settings().WriteInteger(TPrinterSupport::OptionSection(m_name), PrinterSettings::Aufloesung, dpi);
}

QList<QPageSize> TPdfPrinter::PaperSizes() const
{
    return {QPageSize(QPageSize::A4), QPageSize(QPageSize::A5), QPageSize(QPageSize::A3),
            QPageSize(QPageSize::Letter), QPageSize(QPageSize::Legal)};
}

std::unique_ptr<TPrinterDeviceSettings> TPdfPrinter::SaveDeviceSettings() const
{
    auto s = std::make_unique<TPdfDeviceSettings>();
    s->landscape = m_landscape;
    s->dpi = Dpi();
    return s;
}

void TPdfPrinter::RestoreDeviceSettings(const TPrinterDeviceSettings &settings)
{
    // Settings saved by another kind of printer fail the cast and are ignored.
    if (const auto *s = dynamic_cast<const TPdfDeviceSettings *>(&settings)) {
        m_landscape = s->landscape;
        // The resolution is written to the settings only when it differs from the stored one.
        if (s->dpi != Dpi())
            SetDpi(s->dpi);
    }
}

void TPdfPrinter::ResetDeviceSettings()
{
    // Only the orientation is reset; the stored resolution stays.
    m_landscape = false;
}

std::unique_ptr<TPrintTarget> TPdfPrinter::CreateTarget()
{
    // The job takes the resolution as it is at creation. No file name is set here, and Begin fails
    // until SetFileName supplies one.
    auto target = std::make_unique<TPdfPrintTarget>(Dpi());
    target->SetOrientation(m_landscape);
    return target;
}
