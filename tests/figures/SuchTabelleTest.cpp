/*
 * Exercises a lookup table of placeholder values keyed case-insensitively and stored upper case.
 * It is preset with three date forms of the given day, a running number LFDNR starting at "1" and
 * a total GESNR of "##". Substitute replaces each {name} with its value in a single pass, leaving
 * unknown names, empty braces and unclosed braces as written. Increment advances numeric entries
 * only, ResetCounters restores both counters, and Assign copies keys and values in order.
 */
#include "figures/TSuchTabelle.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {
// A fixed day keeps the expected date strings stable.
const QDate Day(2024, 3, 5);
}

TEST(SuchTabelle, InitialEntries)
{
    // The German locale is in force only while the table is built, and the long form still shows
    // the German month afterwards.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TSuchTabelle t(Day);
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(t.Keys(), (QStringList{"DATUM", "DATUMKURZ", "DATUMLANG", "LFDNR", "GESNR"}));
    QString v;
    ASSERT_TRUE(t.Lookup("Datum", v));
    EXPECT_EQ(v, "05.03.24");
    ASSERT_TRUE(t.Lookup("datumkurz", v));
    EXPECT_EQ(v, "05.03.24");
    ASSERT_TRUE(t.Lookup("DatumLang", v));
    EXPECT_EQ(v, QString::fromUtf8("05. März 2024"));
    ASSERT_TRUE(t.Lookup("lfdNr", v));
    EXPECT_EQ(v, "1");
    ASSERT_TRUE(t.Lookup("GesNr", v));
    EXPECT_EQ(v, "##");
    EXPECT_FALSE(t.Lookup("fehlt", v));
}

TEST(SuchTabelle, SubstituteTable)
{
    TSuchTabelle t(Day);
    t.SetValue("Titel", "Sommer");
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"{Datum}", "05.03.24"},
        {"{datum}", "05.03.24"}, // any case
        {"Am {Datum}, Nr. {lfdNr}/{GesNr}", "Am 05.03.24, Nr. 1/##"},
        {"{ Datum }", "{ Datum }"}, // blanks stay part of the name
        {"{Unbekannt}", "{Unbekannt}"},
        {"offen {Datum", "offen {Datum"}, // no closing brace
        {"{Titel} {Datum", "Sommer {Datum"},
        {"{}", "{}"},
        {"{{Titel}}", "{{Titel}}"}, // the name is "{Titel"
        {"a}b{Titel}c", "a}bSommerc"},
        {"", ""},
        {"ohne Platzhalter", "ohne Platzhalter"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(t.Substitute(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
    // Values are not searched again.
    t.SetValue("Schleife", "{Schleife}");
    EXPECT_EQ(t.Substitute("{Schleife}"), "{Schleife}");
}

TEST(SuchTabelle, CountersWhilePrinting)
{
    TSuchTabelle t(Day);
    // Increment leaves a value that is not a number as it is.
    t.Increment("GesNr"); // "##" is no number: unchanged
    QString v;
    t.Lookup("GesNr", v);
    EXPECT_EQ(v, "##");
    t.SetValue("GesNr", "3");
    for (int copy = 1; copy <= 3; ++copy) {
        EXPECT_EQ(t.Substitute("{lfdNr} von {GesNr}"), QString("%1 von 3").arg(copy));
        t.Increment("lfdNr");
    }
    // Reset puts LFDNR back to 1 and GESNR back to "##".
    t.ResetCounters();
    EXPECT_EQ(t.Substitute("{lfdNr} von {GesNr}"), "1 von ##");
    // An unknown key adds no entry; the count stays at the five presets.
    t.Increment("fehlt");
    EXPECT_EQ(t.Count(), 5);
    t.SetValue("n", "2147483647");
    // Key "N" matches entry "n"; at the largest 32-bit value the increment leaves the value
    // unchanged instead of wrapping.
    t.Increment("N");
    t.Lookup("n", v);
    EXPECT_EQ(v, "2147483647");
}

TEST(SuchTabelle, SetValueAndAssign)
{
    TSuchTabelle t(Day);
    // Setting an existing key in another case overwrites it and adds nothing; new keys are
    // appended in upper case.
    t.SetValue("datum", "heute");
    EXPECT_EQ(t.Count(), 5);
    t.SetValue("Neu", "x");
    EXPECT_EQ(t.Keys().last(), "NEU");
    TSuchTabelle u(QDate(2000, 1, 1));
    u.Assign(t);
    EXPECT_EQ(u.Keys(), t.Keys());
    EXPECT_EQ(u.Values(), t.Values());
}
