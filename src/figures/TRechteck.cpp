/*
 * Draws, hit-tests, edits and stores a rectangle that, unlike a line, keeps its angle. Changed
 * builds m_transform from the angle and centre. GetCorners runs the unturned box's corners through
 * it into a scaler's pixels, and painting, bounds and outlines start from them, while HitTest
 * turns the point back instead. The rectangle tracker's geometry records go through the setters,
 * and SetAngle turns the fill's gradient by the same amount. The typed-field record puts a marker
 * before the fill so older records, which hold a brush colour there, still load.
 */
#include "figures/TRechteck.h"

#include "core/StreamCopy.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "geometry/GeometryUtils.h"
#include "geometry/PrintContext.h"
#include "geometry/Rasten.h"
#include "geometry/TScaleCanvas.h"

#include <algorithm>
#include <climits>
#include <cmath>

TRechteck::TRechteck(ViewContext *owner) : TLinie(owner)
{
    SetTypeTag(kTypeTag);
}

TFillPath TRechteck::FillPathOf(const TScaleCanvas &canvas)
{
    // A canvas with a print context gets a printer path, banded when BitmapsZeilenweise is true;
    // any other canvas fills for the screen.
    if (const PrintContext *pc = canvas.Printer())
        return pc->BitmapsZeilenweise() ? TFillPath::PrinterBanded : TFillPath::Printer;
    return TFillPath::Screen;
}

void TRechteck::SetMargins(double left, double top, double right, double bottom)
{
    m_margins = {FiniteLength(left), FiniteLength(top), FiniteLength(right), FiniteLength(bottom)};
}

// --- tracker -------------------------------------------------------------------------

void TRechteck::CreateTracker()
{
    SetTracker(MakeTracker(TrackerKind::Rect));
    TCustomTracker &t = Tracker();
    t.onBegin = [this](TCustomTracker &) { BeginTrack(); };
    t.onChange = [this](TCustomTracker &, const TGeometryRecord &g) { TrackChanged(g); };
    t.onFeedback = [this](TCustomTracker &, const TGeometryRecord &g, bool &handled) {
        TrackFeedback(g, handled);
    };
}

void TRechteck::UpdateTracker()
{
    // The tracker's record is read first, so its fields other than the five set here are kept.
    TGeometryRecord g = Tracker().Geometry();
    g.x = static_cast<float>(X());
    g.y = static_cast<float>(Y());
    g.w = static_cast<float>(Width());
    g.h = static_cast<float>(Height());
    g.angle = static_cast<float>(Angle());
    Tracker().SetGeometry(g);
}

void TRechteck::ApplyGeometry(const TGeometryRecord &g)
{
    SetX(g.x);
    SetY(g.y);
    SetWidth(g.w);
    SetHeight(g.h);
    // The angle goes last, through the virtual SetAngle, which also turns the gradient.
    SetAngle(g.angle);
}

void TRechteck::TrackChanged(const TGeometryRecord &g)
{
    ApplyGeometry(g);
    Repaint(SnapshotRect());
    Changed();
    Invalidate();
}

void TRechteck::TrackFeedback(const TGeometryRecord &, bool &handled)
{
    // The tracker draws its own frame.
    handled = false;
}

// --- geometry ---------------------------------------------------------------------------

void TRechteck::Changed()
{
    m_transform.Reset();
    // Unlike TLinie::Changed nothing is folded: the angle stays on the figure and the transform
    // carries it.
    m_transform.Rotate(Angle());
    m_transform.SetCenter(X(), Y());
}

void TRechteck::SetAngle(double value)
{
    // The delta uses the stored angle after the base setter, so the gradient turns by what was
    // actually applied. Example: angle 30 set to 45 with the gradient at 10 leaves it at 25;
    // setting 45 again changes nothing.
    const double previous = Angle();
    TFigure::SetAngle(value);
    const double delta = Angle() - previous;
    if (delta != 0.0)
        m_fill.SetGradientAngle(double(m_fill.GradientAngle()) + delta);
}

std::array<QPoint, 5> TRechteck::GetCorners(const TCustomScaler &scaler, TRect &bounds) const
{
    const double l = GetLeft(), t = GetTop(), r = GetRight(), b = GetBottom();
    const double model[4][2] = {{l, t}, {r, t}, {r, b}, {l, b}};
    std::array<QPoint, 5> p;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (int i = 0; i < 4; ++i) {
        // Each corner is turned about the centre in millimetres, then converted to pixels, and the
        // bounds follow the extremes.
        const QPointF q = m_transform.Transform(model[i][0], model[i][1]);
        p[static_cast<std::size_t>(i)] = {scaler.MMToPixelX(static_cast<float>(q.x())),
                                          scaler.MMToPixelY(static_cast<float>(q.y()))};
        minX = std::min(minX, p[static_cast<std::size_t>(i)].x());
        minY = std::min(minY, p[static_cast<std::size_t>(i)].y());
        maxX = std::max(maxX, p[static_cast<std::size_t>(i)].x());
        maxY = std::max(maxY, p[static_cast<std::size_t>(i)].y());
    }
    p[4] = p[0];
    // One pixel is added to right and bottom unless that would pass INT_MAX.
    bounds = {minX, minY, maxX < INT_MAX ? maxX + 1 : maxX, maxY < INT_MAX ? maxY + 1 : maxY};
    return p;
}

TRect TRechteck::GetDeviceRect(const TCustomScaler &scaler) const
{
    TRect bounds;
    GetCorners(scaler, bounds);
    return bounds;
}

TRect TRechteck::GetUpdateRect() const
{
    return Inflated(GetPixelRect(), std::max(1, PenPixels()));
}

void TRechteck::Invalidate()
{
    // Grown by 5 pixels, then by the pen width; both steps saturate at the int limits.
    Repaint(Inflated(Inflated(GetPixelRect(), 5), PenPixels()));
}

void TRechteck::SetFromPixels(int x1, int y1, int x2, int y2)
{
    const TScaleCanvas *c = ViewCanvas();
    if (!c)
        return;
    const float mx1 = static_cast<float>(Rasten::SnapMM(c->PixelToMMX(x1)));
    const float my1 = static_cast<float>(Rasten::SnapMM(c->PixelToMMY(y1)));
    const float mx2 = static_cast<float>(Rasten::SnapMM(c->PixelToMMX(x2)));
    const float my2 = static_cast<float>(Rasten::SnapMM(c->PixelToMMY(y2)));
    SetX((double(mx1) + mx2) / 2.0);
    SetY((double(my1) + my2) / 2.0);
    SetWidth(std::abs(double(mx1) - mx2));
    SetHeight(std::abs(double(my1) - my2));
    // A rectangle keeps no direction, and SetAngle(0) also turns the gradient back by the old
    // angle.
    SetAngle(0.0);
    Changed();
}

// --- drawing ---------------------------------------------------------------------------------

void TRechteck::PaintBox(TScaleCanvas &canvas) const
{
    TRect bounds;
    const std::array<QPoint, 5> p = GetCorners(canvas, bounds);
    // The fill takes the first four corners. The outline is then drawn over it with all five
    // points, so it closes.
    m_fill.FillPolygon(*canvas.GetSurface(), std::span<const QPoint>(p.data(), 4), FillPathOf(canvas));
    ApplyPen(canvas);
    canvas.GetSurface()->Polyline(p);
    ResetPenWidth(canvas);
}

void TRechteck::PaintFigure(TScaleCanvas &canvas)
{
    PaintBox(canvas);
}

void TRechteck::Draw()
{
    TScaleCanvas *c = ViewCanvas();
    // Skips painting when the device rectangle misses the canvas's paint area.
    if (!c || !c->MeetsPaintRect(GetDeviceRect(*c)))
        return;
    EditorRingClip();
    PaintFigure(*c);
}

void TRechteck::DrawExport(TScaleCanvas &target)
{
    if (!RectsMeet(GetDeviceRect(target), target.ClipRect()))
        return;
    PaintFigure(target);
}

void TRechteck::Print(TScaleCanvas &canvas)
{
    if (!PrintAllowed(canvas))
        return;
    PaintFigure(canvas);
}

void TRechteck::PrintClipped(TScaleCanvas &canvas)
{
    if (!RectsMeet(GetDeviceRect(canvas), canvas.ClipRect()))
        return;
    SelectRingClip(canvas);
    PaintFigure(canvas);
}

void TRechteck::DrawOutline(TScaleCanvas &canvas)
{
    TRect bounds;
    const std::array<QPoint, 5> p = GetCorners(canvas, bounds);
    // Just the closed outline with the canvas's current pen, without fill.
    canvas.GetSurface()->Polyline(p);
}

bool TRechteck::UnturnedHitBox(const QPoint &point, QPoint &unturned, TRect &box)
{
    TScaleCanvas *c = ViewCanvas();
    if (!c)
        return false;
    // Turn the point back about the centre in view pixels.
    const int cx = c->MMToPixelX(static_cast<float>(X()));
    const int cy = c->MMToPixelY(static_cast<float>(Y()));
    // The centre is moved to view pixels for the inverse turn and then set back, because
    // GetCorners and painting use the transform in millimetres.
    m_transform.SetCenter(cx, cy);
    unturned = m_transform.InverseTransform(point);
    m_transform.SetCenter(X(), Y());

    box = TRect(
        c->MMToPixelX(static_cast<float>(GetLeft())) - 1, c->MMToPixelY(static_cast<float>(GetTop())) - 1,
        c->MMToPixelX(static_cast<float>(GetRight())), c->MMToPixelY(static_cast<float>(GetBottom())));
    return true;
}

bool TRechteck::HitTest(const QPoint &point)
{
    QPoint p;
    TRect box;
    if (!UnturnedHitBox(point, p, box))
        return false;
    TScaleCanvas *c = ViewCanvas();
    const int l = box.left;
    const int t = box.top;
    const int r = box.right;
    const int b = box.bottom;
    // c is not null here, since UnturnedHitBox succeeded; the tolerance is never under 5 pixels.
    const double tol = std::max(c->MMToPixelLength(PenWidth() / 2.0f), 5);
    // With a fill the whole unturned box counts, edges included. Without one, only points within
    // tol of an edge hit.
    if (FillOn() && p.x() >= l && p.x() <= r && p.y() >= t && p.y() <= b)
        return true;
    return HitSegment({l, t}, {r, t}, p, tol) || HitSegment({r, t}, {r, b}, p, tol) ||
           HitSegment({r, b}, {l, b}, p, tol) || HitSegment({l, b}, {l, t}, p, tol);
}

bool TRechteck::EditPositionAndSize()
{
    return EditPosition(false);
}

// --- style setters --------------------------------------------------------------------------

bool TRechteck::SetBrushColor(TColor color)
{
    // With no colour only the kind changes, so the old fill colour stays stored.
    if (color.IsNone()) {
        m_fill.SetKind(TFillKind::None);
    } else {
        m_fill.SetKind(TFillKind::Solid);
        m_fill.SetColor(color);
    }
    Invalidate();
    return true;
}

bool TRechteck::SetBrushStyle(int style)
{
    // Any other style switches a switched-off fill to Solid but leaves every other kind as it is.
    if (style == kClearBrushStyle)
        m_fill.SetKind(TFillKind::None);
    else if (m_fill.Kind() == TFillKind::None)
        m_fill.SetKind(TFillKind::Solid);
    Invalidate();
    return true;
}

bool TRechteck::SetFill(const TFillData &fill)
{
    m_fill.Assign(fill);
    Invalidate();
    return true;
}

// --- copies -----------------------------------------------------------------------------------

std::unique_ptr<TFigure> TRechteck::Clone() const
{
    auto c = std::make_unique<TRechteck>(Owner());
    c->Assign(*this);
    return c;
}

void TRechteck::Assign(const TFigure &other)
{
    TLinie::Assign(other);
    // Fill and margins come only from another rectangle or a derived figure. Changed then rebuilds
    // the transform for the copied centre and angle.
    if (const auto *box = dynamic_cast<const TRechteck *>(&other)) {
        m_fill.Assign(box->m_fill);
        m_margins = box->m_margins;
    }
    Changed();
}

// --- persistence ---------------------------------------------------------------------------------

void TRechteck::SaveFields(TTypedFieldWriter &out) const
{
    TLinie::SaveFields(out);
    out.WriteLongint(kFillMarker);
    m_fill.WriteRecord(out);
    for (double m : m_margins)
        out.WriteDouble(m);
}

void TRechteck::LoadFields(TTypedFieldReader &in)
{
    TLinie::LoadFields(in);
    // The first value is either kFillMarker or, in older records, the brush colour itself.
    const int32_t marker = in.ReadLongint();
    if (marker == kFillMarker) {
        // Fill and margins are read into locals and stored only after every read succeeded.
        TFillData fill;
        fill.ReadRecord(in);
        std::array<double, 4> margins{};
        for (double &m : margins)
            m = in.ReadDouble();
        m_fill = fill;
        SetMargins(margins[0], margins[1], margins[2], margins[3]);
    } else {
        // An older document: a brush colour and a brush style; the margins
        // keep their defaults.
        const int32_t style = in.ReadInteger();
        TFillData fill;
        fill.SetKind(TFillKind::Solid);
        fill.SetColor(TColor::FromRef(static_cast<uint32_t>(marker)));
        // Only the low byte of the old style is compared. Example: 0x0101 counts as clear, while
        // 0x0100 gives a solid fill.
        if ((style & 0xFF) == kClearBrushStyle)
            fill.SetKind(TFillKind::None);
        m_fill = fill;
    }
    Changed();
}

void TRechteck::WriteToStream(TByteWriter &out) const
{
    TLinie::WriteToStream(out);
    // The byte stream has no marker: the fill record follows the line's fields directly.
    m_fill.WriteRecord(out);
    for (double m : m_margins)
        out.WriteDouble(m);
}

void TRechteck::ReadFromStream(TByteReader &in)
{
    TLinie::ReadFromStream(in);
    TFillData fill;
    fill.ReadRecord(in);
    // The four margin doubles, 32 bytes, are asked for before they are read.
    in.Require(4 * 8);
    std::array<double, 4> margins{};
    for (double &m : margins)
        m = StreamCopy::ReadFiniteDouble(in);
    m_fill = fill;
    SetMargins(margins[0], margins[1], margins[2], margins[3]);
    // Rebuilds the transform from the loaded centre and angle.
    Changed();
}
