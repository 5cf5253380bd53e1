#pragma once
// GDI's one-pixel drawing on raster targets, worked out as pixel runs that a
// surface then paints (with its raster operation and clip): lines that leave
// out their end pixel whatever their direction, dash patterns that run on
// from segment to segment, and the rows of an ellipse with its outline and
// inner part kept apart, so nothing is painted twice (not-xor drawn twice
// must restore the picture bit for bit).
#include "geometry/GdiTypes.h"

#include <QPoint>
#include <QRect>
#include <QVector>
#include <cstdint>
#include <span>
#include <vector>

class CosmeticRaster {
public:
    // pattern: on and off lengths in pixels (empty = solid). bounds: only
    // pixels inside it are produced (the device or the clip box).
    CosmeticRaster(std::span<const int> pattern, const TRect &bounds);

    // One segment, from a (drawn) to b (left out); the pattern's phase runs
    // on into the next call.
    void Line(QPoint a, QPoint b);
    // Segments through the points; closed adds the one back to the first.
    void Polyline(std::span<const QPoint> points, bool closed);
    void ResetPhase() { m_phase = 0; }
    // From now on the dashes' pixels are written straight into 32-bit
    // pixels (bits, stride bytes a row) as value, and the gaps are dropped:
    // for plain opaque copies whose clip is no more than the bounds, where
    // painting the runs would give the same picture.
    void WriteDirect(uchar *bits, qsizetype stride, uint32_t value);

    // Pixels of the pattern's dashes, and of its gaps (drawn in the
    // background colour when the background mode is opaque).
    const QVector<QRect> &On() const { return m_on; }
    const QVector<QRect> &Off() const { return m_off; }

private:
    void Add(int x, int y, bool on);
    void Plot(int x, int y, bool on)
    {
        if (!m_bits)
            Add(x, y, on);
        else if (on)
            reinterpret_cast<uint32_t *>(m_bits + y * m_stride)[x] = m_value;
    }

    std::vector<int> m_pattern;
    long long m_patternLength = 0;
    long long m_phase = 0;
    TRect m_bounds;
    QVector<QRect> m_on;
    QVector<QRect> m_off;
    uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
    uint32_t m_value = 0;
};

// The rows of GDI's ellipse in box (right and bottom outside): pixels whose
// centres lie within the ellipse inscribed in the box, at least one per row.
// Only the rows within bounds (and one more each side, for the outline) are
// worked out, and the spans are cut to one pixel beyond bounds, so a huge
// ellipse costs no more than the visible part.
struct EllipseRows {
    int top = 0;            // the first row held
    int boxTop = 0;         // the ellipse's own first row
    int boxBottom = 0;      // and the row after its last
    std::vector<int> first; // per row: first pixel
    std::vector<int> last;  // per row: first pixel after
};
EllipseRows EllipseSpans(const TRect &box, const TRect &bounds);
// The one-pixel outline (pixels of the ellipse that have a 4-neighbour
// outside) and the inner part, as disjoint runs.
void EllipseOutline(const EllipseRows &rows, QVector<QRect> &outline, QVector<QRect> &inner);
