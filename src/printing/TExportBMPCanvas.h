#pragma once
// Export into a bitmap (a QImage, white until painted on, or transparent
// for pictures that keep what lies behind them). Saving picks the format by
// the file name's extension; without one it is a BMP.
#include "geometry/QPainterSurface.h"
#include "printing/TExportCanvas.h"

#include <QImage>

class TExportBMPCanvas : public TExportCanvas {
public:
    enum class Background { White, Transparent };

    explicit TExportBMPCanvas(double dpi = 0.0, Background background = Background::White);
    ~TExportBMPCanvas() override;

    // The picture. Painting ends here: the canvas draws nothing more until
    // SetSize starts a new picture.
    QImage Bitmap();

    Surface *GetCanvas() const override { return m_surface.get(); }
    // A new white (or transparent) picture of that size (at least 1 x 1).
    void SetSize(int width, int height) override;
    bool SaveToFile(const QString &fileName, QString *error = nullptr) override;

private:
    Background m_background;
    QImage m_image;
    std::unique_ptr<QPainterSurface> m_surface;
};
