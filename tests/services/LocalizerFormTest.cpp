/*
 * Checks how TLocalizer handles whole windows. In dump mode it collects the named controls' texts
 * into a language table. With a language file loaded it sets them by "object.Property" keys, in a
 * section named after the form class. Snapshot reads the visible text of each named child, so a
 * window can be compared before, during and after a language switch. EnglishForms is the English
 * file for TDlgTest and its nested form. Tests write it into a ScopedLanguageFolder before
 * constructing the TLocalizer and the window, and switch language before or after the window
 * exists.
 */
#include "LocalizerTestSupport.h"
#include "TestForms.h"

#include "TestSupport.h"
#include "figures/TFeldListe.h"
#include "figures/dialogs/TDlgVideoFelder.h"
#include "services/dialogs/uZKDialogs.h"

#include <QApplication>
#include <QTabBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

namespace {

// Every text of a window, to compare before and after.
std::map<QString, QString> Snapshot(QWidget *form)
{
    // Keyed by object name, so two children with one name share an entry and the last one found
    // wins; "window" holds the title.
    std::map<QString, QString> out;
    out["window"] = form->windowTitle();
    for (QObject *o : form->findChildren<QObject *>()) {
        const QString n = o->objectName();
        if (n.isEmpty())
            continue;
        // QAction is tested before the widget types, and a check box or tool button falls under
        // QAbstractButton, so its tool tip is compared too.
        if (auto *a = qobject_cast<QAction *>(o))
            out[n] = a->text() + "|" + a->toolTip() + "|" + a->statusTip();
        else if (auto *b = qobject_cast<QAbstractButton *>(o))
            out[n] = b->text() + "|" + b->toolTip();
        else if (auto *l = qobject_cast<QLabel *>(o))
            out[n] = l->text();
        else if (auto *g = qobject_cast<QGroupBox *>(o))
            out[n] = g->title();
        else if (auto *e = qobject_cast<QLineEdit *>(o))
            out[n] = e->text();
        else if (auto *m = qobject_cast<QMenu *>(o))
            out[n] = m->title();
        else if (auto *c = qobject_cast<QComboBox *>(o)) {
            QStringList items;
            for (int i = 0; i < c->count(); ++i)
                items << c->itemText(i);
            // Records the items and the selection together, e.g. "one,two,three,four,five@1".
            out[n] = items.join(",") + "@" + QString::number(c->currentIndex());
        } else if (auto *lw = qobject_cast<QListWidget *>(o)) {
            QStringList items;
            for (int i = 0; i < lw->count(); ++i)
                items << lw->item(i)->text();
            out[n] = items.join(",");
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(o))
            out[n] = p->toPlainText();
        else if (auto *t = qobject_cast<QTabWidget *>(o))
            out[n] = t->tabText(0) + "," + t->tabText(1);
    }
    return out;
}

// List entries are keyed ItemsN, LinesN and TabsN. "#13##10#" stands for a line break and is read
// back as "\r\n". A Hint splits at "|" into tool tip and status tip. lblInnen appears under both
// sections, so the nested form is shown to read only its own section.
const QByteArray EnglishForms = "[TDlgTest]\r\n"
                                "DlgTest.Caption=Test window\r\n"
                                "lblName.Caption=Name:#13##10#(first)\r\n"
                                "btnOk.Caption=&Apply\r\n"
                                "btnOk.Hint=Applies the values|Applies all values\r\n"
                                "gbGroup.Caption=Group\r\n"
                                "cbCheck.Caption=Tick\r\n"
                                "edText.Text=Default\r\n"
                                "cbItems.Items0=one\r\n"
                                "cbItems.Items1=two\r\n"
                                "cbItems.Items2=three\r\n"
                                "cbItems.Items3=four\r\n"
                                "cbItems.Items4=five\r\n"
                                "lbList.Items0=red\r\n"
                                "meLines.Lines0=Line 1\r\n"
                                "meLines.Lines1=Line 2\r\n"
                                "meLines.Lines2=Line 3\r\n"
                                "tabs.Tabs0=Page 1\r\n"
                                "tabs.Tabs1=Page 2\r\n"
                                "tabs.Tabs2=Page 3\r\n"
                                "actNeu.Caption=&New\r\n"
                                "actNeu.Hint=New document\r\n"
                                "mnuDatei.Caption=&File\r\n"
                                "lblInnen.Caption=not mine\r\n"
                                "\r\n"
                                "[TNestedTestForm]\r\n"
                                "lblInnen.Caption=inside\r\n";

} // namespace

// "/RESWRITE" starts dump mode. The exclusions are made before the form is built, because the
// table is read straight after construction with no further call. An empty property name excludes
// every property of that object.
TEST(LocalizerForm, DumpCollectsEveryNamedText)
{
    ScopedLanguageFolder folder;
    TLocalizer dump({"/RESWRITE"});
    dump.ExcludeProperty("TDlgTest", "lblComposed", "Caption");
    dump.ExcludeProperty("TDlgTest", "lbList", "");
    TDlgTest form;
    const TMyMemIniFile &t = dump.LanguageTable();
    const QStringList expected = {
        "DlgTest.Caption=Testfenster", "lblName.Caption=Name:",
        "btnOk.Caption=&Übernehmen",   QString::fromUtf8("btnOk.Hint=Übernimmt die Werte"),
        "gbGroup.Caption=Gruppe",      "cbCheck.Caption=Ankreuzen",
        "edText.Text=Vorgabe",         "cbItems.Items0=eins",
        "cbItems.Items1=zwei",         "cbItems.Items2=drei",
        "meLines.Lines0=Zeile 1",      "meLines.Lines1=Zeile 2",
        "tabs.Tabs0=Seite 1",          "tabs.Tabs1=Seite 2",
        "actNeu.Caption=&Neu",         "mnuDatei.Caption=&Datei",
    };
    QStringList lines = t.ReadSectionValues("TDlgTest");
    for (const QString &e : expected)
        EXPECT_TRUE(lines.contains(e)) << qPrintable(e);
    // Not dumped: unnamed controls, blank texts, exclusions, Qt's own
    // children, a tool tip an action only borrows from its text.
    for (const QString &line : lines) {
        EXPECT_FALSE(line.startsWith("lblLeer.")) << qPrintable(line);
        EXPECT_FALSE(line.startsWith("lblComposed.")) << qPrintable(line);
        EXPECT_FALSE(line.startsWith("lbList.")) << qPrintable(line);
        EXPECT_FALSE(line.startsWith("qt_")) << qPrintable(line);
        EXPECT_FALSE(line.startsWith("actNeu.Hint")) << qPrintable(line);
        EXPECT_FALSE(line.contains("ohne Namen")) << qPrintable(line);
    }
    // Equal counts prove that nothing beyond the expected lines, German texts only, was dumped.
    EXPECT_EQ(lines.size(), expected.size()) << qPrintable(lines.join("\n"));
    // The inner form in its own section.
    EXPECT_EQ(t.ReadSectionValues("TNestedTestForm"), QStringList{"lblInnen.Caption=innen"});
}

// The language is set before the form exists, so the form is translated while it is constructed.
TEST(LocalizerForm, TranslatesByTheKeyScheme)
{
    ScopedLanguageFolder folder;
    folder.Write("ravelin_eng.lng", EnglishForms);
    TLocalizer loc;
    loc.SetLanguage(1);
    TDlgTest form;
    EXPECT_EQ(form.windowTitle(), "Test window");
    // The "#13##10#" in the file becomes CR LF in the label.
    EXPECT_EQ(form.lblName->text(), "Name:\r\n(first)");
    EXPECT_EQ(form.btnOk->text(), "&Apply");
    EXPECT_EQ(form.btnOk->toolTip(), "Applies the values");
    EXPECT_EQ(form.btnOk->statusTip(), "Applies all values");
    EXPECT_EQ(form.gbGroup->title(), "Group");
    EXPECT_EQ(form.cbCheck->text(), "Tick");
    EXPECT_EQ(form.edText->text(), "Default");
    EXPECT_EQ(form.actNeu->text(), "&New");
    EXPECT_EQ(form.actNeu->toolTip(), "New document");
    EXPECT_EQ(form.mnuDatei->title(), "&File");
    EXPECT_EQ(form.tabs->tabText(0), "Page 1");
    EXPECT_EQ(form.tabs->count(), 2); // tabs carry pages: none are added
    EXPECT_EQ(form.meLines->toPlainText(), "Line 1\nLine 2\nLine 3");
    EXPECT_EQ(form.nested->label->text(), "inside"); // its own section
    // The composed text is built by the form from its translated title, and localizeCalls shows
    // that the form's own hook ran.
    EXPECT_EQ(form.composed->text(), "[Test window]");
    EXPECT_GE(form.localizeCalls, 1);
}

TEST(LocalizerForm, StringListRules)
{
    ScopedLanguageFolder folder;
    folder.Write("ravelin_eng.lng", EnglishForms);
    TLocalizer loc;
    loc.SetLanguage(1);
    TDlgTest form;
    // Three items and keys for items 0 ... 4: five items; the current item stays.
    ASSERT_EQ(form.cbItems->count(), 5);
    EXPECT_EQ(form.cbItems->itemText(0), "one");
    EXPECT_EQ(form.cbItems->itemText(4), "five");
    EXPECT_EQ(form.cbItems->currentIndex(), 1);
    // Two items and a key for item 0 only: item 1 keeps its text.
    ASSERT_EQ(form.lbList->count(), 2);
    EXPECT_EQ(form.lbList->item(0)->text(), "red");
    // An item with no key keeps the text the form gave it.
    EXPECT_EQ(form.lbList->item(1)->text(), QString::fromUtf8("grün"));
}

TEST(LocalizerForm, EnglishThenGermanRestoresEveryText)
{
    ScopedLanguageFolder folder;
    folder.Write("ravelin_eng.lng", EnglishForms);
    TLocalizer loc;
    // No language is set yet, so the snapshot taken after show() holds the German texts.
    TDlgTest form;
    form.show();
    const auto german = Snapshot(&form);
    const int calls = form.localizeCalls;

    loc.SetLanguage(1); // reaches the open window through the hook
    const auto english = Snapshot(&form);
    EXPECT_EQ(english.at("window"), "Test window");
    EXPECT_EQ(english.at("cbItems"), "one,two,three,four,five@1");
    EXPECT_GT(form.localizeCalls, calls);
    int changed = 0;
    for (const auto &[name, text] : german)
        changed += english.at(name) != text;
    // At least twelve named texts must differ from German, so a switch that changes only the title
    // fails.
    EXPECT_GE(changed, 12);

    loc.SetLanguage(0);
    // Switching back restores every text, including the combo box, which returns from five items
    // to its original three with index 1.
    EXPECT_EQ(Snapshot(&form), german);

    // A text the program changed while English is shown is its own, and stays.
    loc.SetLanguage(1);
    // Set while English is shown, so TLocalizer must not overwrite this text with the German one
    // it saved, while the other controls are still restored.
    form.edText->setText("vom Programm");
    loc.SetLanguage(0);
    EXPECT_EQ(form.edText->text(), "vom Programm");
    EXPECT_EQ(form.btnOk->text(), QString::fromUtf8("&Übernehmen"));
}

TEST(LocalizerForm, OpenDialogAndMessageBoxesTurnEnglishAndBack)
{
    ScopedLanguageFolder folder;
    // Uses the shipped English language file rather than a test fixture.
    QFile eng(QDir::cleanPath(RAVELIN_TEST_DATA "/../../data/ravelin_eng.lng"));
    ASSERT_TRUE(eng.open(QIODevice::ReadOnly));
    folder.Write("ravelin_eng.lng", eng.readAll());
    TLocalizer loc;
    TFeldListe fields;
    fields.StandardFields();
    TDlgVideoFelder dialog(fields);
    dialog.show();
    // A message box built before the switch shows German titles and buttons.
    TMessageForm box("Frage?", TMsgDlgType::Confirmation, mbYes | mbNo | mbCancel);
    box.show();
    EXPECT_EQ(dialog.windowTitle(), "Felder bearbeiten");
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("Bestätigung"));
    EXPECT_EQ(box.Button(mbNo)->text(), "&Nein");

    loc.SetLanguage(1);
    EXPECT_EQ(dialog.windowTitle(), "Edit fields");
    EXPECT_EQ(dialog.NewButton()->text(), "&New");
    EXPECT_EQ(dialog.StandardCheck()->text(), "use as default for new labels");
    EXPECT_EQ(dialog.UpButton()->toolTip(), "Move field up");
    EXPECT_EQ(dialog.FieldList()->item(0)->text(), "Titel1"); // field names are data
    EXPECT_EQ(box.windowTitle(), "Confirm");
    EXPECT_EQ(box.Button(mbYes)->text(), "&Yes");
    EXPECT_EQ(box.Button(mbNo)->text(), "&No");
    EXPECT_EQ(box.Button(mbCancel)->text(), "Cancel");
    // A box created after the switch is English from its construction.
    TMessageForm later("Info", TMsgDlgType::Information, mbOK);
    EXPECT_EQ(later.windowTitle(), "Information");

    loc.SetLanguage(0);
    EXPECT_EQ(dialog.windowTitle(), "Felder bearbeiten");
    EXPECT_EQ(dialog.NewButton()->text(), "&Neu");
    EXPECT_EQ(dialog.StandardCheck()->text(), QString::fromUtf8("als Standard für neue Etiketten verwenden"));
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("Bestätigung"));
    EXPECT_EQ(box.Button(mbYes)->text(), "&Ja");
}
