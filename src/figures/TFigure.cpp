/*
 * Holds a figure's centre, size, angle and two reserved values as doubles in millimetres, and
 * keeps them valid through setters that loading, Assign, the position dialog and moves all go
 * through. Each setter stores a sanitised value, calls Changed and then FollowGeometry, which
 * moves a selected figure's handles and repaints them. Edges are derived from the centre and half
 * the size. Trackers are made lazily by Tracker(), which falls back to a TNullTracker, so callers
 * always get one. Both record formats carry the same seven doubles in the same order, and the
 * style setters of this base refuse every change by returning false.
 */
#include "figures/TFigure.h"

#include "core/DialogRegistry.h"
#include "core/StreamCopy.h"
#include "core/TypedFields.h"
#include "figures/FigureKinds.h"
#include "figures/TNullTracker.h"
#include "geometry/GeometryUtils.h"
#include "geometry/TScaleCanvas.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace {

// Adds in 64 bits and clamps to the int range, so the result never wraps. For example,
// SaturatedAdd(INT_MAX - 2, 5) gives INT_MAX.
int SaturatedAdd(int v, int d)
{
    const long long r = static_cast<long long>(v) + d;
    return static_cast<int>(std::clamp<long long>(r, INT_MIN, INT_MAX));
}

// Grows the rectangle by d on every side, with each edge saturated. A negative d shrinks it.
TRect Inflated(const TRect &r, int d)
{
    return {SaturatedAdd(r.left, -d), SaturatedAdd(r.top, -d), SaturatedAdd(r.right, d),
            SaturatedAdd(r.bottom, d)};
}

double ClampedFinite(double v, double limit)
{
    // FiniteLength runs first, then the result is clamped to the range from -limit to limit.
    return ClampFloat(FiniteLength(v), -limit, limit);
}

} // namespace

TFigure::TFigure(ViewContext *owner) : m_owner(owner) {}

TFigure::~TFigure() = default;

// --- geometry ----------------------------------------------------------------

void TFigure::UpdateTracker() {}

void TFigure::SetX(double value)
{
    // Each setter stores a finite value, then reports the change and lets selected handles follow.
    m_x = FiniteLength(value);
    Changed();
    FollowGeometry();
}

void TFigure::SetY(double value)
{
    m_y = FiniteLength(value);
    Changed();
    FollowGeometry();
}

void TFigure::SetHeight(double value)
{
    // Height must be strictly positive: zero, a negative value, NaN or infinity becomes 0. Width,
    // below, also accepts 0.
    m_height = (std::isfinite(value) && value > 0.0) ? value : 0.0;
    Changed();
    FollowGeometry();
}

void TFigure::SetWidth(double value)
{
    m_width = (std::isfinite(value) && value >= 0.0) ? value : 0.0;
    // -0.0 is not negative, but it is no width either.
    if (m_width == 0.0)
        m_width = 0.0;
    Changed();
    FollowGeometry();
}

void TFigure::SetAngle(double value)
{
    m_angle = NormalizeAngle(value);
    // fmod keeps the sign of a zero: -720 gives -0, stored as 0.
    if (m_angle == 0.0)
        m_angle = 0.0;
    Changed();
    FollowGeometry();
}

void TFigure::FollowGeometry()
{
    // The handles of a selected figure go where the figure went, whatever
    // moved it: the place they left and the place they take are repainted.
    // A running drag keeps its own geometry.
    if (!m_tracker || !m_selected || !m_tracker->Active() || m_tracker->Dragging())
        return;
    m_tracker->InvalidateHandles();
    m_tracker->RecalcHandles();
    m_tracker->InvalidateHandles();
}

double TFigure::GetLeft() const
{
    // Example: x 50 with width 20 gives left 40 and right 60. The angle plays no part.
    return m_x - m_width / 2.0;
}

void TFigure::SetLeft(double value)
{
    // Setting an edge moves the centre and keeps the size. SetLeft(30) with width 20 puts x at 40.
    SetX(value + m_width / 2.0);
}

double TFigure::GetTop() const
{
    return m_y - m_height / 2.0;
}

void TFigure::SetTop(double value)
{
    SetY(value + m_height / 2.0);
}

double TFigure::GetRight() const
{
    return m_x + m_width / 2.0;
}

void TFigure::SetRight(double value)
{
    SetX(value - m_width / 2.0);
}

double TFigure::GetBottom() const
{
    return m_y + m_height / 2.0;
}

void TFigure::SetBottom(double value)
{
    SetY(value - m_height / 2.0);
}

void TFigure::SetReserved(double reserved1, double reserved2)
{
    // No Changed call here. Loading and Assign call Changed themselves after setting all values.
    m_reserved1 = FiniteLength(reserved1);
    m_reserved2 = FiniteLength(reserved2);
}

// --- tracking and the view ------------------------------------------------------

void TFigure::BeginTrack()
{
    if (m_owner)
        m_owner->RecordUndo(QString::fromLatin1(Tracker().Rotating() ? kUndoAngleKey : kUndoSizeKey));
    // The snapshot is kept as float, so it holds less precision than the double geometry.
    m_snapshot = {static_cast<float>(m_x), static_cast<float>(m_y), static_cast<float>(m_width),
                  static_cast<float>(m_height), static_cast<float>(m_angle)};
    m_snapshotRect = GetUpdateRect();
}

TRect TFigure::GetPixelRect() const
{
    const TScaleCanvas *canvas = ViewCanvas();
    // Without a view canvas the rectangle is empty.
    return canvas ? GetDeviceRect(*canvas) : TRect();
}

TRect TFigure::GetUpdateRect() const
{
    return GetPixelRect();
}

void TFigure::Invalidate()
{
    if (m_owner)
        m_owner->InvalidateRect(Inflated(GetUpdateRect(), kInvalidateMargin));
}

void TFigure::SetSelected(bool selected)
{
    // Only selecting refreshes the tracker. Unlike Select, it does not activate it.
    m_selected = selected;
    if (selected)
        UpdateTracker();
}

void TFigure::Select()
{
    m_selected = true;
    UpdateTracker();
    // Select refreshes the tracker and also activates it.
    Tracker().SetActive(true);
}

void TFigure::Deselect()
{
    m_selected = false;
    Tracker().SetActive(false);
}

void TFigure::DrawTracker()
{
    if (m_selected)
        Tracker().DrawHandles();
}

void TFigure::Refresh()
{
    Invalidate();
}

TScaleCanvas *TFigure::ViewCanvas() const
{
    return m_owner ? m_owner->ViewCanvas() : nullptr;
}

void TFigure::SetOwner(ViewContext *owner)
{
    if (owner == m_owner)
        return;
    // A new owner drops the tracker, because trackers come from the owner. The next Tracker() call
    // builds one for the new owner.
    m_owner = owner;
    m_tracker.reset();
}

TCustomTracker &TFigure::Tracker()
{
    if (!m_tracker) {
        // CreateTracker may leave m_tracker empty, and the TNullTracker fallback makes sure the
        // returned reference always refers to a tracker.
        CreateTracker();
        if (!m_tracker)
            m_tracker = std::make_unique<TNullTracker>();
    }
    return *m_tracker;
}

void TFigure::SetTracker(std::unique_ptr<TCustomTracker> tracker)
{
    m_tracker = std::move(tracker);
    // Whenever the tracker places its handles it takes the figure's
    // geometry first.
    if (m_tracker)
        m_tracker->onSync = [this](TCustomTracker &) { UpdateTracker(); };
}

// Only builds and returns a tracker. The caller decides where it goes.
std::unique_ptr<TCustomTracker> TFigure::MakeTracker(TrackerKind kind) const
{
    std::unique_ptr<TCustomTracker> tracker;
    if (m_owner)
        tracker = m_owner->CreateTracker(kind);
    if (!tracker)
        tracker = std::make_unique<TNullTracker>();
    return tracker;
}

// --- persistence -------------------------------------------------------------------

int TFigure::FileKind() const
{
    return FigureKinds::FileKindOfTag(m_typeTag);
}

void TFigure::Save(TTypedFieldWriter &out) const
{
    // The kind marker goes out before the seven doubles.
    out.WriteMarker(static_cast<uint8_t>(FileKind()));
    SaveFields(out);
}

void TFigure::SaveFields(TTypedFieldWriter &out) const
{
    // The order x, y, width, height, reserved1, reserved2, angle is shared with LoadFields,
    // WriteToStream and ReadFromStream.
    out.WriteDouble(m_x);
    out.WriteDouble(m_y);
    out.WriteDouble(m_width);
    out.WriteDouble(m_height);
    out.WriteDouble(m_reserved1);
    out.WriteDouble(m_reserved2);
    out.WriteDouble(m_angle);
}

void TFigure::LoadFields(TTypedFieldReader &in)
{
    // All seven are read before any is set: a damaged record leaves the
    // figure as it was.
    std::array<double, 7> v{};
    for (double &d : v)
        d = in.ReadDouble();
    // The values pass through the setters, so a NaN, a negative size or an out-of-range angle is
    // sanitised as it is read.
    SetX(v[0]);
    SetY(v[1]);
    SetWidth(v[2]);
    SetHeight(v[3]);
    SetReserved(v[4], v[5]);
    SetAngle(v[6]);
    Changed();
}

void TFigure::WriteToStream(TByteWriter &out) const
{
    for (double d : {m_x, m_y, m_width, m_height, m_reserved1, m_reserved2, m_angle})
        out.WriteDouble(d);
}

void TFigure::ReadFromStream(TByteReader &in)
{
    // Asks for all 56 bytes, seven doubles of 8, before any is read.
    in.Require(7 * 8);
    std::array<double, 7> v{};
    for (double &d : v)
        d = StreamCopy::ReadFiniteDouble(in);
    SetX(v[0]);
    SetY(v[1]);
    SetWidth(v[2]);
    SetHeight(v[3]);
    SetReserved(v[4], v[5]);
    SetAngle(v[6]);
    Changed();
}

void TFigure::Assign(const TFigure &other)
{
    // Copies through the setters, so the values are checked again and selected handles follow.
    SetX(other.m_x);
    SetY(other.m_y);
    SetWidth(other.m_width);
    SetHeight(other.m_height);
    SetReserved(other.m_reserved1, other.m_reserved2);
    SetAngle(other.m_angle);
    Changed();
}

// --- the position dialog ---------------------------------------------------------------

TPositionDialogData TFigure::PositionDialogRequest() const
{
    TPositionDialogData d;
    d.x = m_x;
    d.y = m_y;
    d.width = m_width;
    d.height = m_height;
    d.angle = m_angle;
    d.positionLimit = PositionLimit();
    d.sizeLimit = PositionLimit();
    d.positionEnabled = d.sizeEnabled = d.angleEnabled = true;
    d.proportional = false;
    return d;
}

void TFigure::ApplyPositionDialog(const TPositionDialogData &data)
{
    const double limit = PositionLimit();
    // Each value is made finite and clamped to PositionLimit, then the setters apply their own
    // rules. For example, a negative height becomes 0.
    SetX(ClampedFinite(data.x, limit));
    SetY(ClampedFinite(data.y, limit));
    SetWidth(ClampedFinite(data.width, limit));
    SetHeight(ClampedFinite(data.height, limit));
    SetAngle(NormalizeAngle(data.angle));
}

bool TFigure::EditProperties()
{
    return EditPosition();
}

bool TFigure::EditPosition(bool angleField)
{
    TPositionDialogData data = PositionDialogRequest();
    if (!angleField)
        data.angleEnabled = false;
    if (!DialogRegistry::Run(data))
        return false;
    // With the angle field off, the current angle is kept whatever the dialog returned.
    if (!data.angleEnabled)
        data.angle = Angle();
    // The order deselect, invalidate, apply, invalidate, select repaints the old area and handles,
    // then the new ones, and Select rebuilds the tracker at the new place.
    Deselect();
    Invalidate();
    ApplyPositionDialog(data);
    Changed();
    Invalidate();
    Select();
    return true;
}

// --- style setters: the base takes none -------------------------------------------

bool TFigure::SetPenColor(TColor)
{
    // Each style setter of the base returns false, meaning the figure takes no such property.
    return false;
}

bool TFigure::SetPenWidth(float)
{
    return false;
}

bool TFigure::SetPenStyle(PenStyle)
{
    return false;
}

bool TFigure::SetBrushColor(TColor)
{
    return false;
}

bool TFigure::SetBrushStyle(int)
{
    return false;
}

bool TFigure::SetFontName(const QString &)
{
    return false;
}

bool TFigure::SetFontSize(int)
{
    return false;
}

bool TFigure::SetFontStyle(uint8_t)
{
    return false;
}

bool TFigure::SetFill(const TFillData &)
{
    return false;
}

bool TFigure::SetFontColor(TColor)
{
    return false;
}

bool TFigure::SetTextAlignment(int, int)
{
    return false;
}

// --- moving ------------------------------------------------------------------------

void TFigure::MoveBy(double dx, double dy)
{
    // Invalidating before and after the change repaints both the old place and the new one.
    Invalidate();
    SetX(m_x + dx);
    SetY(m_y + dy);
    Invalidate();
}

void TFigure::RotateBy(double delta)
{
    Invalidate();
    SetAngle(m_angle + delta);
    Invalidate();
}

void TFigure::ResizeBy(double dw, double dh)
{
    Invalidate();
    // Sizes never go below zero. Width 5 with dw -8 gives 0.
    SetWidth(std::max(m_width + dw, 0.0));
    SetHeight(std::max(m_height + dh, 0.0));
    Invalidate();
}

// --- drawing defaults and the ring test ----------------------------------------------

void TFigure::DrawOutline(TScaleCanvas &) {}

void TFigure::PrintClipped(TScaleCanvas &) {}

TRect TFigure::GetDeviceRect(const TCustomScaler &) const
{
    // The base has no extent, so GetPixelRect and Invalidate get an empty rectangle from it.
    return {};
}

QPoint TFigure::CentreOn(const TCustomScaler &scaler) const
{
    // The centre in device pixels. The millimetre coordinates are narrowed to float for the
    // scaler.
    return {scaler.MMToPixelX(static_cast<float>(m_x)), scaler.MMToPixelY(static_cast<float>(m_y))};
}

bool TFigure::PrintAllowed(const TScaleCanvas &canvas) const
{
    // The ring test looks only at the centre, so a figure whose centre passes is allowed even if
    // its edges cross a ring.
    const QPoint c = CentreOn(canvas);
    return canvas.RingTestAllows(c.x(), c.y());
}

void TFigure::SelectRingClip(TScaleCanvas &canvas) const
{
    const QPoint c = CentreOn(canvas);
    canvas.SelectRingClip(c.x(), c.y());
}

void TFigure::EditorRingClip() const
{
    TScaleCanvas *canvas = ViewCanvas();
    // Nothing is selected without a canvas, when the owner does not apply ring clips, or while the
    // canvas's ring test is suppressed.
    if (!canvas || !m_owner->RingClipApplies() || canvas->RingTestSuppressed())
        return;
    const std::vector<Region> &regions = m_owner->RingRegions();
    if (regions.empty())
        return;
    const QPoint c = CentreOn(*canvas);
    // The first region that contains the centre becomes the clip, so the order of RingRegions
    // decides where regions overlap.
    for (const Region &region : regions) {
        if (region.Contains(c.x(), c.y())) {
            canvas->GetSurface()->SelectClip(region);
            return;
        }
    }
    // A centre that lies in no region clears the clip, so the figure draws unclipped.
    canvas->GetSurface()->SelectClip(std::nullopt);
}
