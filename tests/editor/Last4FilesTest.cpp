// The recent-file list: order, the limit of four, exact comparison of
// paths, and what it leaves in the settings.
#include "editor/TLast4Files.h"

#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One table row: the paths handed to Add in order, and the list Files() must give afterwards,
// newest first.
struct AddCase {
    const char *name;
    QStringList adds;
    QStringList expected;
};

} // namespace

TEST(Last4Files, AddKeepsNewestFirstAndComparesExactly)
{
    // In the first row the second /d/a.rvn moves from the end to the front, so c and b each shift
    // down one place and the list stays at three entries; in the third, /d/1.rvn leaves the tail
    // for the front, so nothing is dropped.
    const AddCase cases[] = {
        {"reopening moves up without a duplicate",
         {"/d/a.rvn", "/d/b.rvn", "/d/c.rvn", "/d/a.rvn"},
         {"/d/a.rvn", "/d/c.rvn", "/d/b.rvn"}},
        {"a fifth drops the oldest",
         {"/d/1.rvn", "/d/2.rvn", "/d/3.rvn", "/d/4.rvn", "/d/5.rvn"},
         {"/d/5.rvn", "/d/4.rvn", "/d/3.rvn", "/d/2.rvn"}},
        {"reopening the oldest of four keeps all four",
         {"/d/1.rvn", "/d/2.rvn", "/d/3.rvn", "/d/4.rvn", "/d/1.rvn"},
         {"/d/1.rvn", "/d/4.rvn", "/d/3.rvn", "/d/2.rvn"}},
        // Two files on Linux: neither may replace the other, and the case
        // stays as given.
        {"case-different paths are two entries",
         {"/d/Cover.RVN", "/d/cover.rvn"},
         {"/d/cover.rvn", "/d/Cover.RVN"}},
        {"an empty name is ignored", {"/d/a.rvn", ""}, {"/d/a.rvn"}},
    };
    // Each row starts from a fresh list, so no row sees another row's entries.
    for (const AddCase &c : cases) {
        TLast4Files recent;
        for (const QString &path : c.adds)
            recent.Add(path);
        EXPECT_EQ(recent.Files(), c.expected) << c.name;
    }
}

TEST(Last4Files, RelativeNamesBecomeAbsolute)
{
    TLast4Files recent;
    // The bare name and the same name joined to the current folder must end up as one entry, so
    // Add has to make a relative name absolute before it compares.
    recent.Add(QStringLiteral("Some.rvn"));
    recent.Add(QDir::current().filePath(QStringLiteral("Some.rvn")));
    ASSERT_EQ(recent.Count(), 1);
    EXPECT_EQ(recent.File(0), QDir::current().absoluteFilePath(QStringLiteral("Some.rvn")));
}

TEST(Last4Files, SettingsDropEmptyValuesAndDeleteSurplusOnes)
{
    QTemporaryDir dir;
    TZKRegIniFile settings(dir.filePath(QStringLiteral("r.ini")));
    const QString section = RegSection::RecentFiles;
    // The expected list below shows what Load keeps: the empty File0 is skipped, File4 is not
    // taken, and B.rvn and b.rvn, differing only in case, stay two entries.
    settings.WriteString(section, QStringLiteral("File0"), QString());
    settings.WriteString(section, QStringLiteral("File1"), QStringLiteral("/d/B.rvn"));
    settings.WriteString(section, QStringLiteral("File2"), QStringLiteral("/d/b.rvn"));
    settings.WriteString(section, QStringLiteral("File3"), QStringLiteral("/d/c.rvn"));
    settings.WriteString(section, QStringLiteral("File4"), QStringLiteral("/d/never.rvn"));
    settings.WriteString(section, QStringLiteral("Fremd"), QStringLiteral("x"));

    TLast4Files recent;
    recent.Load(settings);
    EXPECT_EQ(recent.Files(), QStringList({"/d/B.rvn", "/d/b.rvn", "/d/c.rvn"}));

    recent.Remove(QStringLiteral("/d/b.rvn"));
    recent.Save(settings);
    // After the removal two entries remain, and Save writes them as File0 and File1 without a gap,
    // while File2, File3, File4 and Fremd are all gone from the section.
    EXPECT_EQ(settings.ReadSection(section), QStringList({"File0", "File1"}));
    EXPECT_EQ(settings.ReadString(section, QStringLiteral("File0"), {}), "/d/B.rvn");
    EXPECT_EQ(settings.ReadString(section, QStringLiteral("File1"), {}), "/d/c.rvn");

    // A second list loaded from what was saved must give the same order back.
    TLast4Files again;
    again.Load(settings);
    EXPECT_EQ(again.Files(), recent.Files());
}

TEST(Last4Files, MenuCaptionNumbersFromOneAndKeepsAmpersands)
{
    EXPECT_EQ(TLast4Files::MenuCaption(0, QStringLiteral("/d/a.rvn")), "&1 /d/a.rvn");
    // Index 3 is shown as &4, and the ampersand in the path is doubled so the menu shows it as
    // text rather than as a mnemonic.
    EXPECT_EQ(TLast4Files::MenuCaption(3, QStringLiteral("/d/R&B.rvn")), "&4 /d/R&&B.rvn");
}
