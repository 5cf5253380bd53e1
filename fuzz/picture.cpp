// Reads arbitrary bytes as a picture's stream image, as a PCX file and as a
// packed bitmap. Nothing may crash or hang; a stream image always saves back
// to exactly the bytes it was read from, and a picture that decoded draws
// at every quarter turn.
#include "catalogue/TCDVRotate90DIB.h"
#include "catalogue/TPCXReader.h"
#include "geometry/QPainterSurface.h"
#include "geometry/TScaleCanvas.h"
#include "metafile/PackedDib.h"

#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    TCDVRotate90DIB dib;
    dib.LoadFromStream(bytes);
    if (dib.StreamImage() != bytes)
        std::abort();
    if (dib.HasPicture() && qint64(dib.Width()) * dib.Height() <= 4096 * 4096) {
        QImage target(64, 64, QImage::Format_RGB32);
        QPainterSurface surface(&target);
        TScaleCanvas canvas(&surface);
        canvas.InitForDevice(TCustomScaler::kPrinterDevice);
        for (int angle : {0, 90, 180, 270, 45})
            dib.Draw(canvas, angle, 10.0f, 10.0f, 15.0f, 10.0f);
    }

    // The same bytes as a whole picture file of their own.
    TCDVRotate90DIB file;
    file.LoadFromBytes(".dat", bytes);

    const QImage pcx = TPCXReader::Read(bytes, int64_t(1) << 22);
    if (!pcx.isNull() && (pcx.width() <= 0 || pcx.height() <= 0))
        std::abort();
    PackedDib::Decode(bytes, nullptr, PackedDib::ColorUsage::Rgb, int64_t(1) << 22);
    return 0;
}
