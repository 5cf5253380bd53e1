// "Felder bearbeiten" offscreen, driven with mouse and key events as a user
// would, the questions answered from a script.
#include "TestSupport.h"
#include "figures/TFeldListe.h"
#include "figures/dialogs/TDlgVideoFelder.h"
#include "services/TZKRegIniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Sends a press and a release at the widget's centre through sendEvent, so the widget handles them
// at once and no window system is needed; the release carries NoButton in its buttons state,
// because after a release no button is held.
void Click(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF pos = QRectF(w->rect()).center();
    const QPointF global = w->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, button, button, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Replays the event sequence of a real double-click (press, release, double-click, release) on the
// list's viewport, which is the widget that gets an item view's mouse input, at the centre of the
// given row's rectangle.
void DoubleClickRow(QListWidget *list, int row)
{
    QWidget *viewport = list->viewport();
    const QPointF pos = QRectF(list->visualItemRect(list->item(row))).center();
    const QPointF global = viewport->mapToGlobal(pos);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // Only the release events report no button held; press and double-click report the left
        // button down.
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, pos, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &e);
    }
}

// The item texts from top to bottom, in the form the tests compare with the field list's Names().
QStringList Rows(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Each test starts from the standard twelve fields and an empty "Felder" section of the settings;
// TearDown erases that section again, so defaults saved through the check box in one test cannot
// reach the next. ui holds the answers queued for the dialogs' questions.
class VideoFelder : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings().EraseSection("Felder");
        // Runs after the erase and resets the member list, whatever it read when it was
        // constructed, so that every test sees the same twelve keys, 100001 to 100012.
        fields.StandardFields();
    }
    void TearDown() override { Settings().EraseSection("Felder"); }

    ScopedScriptedUi ui;
    TFeldListe fields;
};

} // namespace

TEST_F(VideoFelder, ShowsTheNamesWithTheFirstSelected)
{
    TDlgVideoFelder dlg(fields);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Felder bearbeiten");
    EXPECT_EQ(Rows(dlg.FieldList()), fields.Names());
    EXPECT_EQ(dlg.FieldList()->currentRow(), 0);
    // Row 0 is selected, so Up has nowhere to go and must be disabled while Down is enabled.
    EXPECT_FALSE(dlg.UpButton()->isEnabled());
    EXPECT_TRUE(dlg.DownButton()->isEnabled());
    const QImage shot = dlg.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // A screenshot is written only when the environment variable names a directory.
    if (qEnvironmentVariableIsSet("RAVELIN_SCREENSHOTS"))
        shot.save(qEnvironmentVariable("RAVELIN_SCREENSHOTS") + "/felder_bearbeiten.png");

    TFeldListe empty;
    // Cleared explicitly, because a default-constructed list is not necessarily empty: fresh at
    // the end of the defaults test picks up saved names.
    empty.Clear();
    TDlgVideoFelder none(empty);
    EXPECT_EQ(none.FieldList()->count(), 0);
    EXPECT_FALSE(none.RenameButton()->isEnabled());
    EXPECT_FALSE(none.DeleteButton()->isEnabled());
}

TEST_F(VideoFelder, NewRenameDeleteMove)
{
    TDlgVideoFelder dlg(fields);
    dlg.show();

    // New: asks for the name; the new field is selected.
    ui.ui.QueueText("Regie");
    // The text is queued before the click, because the dialog asks for the name inside the click
    // handler and reads the queued answer at once; with twelve standard fields the new one gets
    // key 100013.
    Click(dlg.NewButton());
    ASSERT_EQ(ui.ui.Asked().size(), 1);
    EXPECT_EQ(ui.ui.Asked().last().call, "InputText");
    EXPECT_EQ(ui.ui.Asked().last().text, "Bitte geben Sie den Namen des neuen Feldes ein.");
    EXPECT_EQ(fields.Count(), 13);
    EXPECT_EQ(fields.NameOf("100013"), "Regie");
    EXPECT_EQ(dlg.FieldList()->currentItem()->text(), "Regie");
    // Cancelled or empty: nothing.
    Click(dlg.NewButton());
    // The click just before, with nothing queued, stands for a cancelled prompt; an empty name
    // must likewise add nothing, so the count stays at 13.
    ui.ui.QueueText("");
    Click(dlg.NewButton());
    EXPECT_EQ(fields.Count(), 13);

    // Rename by double-click, prefilled with the name; the key stays.
    ui.ui.QueueText("Regisseur");
    // Row 12 is the field added above, the last of the 13.
    DoubleClickRow(dlg.FieldList(), 12);
    EXPECT_EQ(ui.ui.Asked().last().text, "Bitte geben Sie den neuen Namen des Feldes ein.");
    EXPECT_EQ(fields.NameOf("100013"), "Regisseur");
    EXPECT_EQ(dlg.FieldList()->item(12)->text(), "Regisseur");

    // Rename by the button.
    dlg.FieldList()->setCurrentRow(0);
    ui.ui.QueueText("Haupttitel");
    Click(dlg.RenameButton());
    EXPECT_EQ(fields.NameOf("100001"), "Haupttitel");

    // Move the first field down and back up; it stays selected.
    Click(dlg.DownButton());
    // Moving down swaps the first two keys in the list itself, and the selection follows the field
    // to row 1.
    EXPECT_EQ(fields.Keys().mid(0, 2), (QStringList{"100002", "100001"}));
    EXPECT_EQ(dlg.FieldList()->currentRow(), 1);
    Click(dlg.UpButton());
    EXPECT_EQ(fields.Keys().mid(0, 2), (QStringList{"100001", "100002"}));
    EXPECT_EQ(dlg.FieldList()->currentRow(), 0);
    // Back on row 0, Up is disabled again.
    EXPECT_FALSE(dlg.UpButton()->isEnabled());

    // Delete asks first: "No" keeps the field, "Yes" removes it.
    dlg.FieldList()->setCurrentRow(5); // Titel2
    // The first answer is No, so this delete must leave the count at 13.
    ui.ui.QueueAnswer(IUiServices::Answer::No);
    Click(dlg.DeleteButton());
    EXPECT_EQ(ui.ui.Asked().last().call, "Question");
    EXPECT_EQ(ui.ui.Asked().last().text,
              QString::fromUtf8("Soll das ausgewählte Feld wirklich gelöscht werden?"));
    EXPECT_EQ(fields.Count(), 13);
    ui.ui.QueueAnswer(IUiServices::Answer::Yes);
    Click(dlg.DeleteButton());
    EXPECT_EQ(fields.Count(), 12);
    EXPECT_EQ(fields.IndexOfName("Titel2"), -1);
    EXPECT_EQ(Rows(dlg.FieldList()), fields.Names());
    // After row 5 is removed the selection stays on row 5, which now holds the field that followed
    // it.
    EXPECT_EQ(dlg.FieldList()->currentRow(), 5);
    // A new field after the deletion gets the next unused key.
    ui.ui.QueueText("Neu");
    Click(dlg.NewButton());
    // There are 13 fields again, but 100013 is still taken by "Regisseur", so a key worked out
    // from the count would clash; the new field gets 100014.
    EXPECT_EQ(fields.Keys().last(), "100014");

    // Close without the check box: no defaults written.
    Click(dlg.CloseButton());
    EXPECT_FALSE(dlg.isVisible());
    // Without the check box, closing writes nothing, not even the count.
    EXPECT_FALSE(Settings().ValueExists("Felder", "Anzahl"));
}

// The check box makes the dialog save the current fields as the defaults for new labels, by
// position: "Anzahl" holds the count and the keys "0" to "Anzahl - 1" hold the names.
TEST_F(VideoFelder, DefaultForNewLabelsIsWrittenHoweverItCloses)
{
    {
        TDlgVideoFelder dlg(fields);
        dlg.show();
        Click(dlg.StandardCheck());
        ASSERT_TRUE(dlg.StandardCheck()->isChecked());
        Click(dlg.CloseButton());
    }
    // With 12 fields the last name sits at index 11.
    EXPECT_EQ(Settings().ReadInteger("Felder", "Anzahl", -1), 12);
    EXPECT_EQ(Settings().ReadString("Felder", "11", ""), "Kassettennummer");

    // Escape closes too, and still saves.
    Settings().EraseSection("Felder");
    fields.Clear();
    fields.AddField("Nur eins", "");
    {
        TDlgVideoFelder dlg(fields);
        dlg.show();
        // Checked directly this time; the first block already showed that a click toggles it.
        dlg.StandardCheck()->setChecked(true);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // A dialog closes on Escape; the defaults must be saved on this path as well as through
        // the close button.
        QApplication::sendEvent(&dlg, &esc);
        EXPECT_FALSE(dlg.isVisible());
    }
    EXPECT_EQ(Settings().ReadInteger("Felder", "Anzahl", -1), 1);
    EXPECT_EQ(Settings().ReadString("Felder", "0", ""), "Nur eins");
    // A list constructed now reads the saved defaults, so it holds only the one field written
    // above.
    TFeldListe fresh;
    EXPECT_EQ(fresh.Names(), QStringList{"Nur eins"});
}

TEST_F(VideoFelder, EditFieldsRunsTheDialogModally)
{
    // The previous editor hook is kept and put back at the end, so tests that run later see the
    // editor they expect.
    const auto previous = TFeldListe::EditDialog();
    TDlgVideoFelder::Install();
    fields.SetValue("100001", "Der Film");
    // EditFields blocks in the dialog's modal loop, so the clicks are queued as a zero-delay timer
    // that fires inside that loop; the lambda finds the dialog as the active modal widget.
    QTimer::singleShot(0, [this] {
        auto *dlg = qobject_cast<TDlgVideoFelder *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        ui.ui.QueueText("Drehbuch");
        Click(dlg->NewButton());
        dlg->close(); // the window's close button
    });
    // The dialog was closed through its window, not through a button, and EditFields still reports
    // true; the field added inside the loop is kept.
    EXPECT_TRUE(fields.EditFields());
    TFeldListe::SetEditDialog(previous);
    EXPECT_EQ(fields.Count(), 13);
    EXPECT_EQ(fields.NameOf("100013"), "Drehbuch");
    // A value set before the edit survives it.
    EXPECT_EQ(fields.ValueOf("100001"), "Der Film");
}
