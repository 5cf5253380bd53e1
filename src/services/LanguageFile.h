#pragma once
// The bytes of a language file: the optional scrambling and the
// text encoding.
//
// A scrambled file starts with the 26-byte header "ZK2001 Languagefile V1.0"
// CR LF; the rest is the INI text scrambled byte by byte with a 16-bit
// running key. A file whose first 24 bytes are not that text is plain.
//
// Files we write are UTF-8 (Polish, Hungarian and Czech need more than
// Windows-1252). Reading drops a UTF-8 byte-order mark and reads a file that
// is not valid UTF-8 as Windows-1252, so old language files still work.
#include <QByteArray>
#include <QString>

namespace LanguageFile {

inline constexpr char Header[] = "ZK2001 Languagefile V1.0\r\n";
inline constexpr int HeaderCheckLength = 24; // the text without CR LF
inline constexpr int HeaderLength = 26;

bool IsScrambled(const QByteArray &fileBytes);
// Header + scrambled text.
QByteArray Scramble(const QByteArray &plain);
// The plain text after the header; the caller checks IsScrambled first.
QByteArray Unscramble(const QByteArray &fileBytes);
// The text of a language file, scrambled or not, in any of the encodings.
QString DecodeText(const QByteArray &fileBytes);
// The bytes as text: UTF-8 (without a byte-order mark) when valid, else
// Windows-1252.
QString DecodeBytes(const QByteArray &bytes);

} // namespace LanguageFile
