#pragma once
// PC Paintbrush (PCX) pictures, read from memory.
//
// The 128-byte header gives the bits per pixel of a plane (1, 2, 4 or 8),
// the number of planes (1 to 4) and the bytes of one plane's line. Lines are
// run-length encoded (a byte with its two top bits set repeats the next
// byte), each run limited to its own line. What the pixels mean:
//   - up to 4 bits in all (bits x planes): indexes into the 16 colours of the
//     header (one bit in one plane with a black header palette is black and
//     white);
//   - 8 bits in one plane: indexes into the 256 colours after the 0x0C byte
//     at the end of the file (grey levels without it);
//   - 8 bits in 3 or 4 planes: red, green and blue planes (a fourth plane is
//     ignored).
// Damaged input (a short header, sizes beyond the limit, lines shorter than
// the picture's width, data that ends early) gives a null image.
#include <QByteArray>
#include <QImage>

namespace TPCXReader {

// Pictures with more pixels are refused.
constexpr qint64 kMaxPixels = qint64(1) << 27;

// Whether the bytes start like a PCX file (maker byte 0x0A, a known version,
// run-length encoding, a valid depth).
bool IsPcx(const QByteArray &data);

// The picture: Format_Indexed8 for palette pictures, Format_RGB32 for
// colour planes; null when the data is not a readable PCX file.
QImage Read(const QByteArray &data, qint64 maxPixels = kMaxPixels);

} // namespace TPCXReader
