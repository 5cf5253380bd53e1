#pragma once
// A group: several figures bound into one box figure that is selected,
// moved, resized, rotated, styled, saved and printed as a unit. The members
// keep their own geometry in label coordinates; every change of the group's
// geometry is passed on to them. Groups may hold groups.
//
// Mouse operations work from a snapshot: BeginTrack writes the group and its
// members into a byte buffer (their stream copies), and every feedback and
// the final change first restore that state and then apply the tracked
// geometry once, so intermediate steps never accumulate rounding.
//
// What the group guards against:
// - a member record of kind 0 ends the member list (the group keeps what it
//   read) and is left for the enclosing list; skipping it would read the
//   records after the group as members and lose the end of the design;
// - the member count is bounded by the bytes left (each record is at least
//   its kind byte), and nesting is bounded (ReadFigureRecord);
// - a stream copy whose member count differs from the group's is a read
//   error, found before anything changes;
// - the quarter-turn rule of groups that cannot rotate applies to the final
//   change as well as to the feedback, so releasing the mouse keeps the
//   snapped angle;
// - a tracked value that did not change (it equals the single-precision
//   snapshot) keeps its exact value, and a setter that changes nothing does
//   not touch the members, so releasing a handle where it started leaves
//   every member exactly where it was.
#include "figures/TRechteck.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

// Registers the group kind (9) in the kind table, once.
void RegisterGroupFigureKind();

class TFigureGroup : public TRechteck {
public:
    static constexpr int kTypeTag = 6;
    // The pen of the drag feedback (inverting, one pixel).
    static constexpr TColor kFeedbackColor = TColor::FromRgb(0, 0, 255);

    explicit TFigureGroup(ViewContext *owner);
    ~TFigureGroup() override;

    // --- members ----------------------------------------------------------
    // Members are kept in drawing order (first drawn first), sorted by their
    // keys compared as numbers ("2" before "10"); a member goes behind those
    // with an equal key. Keys that are not numbers come after the numbers,
    // in text order. Adding a member does not move it.
    void AddMember(const QString &key, std::unique_ptr<TFigure> figure);
    void SetOwner(ViewContext *owner) override;
    int MemberCount() const { return static_cast<int>(m_members.size()); }
    TFigure &Member(int index) const { return *m_members.at(static_cast<std::size_t>(index)).figure; }
    const QString &MemberKey(int index) const { return m_members.at(static_cast<std::size_t>(index)).key; }
    // Takes all members out, in drawing order (dissolving the group).
    std::vector<std::unique_ptr<TFigure>> TakeMembers();
    // True when every member may take any angle: what the single label
    // gives SetCanRotate when it forms a group.
    bool MembersRotateFreely() const;
    // Orders two member keys: numbers by value before other texts.
    static bool KeyLess(const QString &a, const QString &b);

    bool CanRotate() const { return m_canRotate; }
    void SetCanRotate(bool canRotate) { m_canRotate = canRotate; }
    bool ReservedFlag() const { return m_reservedFlag; }
    void SetReservedFlag(bool reserved) { m_reservedFlag = reserved; }
    bool CanRotateFreely() const override { return m_canRotate; }

    // The stream copy written at the start of the current mouse operation.
    const QByteArray &SnapshotStream() const { return m_snapshotStream; }

    // --- the figure interface ---------------------------------------------
    void CreateTracker() override;
    void BeginTrack() override;
    void TrackChanged(const TGeometryRecord &g) override;
    void TrackFeedback(const TGeometryRecord &g, bool &handled) override;

    void SetX(double value) override;
    void SetY(double value) override;
    void SetWidth(double value) override;
    void SetHeight(double value) override;
    void SetAngle(double value) override;

    void Draw() override;
    void DrawExport(TScaleCanvas &target) override;
    void Print(TScaleCanvas &canvas) override;
    void PrintClipped(TScaleCanvas &canvas) override;
    void DrawOutline(TScaleCanvas &canvas) override;
    bool HitTest(const QPoint &point) override;
    void Invalidate() override;
    TRect GetUpdateRect() const override;

    bool SetPenColor(TColor color) override;
    bool SetPenWidth(float width) override;
    bool SetPenStyle(PenStyle style) override;
    bool SetBrushColor(TColor color) override;
    bool SetBrushStyle(int style) override;
    bool SetFill(const TFillData &fill) override;

    TPositionDialogData PositionDialogRequest() const override;
    bool EditProperties() override;

    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure &other) override;
    void SaveFields(TTypedFieldWriter &out) const override;
    void LoadFields(TTypedFieldReader &in) override;
    void WriteToStream(TByteWriter &out) const override;
    void ReadFromStream(TByteReader &in) override;

private:
    struct Entry {
        QString key;
        std::unique_ptr<TFigure> figure;
    };

    // Restores the group and its members from the snapshot stream (nothing
    // without one).
    void RestoreSnapshot();
    // Sets the tracked geometry through the setters; values the tracker did
    // not change keep their exact start values. angleFirst gives the order
    // of the feedback (angle, x, y, width, height), else the angle comes
    // last.
    void ApplyTracked(const TGeometryRecord &g, bool angleFirst);
    // The tracked angle, in quarter turns while a group that cannot rotate
    // is being rotated.
    float TrackedAngle(const TGeometryRecord &g);
    // Scales member positions along one axis about the group centre and
    // their sizes by f.
    void ScaleMembers(bool horizontal, double f);
    // Passes a style setter to every member; true when one took it.
    template <class Setter> bool ForMembers(Setter setter);

    std::vector<Entry> m_members;
    QByteArray m_snapshotStream;
    bool m_canRotate = true;
    bool m_reservedFlag = false;
    // False while the group's own fields are read: the setters then change
    // only the group, as the members are read (or restored) on their own.
    bool m_membersFollow = true;
};
