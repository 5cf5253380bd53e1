/*
 * Decides from the stored regions, searched in the order they were added, whether a device point
 * may be printed and which region clips it.
 */
#include "geometry/TRegionScaleCanvas.h"

int TRegionScaleCanvas::RegionIndexAt(int x, int y) const
{
    for (std::size_t i = 0; i < m_regions.size(); ++i) {
        if (m_regions[i].Contains(x, y))
            return static_cast<int>(i);
    }
    return -1;
}

bool TRegionScaleCanvas::RingTestAllows(int x, int y) const
{
    if (!m_ringTest || RingTestSuppressed())
        return true;
    return RegionIndexAt(x, y) >= 0;
}

void TRegionScaleCanvas::SelectRingClip(int x, int y)
{
    if (!m_ringTest || RingTestSuppressed())
        return;
    const int index = RegionIndexAt(x, y);
    // An empty optional lifts any clip, so a point outside every region leaves drawing unclipped.
    if (index >= 0)
        GetSurface()->SelectClip(m_regions[static_cast<std::size_t>(index)]);
    else
        GetSurface()->SelectClip(std::nullopt);
}
