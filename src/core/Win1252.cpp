#include "core/Win1252.h"

#include <array>

namespace {

// 0x80 ... 0x9F as Windows maps them; the five unassigned bytes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control of the same value, as Windows'
// MultiByteToWideChar does, so all 256 bytes round-trip.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int ToByte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace

namespace Win1252 {

QString Decode(const char *data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        d[i] = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
    }
    return out;
}

QString Decode(const QByteArray &bytes)
{
    return Decode(bytes.constData(), bytes.size());
}

QByteArray Encode(const QString &text, int *unmappable)
{
    QByteArray out;
    out.reserve(text.size());
    int bad = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        int b = ToByte(c.unicode());
        if (b < 0) {
            ++bad;
            b = '?';
            // A surrogate pair is one character: one '?'.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
        }
        out.append(static_cast<char>(b));
    }
    if (unmappable)
        *unmappable = bad;
    return out;
}

bool CanEncode(QChar c)
{
    return ToByte(c.unicode()) >= 0;
}

bool CanEncode(const QString &text)
{
    for (QChar c : text)
        if (!CanEncode(c))
            return false;
    return true;
}

} // namespace Win1252
