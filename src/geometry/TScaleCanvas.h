#pragma once
// The scaled canvas: the millimetre mapping of TScaler over a drawing surface,
// with a logical font in physical units. Figures convert millimetres, set pens
// and fonts and draw through it, so the same figure code draws the editor
// view at any zoom, the printed page and exported pictures.
//
// The logical font is a LogFont at a fixed 96 pixels per inch. Every change of
// it, and every Recalc, scales it into the device font, which is the
// surface's font: its height is the logical height times zoom times the
// canvas's own pixels per inch over 96. (Not the printer's or the screen's
// resolution: that would shrink text to a third on the 300 ppi ring bitmap;
// the canvas's own resolution is right for every surface.)
#include "geometry/FontService.h"
#include "geometry/Surface.h"
#include "geometry/TCustomScaler.h"

#include <QFont>
#include <QString>
#include <optional>
#include <vector>

class PrintContext;

class TScaleCanvas : public TScaler {
public:
    // Logical fonts are described at this resolution.
    static constexpr int kLogicalFontPpi = 96;

    // surface is not owned and must outlive the canvas. The logical font
    // starts as a copy of the surface's font.
    explicit TScaleCanvas(Surface *surface);
    ~TScaleCanvas() override;
    TScaleCanvas(const TScaleCanvas &) = delete;
    TScaleCanvas &operator=(const TScaleCanvas &) = delete;

    Surface *GetSurface() const { return m_surface; }

    // --- fonts -----------------------------------------------------------
    // Copies font into the logical font and scales it to the device.
    void SetFont(const LogFont &font);
    // The logical font, first brought into line with the device font when
    // code changed the surface's font directly: face, style and (scaled
    // back) height are taken over.
    const LogFont &GetFont();
    const LogFont &LogicalFont() const { return m_logFont; }
    // Turns both fonts: escapement and orientation round(angle x -10), so a
    // positive angle turns clockwise as everywhere in the model. Nothing
    // happens when the logical font already has that escapement.
    void SetFontAngle(double angle);
    // The companion for a plain font: only the escapement, 0 for angle 0.
    static void SetFontAngle(LogFont &font, double angle);
    // The escapement of an angle, round(angle x -10); non-finite angles give 0.
    static int EscapementOf(double angle);
    // A logical font (96 ppi) for a font as the user picks it.
    static LogFont LogFontFromDesc(const TFontDesc &desc);
    // The resolution the device font is scaled to: the canvas's own vertical
    // pixels per inch (zoom not included).
    double DeviceFontPpi() const;
    // The device height for a logical height at the current scale.
    int DeviceHeightOf(int logicalHeight) const;
    // True while the device font height is 0: TextOut draws nothing.
    bool TextSuppressed() const { return m_textSuppressed; }
    // The Qt font of the current device font, cached per device font.
    QFont DeviceQFont();

    // --- drawing in millimetres ----------------------------------------
    // Pen width max(0, MMToPixelLength(w)); 0 is the thinnest line.
    void SetPenWidthMM(float w);
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void Line(float x1, float y1, float x2, float y2);
    // Right and bottom pixel rows included: the surface gets (px(x1),
    // py(y1), px(x2) + 1, py(y2) + 1).
    void Rectangle(float x1, float y1, float x2, float y2);
    void Ellipse(float x1, float y1, float x2, float y2);
    // The rectangle's corners turned by angle about its centre, as a closed
    // polygon of five points.
    void PolygonRect(float left, float top, float right, float bottom, double angle);
    // The five points PolygonRect draws.
    std::vector<QPoint> PolygonRectPoints(float left, float top, float right, float bottom,
                                          double angle) const;
    void TextOut(const QString &text, float x, float y);
    float TextWidthMM(const QString &text) const;
    float TextHeightMM(const QString &text) const;

    const TPen &Pen() const { return m_surface->Pen(); }
    void SetPen(const TPen &pen) { m_surface->SetPen(pen); }
    const TBrush &Brush() const { return m_surface->Brush(); }
    void SetBrush(const TBrush &brush) { m_surface->SetBrush(brush); }
    // The surface's clip rectangle in pixels (the whole device without clip).
    TRect ClipRect() const { return m_surface->ClipBox(); }

    // --- the part being repainted ---------------------------------------
    // Unbounded (nullopt) stands for everything: a fixed square such as
    // +-32000 pixels would be smaller than an A4 page above about 2750 ppi.
    const std::optional<TRect> &PaintRect() const { return m_paintRect; }
    void SetPaintRect(const TRect &rect) { m_paintRect = rect; }
    void SetPaintRectUnbounded() { m_paintRect.reset(); }
    // Whether output inside rect (any corner order) may show: always when
    // unbounded; touching edges count as meeting.
    bool MeetsPaintRect(const TRect &rect) const;

    // --- printing ----------------------------------------------------------
    PrintContext *Printer() const { return m_printer; }
    void SetPrinter(PrintContext *printer) { m_printer = printer; }

    // --- ring test -----------------------------------------------
    // Groups and field texts switch the ring test off for their members
    // while they draw; the count is per canvas, so another canvas, or a
    // figure constructed meanwhile, cannot switch it back on.
    bool RingTestSuppressed() const { return m_ringSuppression > 0; }
    // Whether a figure whose centre lies at the device point may be printed.
    // A plain canvas has no rings: always.
    virtual bool RingTestAllows(int x, int y) const;
    // Selects the ring region that holds the device point as clip (or no clip
    // when none does). A plain canvas has no rings: nothing happens; neither
    // while the ring test is suppressed (a group has chosen for its members).
    virtual void SelectRingClip(int x, int y);

    void InitForDevice(int kind) override;

    // The screen's resolution as kind 1 uses it: the primary screen's logical
    // pixels per inch, 96 without a screen or on the offscreen platform.
    static double ScreenPpiX();
    static double ScreenPpiY();

protected:
    void Recalc() override;
    DeviceMapping DeviceMappingFor(int kind) const override;
    // Scales the logical font into the device font (the surface's font).
    virtual void ApplyFont();

private:
    friend class TRingTestSuspension;

    Surface *m_surface;
    LogFont m_logFont;
    bool m_textSuppressed = false;
    std::optional<TRect> m_paintRect;
    PrintContext *m_printer = nullptr;
    int m_ringSuppression = 0;
    std::vector<std::pair<LogFont, QFont>> m_fontCache; // most recent last
};

// Switches the ring test off on a canvas for its lifetime (nests).
class TRingTestSuspension {
public:
    explicit TRingTestSuspension(TScaleCanvas &canvas) : m_canvas(canvas) { ++m_canvas.m_ringSuppression; }
    ~TRingTestSuspension() { --m_canvas.m_ringSuppression; }
    TRingTestSuspension(const TRingTestSuspension &) = delete;
    TRingTestSuspension &operator=(const TRingTestSuspension &) = delete;

private:
    TScaleCanvas &m_canvas;
};
