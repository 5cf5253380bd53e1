#pragma once
// The drawing surface for every QPaintDevice: images at any resolution, PDF
// writers, printers, SVG generators, widgets in their paint event.
//
// The painter's world transform stays at identity except while a text or
// picture is drawn at an angle; antialiasing is off on raster targets. On
// raster targets the one-pixel lines, rectangle and ellipse outlines are
// worked out pixel by pixel as GDI draws them (end pixel left out, dashes
// running on along a polyline) and painted with the raster operation as a
// QPainter composition mode, so not-xor drawn twice restores the picture bit
// for bit. Vector targets get the same shapes as outlines at the pixel
// centres with cosmetic pens, and draw raster operations as plain copies.
#include "geometry/GdiPath.h"
#include "geometry/SpanFill.h"
#include "geometry/Surface.h"

#include <QPainter>
#include <memory>
#include <optional>

class QPaintDevice;

class QPainterSurface : public Surface {
public:
    // Begins a painter of its own on device, ended when the surface goes.
    // target overrides what the device type suggests.
    explicit QPainterSurface(QPaintDevice *device, std::optional<SurfaceTarget> target = std::nullopt);
    // Draws with a painter the caller began and keeps (a widget's paint
    // event); the painter's state is saved here and given back at the end.
    explicit QPainterSurface(QPainter *painter, std::optional<SurfaceTarget> target = std::nullopt);
    ~QPainterSurface() override;
    QPainterSurface(const QPainterSurface &) = delete;
    QPainterSurface &operator=(const QPainterSurface &) = delete;

    // False when the painter could not begin on the device.
    bool IsActive() const;
    // Ends the painter of its own (a PDF writer writes its file then);
    // nothing is drawn afterwards.
    void End();
    QPainter *Painter() const { return m_painter; }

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

protected:
    // The one place where pictures reach the painter: source (in the
    // image's pixels) stretched into target (device pixels). A subclass for
    // a device that drops the painter's clip notes here what each picture
    // was clipped to.
    virtual void DrawImage(const QRectF &target, const QImage &image, const QRectF &source);

private:
    void Init(std::optional<SurfaceTarget> target);
    bool Ready() const;
    void SyncClip();
    // The device rectangle cut down to the clip's bounds: where pixels can
    // land at all.
    TRect PixelBounds() const;
    // Sets the composition for a raster operation; false when the operation
    // leaves the picture as it is.
    bool ApplyRop(int rop2);
    bool PenVisible() const;
    bool IsCosmetic() const { return Pen().width <= 1; }
    QBrush MakeBrush(const TBrush &brush) const;
    QPen CosmeticVectorPen(const QColor &color, bool withPattern) const;
    QPen WidePen() const;

    // Strokes figures given in pixel coordinates with the current pen and
    // raster operation; closed figures go back to their first point.
    void StrokeFigures(const std::vector<std::vector<QPoint>> &figures, const std::vector<bool> &closed);
    void StrokePainterPath(const QPainterPath &path);
    // Fills with the current brush and raster operation.
    void FillPainterPath(const QPainterPath &path);
    void PaintRuns(const QVector<QRect> &runs, const QBrush &brush);
    // The pixels of the image the painter draws on, when they can be written
    // straight (an RGB32 or ARGB32 image, no transform, full opacity): the
    // raster engine's span machinery costs more than the writes themselves
    // for the many small runs of one-pixel lines and clipped stretches.
    struct DirectPixels {
        uchar *bits = nullptr;
        qsizetype stride = 0;
        QRect device;
    };
    std::optional<DirectPixels> Direct() const;
    // The rectangles the current clip lets through, within the device.
    QRegion DirectClip(const DirectPixels &direct) const;
    // Painting color with the current composition is a plain copy.
    bool CopiesOpaque(const QColor &color) const;
    // Fills the polygons with the brush straight into the image's pixels,
    // exactly as the raster engine would; false when that cannot be done
    // here and the painter must fill them.
    bool DirectPolygonFill(std::span<const QPoint> points, std::span<const int> counts);
    bool DirectStretch(const QRect &dest, const QImage &image, const QRect &source);
    void DrawTextRun(const TextRun &run, const QString &text, uint32_t options, const TRect *rect);

    std::unique_ptr<QPainter> m_ownPainter;
    QPainter *m_painter = nullptr;
    bool m_restorePainter = false;
    SurfaceCaps m_caps;
    bool m_raster = true;
    GdiPath m_path;
    bool m_clipValid = false;
    std::optional<Region> m_appliedClip;
    QRegion m_appliedClipRegion; // m_appliedClip as the raster engine's region
    PolygonScanner m_scanner;    // its memory kept from figure to figure
};
