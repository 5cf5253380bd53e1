/*
 * Turns language-file bytes into text. A file may be scrambled, which a fixed header marks, and
 * the text is then UTF-8 or Windows-1252. Scramble and Unscramble share Run and its running key,
 * and DecodeText unscrambles only when IsScrambled finds the header before DecodeBytes picks the
 * encoding.
 */
#include "services/LanguageFile.h"

#include "core/Win1252.h"

#include <QStringDecoder>

namespace {

// The three constants of our scrambling; a file scrambled with other
// constants reads as unreadable text, not as an error.
constexpr quint16 StartKey = 0x5A4B;
constexpr quint16 Multiplier = 0x3E6D;
constexpr quint16 Addend = 0x1D2B;

// The key always advances by the scrambled byte: the output when scrambling, the input when
// unscrambling. Both directions therefore see the same key sequence and undo each other. The first
// byte is XORed with the high byte of StartKey.
QByteArray Run(const QByteArray &in, qsizetype from, bool scrambling)
{
    QByteArray out;
    out.resize(in.size() - from);
    quint16 key = StartKey;
    for (qsizetype i = from; i < in.size(); ++i) {
        const quint8 byte = quint8(in[i]);
        const quint8 result = byte ^ quint8(key >> 8);
        const quint8 scrambled = scrambling ? result : byte;
        key = quint16((quint16(scrambled) + key) * Multiplier + Addend);
        out[i - from] = char(result);
    }
    return out;
}

} // namespace

namespace LanguageFile {

bool IsScrambled(const QByteArray &fileBytes)
{
    return fileBytes.startsWith(QByteArray(Header, HeaderCheckLength));
}

QByteArray Scramble(const QByteArray &plain)
{
    return QByteArray(Header, HeaderLength) + Run(plain, 0, true);
}

QByteArray Unscramble(const QByteArray &fileBytes)
{
    // Also keeps Run from getting a start position past the end; a file that is only the header
    // gives empty text.
    if (fileBytes.size() <= HeaderLength)
        return {};
    return Run(fileBytes, HeaderLength, false);
}

QString DecodeBytes(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    return Win1252::Decode(view.data(), view.size());
}

QString DecodeText(const QByteArray &fileBytes)
{
    return DecodeBytes(IsScrambled(fileBytes) ? Unscramble(fileBytes) : fileBytes);
}

} // namespace LanguageFile
