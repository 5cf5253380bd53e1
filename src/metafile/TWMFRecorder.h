#pragma once
// A drawing surface that writes a placeable Windows metafile: every drawing
// call becomes one record (or a few: the objects and state it needs are
// created and selected first). Coordinates are the surface's device pixels,
// so the metafile's logical units per inch are the surface's pixels per inch.
//
// - Pens, brushes and fonts become objects, created when a drawing call
//   first needs them, selected, and deleted when replaced.
// - Béziers are flattened into polylines; paths are filled and stroked as
//   polygons; regions are filled as poly-polygons.
// - Text goes out as extended text output with the advance of every
//   character, so other players place the characters where we do. Strings
//   are Windows-1252 (the font's character set is ANSI).
// - Clips become SaveDC, the clip and RestoreDC. A rectangle is an
//   IntersectClipRect; any other outline (an ellipse, a turned rectangle) is
//   a region object of its pixel rows selected with SelectClipRgn, then
//   IntersectClipRect with its bounds, which leaves the region as it is but
//   makes players that only pass on rectangle clips take it up.
// - Pictures become StretchDIB records with a 24-bit DIB (transparent pixels
//   on white).
// - Coordinates outside the 16-bit range saturate.
//
// The bounding box of the placeable header is (0, 0) to the size set, or
// the bounds of everything drawn when no size is set.
#include "geometry/GdiPath.h"
#include "geometry/Surface.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TWMFRecorder : public Surface {
public:
    explicit TWMFRecorder(double dpi = 96.0, QSize size = QSize());

    // The picture's size in pixels, the placeable header's bounding box.
    void SetSize(QSize size);
    QSize Size() const { return m_size; }
    void SetResolution(double dpi);

    // The whole placeable metafile as recorded so far (the recording can go
    // on afterwards).
    QByteArray MetafileBytes() const;
    // Writes MetafileBytes() atomically; false with error set when the file
    // cannot be written.
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;
    // Drops every record; state and size stay.
    void Clear();
    // Records written so far (without header, window setup and end record).
    int RecordCount() const { return m_recordCount; }
    // What was drawn, in device pixels (empty when nothing was).
    TRect DrawnBounds() const { return m_drawn; }

    SurfaceCaps Caps() const override;

    void SelectClip(const std::optional<Region> &clip) override;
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
    enum class Obj { Pen, Brush, Font };
    // What the player has: which object of each kind is selected, the state
    // records written and the current position.
    struct Emitted {
        int pen = -1; // object slot; -1: the player's default
        int brush = -1;
        int font = -1;
        std::optional<TPen> penValue;
        std::optional<TBrush> brushValue;
        std::optional<LogFont> fontValue;
        std::optional<TColor> textColor;
        std::optional<TColor> bkColor;
        std::optional<BkMode> bkMode;
        std::optional<uint32_t> textAlign;
        std::optional<FillRule> fillMode;
        std::optional<int> rop2;
        std::optional<int> stretchMode;
        std::optional<QPoint> position;
        bool clipped = false;        // a SaveDC with a clip is outstanding
        std::vector<int> savedSlots; // the objects that SaveDC's state selects
        std::optional<Region> clip;
    };

    void Emit(const QByteArray &record);
    int AllocSlot();
    void DeleteSlot(int slot);
    // The one way objects are written: unless the wanted value is already
    // selected, a fresh slot gets the object create() writes, it is
    // selected, and the object it replaces is deleted.
    template <typename T>
    void SelectObject(int &slot, std::optional<T> &value, const T &wanted,
                      const std::function<QByteArray()> &create);
    void Use(const TPen &pen);
    void Use(const TBrush &brush);
    void UseFont(const LogFont &font);
    // Brings clip, raster operation and fill mode up to date.
    void SyncCommon();
    // Everything a shape needs: pen and brush too.
    void SyncShape();
    void SyncPosition(QPoint p);
    // The clip of the state as records (inside the SaveDC).
    void EmitClip(const Region &clip);
    void Note(const TRect &r);
    void Note(std::span<const QPoint> points);
    void NotePen(std::span<const QPoint> points);
    void EmitPoly(uint16_t function, std::span<const QPoint> points);
    void EmitPolyPolygon(std::span<const QPoint> points, std::span<const int> counts);
    // A Qt path filled (with the current brush and no pen) and/or stroked
    // (with the current pen).
    void DrawPainterPath(const QPainterPath &path, bool fill, bool stroke);
    void FillWith(const QPainterPath &path, const TBrush &brush);
    static std::vector<QPoint> FlattenBezier(QPoint start, std::span<const QPoint> points);

    SurfaceCaps m_caps;
    QSize m_size;
    QByteArray m_body;
    int m_recordCount = 0;
    uint32_t m_maxRecordWords = 0;
    std::vector<bool> m_slots;
    std::vector<int> m_pendingDelete; // replaced while a saved state still selects them
    Emitted m_emitted;
    GdiPath m_path;
    TRect m_drawn;
    bool m_anyDrawn = false;
};
