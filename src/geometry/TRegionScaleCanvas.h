#pragma once
// A scaled canvas with clip regions in device pixels: the printing engine
// fills it with one region per printable area of a CD ring label,
// and figures are confined to the area that holds their centre (the ring
// test "Etiketten abgrenzen"). The canvas owns its regions.
#include "geometry/Region.h"
#include "geometry/TScaleCanvas.h"

#include <vector>

class TRegionScaleCanvas : public TScaleCanvas {
public:
    explicit TRegionScaleCanvas(Surface *surface) : TScaleCanvas(surface) {}

    const std::vector<Region> &Regions() const { return m_regions; }
    void AddRegion(const Region &region) { m_regions.push_back(region); }
    void ClearRegions() { m_regions.clear(); }

    // Whether the ring test applies: the option "Etiketten abgrenzen" is
    // shown and checked. On by default, as the option.
    bool RingTestEnabled() const { return m_ringTest; }
    void SetRingTestEnabled(bool enabled) { m_ringTest = enabled; }

    // The first region that holds the device point (pixel centre, GDI's
    // half-open edges), or -1.
    int RegionIndexAt(int x, int y) const;

    // Printed when the test is off or suppressed, or a region holds the
    // point. With the test on and no region at all nothing is printed: the
    // figure lies in no printable area.
    bool RingTestAllows(int x, int y) const override;
    // The region that holds the point becomes the clip; no clip when none
    // does. Nothing happens while the test is off or suppressed.
    void SelectRingClip(int x, int y) override;

private:
    std::vector<Region> m_regions;
    bool m_ringTest = true;
};
