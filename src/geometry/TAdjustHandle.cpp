/*
 * Keeps up to eight adjustment handles in a fixed block, writes and reads that block as raw bytes,
 * and turns one handle into a point in a box. WriteTo and ReadFrom mirror each other field by
 * field: a count, then all eight records, whatever the count. ReadFrom checks everything into a
 * local block and assigns it only at the end, so a throw leaves the old block.
 * AdjustHandlePosition reads a polar handle as a radius fraction and an angle in degrees, and any
 * other handle as fractions of width and height from the centre.
 */
#include "geometry/TAdjustHandle.h"

#include "core/Errors.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "geometry/GeometryUtils.h"

#include <cmath>

bool TAdjustHandleBlock::Add(const TAdjustHandle &handle)
{
    // count is a public field, so a negative value set from outside is refused as well as a full
    // block.
    if (count < 0 || count >= kMaxHandles)
        return false;
    handles[static_cast<std::size_t>(count)] = handle;
    ++count;
    return true;
}

void TAdjustHandleBlock::Set(int index, const TAdjustHandle &handle)
{
    if (index < 0 || index >= kMaxHandles)
        return;
    handles[static_cast<std::size_t>(index)] = handle;
}

void TAdjustHandleBlock::WriteTo(TByteWriter &out) const
{
    out.WriteI32(count);
    for (const TAdjustHandle &h : handles) {
        out.WriteU8(h.kind);
        // Three zero bytes fill the padding after kind, so each record stays 28 bytes.
        out.WriteU8(0);
        out.WriteU8(0);
        out.WriteU8(0);
        for (float v : {h.value1, h.min1, h.max1, h.value2, h.min2, h.max2})
            out.WriteFloat(v);
    }
}

void TAdjustHandleBlock::ReadFrom(TByteReader &in)
{
    // The whole 228 bytes are required before anything is read, so a short stream fails before any
    // field is taken.
    in.Require(kBlockSize);
    TAdjustHandleBlock b;
    b.count = in.ReadI32();
    if (b.count < 0 || b.count > kMaxHandles)
        throw EReadError(QStringLiteral("Ungültige Anzahl von Anfassern: %1").arg(b.count));
    for (int i = 0; i < kMaxHandles; ++i) {
        TAdjustHandle &h = b.handles[static_cast<std::size_t>(i)];
        h.kind = in.ReadU8();
        // Padding is skipped unread, so nonzero padding bytes are accepted.
        in.Skip(3);
        float *fields[] = {&h.value1, &h.min1, &h.max1, &h.value2, &h.min2, &h.max2};
        for (float *f : fields) {
            *f = in.ReadFloat();
            // Every record, used or not, must hold finite singles.
            if (!std::isfinite(*f))
                throw EReadError(QStringLiteral("Ungültiger Wert in einem Anfasser"));
        }
        // Only used records must have a known kind; records past count may hold any kind byte.
        if (i < b.count && h.kind > AdjustHandleKind::Polar)
            throw EReadError(QStringLiteral("Ungültige Art eines Anfassers: %1").arg(h.kind));
    }
    *this = b;
}

void AdjustHandlePosition(const TAdjustHandle &handle, double cx, double cy, double w, double h, double &x,
                          double &y)
{
    if (handle.kind == AdjustHandleKind::Polar) {
        // Example: value1 0.5 and value2 90 give a = pi/2, so x = cx and y = cy + h * 0.5.
        const double a = double(handle.value2) * kDegToRad;
        x = cx + w * std::cos(a) * handle.value1;
        y = cy + h * std::sin(a) * handle.value1;
    } else {
        // Example: value1 0.25 in a box 100 wide gives x = cx + 25.
        x = cx + w * handle.value1;
        y = cy + h * handle.value2;
    }
}
