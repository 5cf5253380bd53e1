#pragma once
// The mouse tracker of a figure, as the figures see it: it shows
// the selection handles, runs the mouse drag on a private copy of the
// geometry and reports the result through callbacks the figure wires. The
// records and callbacks live here, so figures work the same with the real
// trackers of the editor and with the null tracker they get without a view.
#include "geometry/GdiTypes.h"
#include "geometry/TAdjustHandle.h"

#include <array>
#include <cstdint>
#include <functional>

// The line record of a line tracker: end points in millimetres and a mode
// (the handle being dragged).
struct TLineRecord {
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    int mode = 0;
    bool operator==(const TLineRecord &o) const = default;
};

// The geometry record of a rectangle tracker: centre, size and angle in
// millimetres and degrees; mode carries the handle (0 ... 7 size, 8 rotation).
struct TGeometryRecord {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float angle = 0.0f;
    int mode = 0;
    bool operator==(const TGeometryRecord &o) const = default;
};

// Keyboard state during a drag.
namespace TrackShift {
constexpr int Shift = 1;
constexpr int Alt = 2;
constexpr int Ctrl = 4;
} // namespace TrackShift

// Which handles a rectangle tracker offers.
namespace HandleSet {
constexpr uint8_t Corners = 1;
constexpr uint8_t Edges = 2;
constexpr uint8_t Rotation = 4;
constexpr uint8_t All = 7;
} // namespace HandleSet

class TCustomTracker {
public:
    static constexpr int kMaxAdjustHandles = 8;
    static constexpr int kRotationHandle = 8;

    using BeginCallback = std::function<void(TCustomTracker &)>;
    using EndCallback = std::function<void(TCustomTracker &)>;
    using LineChangeCallback = std::function<void(TCustomTracker &, const TLineRecord &)>;
    using LineFeedbackCallback = std::function<void(TCustomTracker &, const TLineRecord &, bool &handled)>;
    using GeometryChangeCallback = std::function<void(TCustomTracker &, const TGeometryRecord &)>;
    using GeometryFeedbackCallback =
        std::function<void(TCustomTracker &, const TGeometryRecord &, bool &handled)>;
    using AdjustCallback = std::function<void(TCustomTracker &, int handle, TAdjustHandle &)>;
    using SyncCallback = std::function<void(TCustomTracker &)>;

    virtual ~TCustomTracker() = default;
    TCustomTracker(const TCustomTracker &) = delete;
    TCustomTracker &operator=(const TCustomTracker &) = delete;

    // --- the drag ------------------------------------------------------------
    virtual void MouseDown(int x, int y, int shift) = 0;
    virtual void MouseMove(int x, int y, int shift) = 0;
    virtual void MouseUp(int x, int y, int shift) = 0;
    // Finds the handle under the view pixel point; if there is one, runs the
    // drag and returns true.
    virtual bool TrackAt(int x, int y) = 0;
    // The cursor number for the point, 0 over no handle.
    virtual int CursorAt(int x, int y) = 0;

    // --- handles -------------------------------------------------------------
    virtual void ShowHandles() = 0;
    virtual void HideHandles() = 0;
    // Places the handles; outside a drag the records are loaded from the
    // figure first (onSync), so the handles stand where the figure is.
    virtual void RecalcHandles() = 0;
    virtual void InvalidateHandles() = 0;
    virtual void DrawHandles() = 0;

    // Stores the flag when it changes and shows or hides the handles.
    void SetActive(bool active);
    bool Active() const { return m_active; }
    int ActiveHandle() const { return m_activeHandle; }
    // A drag runs: the records are the drag's own copy, which the figure's
    // changes must not overwrite.
    virtual bool Dragging() const { return false; }
    // The rotation handle is being dragged (undo captions "Winkel" / "Größe").
    virtual bool Rotating() const { return m_activeHandle == kRotationHandle; }
    const TRect &StartRect() const { return m_startRect; }

    // --- records -----------------------------------------------------------
    const TLineRecord &LineRecord() const { return m_line; }
    void SetLineRecord(const TLineRecord &line) { m_line = line; }
    const TGeometryRecord &Geometry() const { return m_geometry; }
    void SetGeometry(const TGeometryRecord &geometry) { m_geometry = geometry; }
    uint8_t Handles() const { return m_handleSet; }
    void SetHandles(uint8_t set) { m_handleSet = set; }
    int AdjustHandleCount() const { return m_adjustCount; }
    // Clamped to 0 ... 8.
    void SetAdjustHandleCount(int count);
    const TAdjustHandle &AdjustHandle(int index) const;
    // Out-of-range indexes are ignored.
    void SetAdjustHandle(int index, const TAdjustHandle &handle);

    // --- callbacks -----------------------------------------------------------
    BeginCallback onBegin;
    EndCallback onEnd;
    LineChangeCallback onLineChange;
    LineFeedbackCallback onLineFeedback;
    GeometryChangeCallback onChange;
    GeometryFeedbackCallback onFeedback;
    AdjustCallback onAdjust;
    AdjustCallback onAdjustEnd;
    // Loads the records from the figure's geometry (the figure wires it to
    // its UpdateTracker). Whatever changed the figure (a command, undo, a
    // dialog, the keyboard), handles placed afterwards follow it.
    SyncCallback onSync;

protected:
    TCustomTracker() = default;

    bool m_active = false;
    TRect m_startRect;
    int m_activeHandle = -1;
    TLineRecord m_line;
    TGeometryRecord m_geometry;
    uint8_t m_handleSet = HandleSet::All;
    int m_adjustCount = 0;
    std::array<TAdjustHandle, kMaxAdjustHandles> m_adjust{};
};
