#pragma once
// A surface that keeps its calls as values and plays them onto another
// surface later: for tests, for the editor's overlay (trackers set the
// shapes to show, the view plays them over its cached scene with not-xor)
// and for the WMF writer. Each record carries the state it ran under.
//
// In inverting mode a drawing call equal to one already kept removes that
// one instead of adding itself: GDI's draw-twice-to-erase, so trackers can
// keep drawing their feedback as they did on an inverting pen.
//
// Measuring goes through the one font service at the recorder's resolution,
// so a recorder never reports a width of 0.
#include "geometry/GdiPath.h"
#include "geometry/Surface.h"

#include <QImage>
#include <optional>
#include <vector>

struct SurfaceRecord {
    enum class Kind {
        MoveTo,       // points[0] (kept for paths)
        Line,         // points[0] to points[1], end pixel left out
        Polyline,     // points
        PolyPolygon,  // points, counts
        PolyBezier,   // points
        PolyBezierTo, // points, from the state's current position
        Rectangle,    // rect
        Ellipse,      // rect
        FillRect,     // rect, brush
        BeginPath,
        EndPath,
        AbortPath,
        CloseFigure,
        FillPath,
        StrokePath,
        StrokeAndFillPath,
        PathToRegion,
        FillRegion,   // region, brush
        FrameRegion,  // region, brush, width, height
        InvertRegion, // region
        ExtTextOut,   // points[0] = x, y; options; rect if hasRect; text; dx
        StretchImage, // rect = destination, image, source
    };
    Kind kind = Kind::MoveTo;
    SurfaceState state; // as the call found it
    std::vector<QPoint> points;
    std::vector<int> counts;
    TRect rect;
    bool hasRect = false;
    TBrush brush;
    Region region;
    int width = 0;
    int height = 0;
    uint32_t options = 0;
    QString text;
    std::vector<int> dx;
    QImage image;
    QRect source;

    // Same call under the same state (used by the inverting mode).
    bool SameAs(const SurfaceRecord &other) const;
    // Calls that put something on the surface (as against path building).
    bool Draws() const;
};

class RecordingSurface : public Surface {
public:
    // size empty: unbounded.
    explicit RecordingSurface(double dpiX = 96.0, double dpiY = 96.0, QSize size = QSize());

    void SetResolution(double dpiX, double dpiY);
    void SetSize(QSize size);
    void SetInverting(bool on) { m_inverting = on; }
    bool Inverting() const { return m_inverting; }

    const std::vector<SurfaceRecord> &Records() const { return m_records; }
    bool IsEmpty() const { return m_records.empty(); }
    void Clear();

    // Plays every record onto target with the state it ran under; the
    // target's clip at the start limits them all, and its state is given
    // back at the end. rop2, when set, replaces every record's raster
    // operation (the overlay plays with not-xor).
    void Replay(Surface &target, std::optional<int> rop2 = std::nullopt) const;

    SurfaceCaps Caps() const override;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(std::span<const QPoint> points) override;
    void Polygon(std::span<const QPoint> points) override;
    void PolyPolygon(std::span<const QPoint> points, std::span<const int> counts) override;
    void PolyBezier(std::span<const QPoint> points) override;
    void PolyBezierTo(std::span<const QPoint> points) override;
    void Rectangle(const TRect &rect) override;
    void Ellipse(const TRect &rect) override;
    void FillRect(const TRect &rect, const TBrush &brush) override;

    void BeginPath() override;
    void EndPath() override;
    void AbortPath() override;
    void CloseFigure() override;
    void FillPath() override;
    void StrokePath() override;
    void StrokeAndFillPath() override;
    Region PathToRegion() override;

    void FillRegion(const Region &region, const TBrush &brush) override;
    void FrameRegion(const Region &region, const TBrush &brush, int width, int height) override;
    void InvertRegion(const Region &region) override;

    void TextOut(int x, int y, const QString &text) override;
    void ExtTextOut(int x, int y, uint32_t options, const TRect *rect, const QString &text,
                    std::span<const int> dx) override;

    void StretchImage(const TRect &dest, const QImage &image, const QRect &source) override;

private:
    SurfaceRecord Make(SurfaceRecord::Kind kind) const;
    void Add(SurfaceRecord record);
    static void Play(const SurfaceRecord &record, Surface &target);

    SurfaceCaps m_caps;
    bool m_inverting = false;
    std::vector<SurfaceRecord> m_records;
    GdiPath m_path;
};
