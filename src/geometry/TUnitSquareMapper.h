#pragma once
// A non-linear mapping of the unit square onto itself (x to the right, y
// down), as the word-art effects bend text. The glyph renderer calls it for
// every point before placing the point on the device.
class TUnitSquareMapper {
public:
    virtual ~TUnitSquareMapper() = default;
    // Maps (x, y) in place.
    virtual void MapPoint(float &x, float &y) = 0;
};
