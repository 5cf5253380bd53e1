// Loads arbitrary bytes as a metafile (placeable WMF or enhanced, chosen by
// the content as the picture figures do) and plays them at 0 and 30 degrees
// onto a small image; loading may throw a load error, nothing else may go
// wrong.
#include "core/Errors.h"
#include "geometry/QPainterSurface.h"
#include "metafile/TZKMetaFile.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>

// The font caches of Qt, fontconfig and FreeType (filled while texts are
// drawn) are still held when the process ends; they are not ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libQt6Gui.so\nleak:libfreetype.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TZKMetaFile mf;
    try {
        mf.LoadFromBytes(bytes);
    } catch (const ERavelinError &) {
        return 0;
    }
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainterSurface surface(&image);
    mf.PlayOn(surface, TRect(2, 2, 62, 46), 0.0f);
    mf.PlayOn(surface, TRect(2, 2, 62, 46), 30.0f);
    return 0;
}
