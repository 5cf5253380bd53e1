#pragma once
// The off-screen bitmap of the printing engine: one 2000 x 2000 RGB32 image
// in memory, with a drawing surface on it, made on first use and kept until
// the program ends. Its pixels persist between uses; the engine clears the
// area it needs before every use.
//
// Nothing is written to disk: the pixels live in ordinary memory (older
// builds mapped them from a fixed temporary file, which two running copies
// of the program shared and overwrote).
#include "geometry/GdiTypes.h"

#include <QImage>
#include <QRect>
#include <memory>

class QPainter;
class QPainterSurface;
class Surface;

class TOffscreenBitmap {
public:
    static constexpr int kSize = 2000;

    // Allocates the pixels (filled white) and begins the surface on them.
    // A failed allocation raises ERavelinError with the text IDS_DIBERROR.
    TOffscreenBitmap();
    ~TOffscreenBitmap();
    TOffscreenBitmap(const TOffscreenBitmap &) = delete;
    TOffscreenBitmap &operator=(const TOffscreenBitmap &) = delete;

    // The drawing surface on the bitmap (an image target at 96 ppi unless
    // the caller's scale canvas maps otherwise). The printing engine wraps
    // it in its scale canvas and draws into it.
    QPainterSurface &Canvas();
    // The pixels, for reading (drawing goes through Canvas).
    const QImage &Image() const { return m_image; }

    // Copies the source rectangle of the bitmap (bitmap pixels) into the
    // destination rectangle of the target (target pixels), stretched:
    // - a destination whose bottom is at or above 0 copies nothing;
    // - a destination starting above 0 (negative top) loses the part above
    //   the page, and the source's top moves down by the same fraction of
    //   the source height, so nothing is distorted;
    // - the source is cut to the bitmap (and the destination in proportion),
    //   so no copy ever reads outside the pixels.
    // Otherwise one stretched copy. Returns false when nothing was copied.
    bool CopyToCanvas(Surface &target, const TRect &dest, const TRect &source) const;
    bool CopyToCanvas(QPainter &target, const TRect &dest, const TRect &source) const;

    // The rectangles CopyToCanvas would use, or false for no copy.
    static bool ClipCopy(TRect &dest, TRect &source);

private:
    QImage m_image;
    std::unique_ptr<QPainterSurface> m_surface;
};

// The process-wide instance, made on first use and released when the
// application object goes (or by ReleaseOffscreenBitmap). Raises as the
// constructor does.
TOffscreenBitmap &OffscreenBitmap();
// Releases the instance (the next OffscreenBitmap() makes a new one).
void ReleaseOffscreenBitmap();
