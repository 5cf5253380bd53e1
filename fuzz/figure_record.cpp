// Reads arbitrary bytes as a figure list (the first byte picks the older
// field widths), as a design or a group holds it. Every read either succeeds
// or throws a read error; each figure that was read saves to a record that
// reads back and saves to the same bytes, and its stream copy reads back
// into a clone to the same bytes.
#include "core/Errors.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "figures/ReadFigureRecord.h"
#include "figures/TFigure.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QByteArray Saved(const TFigure &f)
{
    TByteWriter out;
    TTypedFieldWriter w(out);
    f.Save(w);
    return out.TakeData();
}

QByteArray Streamed(const TFigure &f)
{
    TByteWriter out;
    f.WriteToStream(out);
    return out.TakeData();
}

void CheckRoundTrips(const TFigure &f)
{
    const QByteArray once = Saved(f);
    TByteReader in(once);
    TTypedFieldReader r(in);
    TFigureRecordResult again = ReadFigureRecord(r, nullptr); // must not throw
    if (!again.figure || !in.AtEnd() || Saved(*again.figure) != once)
        std::abort();

    const QByteArray stream = Streamed(f);
    std::unique_ptr<TFigure> copy = f.Clone();
    TByteReader s(stream);
    copy->ReadFromStream(s); // must not throw
    if (!s.AtEnd() || Streamed(*copy) != stream || Saved(*copy) != once)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    TByteReader in(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    TTypedFieldReader r(in, data[0] & 1);
    try {
        for (int i = 0; i < 1000; ++i) {
            TFigureRecordResult res = ReadFigureRecord(r, nullptr);
            if (!res.more)
                break;
            if (res.figure)
                CheckRoundTrips(*res.figure);
        }
    } catch (const EReadError &) {
    }
    return 0;
}
