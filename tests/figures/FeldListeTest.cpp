/*
 * Tests a field list that keeps keys, names and values in three parallel lists, filled from the
 * "Felder" section of an ini file or, when no names are stored there, from twelve standard fields.
 * Keys are six-digit strings counting up from 100001. A delete does not make its key available
 * again; after Clear the count starts over. Lookups of unknown keys give the text "<Nicht
 * gefunden>". SaveDefaults writes the names and their count back to the section, and EditFields
 * passes a copy to a replaceable dialog function and then takes the result over.
 */
#include "figures/TFeldListe.h"
#include "services/TZKRegIniFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The twelve standard names in order; a list without stored names must match this, with keys
// 100001 to 100012 in the same order.
QStringList Standard()
{
    return {"Titel1",
            "Spieldauer1",
            "Kategorie1",
            "Hauptdarsteller1",
            "Beschreibung1",
            "Titel2",
            "Spieldauer2",
            "Kategorie2",
            "Hauptdarsteller2",
            "Beschreibung2",
            QString::fromUtf8("Kassettenlänge"),
            "Kassettennummer"};
}

} // namespace

TEST(FeldListe, StandardFieldsWithoutStoredDefaults)
{
    QTemporaryDir dir;
    TZKRegIniFile ini(dir.filePath("t.ini"));
    TFeldListe f(ini);
    EXPECT_EQ(f.Names(), Standard());
    EXPECT_EQ(f.Keys().first(), "100001");
    EXPECT_EQ(f.Keys().last(), "100012");
    // NextKey is one past the highest key given out: twelve standard fields from 100001 give
    // 100013.
    EXPECT_EQ(f.NextKey(), 100013);
    for (const QString &v : f.Values())
        EXPECT_TRUE(v.isEmpty());
}

TEST(FeldListe, KeysAreNeverReused)
{
    QTemporaryDir dir;
    TZKRegIniFile ini(dir.filePath("t.ini"));
    TFeldListe f(ini);
    ASSERT_TRUE(f.Delete(f.IndexOfName("Titel2")));
    EXPECT_EQ(f.Count(), 11);
    // Deleting Titel2 (key 100006) leaves eleven fields, yet the new field gets 100013 because the
    // counter does not go down.
    EXPECT_EQ(f.AddField("Regie", "Lang"), "100013");
    EXPECT_EQ(f.ValueOf("100013"), "Lang");
    EXPECT_EQ(f.NameOf("100006"), "<Nicht gefunden>"); // Titel2's key is gone
    // Clear empties all three lists and restarts the counter, so the first key after it is 100001
    // again.
    f.Clear();
    EXPECT_EQ(f.Count(), 0);
    EXPECT_EQ(f.AddField("neu", ""), "100001");
}

TEST(FeldListe, LookupsAndValues)
{
    QTemporaryDir dir;
    TZKRegIniFile ini(dir.filePath("t.ini"));
    TFeldListe f(ini);
    // Unknown keys give the placeholder text for both value and name, and SetValue returns false
    // instead of adding a field.
    EXPECT_EQ(f.ValueOf("999"), "<Nicht gefunden>");
    EXPECT_EQ(f.NameOf("999"), "<Nicht gefunden>");
    EXPECT_FALSE(f.SetValue("999", "x"));
    EXPECT_TRUE(f.SetValue("100002", "120 min"));
    EXPECT_EQ(f.ValueOf("100002"), "120 min");
    EXPECT_EQ(f.NameOf("100002"), "Spieldauer1");

    // The three lists move together.
    ASSERT_TRUE(f.Exchange(0, 1));
    // After Exchange(0, 1) keys, names and values have moved together, so key 100002 still has its
    // name and the value set above.
    EXPECT_EQ(f.Keys().mid(0, 2), (QStringList{"100002", "100001"}));
    EXPECT_EQ(f.Names().mid(0, 2), (QStringList{"Spieldauer1", "Titel1"}));
    EXPECT_EQ(f.Values().mid(0, 2), (QStringList{"120 min", ""}));
    // Index 12 is one past the last of twelve fields, so Exchange fails; a negative index makes
    // Delete fail.
    EXPECT_FALSE(f.Exchange(0, 12));
    EXPECT_FALSE(f.Delete(-1));
    EXPECT_TRUE(f.Rename(0, "Laufzeit"));
    EXPECT_EQ(f.NameOf("100002"), "Laufzeit");

    // g reads the same ini and starts with the standard fields; after Clear and Assign it matches
    // f in all three lists and in the next key.
    TFeldListe g(ini);
    g.Clear();
    g.Assign(f);
    EXPECT_EQ(g.Keys(), f.Keys());
    EXPECT_EQ(g.Names(), f.Names());
    EXPECT_EQ(g.Values(), f.Values());
    EXPECT_EQ(g.NextKey(), f.NextKey());
}

TEST(FeldListe, StoredDefaults)
{
    QTemporaryDir dir;
    TZKRegIniFile ini(dir.filePath("t.ini"));
    // "Anzahl" = 3 with value "1" missing: the two names found, keys 100001, 100002.
    ini.WriteInteger("Felder", "Anzahl", 3);
    ini.WriteString("Felder", "0", "Album");
    ini.WriteString("Felder", "2", "Jahr");
    ini.WriteString("Felder", "3", "zu viel");
    ini.WriteString("Felder", "01", "keine Nummer");
    // Only the keys "0" to "2" are read for a count of 3: "3" lies beyond the count, "01" is none
    // of these keys, and the missing "1" is skipped, so the two names found get 100001 and 100002.
    TFeldListe f(ini);
    EXPECT_EQ(f.Names(), (QStringList{"Album", "Jahr"}));
    EXPECT_EQ(f.Keys(), (QStringList{"100001", "100002"}));

    // A field really named "sy96" is kept.
    ini.WriteString("Felder", "1", "sy96");
    // LoadDefaults reads the section again into the existing list; "1" is now present, so its name
    // takes its place between the other two.
    f.LoadDefaults(ini);
    EXPECT_EQ(f.Names(), (QStringList{"Album", "sy96", "Jahr"}));

    // "Anzahl" of 0 or less: the standard fields; a huge one costs nothing.
    ini.WriteInteger("Felder", "Anzahl", 0);
    f.LoadDefaults(ini);
    EXPECT_EQ(f.Names(), Standard());
    ini.WriteInteger("Felder", "Anzahl", 2147483647);
    f.LoadDefaults(ini);
    // With the count at the int maximum, the four stored names "0" to "3" are found, so "zu viel"
    // now counts as well.
    EXPECT_EQ(f.Count(), 4);
}

TEST(FeldListe, SaveDefaults)
{
    QTemporaryDir dir;
    TZKRegIniFile ini(dir.filePath("t.ini"));
    ini.WriteString("Felder", "7", "alt");
    ini.WriteBool("Felder", "NamenZeigen", true);
    TFeldListe f(ini);
    f.Clear();
    f.AddField("Interpret", "x");
    f.AddField("Titel", "y");
    f.SaveDefaults(ini);
    EXPECT_EQ(ini.ReadInteger("Felder", "Anzahl", -1), 2);
    EXPECT_EQ(ini.ReadString("Felder", "0", ""), "Interpret");
    EXPECT_EQ(ini.ReadString("Felder", "1", ""), "Titel");
    EXPECT_FALSE(ini.ValueExists("Felder", "7"));              // the section was erased
    EXPECT_TRUE(ini.ReadBool("Felder", "NamenZeigen", false)); // but this is not ours
    TFeldListe back(ini);
    EXPECT_EQ(back.Names(), (QStringList{"Interpret", "Titel"}));
    // SaveDefaults stores names and the count but no values, so the list read back has empty
    // values.
    EXPECT_EQ(back.Values(), (QStringList{"", ""}));
}

namespace {
// Acts as the edit dialog: it gets the copy and changes it by renaming the first field and adding
// one.
void RenameFirstAndAdd(TFeldListe &fields)
{
    fields.Rename(0, "umbenannt");
    fields.AddField("dazu", "");
}
} // namespace

TEST(FeldListe, EditFieldsWorksOnACopyAndTakesItBack)
{
    QTemporaryDir dir;
    TZKRegIniFile ini(dir.filePath("t.ini"));
    TFeldListe f(ini);
    f.SetValue("100001", "Wert");
    // The dialog function is a static setting of TFeldListe, so the previous one is kept and put
    // back for later tests.
    const auto previous = TFeldListe::EditDialog();
    TFeldListe::SetEditDialog(&RenameFirstAndAdd);
    EXPECT_TRUE(f.EditFields());
    TFeldListe::SetEditDialog(previous);
    EXPECT_EQ(f.NameOf("100001"), "umbenannt");
    EXPECT_EQ(f.ValueOf("100001"), "Wert");
    // The value set on the original is still there after the rename, and the added field gets
    // 100013, so the copy brings values and the key counter with it.
    EXPECT_EQ(f.NameOf("100013"), "dazu");

    // Without a dialog nothing changes, and the label still counts as modified.
    TFeldListe::SetEditDialog(nullptr);
    EXPECT_TRUE(f.EditFields());
    // Thirteen fields remain from the edit above.
    EXPECT_EQ(f.Count(), 13);
    TFeldListe::SetEditDialog(previous);
}
