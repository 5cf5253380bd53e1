// Reads arbitrary bytes as a fill record. Every read either succeeds or
// throws a read error; a record that was read writes out and reads back to
// the same bytes, and its picture decodes (or not) within the allocation
// limit.
#include "core/Errors.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "geometry/TFillData.h"

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TByteReader in(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TFillData fill;
    try {
        fill.ReadRecord(in);
    } catch (const EReadError &) {
        return 0;
    }
    TByteWriter out;
    fill.WriteRecord(out);
    TFillData again;
    TByteReader back(out.Data());
    again.ReadRecord(back); // must not throw
    TByteWriter out2;
    again.WriteRecord(out2);
    if (out2.Data() != out.Data() || !back.AtEnd())
        std::abort();
    if (fill.Kind() == TFillKind::Picture)
        (void)fill.Picture();
    else if (fill.Kind() == TFillKind::Gradient)
        for (int i = 0; i < fill.Palette().ColorCount(); ++i)
            (void)fill.Palette().ColorAt(i);
    return 0;
}
