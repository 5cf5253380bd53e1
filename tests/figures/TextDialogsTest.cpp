// The text dialogs offscreen, driven with key and mouse events as a user
// would: the field choice (OK and cancel, through a field text), the
// circular text dialog's limits, and the text entry storing CR + LF and
// refusing characters the documents cannot hold. Screenshots go to /tmp.
#include "TestSupport.h"
#include "TextFigureFakes.h"

#include "core/DialogRegistry.h"
#include "figures/TFieldText.h"
#include "figures/TRotateText.h"
#include "figures/dialogs/TDlgFeldAuswahl.h"
#include "figures/dialogs/TDlgKreisText.h"
#include "figures/dialogs/TDlgTextEingabe.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A click in the middle of the widget, or at x when given (a radio button
// takes clicks on its mark and its text only).
void Click(QWidget *w, int x = -1)
{
    const QPointF local(x < 0 ? w->width() / 2.0 : x, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

void ClickRow(QListWidget *list, int row)
{
    QWidget *viewport = list->viewport();
    const QPointF pos = QRectF(list->visualItemRect(list->item(row))).center();
    const QPointF global = viewport->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

void Key(QWidget *w, int key, const QString &text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

// Types text; "\n" is the Return key.
void Type(QWidget *w, const QString &text)
{
    w->setFocus(Qt::OtherFocusReason);
    for (QChar c : text) {
        if (c == QLatin1Char('\n'))
            Key(w, Qt::Key_Return, QStringLiteral("\r"));
        else
            Key(w, c.unicode(), QString(c));
    }
}

void SelectAll(QWidget *w)
{
    w->setFocus(Qt::OtherFocusReason);
    Key(w, Qt::Key_A, QString(), Qt::ControlModifier);
}

void Show(QDialog &dlg)
{
    dlg.show();
    dlg.activateWindow();
    QApplication::setActiveWindow(&dlg);
    QApplication::processEvents();
}

// Runs act on the modal dialog of type D as soon as it shows; any other
// modal window is closed, so a failing test cannot hang.
template <class D> void WhenModal(std::function<void(D &)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dlg = qobject_cast<D *>(modal);
        if (!dlg) {
            ADD_FAILURE() << "the expected dialog is not showing";
            if (auto *other = qobject_cast<QDialog *>(modal))
                other->reject();
            return;
        }
        act(*dlg);
    });
}

} // namespace

TEST(TextDialogs, FieldChoiceOkWritesTheValueCancelDiscards)
{
    ScopedScriptedUi ui;
    TDlgFeldAuswahl::Install();
    TTextTestView view;
    view.fields.AddField("Titel1", "Casablanca");
    const QString second = view.fields.AddField("Spieldauer1", "102 min");
    view.fields.AddField("Kategorie1", "");

    WhenModal<TDlgFeldAuswahl>([](TDlgFeldAuswahl &dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Feld auswählen"));
        EXPECT_EQ(dlg.FieldList()->count(), 3);
        EXPECT_EQ(dlg.ValueEdit()->toPlainText(), "Casablanca");
        ClickRow(dlg.FieldList(), 1);
        EXPECT_EQ(dlg.ValueEdit()->toPlainText(), "102 min");
        dlg.ValueEdit()->moveCursor(QTextCursor::End);
        Type(dlg.ValueEdit(), "\nohne Abspann");
        dlg.grab().save(QStringLiteral("/tmp/textfig_feldauswahl.png"));
        Click(dlg.OkButton());
    });
    TFieldText chosen(&view);
    EXPECT_TRUE(chosen.ChooseField());
    EXPECT_EQ(chosen.FieldId(), second);
    EXPECT_EQ(view.fields.ValueOf(second), "102 min\r\nohne Abspann");
    EXPECT_EQ(view.refreshed, QStringList{second});

    WhenModal<TDlgFeldAuswahl>([](TDlgFeldAuswahl &dlg) {
        ClickRow(dlg.FieldList(), 2);
        Type(dlg.ValueEdit(), "Drama");
        Click(dlg.CancelButton());
    });
    TFieldText cancelled(&view);
    EXPECT_FALSE(cancelled.ChooseField());
    EXPECT_EQ(view.fields.ValueOf("100003"), "");
    EXPECT_EQ(view.refreshed.size(), 1);
}

TEST(TextDialogs, CircularTextSpacingLimitsAndSide)
{
    ScopedScriptedUi ui;
    TDlgKreisText dlg;
    TRotateTextDialogData data;
    data.text = "Ravelin";
    dlg.SetData(data);
    Show(dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("kreisförmigerText"));
    QDoubleSpinBox *spacing = dlg.SpacingEdit();
    EXPECT_EQ(spacing->text(), QLocale().toString(1.2, 'f', 1));

    struct Case {
        const char *typed;
        double value;
    };
    // Entries beyond the limits or with a second decimal are refused as
    // they are typed; the field keeps its last value.
    for (const Case &c : {Case{"9", 1.2}, Case{"0", 1.2}, Case{"4.5", 4.5}, Case{"2.35", 2.3},
                          Case{"0.05", 2.3}, Case{"5.1", 5.0}, Case{"0.1", 0.1}}) {
        QString typed = QString::fromLatin1(c.typed);
        typed.replace(QLatin1Char('.'), spacing->locale().decimalPoint());
        SelectAll(spacing);
        Type(spacing, typed);
        Key(spacing, Qt::Key_Tab);
        spacing->interpretText();
        EXPECT_DOUBLE_EQ(dlg.Data().spacing, c.value) << c.typed;
    }
    // Steps of 0.1, held at the limits.
    spacing->setValue(4.9);
    spacing->setFocus();
    Key(spacing, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(dlg.Data().spacing, 5.0);
    Key(spacing, Qt::Key_Up);
    EXPECT_DOUBLE_EQ(dlg.Data().spacing, 5.0);
    spacing->setValue(0.2);
    Key(spacing, Qt::Key_Down);
    Key(spacing, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(dlg.Data().spacing, 0.1);

    // At most 255 characters; characters outside Windows-1252 are refused.
    SelectAll(dlg.TextEdit());
    Type(dlg.TextEdit(), QString(300, QLatin1Char('a')));
    EXPECT_EQ(dlg.Data().text.size(), 255);
    SelectAll(dlg.TextEdit());
    Type(dlg.TextEdit(), QStringLiteral("Grüße \u03A9 €"));
    EXPECT_EQ(dlg.Data().text, QStringLiteral("Grüße  €"));

    EXPECT_FALSE(dlg.Data().inside);
    Click(dlg.BottomButton(), 8);
    EXPECT_TRUE(dlg.Data().inside);
    dlg.grab().save(QStringLiteral("/tmp/textfig_kreistext.png"));

    // Through the figure: OK stores all three.
    TDlgKreisText::Install();
    WhenModal<TDlgKreisText>([](TDlgKreisText &d) {
        SelectAll(d.TextEdit());
        Type(d.TextEdit(), "Rund");
        Click(d.BottomButton(), 8);
        d.SpacingEdit()->setValue(2.0);
        Click(d.OkButton());
    });
    TRotateText r(nullptr);
    EXPECT_TRUE(r.EditCircleText());
    EXPECT_EQ(r.Text(), "Rund");
    EXPECT_EQ(r.Inside(), 1);
    EXPECT_DOUBLE_EQ(r.Spacing(), 2.0);
}

TEST(TextDialogs, TextEntryStoresCrLfAndRefusesOtherCharacters)
{
    ScopedScriptedUi ui;
    TDlgTextEingabe::Install();
    WhenModal<TDlgTextEingabe>([](TDlgTextEingabe &dlg) {
        EXPECT_EQ(dlg.TextEdit()->toPlainText(), "alt\nzwei");
        SelectAll(dlg.TextEdit());
        Type(dlg.TextEdit(), QStringLiteral("Zeile 1\nZeile \u2211 2\n\nEnde"));
        dlg.grab().save(QStringLiteral("/tmp/textfig_texteingabe.png"));
        Click(dlg.OkButton());
    });
    TText t(nullptr);
    t.SetText("alt\r\nzwei");
    EXPECT_TRUE(t.EnterText());
    EXPECT_EQ(t.Text(), "Zeile 1\r\nZeile  2\r\n\r\nEnde");
    int beeps = 0;
    for (const auto &asked : ui.ui.Asked())
        beeps += asked.call == "Beep";
    EXPECT_EQ(beeps, 1);

    // A paste with a character outside Windows-1252 is refused whole; one
    // without goes in with its line breaks. (The editor is given the data
    // directly: the offscreen platform's clipboard is not for tests.)
    struct Pasting : TWin1252TextEdit {
        using TWin1252TextEdit::insertFromMimeData;
    } edit;
    QMimeData refused;
    refused.setText(QStringLiteral("a\u4E2Db"));
    edit.insertFromMimeData(&refused);
    EXPECT_EQ(edit.StoredText(), "");
    QMimeData taken;
    taken.setText(QStringLiteral("x\r\ny"));
    edit.insertFromMimeData(&taken);
    EXPECT_EQ(edit.StoredText(), "x\r\ny");

    // Cancel keeps the text.
    WhenModal<TDlgTextEingabe>([](TDlgTextEingabe &d) {
        Type(d.TextEdit(), "weg");
        Click(d.CancelButton());
    });
    EXPECT_FALSE(t.EnterText());
    EXPECT_EQ(t.Text(), "Zeile 1\r\nZeile  2\r\n\r\nEnde");
}
