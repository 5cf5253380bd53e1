/*
 * Builds the fixtures the figure tests share. TTestView serves as the figure's owner: it paints to
 * a white QImage through a screen-initialised canvas, keeps a second canvas on a 1 x 1 image as
 * the overlay, and records each tracker kind requested, each invalidated rect and each undo key.
 * TTestFigure is a filled box centred on X and Y and turned by its angle; its tracker callbacks
 * write geometry back, and Changed rebuilds the transform from centre and angle. TTestFigureKind
 * installs the test figure's factory under file kind 5 while the guard lives.
 */
#pragma once
// A small concrete figure that exercises the figure base, a tracker that
// counts what it is asked, and a document window stand-in with a 96 ppi
// view on a QImage.
#include "figures/FigureKinds.h"
#include "figures/TFigure.h"
#include "geometry/GeometryUtils.h"
#include "geometry/QPainterSurface.h"
#include "geometry/TScaleCanvas.h"

#include <QImage>
#include <QStringList>
#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

// Ignores mouse input, never tracks, and counts how often the handles are shown, hidden and drawn.
class TFakeTracker : public TCustomTracker {
public:
    void MouseDown(int, int, int) override {}
    void MouseMove(int, int, int) override {}
    void MouseUp(int, int, int) override {}
    bool TrackAt(int, int) override { return false; }
    int CursorAt(int, int) override { return 0; }
    void ShowHandles() override { ++shows; }
    void HideHandles() override { ++hides; }
    void RecalcHandles() override {}
    void InvalidateHandles() override {}
    void DrawHandles() override { ++draws; }
    // Tests set rotating to make the tracker report an ongoing rotation.
    bool Rotating() const override { return rotating; }

    int shows = 0;
    int hides = 0;
    int draws = 0;
    bool rotating = false;
};

class TTestView : public ViewContext {
public:
    // The surfaces hold raw pointers to the images and the canvases to the surfaces; the members
    // are declared image, surface, canvas, so the canvas is destroyed before its surface and the
    // surface before its image.
    explicit TTestView(int width = 400, int height = 300) : image(width, height, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        surface = std::make_unique<QPainterSurface>(&image);
        canvas = std::make_unique<TScaleCanvas>(surface.get());
        canvas->InitForDevice(TCustomScaler::kScreenDevice);
        overlaySurface = std::make_unique<QPainterSurface>(&overlayImage);
        overlay = std::make_unique<TScaleCanvas>(overlaySurface.get());
    }

    TScaleCanvas *ViewCanvas() override { return canvas.get(); }
    const std::vector<Region> &RingRegions() const override { return regions; }
    bool RingClipApplies() const override { return ringClip; }
    void InvalidateRect(const TRect &rect) override { invalidated.push_back(rect); }
    TScaleCanvas *OverlayCanvas() override { return overlay.get(); }
    // The kind is recorded even when makeTrackers is false and no tracker is made; lastTracker is
    // a non-owning pointer to a tracker the caller now owns.
    std::unique_ptr<TCustomTracker> CreateTracker(TrackerKind kind) override
    {
        trackerKinds.push_back(kind);
        if (!makeTrackers)
            return nullptr;
        auto t = std::make_unique<TFakeTracker>();
        lastTracker = t.get();
        return t;
    }
    void RecordUndo(const QString &key) override { undoKeys << key; }

    QImage image;
    QImage overlayImage{1, 1, QImage::Format_RGB32};
    std::unique_ptr<QPainterSurface> surface;
    std::unique_ptr<TScaleCanvas> canvas;
    std::unique_ptr<QPainterSurface> overlaySurface;
    std::unique_ptr<TScaleCanvas> overlay;
    std::vector<Region> regions;
    bool ringClip = false;
    bool makeTrackers = true;
    TFakeTracker *lastTracker = nullptr;
    std::vector<TrackerKind> trackerKinds;
    std::vector<TRect> invalidated;
    QStringList undoKeys;
};

// A filled box turned by its angle; it stands in for the kind of TRechteck
// (type tag 2, file kind 5) in the kind table.
class TTestFigure : public TFigure {
public:
    // The same type tag 2 and file kind 5 the rectangle test expects of TRechteck.
    static constexpr int kTypeTag = 2;
    static constexpr int kFileKind = 5;

    explicit TTestFigure(ViewContext *owner) : TFigure(owner) { SetTypeTag(kTypeTag); }

    void CreateTracker() override
    {
        SetTracker(MakeTracker(TrackerKind::Rect));
        // onChange copies the first five geometry fields; the sixth is ignored.
        Tracker().onBegin = [this](TCustomTracker &) { BeginTrack(); };
        Tracker().onChange = [this](TCustomTracker &, const TGeometryRecord &g) {
            SetX(g.x);
            SetY(g.y);
            SetWidth(g.w);
            SetHeight(g.h);
            SetAngle(g.angle);
        };
    }
    void UpdateTracker() override
    {
        // The sixth field is always sent as 0.
        Tracker().SetGeometry({static_cast<float>(X()), static_cast<float>(Y()), static_cast<float>(Width()),
                               static_cast<float>(Height()), static_cast<float>(Angle()), 0});
    }
    void Changed() override
    {
        ++changedCount;
        // Reset first so the centre and rotation are rebuilt from scratch rather than stacked on
        // the previous ones.
        m_transform.Reset();
        m_transform.SetCenter(X(), Y());
        m_transform.Rotate(Angle());
    }
    void SetFromPixels(int x1, int y1, int x2, int y2) override
    {
        const TScaleCanvas *c = ViewCanvas();
        if (!c)
            return;
        // Min and max make the box the same whichever corner the drag started from; the centre is
        // the midpoint and the size the distances in mm.
        const double l = c->PixelToMMX(std::min(x1, x2)), r = c->PixelToMMX(std::max(x1, x2));
        const double t = c->PixelToMMY(std::min(y1, y2)), b = c->PixelToMMY(std::max(y1, y2));
        SetWidth(r - l);
        SetHeight(b - t);
        SetX((l + r) / 2);
        SetY((t + b) / 2);
    }
    void MoveByPixels(const QPoint &newPoint, const QPoint &oldPoint) override
    {
        const TScaleCanvas *c = ViewCanvas();
        if (!c)
            return;
        // The pixel step is turned into a length in mm on each axis before moving.
        MoveBy(c->PixelToMMLength(static_cast<float>(newPoint.x() - oldPoint.x())),
               c->PixelToMMLength(static_cast<float>(newPoint.y() - oldPoint.y())));
    }
    void Draw() override
    {
        TScaleCanvas *c = ViewCanvas();
        // With no canvas, or a box outside the paint rect, nothing is drawn or counted.
        if (!c || !c->MeetsPaintRect(GetPixelRect()))
            return;
        EditorRingClip();
        Paint(*c);
        ++draws;
    }
    void DrawExport(TScaleCanvas &target) override
    {
        const TRect r = GetDeviceRect(target);
        const TRect clip = target.ClipRect();
        // Skipped only when wholly outside the clip; a box just touching the clip edge is still
        // painted.
        if (r.right < clip.left || r.left > clip.right || r.bottom < clip.top || r.top > clip.bottom)
            return;
        Paint(target);
    }
    void Print(TScaleCanvas &canvas) override
    {
        // prints counts only the prints that PrintAllowed let through.
        if (!PrintAllowed(canvas))
            return;
        Paint(canvas);
        ++prints;
    }
    void PrintClipped(TScaleCanvas &canvas) override
    {
        SelectRingClip(canvas);
        Paint(canvas);
    }
    bool HitTest(const QPoint &p) override
    {
        if (!ViewCanvas())
            return false;
        // Inclusive on all four sides of the pixel rect; with no canvas nothing hits.
        const TRect r = GetPixelRect();
        return p.x() >= r.left && p.x() <= r.right && p.y() >= r.top && p.y() <= r.bottom;
    }
    std::unique_ptr<TFigure> Clone() const override
    {
        auto c = std::make_unique<TTestFigure>(Owner());
        c->Assign(*this);
        return c;
    }
    TRect GetDeviceRect(const TCustomScaler &scaler) const override
    {
        // The four corners are turned about the centre and rounded to pixels; the result is their
        // min and max, both inclusive.
        const float l = static_cast<float>(GetLeft()), t = static_cast<float>(GetTop());
        const float r = static_cast<float>(GetRight()), b = static_cast<float>(GetBottom());
        const TSinglePoint centre{static_cast<float>(X()), static_cast<float>(Y())};
        int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
        for (const TSinglePoint &p :
             {TSinglePoint{l, t}, TSinglePoint{r, t}, TSinglePoint{r, b}, TSinglePoint{l, b}}) {
            const TSinglePoint q = RotateAroundFloat(p, centre, Angle());
            const int x = scaler.MMToPixelX(q.x), y = scaler.MMToPixelY(q.y);
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
        return {minX, minY, maxX, maxY};
    }
    void Paint(TScaleCanvas &c)
    {
        // Black pen of zero width and a black brush, then the box outline turned by the angle.
        TPen pen;
        pen.color = TColor::FromRgb(0, 0, 0);
        c.SetPen(pen);
        c.SetPenWidthMM(0.0f);
        TBrush brush;
        brush.color = TColor::FromRgb(0, 0, 0);
        c.SetBrush(brush);
        c.PolygonRect(static_cast<float>(GetLeft()), static_cast<float>(GetTop()),
                      static_cast<float>(GetRight()), static_cast<float>(GetBottom()), Angle());
    }

    using TFigure::PositionLimit;

    int changedCount = 0;
    int draws = 0;
    int prints = 0;
};

// Puts the test figure's factory in place of kind 5 while the guard lives,
// and gives back whatever class had it.
class TTestFigureKind {
public:
    // Exchange returns the factory it replaces, kept so the destructor can put it back.
    TTestFigureKind()
        : m_previous(FigureKinds::Exchange(TTestFigure::kFileKind, [](ViewContext *owner) {
              return std::make_unique<TTestFigure>(owner);
          }))
    {
    }
    ~TTestFigureKind() { FigureKinds::Exchange(TTestFigure::kFileKind, std::move(m_previous)); }
    // Not copyable, so the previous factory is handed back exactly once.
    TTestFigureKind(const TTestFigureKind &) = delete;
    TTestFigureKind &operator=(const TTestFigureKind &) = delete;

private:
    FigureKinds::Factory m_previous;
};
