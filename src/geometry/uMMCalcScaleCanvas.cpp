#include "geometry/uMMCalcScaleCanvas.h"

#include "geometry/QPainterSurface.h"
#include "geometry/TSaveCanvas.h"
#include "geometry/TScaleCanvas.h"

#include <QCoreApplication>
#include <QImage>
#include <memory>

namespace {

constexpr float kPixelsPerMM = 100.0f;

// The memory image, its surface and the canvas, released together in the
// right order.
struct MeasuringCanvas {
    MeasuringCanvas() : image(1, 1, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        // 100 pixels per millimetre are 100000 per metre (2540 per inch).
        image.setDotsPerMeterX(100000);
        image.setDotsPerMeterY(100000);
        surface = std::make_unique<QPainterSurface>(&image, SurfaceTarget::Image);
        canvas = std::make_unique<TScaleCanvas>(surface.get());
        canvas->SetPixelsPerMMX(kPixelsPerMM);
        canvas->SetPixelsPerMMY(kPixelsPerMM);
    }
    ~MeasuringCanvas()
    {
        canvas.reset();
        TSaveCanvas::Instance().SurfaceDestroyed(surface.get());
        surface.reset();
    }

    QImage image;
    std::unique_ptr<QPainterSurface> surface;
    std::unique_ptr<TScaleCanvas> canvas;
};

std::unique_ptr<MeasuringCanvas> &Instance()
{
    static std::unique_ptr<MeasuringCanvas> instance;
    return instance;
}

// Fonts and painters must go while the application object still exists.
void ReleaseAtExit()
{
    Instance().reset();
}

} // namespace

TScaleCanvas &MMCalcScaleCanvas()
{
    std::unique_ptr<MeasuringCanvas> &instance = Instance();
    if (!instance) {
        instance = std::make_unique<MeasuringCanvas>();
        static bool postRoutineAdded = false;
        if (!postRoutineAdded && QCoreApplication::instance()) {
            qAddPostRoutine(ReleaseAtExit);
            postRoutineAdded = true;
        }
    }
    return *instance->canvas;
}

void ReleaseMMCalcScaleCanvas()
{
    Instance().reset();
}
