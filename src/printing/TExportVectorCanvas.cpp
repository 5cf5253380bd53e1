/*
 * Builds SVG and PDF documents in a QBuffer. SetSize or SetSizeMM fixes the size in millimetres
 * and pixels; Open then tears down the old surface, device and buffer and starts a new document
 * through the subclass hooks OpenDevice and MakeSurface, followed by Init. Finish ends the painter
 * and passes the buffer's bytes through Finished. For SVG, Finished splices clip paths around
 * pictures: the SVG surface numbers every drawn picture and records the index and world-space
 * outline of each one drawn under a clip, and AddClipPaths matches those indices against the
 * document's <image> elements in order.
 */
#include "printing/TExportVectorCanvas.h"

#include "services/FileAccess.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kMMPerInch = 25.4;

// The surface on the SVG generator: draws every picture as one <image>
// element (of exactly the source pixels: the generator would put the whole
// image into the target) and notes the clip it was drawn under.
class SvgSurface : public QPainterSurface {
public:
    SvgSurface(QPaintDevice *device, std::vector<TExportSVGCanvas::PictureClip> &clips)
        : QPainterSurface(device), m_clips(clips)
    {
    }

protected:
    void DrawImage(const QRectF &target, const QImage &image, const QRectF &source) override
    {
        const QRect whole = image.rect();
        // A source covering the whole image passes it unchanged. Otherwise only the source pixels
        // are cut out, rounded outward to whole pixels by toAlignedRect.
        const QImage pixels = source == QRectF(whole) ? image : image.copy(source.toAlignedRect());
        if (const std::optional<Region> &clip = Clip()) {
            // The element is drawn in the painter's world coordinates (a
            // picture at an angle is turned); the clip is in device pixels.
            bool invertible = false;
            const QTransform toWorld = Painter()->worldTransform().inverted(&invertible);
            // A world transform that cannot be inverted records an empty outline for that picture.
            m_clips.push_back({m_images, invertible ? toWorld.map(clip->Path()) : QPainterPath()});
        }
        // Counted for every picture, clipped or not, so a clip's index is the picture's position
        // among all pictures drawn on this surface.
        ++m_images;
        Painter()->drawImage(target, pixels);
    }

private:
    std::vector<TExportSVGCanvas::PictureClip> &m_clips;
    int m_images = 0;
};

QByteArray Number(double v)
{
    // Non-finite coordinates are written as 0, with three decimals: 1.23456 becomes "1.235".
    return QByteArray::number(std::isfinite(v) ? v : 0.0, 'f', 3);
}

// The outline as SVG path data.
QByteArray PathData(const QPainterPath &path)
{
    QByteArray d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += 'M';
            break;
        case QPainterPath::LineToElement:
            d += 'L';
            break;
        case QPainterPath::CurveToElement:
            d += 'C';
            break;
        // A curve is one CurveToElement followed by two data elements; each data element gets only
        // a space, so a curve comes out as "C x1 y1 x2 y2 x y".
        case QPainterPath::CurveToDataElement:
            d += ' ';
            break;
        }
        // A square traced as M, L, L, L gives "M0.000 0.000L10.000 0.000L10.000 10.000L0.000
        // 10.000Z".
        d += Number(e.x) + ' ' + Number(e.y);
        // A figure ends where the next begins or the path ends.
        if (i + 1 == path.elementCount() || path.elementAt(i + 1).type == QPainterPath::MoveToElement)
            d += 'Z';
    }
    return d;
}

} // namespace

TExportVectorCanvas::TExportVectorCanvas(double dpi) : TExportCanvas(dpi) {}

TExportVectorCanvas::~TExportVectorCanvas() = default;

void TExportVectorCanvas::SetSize(int width, int height)
{
    // Pixels become millimetres at Dpi: 96 pixels at 96 dpi give 25.4 mm. A size below 1 pixel
    // counts as 1.
    SetSizeMM(QSizeF(std::max(1, width) * kMMPerInch / Dpi(), std::max(1, height) * kMMPerInch / Dpi()));
}

void TExportVectorCanvas::SetSizeMM(const QSizeF &mm)
{
    // Non-finite or non-positive millimetres become 1 mm, and larger sizes are capped at 100000
    // mm.
    auto sane = [](double v) { return std::isfinite(v) && v > 0.0 ? std::min(v, 100000.0) : 1.0; };
    m_mm = QSizeF(sane(mm.width()), sane(mm.height()));
    // The pixel size is rounded back from the millimetres and is at least 1: 1 mm at 96 dpi is
    // 3.78, stored as 4.
    StoreSize(std::max(1, static_cast<int>(std::lround(m_mm.width() / kMMPerInch * Dpi()))),
              std::max(1, static_cast<int>(std::lround(m_mm.height() / kMMPerInch * Dpi()))));
    Open();
}

void TExportVectorCanvas::Open()
{
    // Order matters: the painter ends before its device is destroyed, and the device goes before
    // the buffer it writes into is emptied and reopened.
    m_surface.reset();
    CloseDevice();
    m_buffer.close();
    m_buffer.setData(QByteArray());
    m_buffer.open(QIODevice::WriteOnly);
    OpenDevice(m_buffer);
    m_surface = MakeSurface(Device());
    Init();
}

std::unique_ptr<QPainterSurface> TExportVectorCanvas::MakeSurface(QPaintDevice *device)
{
    return std::make_unique<QPainterSurface>(device);
}

QByteArray TExportVectorCanvas::Finish()
{
    if (m_surface)
        m_surface->End();
    return Finished(m_buffer.data());
}

bool TExportVectorCanvas::SaveToFile(const QString &fileName, QString *error)
{
    return FileAccess::WriteFileAtomically(fileName, Finish(), error);
}

// --- SVG ---------------------------------------------------------------------------------

TExportSVGCanvas::TExportSVGCanvas(double dpi) : TExportVectorCanvas(dpi)
{
    // The size is set here rather than in the base constructor, because Open calls the virtual
    // OpenDevice, which reaches this class only once its own constructor runs.
    SetSize(1, 1);
}

TExportSVGCanvas::~TExportSVGCanvas()
{
    // Members are destroyed before the base destructor runs, so the painter must end here while
    // m_svg still exists.
    CloseSurface();
}

void TExportSVGCanvas::OpenDevice(QBuffer &buffer)
{
    m_svg = std::make_unique<QSvgGenerator>();
    m_svg->setOutputDevice(&buffer);
    m_svg->setResolution(static_cast<int>(std::lround(Dpi())));
    // Size and viewBox are both the pixel size, so one user unit of the document is one device
    // pixel.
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
    // The clips belong to the closed document; the new surface counts its pictures from 0 again.
    m_clips.clear();
}

std::unique_ptr<QPainterSurface> TExportSVGCanvas::MakeSurface(QPaintDevice *device)
{
    return std::make_unique<SvgSurface>(device, m_clips);
}

QByteArray TExportSVGCanvas::Finished(const QByteArray &bytes)
{
    return AddClipPaths(bytes, m_clips);
}

QByteArray TExportSVGCanvas::AddClipPaths(const QByteArray &svg, const std::vector<PictureClip> &clips)
{
    if (clips.empty())
        return svg;
    static const QByteArray kImage("<image");
    static const QByteArray kEnd("/>");
    QByteArray out;
    out.reserve(svg.size() + qsizetype(clips.size()) * 256);
    qsizetype from = 0;
    int image = 0;
    auto next = clips.begin();
    for (qsizetype at = svg.indexOf(kImage); at >= 0 && next != clips.end();
         at = svg.indexOf(kImage, at + 1)) {
        // Clips are in picture order, so one forward pass suffices. Elements before the next
        // clip's index are skipped here and copied through later as untouched text.
        if (image++ != next->image)
            continue;
        // The element ends at its "/>" (base64 data holds no ">").
        const qsizetype end = svg.indexOf(kEnd, at);
        // Without a closing "/>", the rest of the document, including this element, is copied
        // unchanged after the loop.
        if (end < 0)
            break;
        // The clip of picture 3 gets the id "rvclip3", which the wrapping group refers to.
        const QByteArray id = "rvclip" + QByteArray::number(next->image);
        const char *rule = next->outline.fillRule() == Qt::OddEvenFill ? "evenodd" : "nonzero";
        out += svg.mid(from, at - from);
        out += "<clipPath id=\"" + id + "\" clipPathUnits=\"userSpaceOnUse\"><path clip-rule=\"" + rule +
               "\" d=\"" + PathData(next->outline) + "\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">";
        out += svg.mid(at, end + kEnd.size() - at);
        out += "</g>";
        from = end + kEnd.size();
        // The next search starts after this element's "/>", so its text is not matched again.
        at = end;
        ++next;
    }
    out += svg.mid(from);
    return out;
}

// --- PDF ---------------------------------------------------------------------------------

TExportPDFCanvas::TExportPDFCanvas(double dpi) : TExportVectorCanvas(dpi)
{
    // As for SVG, the size is set here so that OpenDevice reaches the PDF writer.
    SetSize(1, 1);
}

TExportPDFCanvas::~TExportPDFCanvas()
{
    // Ends the painter while m_pdf still exists, before members and the base are destroyed.
    CloseSurface();
}

void TExportPDFCanvas::OpenDevice(QBuffer &buffer)
{
    m_pdf = std::make_unique<QPdfWriter>(&buffer);
    m_pdf->setResolution(static_cast<int>(std::lround(Dpi())));
    // The page is exactly the canvas's millimetres, with no margins.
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
