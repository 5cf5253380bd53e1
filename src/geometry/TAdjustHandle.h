#pragma once
// Adjustment handles of word-art and auto-shapes: one 28-byte record per
// handle, and the 228-byte block (count and eight records) that a figure
// stores raw in its file and hands to its tracker.
#include <array>
#include <cstdint>

class TByteReader;
class TByteWriter;

// One handle: kind 0 linear, 1 polar. It has exactly the layout of the file
// record: kind, three bytes of padding, six singles.
struct TAdjustHandle {
    uint8_t kind = 0;
    float value1 = 0.0f;
    float min1 = 0.0f;
    float max1 = 0.0f;
    float value2 = 0.0f;
    float min2 = 0.0f;
    float max2 = 0.0f;
    bool operator==(const TAdjustHandle &o) const = default;
};

static_assert(sizeof(TAdjustHandle) == 28, "the handle record is 28 bytes");

namespace AdjustHandleKind {
constexpr uint8_t Cartesian = 0;
constexpr uint8_t Polar = 1;
} // namespace AdjustHandleKind

struct TAdjustHandleBlock {
    static constexpr int kMaxHandles = 8;
    static constexpr int kRecordSize = 28;
    static constexpr int kBlockSize = 4 + kMaxHandles * kRecordSize; // 228

    int32_t count = 0;
    std::array<TAdjustHandle, kMaxHandles> handles{};

    // Appends a handle; a full block stays as it is and gives false.
    bool Add(const TAdjustHandle &handle);
    // Out-of-range indexes are ignored.
    void Set(int index, const TAdjustHandle &handle);

    // The raw 228 bytes (padding and unused records zero).
    void WriteTo(TByteWriter &out) const;
    // Reads 228 bytes. A count outside 0 ... 8, a kind other than 0 or 1 in a
    // used record or a non-finite single is an EReadError; the block is then
    // left as it was.
    void ReadFrom(TByteReader &in);

    bool operator==(const TAdjustHandleBlock &o) const = default;
};

// The handle's place on the page for a box with centre (cx, cy), width w,
// height h, before the box's angle is applied.
void AdjustHandlePosition(const TAdjustHandle &handle, double cx, double cy, double w, double h, double &x,
                          double &y);
