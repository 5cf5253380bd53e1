/*
 * Tests the in-memory INI store. It covers parsing and merging text, reading sections and keys
 * without regard to case, and writing and deleting entries. It also covers saving to and loading
 * from files in Windows-1252 and in UTF-8.
 */
#include "core/TMyMemIniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(MemIniFile, ParsesAndMergesSections)
{
    TMyMemIniFile ini;
    // "dropped=1" comes before any section and is discarded, and the "; " line is a comment. The
    // later [eins] merges into Eins. Only the first = splits key from value, so c gets "3=x".
    ini.LoadFromStream("dropped=1\r\n; comment\n[Eins]\na=1\n\n[Zwei]\nb=2\n[eins]\nc=3=x\n");
    // The first spelling of a section name is the one listed.
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Eins", "Zwei"}));
    EXPECT_EQ(ini.ReadSectionValues("EINS"), (QStringList{"a=1", "c=3=x"}));
    EXPECT_EQ(ini.ReadString("eins", "C", "d"), "3=x");
    EXPECT_EQ(ini.ReadString("Eins", "dropped", "d"), "d");
    EXPECT_EQ(ini.ReadString("fehlt", "a", "d"), "d");
    EXPECT_EQ(ini.ReadSection("Zwei"), QStringList{"b"});

    // Merging adds keys to an existing section and appends new sections. An empty value after =
    // reads as "", not as the default.
    ini.MergeFromStream("[Zwei]\nz=9\n[Drei]\nq=\n");
    EXPECT_EQ(ini.ReadSectionValues("Zwei"), (QStringList{"b=2", "z=9"}));
    EXPECT_EQ(ini.ReadString("Drei", "q", "d"), "");
}

TEST(MemIniFile, WriteDeleteAndSaveRoundTrip)
{
    TMyMemIniFile ini(TMyMemIniFile::Encoding::Windows1252);
    ini.WriteString("Farben", "Rot", "1");
    // The key takes the new spelling "rot", as the values listing below shows.
    ini.WriteString("Farben", "rot", "2"); // replaces, case-insensitive
    ini.WriteString("Farben", "Grün", "3");
    ini.WriteString("Leer", "x", "y");
    // A section emptied by DeleteKey stays in place and is saved as a bare header.
    ini.DeleteKey("Leer", "x");
    EXPECT_EQ(ini.ReadSectionValues("Farben"), (QStringList{"rot=2", "Grün=3"}));
    // Saved with CRLF line ends and a blank line after each section; ü is the single Windows-1252
    // byte 0xFC.
    EXPECT_EQ(ini.SaveToStream(), QByteArray("[Farben]\r\nrot=2\r\nGr\xFCn=3\r\n\r\n[Leer]\r\n\r\n"));

    QTemporaryDir dir;
    const QString path = dir.filePath("Gradient.ini");
    ASSERT_TRUE(ini.SaveToFile(path));
    TMyMemIniFile back(TMyMemIniFile::Encoding::Windows1252);
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.ReadString("farben", "GRÜN", ""), "3");
    back.EraseSection("FARBEN");
    EXPECT_EQ(back.ReadSections(), QStringList{"Leer"});

    // A missing file clears.
    ASSERT_TRUE(back.LoadFromFile(dir.filePath("fehlt.ini")));
    // Loading a missing file reports success and leaves the store empty.
    EXPECT_TRUE(back.ReadSections().isEmpty());
}

TEST(MemIniFile, Utf8WithByteOrderMark)
{
    TMyMemIniFile ini(TMyMemIniFile::Encoding::Utf8);
    // The leading UTF-8 byte order mark is stripped, so the first section is found under the name
    // Texte.
    ini.LoadFromStream("\xEF\xBB\xBF[Texte]\nIDS_X=Schließen\n");
    EXPECT_EQ(ini.ReadString("Texte", "IDS_X", ""), QStringLiteral("Schließen"));
}
