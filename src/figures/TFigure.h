#pragma once
// The abstract base of every drawing element of a label: a centre,
// a size and an angle in millimetres, a selection state, a mouse tracker and
// an owner, and the virtual interface through which the single label, the
// document reader and writer, undo, printing, export and the editor handle
// figures without knowing their class.
//
// What the base guards against: setters store 0 for NaN and infinities (an
// angle of 1e300 would hang the normalising loop, NaN would reach integer
// casts); stream copies treat such values and lengths beyond the bytes left
// as read errors; Clone is pure virtual, so no class can hand paste and undo
// a null clone; the ring-test suppression is a scoped count on the canvas,
// so constructing a figure while a group draws cannot switch it off;
// proportional sizing in the position dialog is only offered when width and
// height are above 0 (it divides by both).
#include "core/TColor.h"
#include "figures/PositionDialogData.h"
#include "figures/TCustomTracker.h"
#include "figures/ViewContext.h"
#include "geometry/GdiTypes.h"
#include "geometry/Surface.h"
#include "geometry/TTransform.h"

#include <QPoint>
#include <QString>
#include <memory>

class TByteReader;
class TByteWriter;
class TCustomScaler;
class TFillData;
class TScaleCanvas;
class TTypedFieldReader;
class TTypedFieldWriter;

// Font style sets of SetFontStyle.
namespace FontStyle {
constexpr uint8_t Bold = 1;
constexpr uint8_t Italic = 2;
constexpr uint8_t Underline = 4;
constexpr uint8_t StrikeOut = 8;
} // namespace FontStyle

// The geometry when the current mouse operation began.
struct TFigureSnapshot {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float angle = 0.0f;
    bool operator==(const TFigureSnapshot &o) const = default;
};

class TFigure {
public:
    // Text keys of the undo captions BeginTrack records.
    static constexpr const char *kUndoAngleKey = "IDS_UNDOANGLE"; // "Winkel"
    static constexpr const char *kUndoSizeKey = "IDS_UNDOSIZE";   // "Größe"
    // Repainting reaches this many pixels beyond the update rectangle.
    static constexpr int kInvalidateMargin = 20;

    // owner is the document window; none for a figure loaded, printed or
    // exported without a view.
    explicit TFigure(ViewContext *owner);
    virtual ~TFigure();
    TFigure(const TFigure &) = delete;
    TFigure &operator=(const TFigure &) = delete;

    // --- the operations, in slot order ----------------------------
    // 1: create the tracker (SetTracker, usually from MakeTracker) and wire
    // its callbacks. Called on first use of Tracker(): C++ cannot dispatch
    // to a subclass from the base constructor.
    virtual void CreateTracker() = 0;
    // 2: load the tracker's geometry from the figure.
    virtual void UpdateTracker();
    // 3: bring derived state up to date after any change of geometry.
    virtual void Changed() = 0;
    // 4 ... 8. NaN and infinities store 0.
    virtual void SetX(double value);
    virtual void SetY(double value);
    // 0 unless value is greater than 0.
    virtual void SetHeight(double value);
    // 0 if value is negative.
    virtual void SetWidth(double value);
    // Brought into [0, 360) with fmod.
    virtual void SetAngle(double value);
    // 9 ... 16: edges; setting one moves the centre, the size stays.
    virtual double GetLeft() const;
    virtual void SetLeft(double value);
    virtual double GetTop() const;
    virtual void SetTop(double value);
    virtual double GetRight() const;
    virtual void SetRight(double value);
    virtual double GetBottom() const;
    virtual void SetBottom(double value);
    // 17: start of a mouse operation: an undo entry ("Winkel" while
    // rotating, else "Größe"), the snapshot and the snapshot rectangle.
    virtual void BeginTrack();
    // 18: GetDeviceRect on the view canvas; empty without a view.
    virtual TRect GetPixelRect() const;
    // 19: the area that repaints the figure; line figures add their pen.
    virtual TRect GetUpdateRect() const;
    // 21: geometry from two view pixel points of a rubber band.
    virtual void SetFromPixels(int x1, int y1, int x2, int y2) = 0;
    // 22: move by the pixel difference (PixelToMMLength on both axes).
    virtual void MoveByPixels(const QPoint &newPoint, const QPoint &oldPoint) = 0;
    // 23: GetUpdateRect inflated by 20 pixels is repainted in the view.
    virtual void Invalidate();
    // 24: editor drawing on the view canvas.
    virtual void Draw() = 0;
    // 25: drawing on an export target's canvas.
    virtual void DrawExport(TScaleCanvas &target) = 0;
    // 26: drawing on a printing canvas, subject to the ring test
    // (PrintAllowed).
    virtual void Print(TScaleCanvas &canvas) = 0;
    // 27: whether the view pixel point hits the figure; false without a view.
    virtual bool HitTest(const QPoint &point) = 0;
    // 28 ... 32
    virtual void SetSelected(bool selected);
    virtual void Select();
    virtual void Deselect();
    virtual void DrawTracker();
    virtual void Refresh();
    // 33: the file kind byte, then SaveFields.
    virtual void Save(TTypedFieldWriter &out) const;
    // 34: seven doubles: centre x, centre y, width, height, reserved 1,
    // reserved 2, angle.
    virtual void SaveFields(TTypedFieldWriter &out) const;
    // 35: the same through the setters, then Changed.
    virtual void LoadFields(TTypedFieldReader &in);
    // 36: the position dialog through the dialog registry; true on OK.
    virtual bool EditProperties();
    // 37 ... 47: style setters; true when the figure took the value. The
    // base takes none.
    virtual bool SetPenColor(TColor color);
    virtual bool SetPenWidth(float width);
    virtual bool SetPenStyle(PenStyle style);
    virtual bool SetBrushColor(TColor color);
    virtual bool SetBrushStyle(int style);
    virtual bool SetFontName(const QString &name);
    virtual bool SetFontSize(int points);
    virtual bool SetFontStyle(uint8_t styles);
    virtual bool SetFill(const TFillData &fill);
    virtual bool SetFontColor(TColor color);
    virtual bool SetTextAlignment(int horizontal, int vertical);
    // 48 ... 50
    virtual void MoveBy(double dx, double dy);
    virtual void RotateBy(double delta);
    virtual void ResizeBy(double dw, double dh);
    // 51: a new figure of the same class and owner, filled by Assign.
    virtual std::unique_ptr<TFigure> Clone() const = 0;
    // 52: geometry and reserved fields of other; each class adds its own.
    virtual void Assign(const TFigure &other);
    // 53, 54: the base fields as raw doubles (clipboard, undo, groups).
    // Reading checks every value before it changes the figure.
    virtual void WriteToStream(TByteWriter &out) const;
    virtual void ReadFromStream(TByteReader &in);
    // 55: only the outline with the canvas's current pen; nothing here.
    virtual void DrawOutline(TScaleCanvas &canvas);
    // 56: drawing on a region canvas inside the region holding the centre;
    // nothing here.
    virtual void PrintClipped(TScaleCanvas &canvas);
    // 57: the bounding rectangle in the scaler's pixels; empty here.
    virtual TRect GetDeviceRect(const TCustomScaler &scaler) const;

    // Whether the figure may take any angle. A group built from figures of
    // which one cannot (raster pictures turn only in quarter turns) cannot
    // either; a group answers its own flag.
    virtual bool CanRotateFreely() const { return true; }

    // --- fields --------------------------------------------------------------
    double X() const { return m_x; }
    double Y() const { return m_y; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    double Angle() const { return m_angle; }
    double Reserved1() const { return m_reserved1; }
    double Reserved2() const { return m_reserved2; }
    void SetReserved(double reserved1, double reserved2);
    int TypeTag() const { return m_typeTag; }
    // The file kind byte of the class (from the kind table).
    int FileKind() const;
    bool Selected() const { return m_selected; }
    ViewContext *Owner() const { return m_owner; }
    // Moves the figure into another window (figures read from a file before
    // their window existed); its tracker is made anew for that window.
    virtual void SetOwner(ViewContext *owner);
    // The view's scaled canvas, or none without a view.
    TScaleCanvas *ViewCanvas() const;
    // The tracker, created on first use (CreateTracker, else a null tracker).
    TCustomTracker &Tracker();
    const TFigureSnapshot &Snapshot() const { return m_snapshot; }
    const TRect &SnapshotRect() const { return m_snapshotRect; }

    // --- the position dialog --------------------------------------------------
    // The request EditProperties hands to the dialog: the values, limits
    // PositionLimit, everything enabled, not proportional.
    virtual TPositionDialogData PositionDialogRequest() const;
    // Values from a confirmed dialog, clamped to +-PositionLimit (the angle
    // brought into [0, 360)), set through the setters.
    void ApplyPositionDialog(const TPositionDialogData &data);

protected:
    // The position dialog on PositionDialogRequest (with angleField false the
    // angle is not offered); confirmed values are applied with the figure
    // repainted and reselected. Where the angle is not offered it stays.
    bool EditPosition(bool angleField = true);
    void SetTypeTag(int tag) { m_typeTag = tag; }
    void SetTracker(std::unique_ptr<TCustomTracker> tracker);
    // The owner's tracker of that kind, or a null tracker without a view.
    std::unique_ptr<TCustomTracker> MakeTracker(TrackerKind kind) const;
    // The clamping limit of the position dialog: 1000 mm here; rectangles
    // and their descendants allow 5000.
    virtual double PositionLimit() const { return 1000.0; }

    // The figure's centre in the canvas's pixels.
    QPoint CentreOn(const TCustomScaler &scaler) const;
    // Print's ring test: the option is off, the canvas has no rings, a group
    // or field text suppressed the test, or a ring holds the centre.
    bool PrintAllowed(const TScaleCanvas &canvas) const;
    // PrintClipped's clip: the ring region holding the centre, or no clip.
    void SelectRingClip(TScaleCanvas &canvas) const;
    // The editor's ring clip through the view's own regions, when the option
    // applies and the view has regions.
    void EditorRingClip() const;

    // The working transform; figures set it up before each draw
    // or hit test.
    TTransform m_transform;

private:
    // After every change of the geometry: the handles of a selected figure
    // follow it (repainted where they were and where they are now).
    void FollowGeometry();

    ViewContext *m_owner;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_reserved1 = 0.0;
    double m_reserved2 = 0.0;
    double m_angle = 0.0;
    std::unique_ptr<TCustomTracker> m_tracker;
    TFigureSnapshot m_snapshot;
    TRect m_snapshotRect;
    int m_typeTag = 0;
    bool m_selected = false;
};
