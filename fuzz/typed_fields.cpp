// Reads arbitrary bytes as a sequence of typed fields, in both widths and
// both modes; every read either succeeds or throws a read error.
#include "core/Errors.h"
#include "core/TypedFields.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // Bit 0 of the first byte picks the field width passed to the reader, and bit 1 picks lenient
    // over strict mode. The remaining bytes are the input.
    const uint8_t control = data[0];
    TByteReader in(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    TTypedFieldReader r(in, control & 1,
                        (control & 2) ? TTypedFieldReader::Mode::Lenient : TTypedFieldReader::Mode::Strict);
    try {
        // Each step takes one selector byte from the same input, so selectors and field contents
        // interleave. The cap of 10000 bounds a run.
        for (int i = 0; i < 10000 && !in.AtEnd(); ++i) {
            switch (in.ReadU8() % 9) {
            case 0:
                r.ReadBoolean();
                break;
            case 1:
                r.ReadInteger();
                break;
            case 2:
                r.ReadLongint();
                break;
            case 3:
                r.ReadSingle();
                break;
            case 4:
                r.ReadDouble();
                break;
            case 5:
                r.ReadString();
                break;
            case 6:
                r.ReadSizedBlock();
                break;
            case 7:
                r.ReadMarker();
                break;
            default:
                // The block asks for one byte fewer than remain; with nothing left, it asks for
                // zero.
                r.ReadBlock(in.Remaining() > 0 ? in.Remaining() - 1 : 0);
                break;
            }
        }
    } catch (const EReadError &) {
    }
    return 0;
}
