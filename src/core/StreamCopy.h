#pragma once
// Values of the untagged stream copies (clipboard, undo stream, group
// contents): raw little-endian values on a bounded byte stream. Doubles are 8
// bytes, singles 4, integers 4, booleans 1, strings a 32-bit length and that
// many Windows-1252 bytes. The stream is hostile like a file: a length beyond
// the bytes left, a negative length or a non-finite number is a read error
// (EReadError), never a crash or a value that hangs a setter.
#include "core/TByteReader.h"
#include "core/TByteWriter.h"

#include <QString>

namespace StreamCopy {

void WriteString(TByteWriter &out, const QString &text, int *unmappable = nullptr);
QString ReadString(TByteReader &in);

void WriteBoolean(TByteWriter &out, bool v);
// Any byte other than 0 reads as true.
bool ReadBoolean(TByteReader &in);

// Throw EReadError for NaN and infinities.
double ReadFiniteDouble(TByteReader &in);
float ReadFiniteSingle(TByteReader &in);

} // namespace StreamCopy
