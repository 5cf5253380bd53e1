#pragma once
// Rows of pixels written straight into a 32-bit image (RGB32 or ARGB32):
// the surface's way past the raster engine for opaque copies, where working
// out the engine's spans costs more than the writes themselves.
//
// PolygonScanner gives the spans the raster engine fills for a polygon
// without antialiasing, pixel for pixel: each edge crosses a row's centre
// line where the engine's 16.16 fixed-point steps put it, and a pixel is in
// when its centre lies right of the crossing where the polygon begins and
// not right of the one where it ends (ties go the other way than in
// Region, whose spans follow GDI).
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <span>
#include <vector>

struct PixelSpan {
    int y;
    int x0; // first pixel
    int x1; // first pixel after
};

// Coordinates the scan follows exactly: the raster engine cuts outlines
// that reach beyond its own limit, so those are left to it.
constexpr int kScanCoordinateLimit = 1 << 22;

// The spans of polygons as the raster engine fills them; keeps its working
// memory from polygon to polygon.
class PolygonScanner {
public:
    // The spans of the polygons (counts[i] points each; polygons of fewer
    // than two points are left out, every other one is closed) within
    // bounds, row by row from the top, each row's spans from the left. False
    // when a coordinate lies beyond kScanCoordinateLimit or the counts ask
    // for more points than there are; the spans are then empty.
    bool Scan(std::span<const QPoint> points, std::span<const int> counts, bool winding, const QRect &bounds);
    const std::vector<PixelSpan> &Spans() const { return m_spans; }

private:
    struct Edge {
        int top;       // first row
        int bottom;    // last row
        int64_t x;     // 16.16 crossing with the current row's centre line, plus one half
        int64_t slope; // 16.16 step from row to row
        int winding;   // +1 when the outline runs downwards
    };
    struct Crossing {
        int x;
        int winding;
    };
    void AddEdge(QPoint a, QPoint b, const QRect &bounds);

    std::vector<Edge> m_edges;
    std::vector<Edge *> m_active;
    std::vector<Crossing> m_crossings;
    std::vector<PixelSpan> m_spans;
};

// The rectangles of a QRegion band by band, for rows asked from the top
// down.
class RegionRows {
public:
    explicit RegionRows(const QRegion &region) : m_begin(region.begin()), m_end(region.end()) {}
    // The rectangles covering row y, left to right; y must not be above the
    // row asked before.
    std::span<const QRect> Row(int y);

private:
    const QRect *m_begin;
    const QRect *m_end;
};

// The source pixel (0 ... sourceSize - 1) under the centre of target pixel
// t (0 ... destSize - 1) of a nearest-pixel stretch, in exact integers.
inline int NearestSource(long long t, int destSize, int sourceSize)
{
    const long long k = (2 * t + 1) * sourceSize / (2LL * destSize);
    return static_cast<int>(k < 0 ? 0 : k >= sourceSize ? sourceSize - 1 : k);
}

// image (RGB32) stretched to size by NearestSource, opaque.
QImage StretchNearest(const QImage &image, QSize size);

// A 32-bit image's pixels.
struct PixelTarget {
    uchar *bits = nullptr;
    qsizetype stride = 0; // bytes a row
    uint32_t *Line(int y) const { return reinterpret_cast<uint32_t *>(bits + y * stride); }
};

// n pixels set to value.
void FillRow(uint32_t *to, int n, uint32_t value);
// n pixels copied, made opaque.
void CopyRowOpaque(uint32_t *to, const uint32_t *from, int n);

// Sets the pixels of the spans that clip lets through (clip within the
// image) to value.
void FillSpans(const PixelTarget &target, std::span<const PixelSpan> spans, const QRegion &clip,
               uint32_t value);
