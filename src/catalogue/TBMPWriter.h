#pragma once
// Windows bitmap files (".bmp") for pictures that have no file of their own
// (pasted or converted ones): a 14-byte file header, a 40-byte header without
// compression (BI_RGB), the colour table and the rows bottom-up, each padded
// to four bytes. Only that header form is written, so the pixel offset is
// always 14 + 40 + 4 x colours: 62 for 1 bit, 1078 for 8 bits with 256
// colours, 54 for 24 bits.
#include <QByteArray>
#include <QImage>

namespace TBMPWriter {

// Bits per pixel the picture is written with: 1 for two-colour pictures
// (Format_Mono, Format_MonoLSB), 8 for palette and grey pictures, 24 for
// every other.
int BitsFor(const QImage &image);

// The whole file; empty for a null image. Transparent parts are put on
// white first.
QByteArray Write(const QImage &image);

} // namespace TBMPWriter
