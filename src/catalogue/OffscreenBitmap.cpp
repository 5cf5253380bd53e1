/*
 * Keeps one white RGB32 bitmap, kSize pixels square, together with a painter surface on it, so
 * that drawings made there can be copied in parts onto a Surface or a QPainter. OffscreenBitmap()
 * builds the bitmap on its first call. When an application object exists, it also registers a
 * routine that frees the bitmap as the application ends. ReleaseOffscreenBitmap deletes it, and
 * the next call builds a new one. Both copy methods first pass the rectangles through ClipCopy,
 * which keeps the source within the bitmap and moves the destination edges by the same scale. A
 * failed allocation or an inactive painter throws ERavelinError.
 */
#include "catalogue/OffscreenBitmap.h"

#include "core/Errors.h"
#include "geometry/QPainterSurface.h"
#include "services/TLocalizer.h"

#include <QCoreApplication>
#include <QPainter>
#include <cmath>

namespace {

TOffscreenBitmap *g_instance = nullptr;
bool g_postRoutineAdded = false;

void ReleaseAtExit()
{
    ReleaseOffscreenBitmap();
    g_postRoutineAdded = false;
}

} // namespace

TOffscreenBitmap::TOffscreenBitmap()
{
    // A bad_alloc is turned into a null image, so both ways of failing to allocate end in the same
    // localised error.
    try {
        m_image = QImage(kSize, kSize, QImage::Format_RGB32);
    } catch (const std::bad_alloc &) {
        m_image = QImage();
    }
    if (m_image.isNull())
        throw ERavelinError(Localizer().GetText(QStringLiteral("IDS_DIBERROR")));
    m_image.setDotsPerMeterX(3780);
    m_image.setDotsPerMeterY(3780);
    m_image.fill(Qt::white);
    m_surface = std::make_unique<QPainterSurface>(&m_image, SurfaceTarget::Image);
    if (!m_surface->IsActive())
        throw ERavelinError(Localizer().GetText(QStringLiteral("IDS_DIBERROR")));
}

TOffscreenBitmap::~TOffscreenBitmap() = default;

QPainterSurface &TOffscreenBitmap::Canvas()
{
    return *m_surface;
}

bool TOffscreenBitmap::ClipCopy(TRect &dest, TRect &source)
{
    // Returns false for an empty rectangle or a destination wholly above the page. For example,
    // dest (0,-20,100,80) with source (0,0,50,50) gives kx = ky = 2. The 20 pixels above the page
    // move the source top down by 10, which yields source (0,10,50,50) and dest (0,0,100,80).
    if (dest.IsEmpty() || source.IsEmpty() || dest.bottom <= 0)
        return false;
    // Work in doubles: the destination edge of a source edge, and back.
    double dl = dest.left, dt = dest.top, dr = dest.right, db = dest.bottom;
    double sl = source.left, st = source.top, sr = source.right, sb = source.bottom;
    const double kx = (dr - dl) / (sr - sl);
    const double ky = (db - dt) / (sb - st);
    // The part above the page.
    if (dt < 0) {
        st += -dt / ky;
        dt = 0;
    }
    // The source stays within the bitmap; the destination follows.
    if (sl < 0) {
        dl += -sl * kx;
        sl = 0;
    }
    if (st < 0) {
        dt += -st * ky;
        st = 0;
    }
    if (sr > kSize) {
        dr -= (sr - kSize) * kx;
        sr = kSize;
    }
    if (sb > kSize) {
        db -= (sb - kSize) * ky;
        sb = kSize;
    }
    // Rounding the source outward with floor and ceil keeps the partly covered pixels at its
    // edges.
    source = TRect(int(std::floor(sl)), int(std::floor(st)), int(std::ceil(sr)), int(std::ceil(sb)));
    source.right = std::min(source.right, kSize);
    source.bottom = std::min(source.bottom, kSize);
    dest = TRect(int(std::lround(dl)), int(std::lround(dt)), int(std::lround(dr)), int(std::lround(db)));
    return !source.IsEmpty() && !dest.IsEmpty() && dest.bottom > 0;
}

bool TOffscreenBitmap::CopyToCanvas(Surface &target, const TRect &dest, const TRect &source) const
{
    TRect d = dest, s = source;
    if (!ClipCopy(d, s))
        return false;
    // A deep copy of the part: the painter on the bitmap keeps drawing into
    // these pixels, and a surface may hold on to what it was given.
    const QImage part = m_image.copy(s.ToQRect());
    target.StretchImage(d, part, QRect(0, 0, part.width(), part.height()));
    return true;
}

bool TOffscreenBitmap::CopyToCanvas(QPainter &target, const TRect &dest, const TRect &source) const
{
    TRect d = dest, s = source;
    if (!ClipCopy(d, s))
        return false;
    const QImage part = m_image.copy(s.ToQRect());
    target.drawImage(QRectF(d.ToQRect()), part, QRectF(0, 0, part.width(), part.height()));
    return true;
}

TOffscreenBitmap &OffscreenBitmap()
{
    if (!g_instance) {
        g_instance = new TOffscreenBitmap();
        // The post routine is added only once. ReleaseAtExit clears the flag, so a bitmap built
        // after it has run registers the routine again.
        if (QCoreApplication::instance() && !g_postRoutineAdded) {
            qAddPostRoutine(&ReleaseAtExit);
            g_postRoutineAdded = true;
        }
    }
    return *g_instance;
}

void ReleaseOffscreenBitmap()
{
    delete g_instance;
    g_instance = nullptr;
}
