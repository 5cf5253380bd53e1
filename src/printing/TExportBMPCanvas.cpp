#include "printing/TExportBMPCanvas.h"

#include <QColor>
#include <QFileInfo>
#include <QSaveFile>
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
    m_surface.reset();
    const bool transparent = m_background == Background::Transparent;
    m_image = QImage(std::max(1, Width()), std::max(1, Height()),
                     transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    m_image.fill(transparent ? QColor(Qt::transparent) : QColor(Qt::white));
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
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) ||
        !picture.save(&file, suffix.isEmpty() ? "BMP" : suffix.constData()) || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
