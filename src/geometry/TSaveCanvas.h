#pragma once
// Saved pen, brush, font and copy mode of surfaces: one process-wide list,
// one entry per surface. Code that changes a surface's tools for a while
// saves them first and restores them afterwards.
//
// Prefer the scoped guard TSaveCanvasGuard: it restores on every way out.
// An entry left behind by a missed Restore must not hand its stale state to
// a later surface that happens to get the same address, so entries are
// dropped when their surface dies (SurfaceDestroyed).
#include "geometry/Surface.h"

#include <vector>

class TSaveCanvas {
public:
    static TSaveCanvas &Instance();

    // Appends an entry with copies of the surface's font, pen, brush and copy
    // mode. A second save of the same surface before its restore is ignored;
    // returns whether an entry was made.
    bool Save(Surface *surface);
    // Copies the last entry of the surface back and drops it; without an
    // entry nothing happens. Returns whether there was one.
    bool Restore(Surface *surface);
    // Drops the surface's entries without touching the surface.
    void SurfaceDestroyed(const Surface *surface);

    bool HasEntry(const Surface *surface) const;
    int EntryCount() const { return static_cast<int>(m_entries.size()); }

private:
    struct Entry {
        const Surface *surface = nullptr;
        LogFont font;
        TPen pen;
        TBrush brush;
        uint32_t copyMode = 0;
    };

    TSaveCanvas();
    ~TSaveCanvas();
    std::vector<Entry> m_entries;
};

// Saves a surface's tools for the guard's lifetime. A guard whose save was
// ignored (an outer save is pending) leaves the restore to the outer one.
class TSaveCanvasGuard {
public:
    explicit TSaveCanvasGuard(Surface *surface)
        : m_surface(surface), m_owns(TSaveCanvas::Instance().Save(surface))
    {
    }
    ~TSaveCanvasGuard()
    {
        if (m_owns)
            TSaveCanvas::Instance().Restore(m_surface);
    }
    TSaveCanvasGuard(const TSaveCanvasGuard &) = delete;
    TSaveCanvasGuard &operator=(const TSaveCanvasGuard &) = delete;

    bool Owns() const { return m_owns; }

private:
    Surface *m_surface;
    bool m_owns;
};
