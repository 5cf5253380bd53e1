/*
 * Keeps the tracker's active flag in step with whether its handles are shown, and guards the fixed
 * array of adjust handles against indexes outside it.
 */
#include "figures/TCustomTracker.h"

#include <algorithm>

void TCustomTracker::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        ShowHandles();
    else
        HideHandles();
}

void TCustomTracker::SetAdjustHandleCount(int count)
{
    // 12 becomes 8 and -1 becomes 0.
    m_adjustCount = std::clamp(count, 0, kMaxAdjustHandles);
}

const TAdjustHandle &TCustomTracker::AdjustHandle(int index) const
{
    static const TAdjustHandle none;
    // Out-of-range reads return one shared default handle. The check is against the array size,
    // not AdjustHandleCount.
    if (index < 0 || index >= kMaxAdjustHandles)
        return none;
    return m_adjust[static_cast<std::size_t>(index)];
}

void TCustomTracker::SetAdjustHandle(int index, const TAdjustHandle &handle)
{
    if (index < 0 || index >= kMaxAdjustHandles)
        return;
    m_adjust[static_cast<std::size_t>(index)] = handle;
}
