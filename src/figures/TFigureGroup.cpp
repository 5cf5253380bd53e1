/*
 * Implements the group figure: a factory for kind 9 is put into the kind table, members are kept
 * in a vector sorted by key, and each geometry setter passes its change on to the members. Moving
 * shifts the members by the group's delta, resizing scales them about the group centre, and
 * rotating turns their centres about it. Mouse tracking first restores the byte snapshot taken in
 * BeginTrack and then applies the tracked geometry. Drawing, printing, hit tests and style setters
 * go to the members. Both file and stream formats write the box fields, then two flags, a member
 * count and each member in turn.
 */
#include "figures/TFigureGroup.h"

#include "core/StreamCopy.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "figures/FigureKinds.h"
#include "figures/ReadFigureRecord.h"
#include "geometry/FloatMatrix.h"
#include "geometry/GeometryUtils.h"
#include "geometry/TScaleCanvas.h"

#include <algorithm>
#include <climits>
#include <cmath>

void RegisterGroupFigureKind()
{
    // The IsBuilt check means the factory is registered only once, whether this runs from the
    // static initialiser below or from an explicit call.
    if (!FigureKinds::IsBuilt(9))
        FigureKinds::Register(9, [](ViewContext *o) { return std::make_unique<TFigureGroup>(o); });
}

namespace {

// Runs the registration during static initialisation of this file; the comma expression yields
// true only so that the call has a variable to initialise.
[[maybe_unused]] const bool kRegistered = (RegisterGroupFigureKind(), true);

// The smallest rectangle holding both; an empty rectangle adds nothing.
TRect United(const TRect &a, const TRect &b)
{
    if (b.IsEmpty())
        return a;
    if (a.IsEmpty())
        return b;
    // Example: {0,0,10,10} and {5,5,20,8} give {0,0,20,10}.
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// A tracked value the tracker left as it was at the start of the operation
// keeps the exact value the figure had then.
double Tracked(float tracked, float atStart, double exact)
{
    // Example: a group at x 12.3 has snapshot x 12.3f; if the tracker returns 12.3f unchanged, the
    // result is 12.3 rather than the widened float 12.300000190734863.
    return tracked == atStart ? exact : double(tracked);
}

// Sets the member-propagation flag for a scope.
class MembersFollow {
public:
    // The old value is saved and the destructor restores it, so nested scopes unwind correctly,
    // and the flag is restored even when a read error leaves the scope by exception.
    MembersFollow(bool &flag, bool value) : m_flag(flag), m_saved(flag) { m_flag = value; }
    ~MembersFollow() { m_flag = m_saved; }
    MembersFollow(const MembersFollow &) = delete;
    MembersFollow &operator=(const MembersFollow &) = delete;

private:
    bool &m_flag;
    bool m_saved;
};

} // namespace

TFigureGroup::TFigureGroup(ViewContext *owner) : TRechteck(owner)
{
    SetTypeTag(kTypeTag);
}

TFigureGroup::~TFigureGroup() = default;

// --- members -----------------------------------------------------------------------------

bool TFigureGroup::KeyLess(const QString &a, const QString &b)
{
    bool aNumber = false, bNumber = false;
    const qlonglong av = a.toLongLong(&aNumber);
    const qlonglong bv = b.toLongLong(&bNumber);
    // Examples: "2" before "10" by value; "2" before "a" because numbers come first; "a" before
    // "b" by text. An empty key does not parse, so it sorts as text.
    if (aNumber && bNumber)
        return av < bv;
    if (aNumber != bNumber)
        return aNumber;
    return a < b;
}

void TFigureGroup::AddMember(const QString &key, std::unique_ptr<TFigure> figure)
{
    if (!figure)
        return;
    // With the new key on the left, upper_bound finds the first entry whose key is greater, so a
    // member with an equal key goes behind the existing ones. This relies on m_members already
    // being sorted by KeyLess.
    const auto at = std::upper_bound(m_members.begin(), m_members.end(), key,
                                     [](const QString &k, const Entry &e) { return KeyLess(k, e.key); });
    m_members.insert(at, Entry{key, std::move(figure)});
}

std::vector<std::unique_ptr<TFigure>> TFigureGroup::TakeMembers()
{
    std::vector<std::unique_ptr<TFigure>> figures;
    figures.reserve(m_members.size());
    for (Entry &e : m_members)
        figures.push_back(std::move(e.figure));
    // The group is left empty: it then draws nothing, and its hit test is false.
    m_members.clear();
    return figures;
}

bool TFigureGroup::MembersRotateFreely() const
{
    // An empty group yields true.
    return std::all_of(m_members.begin(), m_members.end(),
                       [](const Entry &e) { return e.figure->CanRotateFreely(); });
}

template <class Setter> bool TFigureGroup::ForMembers(Setter setter)
{
    bool taken = false;
    for (Entry &e : m_members)
        taken = setter(*e.figure) || taken;
    return taken;
}

// --- tracking ----------------------------------------------------------------------------------

void TFigureGroup::CreateTracker()
{
    TRechteck::CreateTracker();
    // Replaces the handle set chosen by the base class with corner and rotation handles only.
    Tracker().SetHandles(HandleSet::Corners | HandleSet::Rotation);
}

void TFigureGroup::BeginTrack()
{
    TRechteck::BeginTrack();
    // Written after the base has recorded Snapshot, so the stream and the snapshot describe the
    // same starting state, members included.
    TByteWriter out;
    WriteToStream(out);
    m_snapshotStream = out.TakeData();
}

void TFigureGroup::RestoreSnapshot()
{
    // The stream is empty if BeginTrack has not run; the tracked geometry is then applied to the
    // current state.
    if (m_snapshotStream.isEmpty())
        return;
    TByteReader in(m_snapshotStream);
    // The stream came from this group, so the member-count check passes unless the members changed
    // after BeginTrack, in which case it throws EReadError.
    ReadFromStream(in);
}

float TFigureGroup::TrackedAngle(const TGeometryRecord &g)
{
    if (m_canRotate || !Tracker().Rotating())
        return g.angle;
    // Example: a fixed group dragged to 134° gives round(1.49)=1, so 90°; 136° gives 180°; 45°
    // gives round(0.5)=1, so 90°, because halves round away from zero. While resizing, the angle
    // passes through unchanged.
    return 90.0f * std::round(g.angle / 90.0f);
}

void TFigureGroup::ApplyTracked(const TGeometryRecord &g, bool angleFirst)
{
    const TFigureSnapshot &s = Snapshot();
    const float trackedAngle = TrackedAngle(g);
    const double x = Tracked(g.x, s.x, X());
    const double y = Tracked(g.y, s.y, Y());
    const double w = Tracked(g.w, s.w, Width());
    const double h = Tracked(g.h, s.h, Height());
    const double angle = Tracked(trackedAngle, s.angle, Angle());
    // SetAngle turns the members about the current centre, so the order matters: with angleFirst
    // they turn about the restored start centre, otherwise about the new centre after the move.
    if (angleFirst)
        SetAngle(angle);
    SetX(x);
    SetY(y);
    SetWidth(w);
    SetHeight(h);
    if (!angleFirst)
        SetAngle(angle);
}

void TFigureGroup::TrackChanged(const TGeometryRecord &g)
{
    RestoreSnapshot();
    ApplyTracked(g, false);
    // Repaints the area of the start rectangle first; Invalidate then covers the new position.
    Repaint(SnapshotRect());
    Changed();
    Invalidate();
}

void TFigureGroup::TrackFeedback(const TGeometryRecord &g, bool &handled)
{
    // Set before any early return, so the feedback counts as handled even when there is no overlay
    // canvas and nothing is drawn.
    handled = true;
    RestoreSnapshot();
    // This changes the group's real geometry; the next feedback or TrackChanged restores the
    // snapshot before applying again.
    ApplyTracked(g, true);
    TScaleCanvas *overlay = Owner() ? Owner()->OverlayCanvas() : nullptr;
    if (!overlay)
        return;
    Surface *s = overlay->GetSurface();
    TPen pen = overlay->Pen();
    pen.color = kFeedbackColor;
    pen.width = 1;
    pen.style = PenStyle::Solid;
    overlay->SetPen(pen);
    // XOR drawing inverts the pixels, so drawing the same outlines again restores them; CopyPen is
    // set back afterwards so that later drawing is normal.
    s->SetRop2(Rop2::XorPen);
    for (Entry &e : m_members)
        e.figure->DrawOutline(*overlay);
    s->SetRop2(Rop2::CopyPen);
}

// --- geometry ------------------------------------------------------------------------------------

void TFigureGroup::SetX(double value)
{
    const double old = X();
    TRechteck::SetX(value);
    // The delta is taken after the base setter, which may have stored 0 for a NaN. Example: X 10 →
    // 15 moves each member by +5. A delta of 0 leaves the members untouched.
    const double d = X() - old;
    if (!m_membersFollow || d == 0.0)
        return;
    for (Entry &e : m_members)
        e.figure->SetX(e.figure->X() + d);
}

void TFigureGroup::SetY(double value)
{
    const double old = Y();
    TRechteck::SetY(value);
    const double d = Y() - old;
    if (!m_membersFollow || d == 0.0)
        return;
    for (Entry &e : m_members)
        e.figure->SetY(e.figure->Y() + d);
}

void TFigureGroup::ScaleMembers(bool horizontal, double f)
{
    for (Entry &e : m_members) {
        TFigure &m = *e.figure;
        if (horizontal) {
            m.SetX(X() + f * (m.X() - X()));
            m.SetWidth(f * m.Width());
        } else {
            m.SetY(Y() + f * (m.Y() - Y()));
            m.SetHeight(f * m.Height());
        }
    }
}

void TFigureGroup::SetWidth(double value)
{
    const double old = Width();
    TRechteck::SetWidth(value);
    // A box without width gives its members none either; the same width
    // leaves them untouched.
    if (!m_membersFollow || (Width() == old && old != 0.0))
        return;
    // Example: width 40 → 60 gives f=1.5; a member at x 30 under a centre at 50 moves to
    // 50+1.5·(−20)=20, and its width of 10 becomes 15. An old width of 0 gives f=0, which
    // collapses the members onto the centre with zero width.
    ScaleMembers(true, old == 0.0 ? 0.0 : Width() / old);
}

void TFigureGroup::SetHeight(double value)
{
    const double old = Height();
    TRechteck::SetHeight(value);
    if (!m_membersFollow || (Height() == old && old != 0.0))
        return;
    ScaleMembers(false, old == 0.0 ? 0.0 : Height() / old);
}

void TFigureGroup::SetAngle(double value)
{
    // d is a difference of angles: 350 → 10 gives d=−340, the same turn as +20; each member's own
    // SetAngle brings its angle back into range.
    const double d = NormalizeAngle(value) - Angle();
    if (m_membersFollow && d != 0.0) {
        // Member centres turn about the group centre in single precision.
        const float cx = static_cast<float>(X()), cy = static_cast<float>(Y());
        TFloatMatrix m = kIdentityMatrix;
        // Moves the group centre to the origin, rotates, then moves it back, so the member centres
        // turn about the group centre.
        Translate(m, -cx, -cy);
        RotateMatrix(m, static_cast<float>(d));
        Translate(m, cx, cy);
        for (Entry &e : m_members) {
            TFigure &f = *e.figure;
            const TSinglePoint p = TransformPoint(m, static_cast<float>(f.X()), static_cast<float>(f.Y()));
            f.SetX(p.x);
            f.SetY(p.y);
            f.SetAngle(f.Angle() + d);
        }
    }
    // The group's own angle is stored after the members have turned; d was computed beforehand, so
    // this order does not change it.
    TRechteck::SetAngle(value);
}

// --- drawing ---------------------------------------------------------------------------------------

void TFigureGroup::Draw()
{
    TScaleCanvas *c = ViewCanvas();
    if (!c)
        return;
    EditorRingClip();
    // A group whose box misses the paint area skips all of its members; the ring clip is set
    // before this test.
    if (!c->MeetsPaintRect(GetDeviceRect(*c)))
        return;
    TRingTestSuspension members(*c);
    for (Entry &e : m_members)
        e.figure->Draw();
}

void TFigureGroup::DrawExport(TScaleCanvas &target)
{
    for (Entry &e : m_members)
        e.figure->DrawExport(target);
}

void TFigureGroup::Print(TScaleCanvas &canvas)
{
    // A single ring test on the group's centre decides for all members, which the suspension then
    // keeps from testing on their own.
    if (!PrintAllowed(canvas))
        return;
    // The members go wherever the group goes.
    TRingTestSuspension members(canvas);
    for (Entry &e : m_members)
        e.figure->Print(canvas);
}

void TFigureGroup::PrintClipped(TScaleCanvas &canvas)
{
    // Uses the group's own GetDeviceRect, not a union of the members' rectangles.
    if (!RectsMeet(GetDeviceRect(canvas), canvas.ClipRect()))
        return;
    SelectRingClip(canvas);
    // The region chosen for the group's centre stays for every member.
    TRingTestSuspension members(canvas);
    for (Entry &e : m_members)
        e.figure->PrintClipped(canvas);
}

void TFigureGroup::DrawOutline(TScaleCanvas &canvas)
{
    for (Entry &e : m_members)
        e.figure->DrawOutline(canvas);
}

bool TFigureGroup::HitTest(const QPoint &point)
{
    // Stops at the first member hit; the box of the group itself is not tested.
    return std::any_of(m_members.begin(), m_members.end(),
                       [&](Entry &e) { return e.figure->HitTest(point); });
}

void TFigureGroup::Invalidate()
{
    // The base repaints the box area, and each member then repaints its own area.
    TRechteck::Invalidate();
    for (Entry &e : m_members)
        e.figure->Invalidate();
}

TRect TFigureGroup::GetUpdateRect() const
{
    TRect r = TRechteck::GetUpdateRect();
    for (const Entry &e : m_members)
        r = United(r, e.figure->GetUpdateRect());
    return r;
}

// --- style setters: passed to the members ------------------------------------------------------

bool TFigureGroup::SetPenColor(TColor color)
{
    // Only the pen, brush and fill setters are passed on here; this class does not override the
    // font and text setters.
    return ForMembers([&](TFigure &f) { return f.SetPenColor(color); });
}

bool TFigureGroup::SetPenWidth(float width)
{
    return ForMembers([&](TFigure &f) { return f.SetPenWidth(width); });
}

bool TFigureGroup::SetPenStyle(PenStyle style)
{
    return ForMembers([&](TFigure &f) { return f.SetPenStyle(style); });
}

bool TFigureGroup::SetBrushColor(TColor color)
{
    return ForMembers([&](TFigure &f) { return f.SetBrushColor(color); });
}

bool TFigureGroup::SetBrushStyle(int style)
{
    return ForMembers([&](TFigure &f) { return f.SetBrushStyle(style); });
}

bool TFigureGroup::SetFill(const TFillData &fill)
{
    return ForMembers([&](TFigure &f) { return f.SetFill(fill); });
}

// --- the position dialog -----------------------------------------------------------------------------

TPositionDialogData TFigureGroup::PositionDialogRequest() const
{
    TPositionDialogData d = TRechteck::PositionDialogRequest();
    d.proportional = true;
    // When the group cannot rotate, the angle field is disabled.
    d.angleEnabled = m_canRotate;
    return d;
}

bool TFigureGroup::EditProperties()
{
    return EditPosition();
}

// --- copies ------------------------------------------------------------------------------------------

std::unique_ptr<TFigure> TFigureGroup::Clone() const
{
    auto c = std::make_unique<TFigureGroup>(Owner());
    // Assign clones each member, so the copy owns its own members.
    c->Assign(*this);
    return c;
}

void TFigureGroup::Assign(const TFigure &other)
{
    if (&other == this)
        return;
    const auto *group = dynamic_cast<const TFigureGroup *>(&other);
    // For a figure of another class, only the box fields are copied, and the members stay as they
    // are.
    if (!group) {
        TRechteck::Assign(other);
        return;
    }
    // Copies first: other may be one of the members about to be replaced.
    std::vector<Entry> members;
    members.reserve(group->m_members.size());
    for (const Entry &e : group->m_members)
        members.push_back(Entry{e.key, e.figure->Clone()});
    const bool canRotate = group->m_canRotate;
    const bool reserved = group->m_reservedFlag;
    {
        // The old members are replaced, so they need not follow the new box.
        const MembersFollow alone(m_membersFollow, false);
        TRechteck::Assign(other);
    }
    m_canRotate = canRotate;
    m_reservedFlag = reserved;
    m_members = std::move(members);
}

// --- persistence ----------------------------------------------------------------------------------------

void TFigureGroup::SaveFields(TTypedFieldWriter &out) const
{
    TRechteck::SaveFields(out);
    out.WriteBoolean(m_canRotate);
    out.WriteBoolean(m_reservedFlag);
    // The count is followed by each member's Save (kind byte, then fields); LoadFields reads back
    // in this same order.
    out.WriteInteger(static_cast<int32_t>(m_members.size()));
    for (const Entry &e : m_members)
        e.figure->Save(out);
}

void TFigureGroup::LoadFields(TTypedFieldReader &in)
{
    {
        const MembersFollow alone(m_membersFollow, false);
        // The setters change only the box here, because the existing members are about to be
        // replaced.
        TRechteck::LoadFields(in);
    }
    const bool canRotate = in.ReadBoolean();
    const bool reserved = in.ReadBoolean();
    const int32_t n = in.ReadInteger();
    // Every record takes at least its kind byte.
    if (n < 0 || n > in.Raw().Remaining())
        throw EReadError(QStringLiteral("Ungültige Anzahl von Elementen in einer Gruppe: %1").arg(n));

    std::vector<Entry> members;
    for (int32_t i = 0; i < n; ++i) {
        TFigureRecordResult r = ReadFigureRecord(in, Owner());
        // A record without more ends the list. A record that yields no figure is dropped and
        // reading goes on.
        if (!r.more)
            break;
        if (r.figure)
            members.push_back(Entry{QString::number(members.size()), std::move(r.figure)});
    }
    // If a member record throws, the flags and old members stay as they were, while the box fields
    // read above have already changed.
    m_canRotate = canRotate;
    m_reservedFlag = reserved;
    m_members = std::move(members);
    Changed();
}

void TFigureGroup::WriteToStream(TByteWriter &out) const
{
    TRechteck::WriteToStream(out);
    StreamCopy::WriteBoolean(out, m_canRotate);
    StreamCopy::WriteBoolean(out, m_reservedFlag);
    // ReadFromStream does not rebuild the list from this count; it only compares the count with
    // the group's current members.
    out.WriteI32(static_cast<int32_t>(m_members.size()));
    for (const Entry &e : m_members)
        e.figure->WriteToStream(out);
}

void TFigureGroup::ReadFromStream(TByteReader &in)
{
    // The member count is checked before anything changes: the group's own
    // part is read once into a plain box to find where the count lies.
    const qsizetype start = in.Position();
    {
        // The probe has no owner and is thrown away; reading it only advances the position past
        // the box fields. If the probe's read or Require throws, this group has not changed.
        TRechteck probe(nullptr);
        probe.TRechteck::ReadFromStream(in);
        // 1+1+4 covers the two booleans and the count; the booleans are skipped.
        in.Require(1 + 1 + 4);
        in.Skip(2);
        const int32_t n = in.ReadI32();
        if (n != MemberCount())
            throw EReadError(QStringLiteral("Die Kopie der Gruppe hat %1 Elemente, die Gruppe %2")
                                 .arg(n)
                                 .arg(MemberCount()));
        in.Seek(start);
    }
    {
        const MembersFollow alone(m_membersFollow, false);
        TRechteck::ReadFromStream(in);
    }
    m_canRotate = StreamCopy::ReadBoolean(in);
    m_reservedFlag = StreamCopy::ReadBoolean(in);
    // Skips the count, which the probe has already checked.
    in.Skip(4);
    for (Entry &e : m_members)
        e.figure->ReadFromStream(in);
    Changed();
}

void TFigureGroup::SetOwner(ViewContext *owner)
{
    // The base call remakes the group's tracker; each member then moves to the same window and
    // remakes its own tracker.
    TFigure::SetOwner(owner);
    for (Entry &e : m_members)
        e.figure->SetOwner(owner);
}
