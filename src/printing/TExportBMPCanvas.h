#pragma once
// Export into a bitmap (a QImage, white until painted on). Saving picks the
// format by the file name's extension; without one it is a BMP.
#include "geometry/QPainterSurface.h"
#include "printing/TExportCanvas.h"

#include <QImage>

class TExportBMPCanvas : public TExportCanvas {
public:
    explicit TExportBMPCanvas(double dpi = 0.0);
    ~TExportBMPCanvas() override;

    // The picture. Painting ends here: the canvas draws nothing more until
    // SetSize starts a new picture.
    QImage Bitmap();

    Surface *GetCanvas() const override { return m_surface.get(); }
    // A new white picture of that size (at least 1 x 1).
    void SetSize(int width, int height) override;
    bool SaveToFile(const QString &fileName, QString *error = nullptr) override;

private:
    QImage m_image;
    std::unique_ptr<QPainterSurface> m_surface;
};
