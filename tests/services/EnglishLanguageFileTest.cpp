// The rule every change is held to: each key the program registers, and each
// text of each localised window, has its English text in
// data/ravelin_eng.lng, and that file holds nothing else.
#include "LocalizerTestSupport.h"

#include "editor/uLocalizeForms.h"
#include "figures/TFeldListe.h"
#include "services/LanguageFile.h"
#include "services/dialogs/TLocalizerForm.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The path is relative to the test data folder. An unreadable file gives an empty array, on which
// the first two tests stop.
QByteArray EnglishFileBytes()
{
    QFile f(QDir::cleanPath(RAVELIN_TEST_DATA "/../../data/ravelin_eng.lng"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A set ignores order, and a key listed twice in one section counts once.
QSet<QString> Keys(const TMyMemIniFile &ini, const QString &section)
{
    QSet<QString> out;
    for (const QString &k : ini.ReadSection(section))
        out.insert(k);
    return out;
}

// Sorting gives failure messages a stable order, and comparing against an empty list prints the
// keys that differ.
QStringList Sorted(const QSet<QString> &set)
{
    QStringList l(set.begin(), set.end());
    l.sort();
    return l;
}

} // namespace

TEST(EnglishLanguageFile, DefaultKeysMatchBothWays)
{
    const QByteArray bytes = EnglishFileBytes();
    ASSERT_FALSE(bytes.isEmpty());
    TLocalizer loc;
    TMyMemIniFile eng;
    // DecodeText turns the file's bytes into text, which the ini reader then loads as UTF-8.
    eng.LoadFromStream(LanguageFile::DecodeText(bytes).toUtf8());
    const QSet<QString> registered = Keys(loc.DefaultsTable(), "Default");
    const QSet<QString> english = Keys(eng, "Default");
    // Each difference is checked separately so the message says which side lacks the keys.
    EXPECT_EQ(Sorted(registered - english), QStringList()) << "registered keys without English text";
    EXPECT_EQ(Sorted(english - registered), QStringList()) << "English texts of keys nobody registers";
}

TEST(EnglishLanguageFile, EverySectionMatchesTheDumpBothWays)
{
    const QByteArray bytes = EnglishFileBytes();
    ASSERT_FALSE(bytes.isEmpty());
    ScopedLanguageFolder folder;
    // The dump of every registered default and every localised window.
    TLocalizer dump({"/RESWRITE"});
    // The edit dialog set before InstallLocalizedForms is put back afterwards, so later code sees
    // the same one.
    const auto editDialog = TFeldListe::EditDialog();
    InstallLocalizedForms();
    TFeldListe::SetEditDialog(editDialog);
    ASSERT_FALSE(LocalizedForms().empty());
    CollectAllLocalizedForms();
    const TMyMemIniFile all = dump.DumpContents();
    TMyMemIniFile eng;
    eng.LoadFromStream(LanguageFile::DecodeText(bytes).toUtf8());

    // The union of both files' sections means a section present on one side only is still
    // compared, all of its keys showing up in one difference.
    QSet<QString> sections;
    for (const QString &s : all.ReadSections())
        sections.insert(s);
    for (const QString &s : eng.ReadSections())
        sections.insert(s);
    for (const QString &section : sections) {
        const QSet<QString> dumped = Keys(all, section);
        const QSet<QString> english = Keys(eng, section);
        EXPECT_EQ(Sorted(dumped - english), QStringList()) << qPrintable(section) << ": without English text";
        EXPECT_EQ(Sorted(english - dumped), QStringList()) << qPrintable(section) << ": English only";
    }
    // Every English text is a text: none is left empty by mistake.
    for (const QString &section : eng.ReadSections())
        for (const QString &line : eng.ReadSectionValues(section))
            EXPECT_FALSE(line.endsWith('=')) << qPrintable(section) << ": " << qPrintable(line);
}

TEST(EnglishLanguageFile, IsUtf8AndLoadsAsLanguageOne)
{
    const QByteArray bytes = EnglishFileBytes();
    EXPECT_FALSE(LanguageFile::IsScrambled(bytes));
    // Decoding and re-encoding gives back the same bytes only when the file is valid UTF-8.
    EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes);
    ScopedLanguageFolder folder;
    folder.Write("ravelin_eng.lng", bytes);
    TLocalizer loc;
    // Language 1 is expected to read the ravelin_eng.lng written just above. One lookup checks the
    // Default table, the other a named section.
    loc.SetLanguage(1);
    EXPECT_EQ(loc.GetText("IDS_UNDOSIZE"), "Size");
    EXPECT_EQ(loc.GetTextIn("Localizer", "NoLanguageFile"), "This language is not supported");
}
