#pragma once
// The interior of a box-shaped figure: nothing, a solid colour, a colour
// gradient or a picture. A fill draws itself into a polygon, a set of
// polygons or a region on any surface, and reads and writes its record in
// documents.
//
// Where a fill is drawn matters for gradients: on the screen (and in every
// export) a gradient is rendered once into a cache of at most 512 pixels and
// stretched; a canvas that prints takes the printer path, which renders at up
// to 1000 pixels a side, or in bands when the print option "Bitmaps
// zeilenweise ausgeben" is on. The canvas says which, through TFillPath:
//
//   TFillPath path = TFillPath::Screen;
//   if (const PrintContext *pc = canvas.PrintContext())
//       path = pc->BitmapsZeilenweise() ? TFillPath::PrinterBanded : TFillPath::Printer;
//   fill.FillPolygon(canvas.Surface(), points, path);
//
// Each cache keeps one image per fill and size, so a PDF that holds the same
// fill many times embeds its picture once.
#include "core/TColor.h"
#include "geometry/GdiTypes.h"
#include "geometry/Region.h"
#include "geometry/TGradientpalette.h"
#include "geometry/TGradienttyp.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <cstdint>
#include <span>
#include <vector>

class Region;
class Surface;
class TByteReader;
class TByteWriter;
class TMyMemIniFile;
class TTypedFieldReader;
class TTypedFieldWriter;

enum class TFillKind : uint8_t { None = 0, Solid = 1, Gradient = 2, Picture = 3 };

enum class TFillPath {
    Screen,        // the screen, exports and bitmaps: the cached rendering
    Printer,       // a canvas that prints: a rendering at printer size
    PrinterBanded, // printing with "Bitmaps zeilenweise ausgeben": in bands
};

class TFillData {
public:
    static constexpr int32_t kRecordVersion = 101;
    // The version from which the record carries the colour count.
    static constexpr int32_t kColorCountVersion = 101;
    // Longer side of the screen cache.
    static constexpr int kLinearCacheSize = 512;
    static constexpr int kOtherCacheSize = 256;
    // Printer renderings are reduced until no side is longer.
    static constexpr int kMaxPrintSide = 1000;
    static constexpr int kBandedSize = 512;
    // Decoding a picture fill may allocate at most this many megabytes.
    static constexpr int kPictureAllocationLimitMB = 128;

    TFillData();
    TFillData(const TFillData &other);
    TFillData &operator=(const TFillData &other);
    ~TFillData();

    // The gradient cache must be rendered again.
    bool Dirty() const { return m_dirty; }

    TFillKind Kind() const { return m_kind; }
    // Every kind but a picture lets go of the picture.
    void SetKind(TFillKind kind);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);

    TGradienttyp GradientType() const { return m_gradientType; }
    void SetGradientType(TGradienttyp type);
    const TGradientpalette &Palette() const { return m_palette; }
    // Changes made through it mark the fill dirty.
    TGradientpalette &Palette() { return m_palette; }
    // Copies stops and colour count.
    void SetPalette(const TGradientpalette &palette);
    float OffsetX() const { return m_offsetX; }
    float OffsetY() const { return m_offsetY; }
    // Kept in [0, 360]: -30 gives 330, 360 and 720 give 360, non-finite 0.
    float GradientAngle() const { return m_angle; }
    float Border() const { return m_border; }
    // Non-finite values count as 0; the renderers clamp offsets and border.
    void SetOffsetX(double v);
    void SetOffsetY(double v);
    void SetGradientAngle(double degrees);
    void SetBorder(double v);

    // 0 stretched over the box, 1 tiled at the picture's own size.
    int PictureMode() const { return m_pictureMode; }
    void SetPictureMode(int mode);
    // The picture as the document holds it (a bitmap file image); written back
    // unchanged.
    const QByteArray &PictureData() const { return m_pictureData; }
    void SetPictureData(const QByteArray &data);
    // The decoded picture, or a null image when the data does not decode
    // (within the allocation limit); such a fill draws nothing.
    QImage Picture() const;

    // --- drawing ---------------------------------------------------------
    void FillPolygon(Surface &surface, std::span<const QPoint> points,
                     TFillPath path = TFillPath::Screen) const;
    // Alternate filling rule.
    void FillPolyPolygon(Surface &surface, std::span<const QPoint> points, std::span<const int> counts,
                         TFillPath path = TFillPath::Screen) const;
    void FillRegion(Surface &surface, const Region &region, TFillPath path = TFillPath::Screen) const;
    // Fills the polygon with a shade derived from the fill (the side faces of
    // auto-shapes), without outline.
    void DrawShade(Surface &surface, std::span<const QPoint> points, bool darker) const;
    TColor ShadeColor(bool darker) const;

    // Renders the gradient into r of image with s pixels per band.
    void RenderGradient(QImage &image, const TRect &r, int s) const;
    // The screen cache as it was last rendered (null before the first).
    const QImage &ScreenCache() const { return m_screenCache; }
    // Size of the screen cache for a box of size w x h; each side >= 1.
    QSize ScreenCacheSize(int w, int h) const;
    // Size of a printer rendering for a box of size w x h: reduced to three
    // quarters while a side exceeds 1000 pixels; each side >= 1.
    static QSize PrintSize(int w, int h);

    // --- persistence -----------------------------------------------------
    // The fill record, written directly on the stream. A damaged record is an
    // EReadError, and the fill is then left as it was.
    void WriteRecord(TByteWriter &out) const;
    void ReadRecord(TByteReader &in);
    void WriteRecord(TTypedFieldWriter &out) const;
    void ReadRecord(TTypedFieldReader &in);

    // A gradient preset: "Typ", "AbstandX", "AbstandY", "Winkel" and the
    // palette's keys.
    void ReadFromIni(const TMyMemIniFile &ini, const QString &section);
    void WriteToIni(TMyMemIniFile &ini, const QString &section) const;

    // Kind, colour, gradient type, palette, the four singles, picture mode and
    // picture; marks the fill dirty.
    void Assign(const TFillData &other);
    // The same description (caches and dirty state aside).
    bool SameAs(const TFillData &other) const;

private:
    void MarkDirty();
    void PaintInRegion(Surface &surface, const Region &region, TFillPath path) const;
    void PaintGradient(Surface &surface, const TRect &box, TFillPath path) const;
    void PaintBanded(Surface &surface, const Region &region, const TRect &box) const;
    void PaintPicture(Surface &surface, const TRect &box) const;
    const QImage &PrintImage(QSize size) const;
    QImage NewImage(QSize size) const;

    // Drawing renders the caches; it does not change the fill.
    mutable bool m_dirty = true;
    TFillKind m_kind = TFillKind::None;
    TColor m_color = TColor::FromRgb(0, 0, 255);
    TGradienttyp m_gradientType = TGradienttyp::gtLinear;
    TGradientpalette m_palette;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    float m_angle = 0.0f;
    float m_border = 0.0f;
    uint8_t m_pictureMode = 0;
    QByteArray m_pictureData;

    // Caches. A change raises the generation; each cache remembers the one it
    // was rendered for.
    uint64_t m_generation = 1;
    mutable QImage m_screenCache;
    mutable uint64_t m_screenGeneration = 0;
    // The screen cache stretched to the box it was last drawn in, and the
    // cache's key it was made from.
    mutable QImage m_stretched;
    mutable qint64 m_stretchedSource = 0;
    mutable QImage m_printCache;
    mutable uint64_t m_printGeneration = 0;
    mutable QImage m_picture;
    mutable bool m_pictureDecoded = false;
    mutable QImage m_tile;
    mutable qint64 m_tileSource = 0;
    // The region of the last polygon filled with a gradient or picture, kept
    // with its pixels while the figure is repainted at the same place.
    mutable std::vector<QPoint> m_regionPoints;
    mutable Region m_regionCache;
};
