/*
 * Tests for TZKRegIniFile and the shared Settings() object. Floats are written with a dot under
 * any locale, and reading one tolerates a comma. Reading falls back to the caller's default on
 * anything it cannot convert. Backslashes in section names nest groups, while names stay
 * case-sensitive. The two Settings() tests work on the user's real file and erase what they wrote;
 * all the others use files in temporary folders, and where a value must survive a reopen, the
 * writing object is destroyed in an inner block first.
 */
#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Sets the default locale for the test's lifetime.
class ScopedLocale {
public:
    // m_previous is default-constructed before the body runs, so it holds the default locale from
    // before setDefault changes it.
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Settings, FileIsTheUsersRavelinIni)
{
    // Both paths go through cleanPath so a doubled or trailing separator does not cause a
    // mismatch.
    const QString expected = QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath("Quillmark/Ravelin.ini");
    EXPECT_EQ(QDir::cleanPath(Settings().FileName()), QDir::cleanPath(expected));
}

TEST(Settings, FloatIsWrittenInTheCFormUnderAnyLocale)
{
    // German uses a comma as the decimal separator, so a dot in the file shows that writing
    // ignores the locale.
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    Settings().WriteFloat(RegSection::Drucker, RegKey::OffsetX, 1.5);
    Settings().WriteFloat(RegSection::Drucker, RegKey::OffsetY, -0.1);
    // The file is flushed before its raw bytes are read.
    Settings().UpdateFile();
    const QByteArray text = FileBytes(Settings().FileName());
    EXPECT_TRUE(text.contains("OffsetX=1.5")) << text.constData();
    EXPECT_TRUE(text.contains("OffsetY=-0.1")) << text.constData();

    // Settings survive a restart, and read back under another locale.
    FreeSettings();
    // After FreeSettings the next Settings() call reads from the file again, now under French,
    // which also uses a comma.
    ScopedLocale french(QLocale(QLocale::French, QLocale::France));
    EXPECT_DOUBLE_EQ(Settings().ReadFloat(RegSection::Drucker, RegKey::OffsetX, 0), 1.5);
    EXPECT_DOUBLE_EQ(Settings().ReadFloat(RegSection::Drucker, RegKey::OffsetY, 0), -0.1);
    // Erasing the section keeps test values out of the user's real settings file.
    Settings().EraseSection(RegSection::Drucker);
}

TEST(Settings, FloatFormsRoundTrip)
{
    QTemporaryDir dir;
    TZKRegIniFile ini(dir.filePath("t.ini"));
    // Exact equality for 1/3 and 1e-300 requires the written text to carry enough digits to
    // round-trip.
    for (double v : {0.0, 1.0, 1.5, -2.25, 0.1, 1.0 / 3.0, 1e-300, 123456789.125, 1e20}) {
        ini.WriteFloat("Raster", "v", v);
        EXPECT_EQ(ini.ReadFloat("Raster", "v", 99.0), v) << v;
    }
    // The shortest form is written: 1.0 becomes "1", not "1.0".
    EXPECT_EQ(TZKRegIniFile::FloatToString(1.0), "1");
    EXPECT_EQ(TZKRegIniFile::FloatToString(0.1), "0.1");
}

TEST(Settings, ReadingNeverFails)
{
    QTemporaryDir dir;
    TZKRegIniFile ini(dir.filePath("t.ini"));
    struct Case {
        const char *stored;
        double expected; // 7 = the default
    };
    // A single comma or dot is accepted as the decimal point and blanks are trimmed, while nan,
    // inf, empty text and grouped thousands give the default of 7.
    const Case cases[] = {
        {"1,5", 1.5}, {"1.5", 1.5}, {" 2.5 ", 2.5}, {"abc", 7}, {"nan", 7},
        {"inf", 7},   {"", 7},      {"1.000,5", 7}, {"-3", -3}, {"1e3", 1000},
    };
    for (const Case &c : cases) {
        ini.WriteString("Raster", "Gitterweite2", QString::fromLatin1(c.stored));
        EXPECT_EQ(ini.ReadFloat("Raster", "Gitterweite2", 7), c.expected) << c.stored;
    }
    // Absent values, and integers and booleans that do not convert.
    EXPECT_EQ(ini.ReadFloat("Raster", "fehlt", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Raster", "fehlt", -99), -99);
    ini.WriteString("A", "i", "12x");
    EXPECT_EQ(ini.ReadInteger("A", "i", 4), 4);
    ini.WriteString("A", "i", " 12 ");
    EXPECT_EQ(ini.ReadInteger("A", "i", 4), 12);
    // A number too large for an int gives the default instead of a wrapped value.
    ini.WriteString("A", "i", "99999999999");
    EXPECT_EQ(ini.ReadInteger("A", "i", 4), 4);
    // "ja" is not read as a boolean, so ReadBool returns whichever default it is given.
    ini.WriteString("A", "b", "ja");
    EXPECT_TRUE(ini.ReadBool("A", "b", true));
    EXPECT_FALSE(ini.ReadBool("A", "b", false));
    ini.WriteBool("A", "b", true);
    EXPECT_EQ(ini.ReadString("A", "b", ""), "1");
    ini.WriteBool("A", "b", false);
    EXPECT_EQ(ini.ReadString("A", "b", ""), "0");
    EXPECT_FALSE(ini.ReadBool("A", "b", true));
    ini.WriteString("A", "b", "true");
    EXPECT_TRUE(ini.ReadBool("A", "b", false));
    // An empty key is nobody's value.
    ini.WriteString("A", "", "x");
    // A value written under an empty key is not read back; the default is returned.
    EXPECT_EQ(ini.ReadString("A", "", "d"), "d");
}

TEST(Settings, SectionsAndValuesRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    // The sections cover the empty top level, backslash nesting, a "/" inside a name, a doubled
    // backslash and a plain name.
    const QStringList sections = {
        "", // the product key
        "Allgemein",
        "freedb\\Sites",
        "Druckoption\\HP LaserJet 4/PCL",      // "/" in a printer name
        "Druckoption\\\\server\\Drucker 100%", // network printer
        "Vuvuvur",
    };
    // Values with commas, quotes, edge blanks, "=", ";", "@", tabs, backslashes, non-ASCII text
    // and the empty string must all come back exactly.
    const QStringList values = {
        "a,b,c", "\"quoted\"", " blank ",   "x=y", "semi;colon",  "@at",
        "",      "Größe €",    "tab\there", "1,5", "back\\slash",
    };
    {
        // This object is destroyed at the end of the block, so the values are read back below from
        // a new object on the same file.
        TZKRegIniFile ini(path);
        for (const QString &s : sections)
            for (int i = 0; i < values.size(); ++i)
                ini.WriteString(s, QString("v%1").arg(i), values[i]);
        ini.WriteString("freedb\\Sites", "http://freedb.org:80/~cddb/cddb.cgi", "ok");
        ini.WriteString("Allgemein", "back\\slash", "bs");
        ini.WriteString("Allgemein", "case", "lower");
        ini.WriteString("Allgemein", "Case", "upper");
    }
    TZKRegIniFile ini(path);
    for (const QString &s : sections)
        for (int i = 0; i < values.size(); ++i)
            EXPECT_EQ(ini.ReadString(s, QString("v%1").arg(i), "?"), values[i]) << qPrintable(s) << i;
    EXPECT_EQ(ini.ReadString("freedb\\Sites", "http://freedb.org:80/~cddb/cddb.cgi", "?"), "ok");
    EXPECT_TRUE(ini.ReadSection("freedb\\Sites").contains("http://freedb.org:80/~cddb/cddb.cgi"));
    EXPECT_EQ(ini.ReadString("Allgemein", "back\\slash", "?"), "bs");
    // Names are case-sensitive.
    EXPECT_EQ(ini.ReadString("Allgemein", "case", "?"), "lower");
    EXPECT_EQ(ini.ReadString("Allgemein", "Case", "?"), "upper");
    // A section name differing only in case does not match.
    EXPECT_EQ(ini.ReadString("allgemein", "case", "?"), "?");
    // A "/" in a printer name opens no group of its own.
    EXPECT_EQ(ini.ReadString("Druckoption\\HP LaserJet 4", "v0", "?"), "?");
}

TEST(Settings, HandEditedListIsJoinedAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is written raw, so the comma-separated line is read back as one string.
        f.write("[Vorlagen]\n101=Eigene,210,297,1\n");
    }
    TZKRegIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Vorlagen", "101", "?"), "Eigene,210,297,1");
}

TEST(Settings, ReadSectionAndEraseSection)
{
    QTemporaryDir dir;
    TZKRegIniFile ini(dir.filePath("t.ini"));
    ini.WriteInteger("Druckoption\\A", "Druckstil", 1);
    ini.WriteInteger("Druckoption\\B", "Druckstil", 0);
    ini.WriteInteger("Druckoption", "eigen", 5);
    ini.WriteInteger("Drucker", "NoRotate", 1);
    // ReadSection lists only the section's own keys, not its subsections.
    EXPECT_EQ(ini.ReadSection("Druckoption"), QStringList{"eigen"});
    EXPECT_TRUE(ini.ValueExists("Druckoption\\A", "Druckstil"));

    ini.DeleteKey("Druckoption", "eigen");
    EXPECT_FALSE(ini.ValueExists("Druckoption", "eigen"));
    EXPECT_EQ(ini.ReadInteger("Druckoption\\A", "Druckstil", 2), 1);

    // Erasing a section removes its subsections too, and nothing else.
    ini.EraseSection("Druckoption");
    // Erasing "Druckoption" also removed "Druckoption\A" and "Druckoption\B", while "Drucker" is
    // untouched.
    EXPECT_EQ(ini.ReadInteger("Druckoption\\A", "Druckstil", 2), 2);
    EXPECT_EQ(ini.ReadInteger("Druckoption\\B", "Druckstil", 2), 2);
    EXPECT_EQ(ini.ReadInteger("Drucker", "NoRotate", 0), 1);
}

TEST(Settings, ProductKeyIsTheTopLevel)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    {
        TZKRegIniFile ini(path);
        ini.WriteInteger(RegSection::Product, RegKey::Sprache, 1);
        ini.WriteString(RegSection::Product, RegKey::Version, "Version 1.00");
        ini.WriteInteger("Allgemein", "GIF", 1);
    }
    TZKRegIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("", "Sprache", RegDefault::Sprache), 1);
    EXPECT_EQ(ini.ReadInteger("Allgemein", "Sprache", RegDefault::Sprache), RegDefault::Sprache);
    // The top level holds only Sprache and Version; the Allgemein key does not count.
    EXPECT_EQ(ini.ReadSection("").size(), 2);
}
