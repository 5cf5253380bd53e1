/*
 * Checks TLocalizer apart from windows. It covers how GetText looks up a key, and how language
 * files are found, decoded and replaced. It covers the dump that "/RESWRITE" writes and the
 * maintenance modes that scramble and unscramble a file with numbered backups. It also covers
 * formatted texts and the German names given to Qt's keys and standard buttons. Most tests create
 * a ScopedLanguageFolder and write their files into it before constructing a TLocalizer, whose
 * constructor takes command-line words that choose its mode. The last test shows that Localizer()
 * returns the newest TLocalizer still alive.
 */
#include "LocalizerTestSupport.h"

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/Win1252.h"
#include "services/LanguageFile.h"
#include "services/TLocalizer.h"
#include "services/uLocalizeGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeySequence>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Localizer, LookupChain)
{
    ScopedLanguageFolder folder;
    TLocalizer loc;
    loc.RegisterDefault("IDS_TEST", "Deutsch");
    loc.RegisterDefault("IDS_ONLYDEFAULT", "nur Vorgabe");
    EXPECT_EQ(loc.GetText("IDS_TEST"), "Deutsch");
    // GetText reads only the [Default] section, so IDS_ONLYDEFAULT under [Other] is not found
    // there.
    loc.LoadLanguageBytes("[Default]\nIDS_TEST=English\nIDS_EMPTY=\n[Other]\nIDS_ONLYDEFAULT=elsewhere\n");
    EXPECT_EQ(loc.GetText("IDS_TEST"), "English");            // the language file first
    EXPECT_EQ(loc.GetText("IDS_ONLYDEFAULT"), "nur Vorgabe"); // then the default
    EXPECT_EQ(loc.GetText("IDS_EMPTY"), "");                  // an empty translation is one
    // A key with neither a translation nor a default gives this fixed text.
    EXPECT_EQ(loc.GetText("IDS_NOWHERE"), "kein Defaultwert definiert");
    // The sentinel is never shown, even when a file holds it.
    loc.LoadLanguageBytes("[Default]\nIDS_TEST=ZK2001 kein String\n");
    // The sentinel falls back to the registered default as if the key were absent.
    EXPECT_EQ(loc.GetText("IDS_TEST"), "Deutsch");
}

TEST(Localizer, RegisteringTwiceKeepsTheSecond)
{
    TLocalizer loc;
    loc.RegisterDefault("IDS_TWICE", "erster");
    loc.RegisterDefault("IDS_TWICE", "zweiter");
    EXPECT_EQ(loc.GetText("IDS_TWICE"), "zweiter");
    // Section defaults are kept apart from [Default], so GetText does not find "Prompt".
    loc.RegisterDefaultIn("TDlgX", "Prompt", "Frage");
    EXPECT_EQ(loc.GetTextIn("TDlgX", "Prompt"), "Frage");
    EXPECT_EQ(loc.GetText("Prompt"), "kein Defaultwert definiert");
}

TEST(Localizer, GlobalsAreRegistered)
{
    TLocalizer loc;
    // Every entry of LocalizeDefaults is registered by the constructor under its own section.
    for (const TLocalizeDefault &d : LocalizeDefaults())
        EXPECT_EQ(loc.GetTextIn(d.section, d.key), QString::fromUtf8(d.text)) << d.key;
    EXPECT_EQ(loc.GetText("IDS_UNDOANGLE"), "Winkel");
    EXPECT_EQ(loc.GetText("IDS_UNDOSIZE"), QString::fromUtf8("Größe"));
    EXPECT_EQ(loc.GetText("IDS_mbNoToAll"), QString::fromUtf8("N&ein für alle"));
}

TEST(Localizer, LineBreaksSurviveDumpAndReload)
{
    ScopedLanguageFolder folder;
    QTemporaryDir cwd;
    const QString oldCwd = QDir::currentPath();
    // The dump is written as "ravelin.txt" in the current directory, so the test runs from a
    // temporary one.
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    {
        // The inner scope destroys the dumping instance before the file is read and a second
        // TLocalizer is made.
        TLocalizer dump({"/RESWRITE"});
        ASSERT_TRUE(dump.DumpMode());
        dump.RegisterDefault("IDS_LINES", "eins\r\nzwei\ndrei");
        dump.CollectWindowText("TDlgX", "memo.Caption", "a\r\nb");
        EXPECT_EQ(dump.GetText("IDS_LINES"), "eins\r\nzwei\ndrei");
        ASSERT_TRUE(dump.WriteDump());
    }
    QDir::setCurrent(oldCwd);
    QFile f(cwd.filePath("ravelin.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Line breaks are encoded per character: "\r\n" becomes "#13##10#" and a lone "\n" becomes
    // "#10#".
    EXPECT_TRUE(bytes.contains("IDS_LINES=eins#13##10#zwei#10#drei\r\n"));
    EXPECT_TRUE(bytes.contains("[TDlgX]\r\nmemo.Caption=a#13##10#b\r\n"));
    // UTF-8, no byte-order mark.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // Registered defaults are dumped too, written as UTF-8.
    EXPECT_TRUE(bytes.contains(QString::fromUtf8("IDS_UNDOSIZE=Größe").toUtf8()));

    TLocalizer loc;
    loc.LoadLanguageBytes(bytes);
    EXPECT_EQ(loc.GetText("IDS_LINES"), "eins\r\nzwei\ndrei");
    // WindowText gives an empty optional for a missing key, hence the "?" fallback.
    EXPECT_EQ(loc.WindowText("TDlgX", "memo.Caption").value_or("?"), "a\r\nb");
}

TEST(Localizer, DumpThatCannotBeWrittenIsReported)
{
    ScopedScriptedUi ui;
    QTemporaryDir cwd;
    const QString oldCwd = QDir::currentPath();
    // A directory named "ravelin.txt" makes the write fail. The lowercase "/reswrite" shows the
    // switch is recognised regardless of case.
    ASSERT_TRUE(QDir(cwd.path()).mkdir("ravelin.txt")); // a folder in the way
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    TLocalizer dump({"/reswrite"});
    EXPECT_FALSE(dump.WriteDump());
    QDir::setCurrent(oldCwd);
    // ScopedScriptedUi captures the one error message instead of showing it.
    ASSERT_EQ(ui.ui.Messages().size(), 1);
    EXPECT_TRUE(ui.ui.Messages().first().contains("ravelin.txt"));
    EXPECT_TRUE(ui.ui.Messages().first().contains("konnte nicht geschrieben werden"));
}

TEST(Localizer, DumpModeLoadsNoLanguageFile)
{
    ScopedLanguageFolder folder;
    folder.Write("ravelin.deu", "[Default]\nIDS_UNDOSIZE=aus der Datei\n");
    TLocalizer normal;
    EXPECT_EQ(normal.GetText("IDS_UNDOSIZE"), "aus der Datei");
    EXPECT_EQ(normal.LanguageFileName(), folder.Path("ravelin.deu"));
    // Extra command-line words do not stop dump mode, which reads no file and keeps the built-in
    // German defaults.
    TLocalizer dump({"/RESWRITE", "weiteres"});
    EXPECT_EQ(dump.GetText("IDS_UNDOSIZE"), QString::fromUtf8("Größe"));
    // Exclusions keep a property out of the dump.
    dump.ExcludeProperty("TDlgX", "cbSize", "Items");
    dump.ExcludeProperty("TDlgX", "lblSep", "");
    EXPECT_TRUE(dump.IsExcluded("TDlgX", "cbSize", "Items"));
    EXPECT_FALSE(dump.IsExcluded("TDlgX", "cbSize", "Caption"));
    EXPECT_TRUE(dump.IsExcluded("TDlgX", "lblSep", "Caption"));
    // Switching languages is not for dump mode.
    dump.SetLanguage(1);
    EXPECT_EQ(dump.CurrentLanguage(), 0);
}

TEST(Localizer, MissingLanguageFileKeepsTheLanguage)
{
    ScopedLanguageFolder folder;
    folder.Write("ravelin_eng.lng", EnglishTestFile());
    TLocalizer loc;
    loc.SetLanguage(1);
    EXPECT_EQ(loc.CurrentLanguage(), 1);
    EXPECT_EQ(loc.LanguageFileName(), folder.Path("ravelin_eng.lng"));
    try {
        // Language 2 has no file, so the error names its code "fra".
        loc.SetLanguage(2);
        FAIL() << "no error";
    } catch (const ERavelinError &e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Die Sprache wird nicht unterstützt: fra"));
    }
    // A failed switch keeps both the current language and its loaded texts.
    EXPECT_EQ(loc.CurrentLanguage(), 1);
    EXPECT_EQ(loc.GetText("IDS_UNDOSIZE"), "Size");
    // Indices outside the known languages throw as well, and the language stays unchanged.
    EXPECT_THROW(loc.SetLanguage(9), ERavelinError);
    EXPECT_THROW(loc.SetLanguage(-1), ERavelinError);
    EXPECT_EQ(loc.CurrentLanguage(), 1);
}

TEST(Localizer, NoLanguageFileMessageIsTranslatedToo)
{
    ScopedLanguageFolder folder;
    folder.Write("ravelin_eng.lng", EnglishTestFile() + "[Localizer]\r\nNoLanguageFile=Not supported\r\n");
    TLocalizer loc;
    loc.SetLanguage(1);
    try {
        // The message text is read from the [Localizer] section of the loaded file, with ": " and
        // the code appended.
        loc.SetLanguage(8);
        FAIL() << "no error";
    } catch (const ERavelinError &e) {
        EXPECT_EQ(e.Message(), "Not supported: cze");
    }
}

TEST(Localizer, GermanAlwaysComesBack)
{
    ScopedLanguageFolder folder;
    folder.Write("ravelin_eng.lng", EnglishTestFile());
    TLocalizer loc;
    loc.SetLanguage(1);
    EXPECT_EQ(loc.GetText("IDS_UNDOSIZE"), "Size");
    // No German files at all: the defaults.
    loc.SetLanguage(0);
    EXPECT_EQ(loc.CurrentLanguage(), 0);
    EXPECT_EQ(loc.GetText("IDS_UNDOSIZE"), QString::fromUtf8("Größe"));
    EXPECT_EQ(loc.LanguageFileName(), "");
    // The base file.
    folder.Write("ravelin.deu", "[Default]\nIDS_UNDOSIZE=Basis\n");
    loc.SetLanguage(1);
    loc.SetLanguage(0);
    EXPECT_EQ(loc.GetText("IDS_UNDOSIZE"), "Basis");
    // "ravelin_deu.lng" before the base file.
    folder.Write("ravelin_deu.lng", "[Default]\nIDS_UNDOSIZE=Eigene\n");
    // Setting 0 while 0 is current still reloads, so the newly written file is picked up.
    loc.SetLanguage(0);
    EXPECT_EQ(loc.GetText("IDS_UNDOSIZE"), "Eigene");
    EXPECT_EQ(loc.LanguageFileName(), folder.Path("ravelin_deu.lng"));
}

TEST(Localizer, ScrambledAndWindows1252Files)
{
    ScopedLanguageFolder folder;
    // Windows-1252: "ä" is one byte 0xE4.
    folder.Write("ravelin_ita.lng", "[Default]\r\nIDS_UNDOSIZE=Gr\xE4\xDF"
                                    "e\r\n");
    // A scrambled file is recognised by its header and unscrambled before decoding.
    folder.Write("ravelin_spa.lng",
                 LanguageFile::Scramble(QString::fromUtf8("[Default]\r\nIDS_UNDOSIZE=Tamaño\r\n").toUtf8()));
    TLocalizer loc;
    loc.SetLanguage(3);
    EXPECT_EQ(loc.GetText("IDS_UNDOSIZE"), QString::fromUtf8("Gräße"));
    loc.SetLanguage(4);
    EXPECT_EQ(loc.GetText("IDS_UNDOSIZE"), QString::fromUtf8("Tamaño"));
}

TEST(Localizer, FormatText)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TLocalizer loc;
    loc.RegisterDefault("IDS_FMT", "%s: %.1f mm, %d Stück");
    EXPECT_EQ(loc.FormatText("IDS_FMT", {"Breite", 12.25, 3}), QString::fromUtf8("Breite: 12,3 mm, 3 Stück"));
    // A format that does not fit its arguments: the unformatted text.
    EXPECT_EQ(loc.FormatText("IDS_FMT", {"Breite", 3, 12.25}), QString::fromUtf8("%s: %.1f mm, %d Stück"));
    EXPECT_EQ(loc.FormatText("IDS_FMT", {}), QString::fromUtf8("%s: %.1f mm, %d Stück"));
    loc.LoadLanguageBytes("[Default]\nIDS_FMT=%n %s %999999999d\n");
    // A width above the formatter's limit also falls back to the raw text.
    EXPECT_EQ(loc.FormatText("IDS_FMT", {"x"}), "%n %s %999999999d");
    // Resets the default locale that this test changed without a ScopedLocale, so later tests see
    // the C locale.
    QLocale::setDefault(QLocale::c());
}

TEST(Localizer, LanguageNames)
{
    EXPECT_EQ(TLocalizer::LanguageCode(0), "deu");
    EXPECT_EQ(TLocalizer::LanguageCode(7), "ung");
    EXPECT_EQ(TLocalizer::LanguageCode(8), "cze");
    EXPECT_EQ(TLocalizer::LanguageCaption(2), QString::fromUtf8("Französisch"));
    EXPECT_EQ(TLocalizer::LanguageCaption(5), "Portugisisch");
    ScopedLanguageFolder folder;
    EXPECT_EQ(TLocalizer::LanguageFilePath(3), folder.Path("ravelin_ita.lng"));
    EXPECT_EQ(TLocalizer::BaseFilePath(), folder.Path("ravelin.deu"));
}

TEST(Localizer, Glyphs)
{
    TLocalizer loc;
    for (auto which :
         {TLocalizer::StyleGlyph::Bold, TLocalizer::StyleGlyph::Italic, TLocalizer::StyleGlyph::Underline}) {
        // Each glyph must be a 16×16 image with at least 21 dark pixels and more than 100 fully
        // transparent ones.
        const QImage g = loc.Glyph(which);
        ASSERT_EQ(g.size(), QSize(16, 16));
        int black = 0, clear = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb p = g.pixel(x, y);
                if (qAlpha(p) == 0)
                    ++clear;
                else if (qGray(p) < 64)
                    ++black;
            }
        EXPECT_GT(black, 20);
        EXPECT_GT(clear, 100);
    }
    // Three different glyphs.
    EXPECT_NE(loc.Glyph(TLocalizer::StyleGlyph::Bold), loc.Glyph(TLocalizer::StyleGlyph::Italic));
    EXPECT_NE(loc.Glyph(TLocalizer::StyleGlyph::Italic), loc.Glyph(TLocalizer::StyleGlyph::Underline));
}

TEST(Localizer, KeyNamesInShortcuts)
{
    ScopedLanguageFolder folder;
    folder.Write("ravelin_eng.lng", EnglishTestFile());
    TLocalizer loc;
    const QKeySequence keys(Qt::CTRL | Qt::SHIFT | Qt::Key_PageUp);
    // Once a TLocalizer exists, native key names follow the current language: German by default,
    // English after SetLanguage(1).
    EXPECT_EQ(keys.toString(QKeySequence::NativeText), "Strg+Umsch+BildAuf");
    EXPECT_EQ(QKeySequence(Qt::ALT | Qt::Key_Delete).toString(QKeySequence::NativeText), "Alt+Entf");
    EXPECT_EQ(QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText), "Enter");
    EXPECT_EQ(QKeySequence(Qt::Key_Up).toString(QKeySequence::NativeText), "Nach oben");
    // The portable form (files, settings) stays Qt's.
    EXPECT_EQ(keys.toString(QKeySequence::PortableText), "Ctrl+Shift+PgUp");
    loc.SetLanguage(1);
    EXPECT_EQ(keys.toString(QKeySequence::NativeText), "Ctrl+Shift+PgUp");
    loc.SetLanguage(0);
    EXPECT_EQ(keys.toString(QKeySequence::NativeText), "Strg+Umsch+BildAuf");
    // Standard dialog buttons of Qt.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Ja");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Something else"), "Something else");
}

TEST(Localizer, EncryptThenDecryptGivesTheFileBack)
{
    ScopedScriptedUi ui;
    QTemporaryDir dir;
    const QString path = dir.filePath("ravelin_pol.lng");
    const QByteArray original = QString::fromUtf8("[Default]\r\nIDS_UNDOSIZE=Rozmiar ąę\r\n").toUtf8();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    // The path follows the "/RESENCRYPT:" prefix; the decrypt switch is also accepted in
    // lowercase.
    TLocalizer enc({"/RESENCRYPT:" + path});
    EXPECT_EQ(enc.Mode(), TLocalizer::StartMode::Encrypt);
    EXPECT_EQ(enc.MaintenancePath(), path);
    QString error;
    ASSERT_TRUE(enc.RunMaintenance(error)) << qPrintable(error);
    QFile scrambled(path);
    ASSERT_TRUE(scrambled.open(QIODevice::ReadOnly));
    EXPECT_TRUE(LanguageFile::IsScrambled(scrambled.readAll()));
    scrambled.close();
    // Encrypting first saves the original to the backup numbered 001; decrypting then adds 002.
    QFile backup1(dir.filePath("ravelin_pol.001"));
    ASSERT_TRUE(backup1.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup1.readAll(), original);

    TLocalizer dec({"/resdecrypt:" + path});
    EXPECT_EQ(dec.Mode(), TLocalizer::StartMode::Decrypt);
    ASSERT_TRUE(dec.RunMaintenance(error)) << qPrintable(error);
    QFile plain(path);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(plain.readAll(), original);
    EXPECT_TRUE(QFile::exists(dir.filePath("ravelin_pol.002")));

    // Decrypting a plain file changes nothing.
    EXPECT_FALSE(dec.DecryptFile(path, error));
    EXPECT_EQ(error, QString::fromUtf8("Datei war nicht richtig verschlüsselt"));
    EXPECT_FALSE(QFile::exists(dir.filePath("ravelin_pol.003")));
}

TEST(Localizer, MaintenanceFailures)
{
    TLocalizer loc;
    QTemporaryDir dir;
    QString error;
    const QString missing = dir.filePath("fehlt.lng");
    EXPECT_FALSE(loc.EncryptFile(missing, error));
    // The message text is compared exactly as the program produces it.
    EXPECT_EQ(error, QString::fromUtf8("Die zu verschlüsselnde Sprachdatei %1 exisitert nicht").arg(missing));
    EXPECT_FALSE(loc.DecryptFile(missing, error));
    EXPECT_TRUE(error.contains("exisitert nicht"));

    // No free backup name: a message, and the file is not touched.
    const QString path = dir.filePath("voll.lng");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Default]\nX=1\n");
    }
    // Backup names run from ".001" to ".999"; when all of them exist, no backup name is found and
    // the file is left alone.
    for (int n = 1; n <= 999; ++n) {
        QFile f(dir.filePath(QString::asprintf("voll.%.3d", n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(TLocalizer::FreeBackupName(path), "");
    EXPECT_FALSE(loc.EncryptFile(path, error));
    EXPECT_TRUE(error.contains("kein Sicherungsname")) << qPrintable(error);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[Default]\nX=1\n");
    QFile::remove(dir.filePath("voll.500"));
    // Freeing any one number makes it the name returned.
    EXPECT_EQ(TLocalizer::FreeBackupName(path), dir.filePath("voll.500"));
}

TEST(Localizer, CurrentInstanceIsTheLatest)
{
    // A TLocalizer registers itself as current when it is constructed, and destroying it makes the
    // previous one current again.
    TLocalizer &before = Localizer();
    {
        TLocalizer inner;
        EXPECT_EQ(&Localizer(), &inner);
    }
    EXPECT_EQ(&Localizer(), &before);
}
