#include "printing/TExportVectorCanvas.h"

#include "services/FileAccess.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kMMPerInch = 25.4;

} // namespace

TExportVectorCanvas::TExportVectorCanvas(double dpi) : TExportCanvas(dpi) {}

TExportVectorCanvas::~TExportVectorCanvas() = default;

void TExportVectorCanvas::SetSize(int width, int height)
{
    SetSizeMM(QSizeF(std::max(1, width) * kMMPerInch / Dpi(), std::max(1, height) * kMMPerInch / Dpi()));
}

void TExportVectorCanvas::SetSizeMM(const QSizeF &mm)
{
    auto sane = [](double v) { return std::isfinite(v) && v > 0.0 ? std::min(v, 100000.0) : 1.0; };
    m_mm = QSizeF(sane(mm.width()), sane(mm.height()));
    StoreSize(std::max(1, static_cast<int>(std::lround(m_mm.width() / kMMPerInch * Dpi()))),
              std::max(1, static_cast<int>(std::lround(m_mm.height() / kMMPerInch * Dpi()))));
    Open();
}

void TExportVectorCanvas::Open()
{
    m_surface.reset();
    CloseDevice();
    m_buffer.close();
    m_buffer.setData(QByteArray());
    m_buffer.open(QIODevice::WriteOnly);
    OpenDevice(m_buffer);
    m_surface = std::make_unique<QPainterSurface>(Device());
    Init();
}

QByteArray TExportVectorCanvas::Finish()
{
    if (m_surface)
        m_surface->End();
    return m_buffer.data();
}

bool TExportVectorCanvas::SaveToFile(const QString &fileName, QString *error)
{
    return FileAccess::WriteFileAtomically(fileName, Finish(), error);
}

// --- SVG ---------------------------------------------------------------------------------

TExportSVGCanvas::TExportSVGCanvas(double dpi) : TExportVectorCanvas(dpi)
{
    SetSize(1, 1);
}

TExportSVGCanvas::~TExportSVGCanvas()
{
    CloseSurface();
}

void TExportSVGCanvas::OpenDevice(QBuffer &buffer)
{
    m_svg = std::make_unique<QSvgGenerator>();
    m_svg->setOutputDevice(&buffer);
    m_svg->setResolution(static_cast<int>(std::lround(Dpi())));
    m_svg->setSize(QSize(Width(), Height()));
    m_svg->setViewBox(QRect(0, 0, Width(), Height()));
}

QPaintDevice *TExportSVGCanvas::Device() const
{
    return m_svg.get();
}

void TExportSVGCanvas::CloseDevice()
{
    m_svg.reset();
}

// --- PDF ---------------------------------------------------------------------------------

TExportPDFCanvas::TExportPDFCanvas(double dpi) : TExportVectorCanvas(dpi)
{
    SetSize(1, 1);
}

TExportPDFCanvas::~TExportPDFCanvas()
{
    CloseSurface();
}

void TExportPDFCanvas::OpenDevice(QBuffer &buffer)
{
    m_pdf = std::make_unique<QPdfWriter>(&buffer);
    m_pdf->setResolution(static_cast<int>(std::lround(Dpi())));
    m_pdf->setPageLayout(QPageLayout(QPageSize(SizeMM(), QPageSize::Millimeter), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

QPaintDevice *TExportPDFCanvas::Device() const
{
    return m_pdf.get();
}

void TExportPDFCanvas::CloseDevice()
{
    m_pdf.reset();
}
