// Reads arbitrary bytes as a contour list, as character symbols keep them in
// documents; every read either succeeds or throws a read error, and a list
// that was read writes back to the same bytes.
#include "core/Errors.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "text/TKonturList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TByteReader in(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TKonturList list;
    try {
        list.ReadFrom(in);
    } catch (const EReadError &) {
        if (list.KonturCount() != 0)
            std::abort();
        return 0;
    }
    TByteWriter out;
    list.WriteTo(out);
    const qsizetype used = in.Position();
    if (out.Size() != used || std::memcmp(out.Data().constData(), data, static_cast<size_t>(used)) != 0)
        std::abort();
    list.Normalize();
    (void)list.Bounds();
    return 0;
}
