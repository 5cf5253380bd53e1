/*
 * Checks the Windows-1252 codec. All 256 byte values decode to one character each and encode back
 * to the same bytes. The 0x80 to 0x9F block maps to the Windows characters, while the unassigned
 * 0x81 keeps U+0081. Characters outside the code page become '?' and are counted.
 */
#include "core/Win1252.h"

#include <gtest/gtest.h>

TEST(Win1252, AllBytesRoundTrip)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    const QString text = Win1252::Decode(all);
    ASSERT_EQ(text.size(), 256);
    // Starts at -1, so the test proves that Encode writes the count, here zero.
    int bad = -1;
    EXPECT_EQ(Win1252::Encode(text, &bad), all);
    EXPECT_EQ(bad, 0);
}

TEST(Win1252, HighBlockMapsAsWindows)
{
    const struct {
        unsigned char byte;
        char16_t ch;
    } cases[] = {
        {0x80, 0x20AC}, {0x82, 0x201A}, {0x84, 0x201E}, {0x85, 0x2026}, {0x8A, 0x0160},
        {0x8C, 0x0152}, {0x93, 0x201C}, {0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122},
        {0x9F, 0x0178}, {0x81, 0x0081}, {0xA0, 0x00A0}, {0xE4, 0x00E4}, {0xFF, 0x00FF},
    };
    for (const auto &c : cases) {
        const QString s = Win1252::Decode(QByteArray(1, static_cast<char>(c.byte)));
        EXPECT_EQ(s.at(0).unicode(), c.ch) << "byte " << int(c.byte);
    }
}

TEST(Win1252, UnmappableCharactersAreCounted)
{
    int bad = 0;
    // Greek alpha, a CJK character and an emoji (a surrogate pair: one '?').
    const QByteArray out =
        Win1252::Encode(QStringLiteral("a\u03B1b\u4E2D") + QString::fromUcs4(U"\U0001F600"), &bad);
    EXPECT_EQ(out, QByteArray("a?b??"));
    // The count is three, one per character: the emoji's two UTF-16 units count once.
    EXPECT_EQ(bad, 3);
    EXPECT_TRUE(Win1252::CanEncode(QStringLiteral("Grüße €")));
    EXPECT_FALSE(Win1252::CanEncode(QStringLiteral("\u03B1")));
}
