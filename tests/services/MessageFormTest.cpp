/*
 * Tests for the message, input-query and save dialogs, driven without a user. Each test first
 * queues an action with OnNextModal and then makes the blocking call (MessageDlg, InputQuery or a
 * TZKUiServices method); that call runs the event loop, which runs the queued action on the dialog
 * once it is open. The action must be queued before the call, because the call returns only after
 * the dialog has closed. A TLocalizer lives on the stack for the whole test, so the forms built
 * during it get the German texts checked here.
 */
#include "LocalizerTestSupport.h"

#include "services/dialogs/TZKUiServices.h"
#include "services/dialogs/uZKDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs action on the modal dialog that opens next.
void OnNextModal(std::function<void(QWidget *)> action)
{
    // A zero-delay single shot fires on the next turn of whatever event loop is running, which is
    // the modal dialog's own loop once the blocking call has started.
    QTimer::singleShot(0, [action] {
        QWidget *w = QApplication::activeModalWidget();
        // If no modal widget is active yet, the action re-queues itself and tries again on the
        // next turn until a dialog appears.
        if (!w) {
            OnNextModal(action);
            return;
        }
        action(w);
    });
}

void PressKey(QWidget *w, int key)
{
    // Only a press event is sent, and sendEvent delivers it at once, so Escape takes effect before
    // PressKey returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Gives every push button below the form in the order findChildren returns them, which need not be
// the on-screen order; the ordered check reads the layout instead.
QStringList ButtonTexts(const TMessageForm &form)
{
    QStringList out;
    for (QPushButton *b : form.findChildren<QPushButton *>())
        out << b->text();
    return out;
}

} // namespace

TEST(MessageForm, HeadingsAndButtonsInOrder)
{
    TLocalizer loc;
    // All eleven button flags are set at once, so the order checked below comes from the form
    // itself.
    TMessageForm all("Alles?", TMsgDlgType::Warning,
                     mbHelp | mbYesToAll | mbNoToAll | mbAll | mbIgnore | mbRetry | mbAbort | mbCancel |
                         mbOK | mbNo | mbYes);
    EXPECT_EQ(all.windowTitle(), "Warnung");
    EXPECT_EQ(all.Message(), "Alles?");
    // Yes, no, OK, cancel, abort, retry, ignore, all, no to all, yes to all, help.
    const QStringList expected = {"&Ja",
                                  "&Nein",
                                  "OK",
                                  "Abbrechen",
                                  "&Abbrechen",
                                  "&Wiederholen",
                                  "&Ignorieren",
                                  "&Alle",
                                  QString::fromUtf8("N&ein für alle"),
                                  QString::fromUtf8("Ja für a&lle"),
                                  "&Hilfe"};
    QStringList inLayout;
    // Item 1 of the form's top layout is taken to be the button row; items that are not buttons
    // give a null cast and are skipped.
    auto *row = all.layout()->itemAt(1)->layout();
    for (int i = 0; i < row->count(); ++i)
        if (auto *b = qobject_cast<QPushButton *>(row->itemAt(i)->widget()))
            inLayout << b->text();
    EXPECT_EQ(inLayout, expected);

    EXPECT_EQ(TMessageForm("x", TMsgDlgType::Error, mbOK).windowTitle(), "Fehler");
    EXPECT_EQ(TMessageForm("x", TMsgDlgType::Information, mbOK).windowTitle(), "Information");
    EXPECT_EQ(TMessageForm("x", TMsgDlgType::Confirmation, mbOK).windowTitle(),
              QString::fromUtf8("Bestätigung"));
    // Custom gets an empty title, and an empty button set (0) still gives a single OK button.
    EXPECT_EQ(TMessageForm("x", TMsgDlgType::Custom, mbOK).windowTitle(), "");
    EXPECT_EQ(ButtonTexts(TMessageForm("x", TMsgDlgType::Custom, 0)), QStringList{"OK"});
}

TEST(MessageForm, ButtonsAndEscapeGiveTheirResults)
{
    TLocalizer loc;
    struct Case {
        TMsgDlgButtons buttons;
        // Each case names either the button to click or 0 for Escape; the Escape cases show that
        // Escape gives Cancel when it is offered, otherwise No, otherwise OK.
        TMsgDlgBtn click; // 0: press Escape
        int expected;
    };
    const Case cases[] = {
        {mbYes | mbNo, mbYes, mrYes},
        {mbYes | mbNo, mbNo, mrNo},
        {mbYes | mbNo | mbCancel, TMsgDlgBtn(0), mrCancel},
        {mbYes | mbNo, TMsgDlgBtn(0), mrNo},
        {mbOK, TMsgDlgBtn(0), mrOk},
        {mbAbort | mbRetry | mbIgnore, mbRetry, mrRetry},
        {mbYesToAll | mbNoToAll, mbNoToAll, mrNoToAll},
    };
    for (const Case &c : cases) {
        // The case is captured by value because the lambda runs later, from inside MessageDlg's
        // event loop.
        OnNextModal([c](QWidget *w) {
            auto *form = static_cast<TMessageForm *>(w);
            if (c.click)
                form->Button(c.click)->click();
            else
                PressKey(form, Qt::Key_Escape);
        });
        // On failure the button set is printed as its raw flag value.
        EXPECT_EQ(MessageDlg("Frage", TMsgDlgType::Confirmation, c.buttons), c.expected) << c.buttons;
    }
}

TEST(MessageForm, InputQuery)
{
    TLocalizer loc;
    // value goes in as the edit's starting text and is overwritten only when the dialog is
    // accepted.
    QString value = "alt";
    OnNextModal([](QWidget *w) {
        auto *form = static_cast<TInputQueryForm *>(w);
        EXPECT_EQ(form->windowTitle(), "Neues Feld");
        EXPECT_EQ(form->OkButton()->text(), "OK");
        EXPECT_EQ(form->CancelButton()->text(), "Abbrechen");
        EXPECT_EQ(form->Edit()->text(), "alt");
        form->Edit()->setText("neu");
        form->OkButton()->click();
    });
    EXPECT_TRUE(InputQuery("Neues Feld", "Name:", value));
    EXPECT_EQ(value, "neu");

    // The edit is changed and then Escape is pressed, so the unchanged value afterwards shows that
    // a cancelled query discards the edit.
    OnNextModal([](QWidget *w) {
        static_cast<TInputQueryForm *>(w)->Edit()->setText("verworfen");
        PressKey(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(InputQuery("Neues Feld", "Name:", value));
    EXPECT_EQ(value, "neu");
}

TEST(MessageForm, UiServicesUseTheForms)
{
    TLocalizer loc;
    TZKUiServices ui;
    OnNextModal([](QWidget *w) {
        auto *form = qobject_cast<TMessageForm *>(w);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Bestätigung"));
        form->Button(mbCancel)->click();
    });
    // Question with true offers a Cancel button, and clicking it maps to Answer::Cancel.
    EXPECT_EQ(ui.Question("Speichern?", true), IUiServices::Answer::Cancel);
    OnNextModal([](QWidget *w) { static_cast<TMessageForm *>(w)->Button(mbYes)->click(); });
    EXPECT_EQ(ui.Question("Speichern?", false), IUiServices::Answer::Yes);
    OnNextModal([](QWidget *w) {
        auto *form = qobject_cast<TMessageForm *>(w);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), "Fehler");
        EXPECT_EQ(form->Message(), "Kaputt");
        form->Button(mbOK)->click();
    });
    ui.Message("Kaputt", IUiServices::MessageKind::Error);
    QString text = "x";
    // Pressing OK without editing hands back the starting text unchanged.
    OnNextModal([](QWidget *w) { static_cast<TInputQueryForm *>(w)->OkButton()->click(); });
    EXPECT_TRUE(ui.InputText("Titel", "Frage", text));
    EXPECT_EQ(text, "x");
}

// The save dialog adds the default suffix to a typed name without one.
TEST(MessageForm, SaveDialogAddsTheDefaultSuffix)
{
    // This test makes no TLocalizer, because the caption comes from the request rather than from a
    // localised text.
    TZKUiServices ui;
    QTemporaryDir dir;
    IUiServices::SaveRequest request;
    request.caption = QStringLiteral("Datei speichern");
    request.directory = dir.path();
    request.filter = QStringLiteral("RVL-Datei (*.rvn);;alle Dateien (*)");
    request.defaultSuffix = QStringLiteral("rvn");
    QString caption;
    OnNextModal([&caption](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_TRUE(dialog);
        caption = dialog->windowTitle();
        // A bare name is chosen and the dialog is accepted through its accept slot; the expected
        // result adds ".rvn" from defaultSuffix, which gives "Neu.rvn" in the request's directory.
        dialog->selectFile(QStringLiteral("Neu"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(ui.SaveFileName(request), QDir(dir.path()).filePath(QStringLiteral("Neu.rvn")));
    EXPECT_EQ(caption, QStringLiteral("Datei speichern"));
    // Rejecting the dialog makes SaveFileName return an empty string.
    OnNextModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    EXPECT_TRUE(ui.SaveFileName(request).isEmpty());
}
