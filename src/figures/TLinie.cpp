/*
 * Draws, hit-tests, edits and stores a straight line, and supplies the pen handling that derived
 * figures inherit. The line is kept as a centre and size in millimetres plus m_direction, which
 * picks one diagonal of that box. EndPoints turns these into two end points for drawing and hit
 * testing, while the tracker, SetFromPixels and MoveByPixels turn end points back into a box.
 * Those edits and both loaders end in Changed, which folds any angle into the end points so a
 * line's angle returns to 0. Loading suspends that fold until the direction has been read.
 */
#include "figures/TLinie.h"

#include "core/StreamCopy.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "figures/FigureKinds.h"
#include "figures/TEllipse.h"
#include "figures/TRechteck.h"
#include "geometry/GeometryUtils.h"
#include "geometry/Rasten.h"
#include "geometry/TScaleCanvas.h"

#include <algorithm>
#include <climits>
#include <cmath>

// A kind is registered only when FigureKinds::IsBuilt is false for its number, so a second call
// changes nothing.
void RegisterBasicFigureKinds()
{
    if (!FigureKinds::IsBuilt(4))
        FigureKinds::Register(4, [](ViewContext *o) { return std::make_unique<TLinie>(o); });
    if (!FigureKinds::IsBuilt(5))
        FigureKinds::Register(5, [](ViewContext *o) { return std::make_unique<TRechteck>(o); });
    if (!FigureKinds::IsBuilt(6))
        FigureKinds::Register(6, [](ViewContext *o) { return std::make_unique<TEllipse>(o); });
}

namespace {
// Every program that has a figure has this unit, so the basic kinds are there
// before the first document is read.
[[maybe_unused]] const bool kRegistered = (RegisterBasicFigureKinds(), true);

// Converts to float first, so a double too large for float becomes infinite and is rejected too.
// NaN, infinities, zero and negatives all give 0. Example: -0.3 gives 0, 1e40 gives 0, 0.25 stays
// 0.25.
float SanitizedWidth(double w)
{
    const float f = static_cast<float>(w);
    return (std::isfinite(f) && f > 0.0f) ? f : 0.0f;
}
} // namespace

TLinie::TLinie(ViewContext *owner) : TFigure(owner)
{
    SetTypeTag(kTypeTag);
}

// --- helpers -------------------------------------------------------------------

TRect TLinie::Inflated(const TRect &r, int d)
{
    // Adds in 64 bits and clamps to the int range, so growing a rectangle near the limits cannot
    // wrap round. Example: a left of INT_MIN + 2 grown by 5 stays at INT_MIN.
    auto add = [](int v, int e) {
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(v) + e, INT_MIN, INT_MAX));
    };
    return {add(r.left, -d), add(r.top, -d), add(r.right, d), add(r.bottom, d)};
}

bool TLinie::RectsMeet(const TRect &a, const TRect &b)
{
    // Each rectangle is first put into smaller-first order, so rectangles built from end points in
    // any order compare correctly. The tests are inclusive, so a shared edge counts.
    const int al = std::min(a.left, a.right), ar = std::max(a.left, a.right);
    const int at = std::min(a.top, a.bottom), ab = std::max(a.top, a.bottom);
    const int bl = std::min(b.left, b.right), br = std::max(b.left, b.right);
    const int bt = std::min(b.top, b.bottom), bb = std::max(b.top, b.bottom);
    return al <= br && bl <= ar && at <= bb && bt <= ab;
}

void TLinie::Repaint(const TRect &rect) const
{
    if (Owner())
        Owner()->InvalidateRect(rect);
}

int TLinie::PenPixels() const
{
    const TScaleCanvas *c = ViewCanvas();
    // Negative results of MMToPixelLength are raised to 0.
    return c ? std::max(0, c->MMToPixelLength(m_penWidth)) : 0;
}

PenStyle TLinie::StyleFromInt(int32_t v)
{
    // Values outside 0 to 5, whether read from a record or cast in by a caller, draw as Solid.
    return (v >= 0 && v <= 5) ? static_cast<PenStyle>(v) : PenStyle::Solid;
}

void TLinie::SetPenFields(float width, PenStyle style, TColor color)
{
    // Copies and loaded records pass through SanitizedWidth here, so the stored width is never
    // negative or non-finite.
    m_penWidth = SanitizedWidth(width);
    m_penStyle = style;
    m_penColor = color;
}

void TLinie::ResetPenWidth(TScaleCanvas &canvas)
{
    TPen pen = canvas.Pen();
    // Only the width is reset; style and colour stay as the figure left them.
    pen.width = 1;
    canvas.SetPen(pen);
}

void TLinie::SetDirection(bool direction)
{
    m_direction = direction;
}

std::array<TSinglePoint, 2> TLinie::EndPoints() const
{
    const float l = static_cast<float>(GetLeft()), r = static_cast<float>(GetRight());
    const float t = static_cast<float>(GetTop()), b = static_cast<float>(GetBottom());
    // With true the line runs from top-left to bottom-right, with false from bottom-left to
    // top-right. Either way the first point has the left x.
    if (m_direction)
        return {TSinglePoint{l, t}, TSinglePoint{r, b}};
    return {TSinglePoint{l, b}, TSinglePoint{r, t}};
}

std::array<TSinglePoint, 2> TLinie::TrackerEndPoints() const
{
    const std::array<TSinglePoint, 2> e = EndPoints();
    // In the tracker's order the first point always has the top y. For false the pair becomes
    // top-right, bottom-left.
    if (m_direction)
        return e;
    return {e[1], e[0]};
}

// --- tracker ----------------------------------------------------------------------

void TLinie::CreateTracker()
{
    SetTracker(MakeTracker(TrackerKind::Line));
    TCustomTracker &t = Tracker();
    t.onBegin = [this](TCustomTracker &) { BeginTrack(); };
    t.onLineChange = [this](TCustomTracker &, const TLineRecord &line) { EndPointsChanged(line); };
}

void TLinie::UpdateTracker()
{
    const std::array<TSinglePoint, 2> e = TrackerEndPoints();
    // The tracker's own record is the starting point, so its fields other than the four
    // coordinates are kept.
    TLineRecord line = Tracker().LineRecord();
    line.x1 = e[0].x;
    line.y1 = e[0].y;
    line.x2 = e[1].x;
    line.y2 = e[1].y;
    Tracker().SetLineRecord(line);
}

void TLinie::EndPointsChanged(const TLineRecord &line)
{
    Repaint(SnapshotRect());
    SetX((double(line.x1) + line.x2) / 2.0);
    SetY((double(line.y1) + line.y2) / 2.0);
    SetWidth(std::abs(double(line.x2) - line.x1));
    SetHeight(std::abs(double(line.y2) - line.y1));
    // True when x and y grow together. Example: (10, 20) to (30, 5) has x rising and y falling, so
    // false, and EndPoints gives back (10, 20), (30, 5).
    m_direction = (line.x1 > line.x2) == (line.y1 > line.y2);
    Changed();
    Invalidate();
}

// --- geometry ---------------------------------------------------------------------

void TLinie::Changed()
{
    m_transform.Reset();
    m_transform.SetCenter(X(), Y());
    m_transform.Rotate(Angle());
    // While loading, the direction read later is not set yet, so folding now would use the wrong
    // diagonal.
    if (Angle() == 0.0 || m_foldSuspended)
        return;
    // The turned end points become the new box. Example: a 10 by 0 line centred at (50, 50) at
    // angle 90 turns into about (50, 45) and (50, 55), giving width about 0 and height 10 with the
    // same centre.
    const std::array<TSinglePoint, 2> e = EndPoints();
    const QPointF a = m_transform.Transform(e[0].x, e[0].y);
    const QPointF b = m_transform.Transform(e[1].x, e[1].y);
    const bool direction = (a.x() > b.x()) == (a.y() > b.y());
    const double w = std::abs(a.x() - b.x());
    const double h = std::abs(a.y() - b.y());
    // The angle first: with angle 0 the calls below do not fold again.
    TFigure::SetAngle(0.0);
    m_direction = direction;
    SetWidth(w);
    SetHeight(h);
}

TRect TLinie::GetDeviceRect(const TCustomScaler &scaler) const
{
    TRect r{scaler.MMToPixelX(static_cast<float>(GetLeft())), scaler.MMToPixelY(static_cast<float>(GetTop())),
            scaler.MMToPixelX(static_cast<float>(GetRight())),
            scaler.MMToPixelY(static_cast<float>(GetBottom()))};
    // A horizontal or vertical line still covers one pixel across.
    if (r.right == r.left && r.right < INT_MAX)
        ++r.right;
    if (r.bottom == r.top && r.bottom < INT_MAX)
        ++r.bottom;
    return r;
}

TRect TLinie::GetUpdateRect() const
{
    // Example: a pen of 3 pixels grows the rectangle by 4 on every side.
    return Inflated(GetPixelRect(), PenPixels() + 1);
}

void TLinie::Invalidate()
{
    // Unlike GetUpdateRect, a pen of 0 pixels still counts as 1, so the rectangle always grows by
    // at least 2.
    Repaint(Inflated(GetPixelRect(), std::max(PenPixels(), 1) + 1));
}

void TLinie::SetFromPixels(int x1, int y1, int x2, int y2)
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
    // The direction follows the pixel order. Example: dragging from (100, 200) to (300, 50) gives
    // false.
    m_direction = (x2 < x1) == (y2 < y1);
    SetAngle(0.0);
    Changed();
}

void TLinie::MoveByPixels(const QPoint &newPoint, const QPoint &oldPoint)
{
    const TScaleCanvas *c = ViewCanvas();
    if (!c)
        return;
    // The first Invalidate marks the old place, the last one the new.
    Invalidate();
    // Both axes with the one length scale (the vertical one), as a dragged
    // selection moves (TEinzelEtikett::DragSelectionBy): a line moves the same
    // whichever way it is dragged.
    SetX(X() + c->PixelToMMLength(static_cast<float>(newPoint.x() - oldPoint.x())));
    SetY(Y() + c->PixelToMMLength(static_cast<float>(newPoint.y() - oldPoint.y())));
    Changed();
    Invalidate();
}

// --- drawing ----------------------------------------------------------------------

void TLinie::ApplyPen(TScaleCanvas &canvas) const
{
    TPen pen = canvas.Pen();
    pen.style = m_penStyle;
    pen.color = m_penColor;
    canvas.SetPen(pen);
    // The width goes to SetPenWidthMM in millimetres instead of into the pen record.
    canvas.SetPenWidthMM(m_penWidth);
}

void TLinie::PaintLine(TScaleCanvas &canvas) const
{
    const std::array<TSinglePoint, 2> e = EndPoints();
    const QPointF a = m_transform.Transform(e[0].x, e[0].y);
    const QPointF b = m_transform.Transform(e[1].x, e[1].y);
    canvas.Line(static_cast<float>(a.x()), static_cast<float>(a.y()), static_cast<float>(b.x()),
                static_cast<float>(b.y()));
}

void TLinie::Draw()
{
    TScaleCanvas *c = ViewCanvas();
    if (!c)
        return;
    EditorRingClip();
    ApplyPen(*c);
    PaintLine(*c);
    ResetPenWidth(*c);
}

void TLinie::DrawExport(TScaleCanvas &target)
{
    // Nothing is drawn when the device rectangle misses the target's clip rectangle.
    if (!RectsMeet(GetDeviceRect(target), target.ClipRect()))
        return;
    ApplyPen(target);
    PaintLine(target);
    ResetPenWidth(target);
}

void TLinie::Print(TScaleCanvas &canvas)
{
    if (!PrintAllowed(canvas))
        return;
    ApplyPen(canvas);
    PaintLine(canvas);
    ResetPenWidth(canvas);
}

void TLinie::PrintClipped(TScaleCanvas &canvas)
{
    const std::array<TSinglePoint, 2> e = EndPoints();
    const TRect ends{canvas.MMToPixelX(e[0].x), canvas.MMToPixelY(e[0].y), canvas.MMToPixelX(e[1].x),
                     canvas.MMToPixelY(e[1].y)};
    // The test uses the rectangle spanned by the two end points; RectsMeet sorts its corners, so a
    // rising line tests like a falling one.
    if (!RectsMeet(ends, canvas.ClipRect()))
        return;
    SelectRingClip(canvas);
    // The pen is set here without ApplyPen, so an override of ApplyPen does not affect this path.
    TPen pen = canvas.Pen();
    pen.style = m_penStyle;
    pen.color = m_penColor;
    // A printed line is at least one device pixel wide.
    pen.width = std::max(1, canvas.MMToPixelLength(m_penWidth));
    canvas.SetPen(pen);
    PaintLine(canvas);
    ResetPenWidth(canvas);
}

void TLinie::DrawOutline(TScaleCanvas &canvas)
{
    // Uses whatever pen the canvas already has; no pen is applied or reset.
    PaintLine(canvas);
}

bool TLinie::HitSegment(const QPoint &a, const QPoint &b, const QPoint &p, double t)
{
    // Quick rejection: p must lie in the segment's bounding box grown by t, which also bounds the
    // hit area past the ends.
    if (p.x() < std::min(a.x(), b.x()) - t || p.x() > std::max(a.x(), b.x()) + t ||
        p.y() < std::min(a.y(), b.y()) - t || p.y() > std::max(a.y(), b.y()) + t)
        return false;
    // A zero-length segment that passed the box test is hit, and the division below is never by
    // zero.
    if (a == b)
        return true;
    const double ex = double(b.x()) - a.x(), ey = double(b.y()) - a.y();
    const double px = double(p.x()) - a.x(), py = double(p.y()) - a.y();
    // s is p's projection along a-b, and (ox, oy) is p's offset across it. Example: a (0, 0), b
    // (10, 0), p (5, 3), t 5 gives s 0.5, offset (0, 3), and 9 < 25, so it is a hit.
    const double s = (px * ex + py * ey) / (ex * ex + ey * ey);
    const float ox = static_cast<float>(px - s * ex);
    const float oy = static_cast<float>(py - s * ey);
    return double(ox) * ox + double(oy) * oy < t * t;
}

bool TLinie::HitTest(const QPoint &point)
{
    const TScaleCanvas *c = ViewCanvas();
    if (!c)
        return false;
    const std::array<TSinglePoint, 2> e = EndPoints();
    const QPoint a{c->MMToPixelX(e[0].x), c->MMToPixelY(e[0].y)};
    const QPoint b{c->MMToPixelX(e[1].x), c->MMToPixelY(e[1].y)};
    // Half the pen width in pixels, but never under 5 pixels.
    const double t = std::max(c->MMToPixelLength(m_penWidth / 2.0f), 5);
    return HitSegment(a, b, point, t);
}

// --- style setters --------------------------------------------------------------------

bool TLinie::SetPenColor(TColor color)
{
    Invalidate();
    // With no colour the old colour stays stored and only the style becomes Null.
    if (color.IsNone()) {
        m_penStyle = PenStyle::Null;
    } else {
        m_penStyle = PenStyle::Solid;
        m_penColor = color;
    }
    Invalidate();
    return true;
}

bool TLinie::SetPenWidth(float width)
{
    Invalidate();
    // Negative or non-finite widths shrank the update rectangles and left
    // residue on the screen: they are no line at all.
    m_penWidth = SanitizedWidth(width);
    // Any nonzero width also turns a Null or dashed style back to Solid.
    m_penStyle = m_penWidth != 0.0f ? PenStyle::Solid : PenStyle::Null;
    Invalidate();
    return true;
}

bool TLinie::SetPenStyle(PenStyle style)
{
    Invalidate();
    // The round trip through StyleFromInt turns an out-of-range enum value into Solid.
    m_penStyle = StyleFromInt(static_cast<int32_t>(style));
    Invalidate();
    return true;
}

// --- copies -----------------------------------------------------------------------------

std::unique_ptr<TFigure> TLinie::Clone() const
{
    auto c = std::make_unique<TLinie>(Owner());
    c->Assign(*this);
    return c;
}

void TLinie::Assign(const TFigure &other)
{
    TFigure::Assign(other);
    // Pen fields come only from another line or a figure derived from it; other figures pass on
    // the base fields alone.
    if (const auto *line = dynamic_cast<const TLinie *>(&other)) {
        m_direction = line->m_direction;
        SetPenFields(line->m_penWidth, line->m_penStyle, line->m_penColor);
    }
}

// --- persistence ----------------------------------------------------------------------------

void TLinie::SaveFields(TTypedFieldWriter &out) const
{
    TFigure::SaveFields(out);
    // This order is the record layout that LoadFields reads back.
    out.WriteBoolean(m_direction);
    out.WriteDouble(m_penWidth);
    out.WriteInteger(static_cast<int32_t>(m_penStyle));
    out.WriteLongint(m_penColor.Stored());
}

void TLinie::LoadFields(TTypedFieldReader &in)
{
    // The flag is cleared again on an exception, so a failed load does not leave folding switched
    // off.
    m_foldSuspended = true;
    try {
        TFigure::LoadFields(in);
    } catch (...) {
        m_foldSuspended = false;
        throw;
    }
    m_foldSuspended = false;
    // All four values are read into locals before any field changes, so a failed read leaves pen
    // and direction as they were.
    const bool direction = in.ReadBoolean();
    const double width = in.ReadDouble();
    const int32_t style = in.ReadInteger();
    const int32_t color = in.ReadLongint();
    m_direction = direction;
    SetPenFields(static_cast<float>(width), StyleFromInt(style),
                 TColor::FromRef(static_cast<uint32_t>(color)));
    // With the direction in place, Changed now folds any loaded angle into the end points.
    Changed();
}

void TLinie::WriteToStream(TByteWriter &out) const
{
    TFigure::WriteToStream(out);
    StreamCopy::WriteBoolean(out, m_direction);
    out.WriteDouble(m_penWidth);
    out.WriteI32(static_cast<int32_t>(m_penStyle));
    out.WriteI32(m_penColor.Stored());
}

void TLinie::ReadFromStream(TByteReader &in)
{
    // Asks for 7 * 8 + 1 + 8 + 4 + 4, that is 73 bytes, before the base record is read.
    in.Require(7 * 8 + 1 + 8 + 4 + 4);
    m_foldSuspended = true;
    try {
        TFigure::ReadFromStream(in);
    } catch (...) {
        m_foldSuspended = false;
        throw;
    }
    m_foldSuspended = false;
    const bool direction = StreamCopy::ReadBoolean(in);
    const double width = StreamCopy::ReadFiniteDouble(in);
    const int32_t style = in.ReadI32();
    const int32_t color = in.ReadI32();
    m_direction = direction;
    SetPenFields(static_cast<float>(width), StyleFromInt(style),
                 TColor::FromRef(static_cast<uint32_t>(color)));
    Changed();
}
