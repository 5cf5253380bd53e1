/*
 * Saves and restores the font, pen, brush and copy mode of surfaces in one process-wide list. Save
 * refuses a surface that already has an entry, so each surface holds at most one. Restore writes
 * that entry back and erases it. If the surface dies first, the destroy hook installed by the
 * constructor drops it.
 */
#include "geometry/TSaveCanvas.h"

#include <algorithm>

TSaveCanvas::TSaveCanvas()
{
    // Entries of a surface that dies without its restore must not hand
    // stale state to a new surface at the same address.
    Surface::SetDestroyHook(
        [](const Surface *surface) { TSaveCanvas::Instance().SurfaceDestroyed(surface); });
}

TSaveCanvas::~TSaveCanvas()
{
    Surface::SetDestroyHook(nullptr);
}

TSaveCanvas &TSaveCanvas::Instance()
{
    static TSaveCanvas instance;
    return instance;
}

bool TSaveCanvas::HasEntry(const Surface *surface) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [surface](const Entry &e) { return e.surface == surface; });
}

bool TSaveCanvas::Save(Surface *surface)
{
    if (!surface || HasEntry(surface))
        return false;
    Entry e;
    e.surface = surface;
    e.font = surface->Font();
    e.pen = surface->Pen();
    e.brush = surface->Brush();
    e.copyMode = surface->GetCopyMode();
    m_entries.push_back(std::move(e));
    return true;
}

bool TSaveCanvas::Restore(Surface *surface)
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->surface != surface)
            continue;
        surface->SetFont(it->font);
        surface->SetPen(it->pen);
        surface->SetBrush(it->brush);
        surface->SetCopyMode(it->copyMode);
        // std::next(it).base() is the forward iterator of the matched entry; returning right after
        // erase keeps the invalidated reverse iterator unused.
        m_entries.erase(std::next(it).base());
        return true;
    }
    return false;
}

void TSaveCanvas::SurfaceDestroyed(const Surface *surface)
{
    std::erase_if(m_entries, [surface](const Entry &e) { return e.surface == surface; });
}
