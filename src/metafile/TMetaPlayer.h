#pragma once
// The GDI state machine both metafile decoders drive during one playback:
// the object table, the saved states (surface and mapping together), stock
// objects, the current position, and the drawing operations in logical
// coordinates, which it maps through the playback's transforms onto the
// surface. Shapes the surface cannot turn become polygons or Bézier paths
// when the picture is turned or the world transform shears.
#include "geometry/Surface.h"
#include "metafile/TCustomZKMetaFile.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <optional>
#include <span>
#include <vector>

struct TMetaObject {
    enum class Type { Empty, Pen, Brush, Font, Region, Palette };
    Type type = Type::Empty;
    TPen pen;
    TBrush brush;
    LogFont font;
    Region region;
    // The region came from a region record (bitmaps hold a Region slot only
    // to keep the numbering).
    bool hasRegion = false;
};

class TMetaPlayer {
public:
    // The object table starts with tableSize slots; grows says whether
    // creating into a full table adds a slot (the 16-bit format) or drops
    // the object.
    TMetaPlayer(Surface &surface, TMetaMapping &mapping, int tableSize, bool grows);
    // Gives the surface back as it was: state, selected objects, clip.
    ~TMetaPlayer();
    TMetaPlayer(const TMetaPlayer &) = delete;
    TMetaPlayer &operator=(const TMetaPlayer &) = delete;

    Surface &GetSurface() { return m_surface; }
    TMetaMapping &Mapping() { return m_mapping; }

    // --- objects -----------------------------------------------------------
    // Into the first empty slot; the slot, or -1 when there is none.
    int AddObject(TMetaObject object);
    // Into the given slot (the enhanced format names it); ignored outside
    // the table.
    void PutObject(int index, TMetaObject object);
    void SelectObject(int index);
    void DeleteObject(int index);
    // GDI's stock objects by number (WHITE_BRUSH 0 ... DC_PEN 19).
    void SelectStockObject(int number);
    const TMetaObject *ObjectAt(int index) const;

    // Objects from record values: pen widths and font sizes go through the
    // size transform, fonts are turned back by the picture's angle.
    TPen MakePen(uint32_t style, double width, uint32_t colorRef) const;
    TBrush MakeBrush(uint32_t style, uint32_t colorRef, uint32_t hatch, const QImage &pattern = {}) const;
    LogFont MakeFont(LogFont record);

    // --- state ---------------------------------------------------------------
    void SaveDC();
    // relative < 0: that many levels back; > 0: the absolute level. Ignored
    // when there is no such saved state.
    void RestoreDC(int relative);
    // Applies a changed mapping; when the transforms would not be finite the
    // previous mapping is put back and false returned.
    bool ChangeMapping(const TMetaMapping &changed);

    // --- points --------------------------------------------------------------
    QPoint Pt(double x, double y) const;
    std::vector<QPoint> Points(std::span<const QPoint> logical) const;
    int SizeX(double length) const;
    int SizeY(double length) const;

    // --- drawing in logical coordinates ------------------------------------
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(std::span<const QPoint> points);
    void PolylineTo(std::span<const QPoint> points);
    void Polygon(std::span<const QPoint> points);
    void PolyPolygon(std::span<const QPoint> points, std::span<const int> counts);
    void PolyPolyline(std::span<const QPoint> points, std::span<const int> counts);
    void PolyBezier(std::span<const QPoint> points);
    void PolyBezierTo(std::span<const QPoint> points);
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int width, int height);
    enum class ArcKind { Arc, Pie, Chord };
    void ArcShape(ArcKind kind, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                  int yEnd);
    void SetPixel(int x, int y, uint32_t colorRef);
    // rect (logical) when the options ask for an opaque or clipped box; dx
    // (logical advances) may be empty. worldTurn: degrees the font turns
    // with a world transform (the enhanced format's advanced mode).
    void Text(int x, int y, uint32_t options, const std::optional<TRect> &rect, const QString &text,
              std::span<const int> dx, double worldTurn = 0.0);
    // A bitmap into the logical rectangle (corners transformed, the picture
    // kept upright); source in the image's pixels.
    void Blit(int left, int top, int width, int height, const QImage &image, const QRect &source,
              uint32_t rop);
    // A bit block without a source: the brush (PATCOPY), black or white.
    void PatBlt(int left, int top, int width, int height, uint32_t rop);

    // --- paths ---------------------------------------------------------------
    void BeginPath();
    void EndPath();
    void AbortPath();
    bool PathOpen() const { return m_pathOpen; }

    // --- regions and clipping --------------------------------------------------
    // Logical rectangles as a region through the point transform.
    Region RegionOfRects(std::span<const TRect> rects) const;
    // Rectangles in the frame's units (the enhanced format's clip regions).
    Region RegionOfFrameRects(std::span<const TRect> rects) const;
    // A region cut down to the device and a margin of the device's size
    // around it (regions far outside cannot be seen, and turning them into
    // pixels would take endless time); unbounded surfaces keep it whole.
    Region Bounded(const Region &region) const;
    // That margin: frames of regions wider than it are as good as filled.
    int RegionMargin() const;
    void IntersectClipRect(int left, int top, int right, int bottom);
    void ExcludeClipRect(int left, int top, int right, int bottom);
    void OffsetClip(int dx, int dy);
    // GDI's RGN_AND 1, RGN_OR 2, RGN_XOR 3, RGN_DIFF 4, RGN_COPY 5; a COPY
    // without region removes the picture's own clip.
    void CombineClip(const std::optional<Region> &region, int mode);

private:
    // The unrotated device rectangle of a logical one when the mapping keeps
    // axes (right and bottom moved in by one pixel as GDI leaves them out);
    // nullopt when the world transform turns or shears.
    bool AxisAligned() const;
    bool Unturned() const;
    std::vector<QPoint> RectCorners(int left, int top, int right, int bottom) const;
    QPoint Rotated(double x, double y) const;
    void DrawBezierFigure(const std::vector<QPoint> &points);
    // The largest font (pixels per em, or average width) a text of this
    // playback is drawn with: 8,192 pixels, and at most four times the
    // larger side of the destination box.
    int MaxFontPixels() const;
    // False for a text that is damage rather than something to see: too
    // many characters, a font beyond MaxFontPixels(), or a line longer than
    // device coordinates reach. Such texts are skipped.
    bool TextDrawable(const QString &text, std::span<const int> advances) const;

    Surface &m_surface;
    TMetaMapping &m_mapping;
    std::vector<TMetaObject> m_objects;
    bool m_grows;
    int m_baseLevel = 0;
    std::vector<TMetaMapping> m_savedMappings;
    std::optional<Region> m_callerClip;
    bool m_pathOpen = false;
};
