#pragma once
// Picture files decoded from memory, by their content (never by their name):
// Qt's image readers (BMP, JPEG, GIF, PNG, TIFF, ...) on a buffer, our own
// PCX reader, and the packed-bitmap decoder for Windows bitmap files Qt
// refuses. Nothing is written to disk.
//
// Every read has an allocation limit; orientation tags are not applied (a
// stored picture looks as it did when it was placed). Transparency is kept:
// a picture with an alpha channel is drawn over what lies behind it.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace PictureDecoder {

// Pictures (and picture files) needing more memory than this are unreadable.
constexpr int kAllocationLimitMB = 512;
constexpr qint64 kAllocationLimitBytes = qint64(kAllocationLimitMB) * 1024 * 1024;

// A Windows metafile with the placeable header (its key 0x9AC6CDD7) or an
// enhanced metafile (record type 1 with the " EMF" signature at offset 40).
bool IsMetafile(const QByteArray &data);
// The enhanced form only.
bool IsEnhancedMetafile(const QByteArray &data);
bool IsGif(const QByteArray &data);

// The picture, or null when no reader accepts the bytes. allowGif false
// refuses GIF pictures (the setting that switches them on is off). A
// picture with an alpha channel keeps it: palette pictures their palette's
// alpha, others come as Format_ARGB32_Premultiplied.
QImage DecodeRaster(const QByteArray &data, bool allowGif = true);

// The picture with transparent parts put on white, for targets without
// transparency (a Windows bitmap): palette pictures keep their palette (its
// colours are blended), others become Format_RGB32.
QImage OnWhite(const QImage &image);

// Whether Qt's TIFF reader is installed.
bool TiffSupported();

// Reads a whole file into memory; false when it cannot be read or is larger
// than the allocation limit.
bool ReadFileBytes(const QString &fileName, QByteArray &data);

// The screen's size in device pixels, as picture caches and loading limit
// themselves to it: the primary screen's, 1920 x 1080 without one, or what
// tests set.
QSize ScreenSize();
// Puts a size in place of the screen's (nullopt: the screen's again).
void SetScreenSize(std::optional<QSize> size);

} // namespace PictureDecoder
