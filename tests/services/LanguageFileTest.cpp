#include "services/LanguageFile.h"
#include "core/Win1252.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

TEST(LanguageFile, ScramblingRoundTrips)
{
    QRandomGenerator random(20240501);
    for (int size : {0, 1, 2, 25, 26, 27, 1000, 65536}) {
        QByteArray plain(size, '\0');
        for (char &c : plain)
            c = char(random.bounded(256));
        const QByteArray scrambled = LanguageFile::Scramble(plain);
        ASSERT_TRUE(scrambled.startsWith("ZK2001 Languagefile V1.0\r\n"));
        EXPECT_EQ(scrambled.size(), plain.size() + 26);
        EXPECT_TRUE(LanguageFile::IsScrambled(scrambled));
        EXPECT_EQ(LanguageFile::Unscramble(scrambled), plain) << size;
        if (size >= 25) {
            EXPECT_NE(scrambled.mid(26), plain);
        }
    }
}

TEST(LanguageFile, HeaderDecides)
{
    const QByteArray text = "[Default]\r\nIDS_X=Größe\r\n";
    EXPECT_FALSE(LanguageFile::IsScrambled(text));
    EXPECT_EQ(LanguageFile::DecodeText(text), QString::fromUtf8(text));
    EXPECT_EQ(LanguageFile::DecodeText(LanguageFile::Scramble(text)), QString::fromUtf8(text));
    // Only the 24 characters of the header count; the two after them are
    // skipped whatever they are.
    QByteArray odd = LanguageFile::Scramble(text);
    odd[24] = 'x';
    odd[25] = 'y';
    EXPECT_EQ(LanguageFile::DecodeText(odd), QString::fromUtf8(text));
    // A header with nothing after it is an empty file.
    EXPECT_EQ(LanguageFile::DecodeText("ZK2001 Languagefile V1.0"), QString());
}

TEST(LanguageFile, OtherConstantsGiveUnreadableTextNotAnError)
{
    // A file scrambled with other constants: plain XOR with 0x55.
    QByteArray other = "ZK2001 Languagefile V1.0\r\n";
    for (char c : QByteArray("[Default]\r\nIDS_X=Hallo\r\n"))
        other += char(c ^ 0x55);
    const QString text = LanguageFile::DecodeText(other);
    EXPECT_FALSE(text.contains("[Default]"));
    EXPECT_FALSE(text.isEmpty());
}

TEST(LanguageFile, Encodings)
{
    // UTF-8 with and without a byte-order mark.
    EXPECT_EQ(LanguageFile::DecodeBytes("\xEF\xBB\xBFX=\xC3\xA4"), QString::fromUtf8("X=ä"));
    EXPECT_EQ(LanguageFile::DecodeBytes("X=\xC3\xA4"), QString::fromUtf8("X=ä"));
    // Not UTF-8: Windows-1252 ("ä", "€", "Œ").
    EXPECT_EQ(LanguageFile::DecodeBytes("X=\xE4 \x80\x8C"), QString::fromUtf8("X=ä €Œ"));
    // E4 80 8C happens to be valid UTF-8 (U+400C) and is read as such.
    EXPECT_EQ(LanguageFile::DecodeBytes("X=\xE4\x80\x8C"), QString::fromUtf16(u"X=\u400C"));
    // A UTF-8 sequence cut off at the end is not UTF-8 either.
    EXPECT_EQ(LanguageFile::DecodeBytes("X=\xC3"), QString::fromUtf8("X=Ã"));
    // Polish needs UTF-8.
    EXPECT_EQ(LanguageFile::DecodeBytes(QString::fromUtf8("Zamknij okno ąęłż").toUtf8()),
              QString::fromUtf8("Zamknij okno ąęłż"));
}

TEST(LanguageFile, ScrambledFuzzSeedReads)
{
    QFile f(QDir::cleanPath(RAVELIN_TEST_DATA "/../../fuzz/corpus/language_file/scrambled_pol.lng"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(LanguageFile::IsScrambled(bytes));
    EXPECT_EQ(LanguageFile::DecodeText(bytes),
              QString::fromUtf8("[Default]\r\nIDS_UNDOSIZE=Rozmiar ąę %d\r\nIDS_X=%5.1f%%\r\n"));
}
