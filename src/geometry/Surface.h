#pragma once
// The drawing surface: one GDI-like interface through which everything is
// drawn, so the screen, printer, PDF, exported pictures, the 300 ppi
// off-screen bitmap and the measuring canvas behave the same.
//
// Coordinates are integer device pixels. Rectangles and ellipses leave out
// their right and bottom edge, LineTo leaves out its end pixel, a pen of
// width 0 draws the thinnest line the device can. Fonts carry escapement in
// tenths of a degree, counter-clockwise. The base class holds the state (with
// a save/restore stack) and measures text through the one font service;
// implementations draw.
#include "core/TColor.h"
#include "geometry/GdiTypes.h"
#include "geometry/Region.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// GDI's pen styles PS_SOLID ... PS_NULL.
enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Null = 5 };

struct TPen {
    PenStyle style = PenStyle::Solid;
    int width = 0; // device pixels; 0 = thinnest
    TColor color = TColor::FromRgb(0, 0, 0);
    bool operator==(const TPen &o) const = default;
};

enum class BrushStyle { Solid, Clear, Hatch, Image };
// GDI's HS_HORIZONTAL ... HS_DIAGCROSS.
enum class HatchStyle {
    Horizontal = 0,
    Vertical = 1,
    FDiagonal = 2,
    BDiagonal = 3,
    Cross = 4,
    DiagCross = 5
};

struct TBrush {
    BrushStyle style = BrushStyle::Solid;
    TColor color = TColor::FromRgb(255, 255, 255);
    HatchStyle hatch = HatchStyle::Horizontal;
    QImage image; // pattern for BrushStyle::Image
    bool operator==(const TBrush &o) const
    {
        return style == o.style && color == o.color && hatch == o.hatch &&
               image.cacheKey() == o.image.cacheKey();
    }
};

// GDI's LOGFONT. A negative height is the character height (em), a positive
// one the cell height (the OS/2 table's Windows ascent plus descent), 0 a
// default size (12 points at the surface's resolution). A width other than
// 0 stretches the face to that average character width. Orientation is kept
// but not drawn: as in GDI's compatible mode the characters turn with the
// escapement. Quality 3 (NONANTIALIASED_QUALITY) draws text without
// antialiasing on raster targets; other text is antialiased, shapes never.
struct LogFont {
    int height = 0;
    int width = 0;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int orientation = 0; // tenths of a degree
    int weight = 400;    // 700 = bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charSet = 1; // DEFAULT_CHARSET
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    QString faceName = QStringLiteral("Arial");
    bool operator==(const LogFont &o) const = default;
};

// GDI's TEXTMETRIC, the fields the program uses.
struct TTextMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

enum class BkMode { Transparent = 1, Opaque = 2 };

// Where the characters of one text output go, as worked out from the state
// (alignment, justification, character extra, escapement): implementations
// draw it, recorders keep it. Positions are in the text's own frame: origin
// is the reference point in device pixels, the frame is turned by angle
// degrees counter-clockwise about it, x runs along the text, y downwards.
struct TextRun {
    QPoint origin;
    double angle = 0.0;    // escapement / 10
    int startX = 0;        // where the first character starts
    int baselineY = 0;     // the baseline, from the vertical alignment
    QVector<int> advances; // per UTF-16 unit (the second half of a pair gets 0)
    int width = 0;         // sum of the advances
    int ascent = 0;        // GDI ascent and descent of the font
    int descent = 0;
    bool updatesCurrentPosition = false;
    QPoint newCurrentPosition;
};

namespace TextAlign {
constexpr uint32_t UpdateCP = 1;
constexpr uint32_t Left = 0;
constexpr uint32_t Right = 2;
constexpr uint32_t Center = 6;
constexpr uint32_t Top = 0;
constexpr uint32_t Bottom = 8;
constexpr uint32_t Baseline = 24;
constexpr uint32_t HorizontalMask = 6;
constexpr uint32_t VerticalMask = 24;
} // namespace TextAlign

// ExtTextOut options.
namespace TextOutOption {
constexpr uint32_t Opaque = 2;  // ETO_OPAQUE
constexpr uint32_t Clipped = 4; // ETO_CLIPPED
} // namespace TextOutOption

// Binary raster operations R2_BLACK (1) ... R2_WHITE (16).
namespace Rop2 {
constexpr int Black = 1;
constexpr int NotMergePen = 2;
constexpr int MaskNotPen = 3;
constexpr int NotCopyPen = 4;
constexpr int MaskPenNot = 5;
constexpr int Not = 6;
constexpr int XorPen = 7;
constexpr int NotMaskPen = 8;
constexpr int MaskPen = 9;
constexpr int NotXorPen = 10;
constexpr int Nop = 11;
constexpr int MergeNotPen = 12;
constexpr int CopyPen = 13;
constexpr int MergePenNot = 14;
constexpr int MergePen = 15;
constexpr int White = 16;
} // namespace Rop2

// Ternary raster operations for bitmap copies, and stretch modes.
namespace CopyMode {
constexpr uint32_t SrcCopy = 0x00CC0020;
constexpr uint32_t SrcPaint = 0x00EE0086;
constexpr uint32_t SrcAnd = 0x008800C6;
constexpr uint32_t SrcInvert = 0x00660046;
constexpr uint32_t NotSrcCopy = 0x00330008;
constexpr uint32_t DstInvert = 0x00550009;
} // namespace CopyMode
namespace StretchMode {
constexpr int BlackOnWhite = 1;
constexpr int WhiteOnBlack = 2;
constexpr int ColorOnColor = 3;
constexpr int Halftone = 4;
} // namespace StretchMode

enum class SurfaceTarget { Screen, Printer, Pdf, Image, Recorder };

struct SurfaceCaps {
    double dpiX = 96.0;
    double dpiY = 96.0;
    SurfaceTarget target = SurfaceTarget::Image;
    bool vector = false; // PDF, SVG, printer drivers that take vectors, recorders
    QSize size;          // device size in pixels (empty when unbounded)
};

// Everything Save/Restore keeps.
struct SurfaceState {
    TPen pen;
    TBrush brush;
    LogFont font;
    TColor textColor = TColor::FromRgb(0, 0, 0);
    TColor bkColor = TColor::FromRgb(255, 255, 255);
    BkMode bkMode = BkMode::Opaque;
    uint32_t textAlign = TextAlign::Left | TextAlign::Top;
    int justifyExtra = 0;
    int justifyBreaks = 0;
    int charExtra = 0;
    FillRule fillMode = FillRule::Alternate;
    int rop2 = Rop2::CopyPen;
    uint32_t copyMode = CopyMode::SrcCopy;
    int stretchMode = StretchMode::BlackOnWhite;
    QPoint currentPosition;
    std::optional<Region> clip; // nullopt: no clip
};

class Surface {
public:
    // Tells the destroy hook (the saved-tools list) that this surface is gone.
    virtual ~Surface();

    // One process-wide hook called from every surface's destructor, so state
    // kept per surface elsewhere does not outlive it; nullptr removes it.
    using DestroyHook = void (*)(const Surface *);
    static void SetDestroyHook(DestroyHook hook);

    virtual SurfaceCaps Caps() const = 0;

    // --- state -----------------------------------------------------------
    const SurfaceState &State() const { return m_state; }
    // Pushes the state; returns the new depth (1 for the first save).
    int SaveState();
    // Pops back to the state saved at level (negative: relative, -1 = the
    // last save). Returns false when there is no such level.
    bool RestoreState(int level = -1);

    const TPen &Pen() const { return m_state.pen; }
    void SetPen(const TPen &pen);
    const TBrush &Brush() const { return m_state.brush; }
    void SetBrush(const TBrush &brush);
    const LogFont &Font() const { return m_state.font; }
    void SetFont(const LogFont &font);
    TColor TextColor() const { return m_state.textColor; }
    void SetTextColor(TColor c);
    TColor BkColor() const { return m_state.bkColor; }
    void SetBkColor(TColor c);
    BkMode GetBkMode() const { return m_state.bkMode; }
    void SetBkMode(BkMode mode);
    uint32_t GetTextAlign() const { return m_state.textAlign; }
    void SetTextAlign(uint32_t align);
    // Inter-word justification for the next text outputs: extra pixels over
    // breaks break characters (spaces). (0, 0) switches it off.
    void SetTextJustification(int extra, int breaks);
    void SetTextCharacterExtra(int extra);
    FillRule GetPolyFillMode() const { return m_state.fillMode; }
    void SetPolyFillMode(FillRule rule);
    int GetRop2() const { return m_state.rop2; }
    void SetRop2(int rop2);
    uint32_t GetCopyMode() const { return m_state.copyMode; }
    void SetCopyMode(uint32_t mode);
    int GetStretchMode() const { return m_state.stretchMode; }
    void SetStretchMode(int mode);
    QPoint CurrentPosition() const { return m_state.currentPosition; }

    // --- clipping --------------------------------------------------------
    // nullopt removes the clip.
    virtual void SelectClip(const std::optional<Region> &clip);
    void IntersectClipRect(const TRect &rect);
    void ExcludeClipRect(const TRect &rect);
    const std::optional<Region> &Clip() const { return m_state.clip; }
    // The clip's bounds, or the whole device when there is no clip.
    TRect ClipBox() const;

    // --- drawing ---------------------------------------------------------
    virtual void MoveTo(int x, int y);
    virtual void LineTo(int x, int y) = 0;
    virtual void Polyline(std::span<const QPoint> points) = 0;
    virtual void Polygon(std::span<const QPoint> points) = 0;
    virtual void PolyPolygon(std::span<const QPoint> points, std::span<const int> counts) = 0;
    // 1 + 3n points: start, then control, control, end for each segment.
    virtual void PolyBezier(std::span<const QPoint> points) = 0;
    // 3n points from the current position, which moves to the last one.
    virtual void PolyBezierTo(std::span<const QPoint> points) = 0;
    virtual void Rectangle(const TRect &rect) = 0;
    virtual void Ellipse(const TRect &rect) = 0;
    virtual void FillRect(const TRect &rect, const TBrush &brush) = 0;

    // --- paths -----------------------------------------------------------
    // Between BeginPath and EndPath the drawing calls above add to the path
    // instead of drawing.
    virtual void BeginPath() = 0;
    virtual void EndPath() = 0;
    virtual void AbortPath() = 0;
    virtual void CloseFigure() = 0;
    virtual void FillPath() = 0;
    virtual void StrokePath() = 0;
    virtual void StrokeAndFillPath() = 0;
    // The closed path as a region with the current fill mode; the path is
    // used up.
    virtual Region PathToRegion() = 0;

    // --- regions ---------------------------------------------------------
    virtual void FillRegion(const Region &region, const TBrush &brush) = 0;
    virtual void FrameRegion(const Region &region, const TBrush &brush, int width, int height) = 0;
    virtual void InvertRegion(const Region &region) = 0;

    // --- text ------------------------------------------------------------
    virtual void TextOut(int x, int y, const QString &text) = 0;
    // dx, when not empty, gives each character's advance. rect is the
    // opaque or clip rectangle of the options.
    virtual void ExtTextOut(int x, int y, uint32_t options, const TRect *rect, const QString &text,
                            std::span<const int> dx) = 0;
    // Measuring uses the font service at this surface's resolution; text
    // justification is not counted, character extra is.
    QSize TextExtent(const QString &text) const;
    // Characters that fit into maxExtent; partial receives the extent after
    // each character.
    int TextFit(const QString &text, int maxExtent, QVector<int> *partial = nullptr) const;
    QVector<int> CharAdvances(const QString &text) const;
    TTextMetrics TextMetrics() const;
    // The Qt font for the current LogFont at this surface's resolution.
    QFont DeviceFont() const;
    // The em in device pixels the current LogFont asks for (height rules
    // above; a default height is 12 points at the surface's resolution).
    int FontEm() const;
    // Where the characters of a text output go (see TextRun); dx as for
    // ExtTextOut. With the "update current position" alignment the
    // reference point is the current position and x, y are ignored.
    TextRun LayoutText(int x, int y, const QString &text, std::span<const int> dx) const;

    // --- pictures --------------------------------------------------------
    // Copies source (a part of image) into dest, stretched; colour-on-colour
    // mode takes the nearest pixel.
    virtual void StretchImage(const TRect &dest, const QImage &image, const QRect &source) = 0;

protected:
    // Called after a state change, so implementations can update cached
    // pens, brushes and fonts.
    virtual void StateChanged() {}
    SurfaceState &MutableState() { return m_state; }

    // The glyph outlines of a text run (paths take text this way).
    QPainterPath TextOutline(const TextRun &run, const QString &text) const;
    // The region of the whole device (or a very large rectangle for an
    // unbounded surface).
    TRect DeviceRect() const;

private:
    struct FontCache {
        bool valid = false;
        LogFont font;
        double dpiY = 0.0;
        QFont qfont;
        int em = 0;
        int ascent = 0;
        int descent = 0;
        TTextMetrics metrics;
    };
    const FontCache &CachedFont() const;

    SurfaceState m_state;
    std::vector<SurfaceState> m_saved;
    mutable FontCache m_font;
};

// Half the extent of the area an unbounded surface (a recorder) stands for.
constexpr int kUnboundedSurfaceExtent = 1 << 28;
