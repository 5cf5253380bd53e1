/*
 * Paints into a QImage held by the canvas. SetSize replaces the image with a fresh one filled
 * white or transparent, stamps the canvas's resolution into it, opens a painter surface on it and
 * rebuilds the scaled canvas through Init. Bitmap ends that painter and returns the image.
 * SaveToFile encodes the image in memory by the file's extension and writes the bytes in one go.
 */
#include "printing/TExportBMPCanvas.h"

#include "services/FileAccess.h"
#include "services/TLocalizer.h"

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <cmath>

TExportBMPCanvas::TExportBMPCanvas(double dpi, Background background)
    : TExportCanvas(dpi), m_background(background)
{
    SetSize(1, 1);
}

TExportBMPCanvas::~TExportBMPCanvas()
{
    m_surface.reset(); // the painter ends before the picture goes
}

void TExportBMPCanvas::SetSize(int width, int height)
{
    StoreSize(width, height);
    // The old surface is dropped before the image is replaced, so its painter never outlives the
    // picture it paints on.
    m_surface.reset();
    const bool transparent = m_background == Background::Transparent;
    // A stored size of 0 (StoreSize turns negatives into 0) still gives a 1 x 1 image, while
    // Width() and Height() keep reporting 0.
    m_image = QImage(std::max(1, Width()), std::max(1, Height()),
                     transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    m_image.fill(transparent ? QColor(Qt::transparent) : QColor(Qt::white));
    // Dots per metre from dots per inch: 96 dpi / 0.0254 = 3779.53, rounded to 3780.
    const int dotsPerMetre = static_cast<int>(std::lround(Dpi() / 0.0254));
    m_image.setDotsPerMeterX(dotsPerMetre);
    m_image.setDotsPerMeterY(dotsPerMetre);
    m_surface = std::make_unique<QPainterSurface>(&m_image, SurfaceTarget::Image);
    Init();
}

QImage TExportBMPCanvas::Bitmap()
{
    if (m_surface)
        m_surface->End();
    return m_image;
}

bool TExportBMPCanvas::SaveToFile(const QString &fileName, QString *error)
{
    const QImage picture = Bitmap();
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    // Encoded in memory first: the target is checked before anything is
    // written, and a disk that fills up is reported by the one write.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // With no extension the format is BMP. An extension Qt has no writer for makes save fail,
    // which reports the localized encode error without touching the file.
    if (!picture.save(&buffer, suffix.isEmpty() ? "BMP" : suffix.constData())) {
        if (error)
            *error = Localizer().GetText(QString::fromLatin1(FileAccess::kEncodeFailedKey));
        return false;
    }
    return FileAccess::WriteFileAtomically(fileName, bytes, error);
}
