// A 24-megapixel JPEG (6000 x 4000, made once in memory): placed (decoded
// from its bytes) and first drawn into a 1280 x 850 box (target under 1 s),
// turned by 90 degrees and drawn (under 300 ms), and repainted from the
// screen cache (under 5 ms).
#include "catalogue/PictureDecoder.h"
#include "catalogue/TCDVRotate90DIB.h"
#include "geometry/QPainterSurface.h"
#include "geometry/TScaleCanvas.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// The JPEG is produced on the first call only: a diagonal red-green-blue gradient encoded at
// quality 85 and held in a function-local static. Every later call returns the same bytes.
const QByteArray &Jpeg()
{
    static const QByteArray bytes = [] {
        QImage image(6000, 4000, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 6000, 4000);
        g.setColorAt(0, Qt::red);
        g.setColorAt(0.5, Qt::green);
        g.setColorAt(1, Qt::blue);
        p.fillRect(image.rect(), g);
        p.end();
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(85);
        writer.write(image);
        return data;
    }();
    return bytes;
}

// The members are built in declaration order. The surface takes the address of the image and the
// canvas the address of the surface, so reordering the fields would hand them objects not yet
// constructed. The printer device with 1 pixel per mm makes canvas millimetres equal image pixels.
struct Screen {
    Screen() : image(1400, 1000, QImage::Format_RGB32), surface(&image), canvas(&surface)
    {
        canvas.InitForDevice(TCustomScaler::kPrinterDevice);
        canvas.SetPixelsPerMMX(1.0f);
        canvas.SetPixelsPerMMY(1.0f);
    }
    QImage image;
    QPainterSurface surface;
    TScaleCanvas canvas;
};

void BM_PlaceAndFirstDraw(benchmark::State &state)
{
    // The decoder's screen size is set before any picture is loaded from bytes.
    PictureDecoder::SetScreenSize(QSize(1920, 1080));
    Screen screen;
    for (auto _ : state) {
        // A new picture in each iteration means that both decoding and the first draw fall inside
        // the timing.
        TCDVRotate90DIB dib;
        dib.LoadFromBytes(".jpg", Jpeg());
        dib.Draw(screen.canvas, 0, 700, 500, 1275, 850);
        benchmark::DoNotOptimize(dib.ScreenCache().constBits());
    }
}
BENCHMARK(BM_PlaceAndFirstDraw)->Unit(benchmark::kMillisecond);

void BM_TurnBy90(benchmark::State &state)
{
    PictureDecoder::SetScreenSize(QSize(1920, 1080));
    Screen screen;
    TCDVRotate90DIB dib;
    dib.LoadFromBytes(".jpg", Jpeg());
    int angle = 0;
    for (auto _ : state) {
        // The angle cycles through 90, 180, 270 and 0, so every draw asks for a different
        // orientation from the last one.
        angle = (angle + 90) % 360;
        dib.Draw(screen.canvas, angle, 700, 500, 1275, 850);
    }
}
BENCHMARK(BM_TurnBy90)->Unit(benchmark::kMillisecond);

void BM_RepaintFromCache(benchmark::State &state)
{
    PictureDecoder::SetScreenSize(QSize(1920, 1080));
    Screen screen;
    TCDVRotate90DIB dib;
    dib.LoadFromBytes(".jpg", Jpeg());
    // This untimed first draw fills the screen cache, and the loop then repeats the identical
    // draw.
    dib.Draw(screen.canvas, 0, 700, 500, 1275, 850);
    for (auto _ : state)
        dib.Draw(screen.canvas, 0, 700, 500, 1275, 850);
}
BENCHMARK(BM_RepaintFromCache)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
