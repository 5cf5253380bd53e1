/*
 * Holds the Windows-1252 input guards and the plain-text entry dialog. The validator and the
 * editor check each way text can come in (typed keys, committed input-method text, pasted or
 * dropped data) with Win1252::CanEncode, beep through UiServices and drop what fails. The editor
 * keeps "\n" internally and converts to and from the stored CR + LF form. The dialog loads
 * data.text through SetStoredText and writes StoredText back only when it is accepted.
 */
#include "figures/dialogs/TDlgTextEingabe.h"

#include "core/DialogRegistry.h"
#include "core/UiServices.h"
#include "core/Win1252.h"
#include "figures/TText.h"
#include "services/dialogs/DialogButtons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

// --- the Windows-1252 editors -------------------------------------------------------------

QValidator::State TWin1252Validator::validate(QString &input, int &) const
{
    return Win1252::CanEncode(input) ? Acceptable : Invalid;
}

QString TWin1252TextEdit::ToStored(const QString &text)
{
    // Normalising first keeps existing breaks from doubling: "a\r\nb" becomes "a\nb" and then
    // "a\r\nb" again, not "a\r\r\nb".
    QString out = FromStored(text);
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

QString TWin1252TextEdit::FromStored(const QString &text)
{
    QString out = text;
    // CR + LF has to go before the lone CR; the other order would turn "\r\n" into "\n\n".
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Qt's paragraph and line separators are line breaks too.
    out.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    out.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return out;
}

QString TWin1252TextEdit::StoredText() const
{
    return ToStored(toPlainText());
}

void TWin1252TextEdit::SetStoredText(const QString &text)
{
    setPlainText(FromStored(text));
}

void TWin1252TextEdit::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // Only printable text is checked, so Backspace, Enter and arrow keys, whose text is empty or a
    // control character, always reach the base class.
    if (!typed.isEmpty() && typed.at(0).isPrint() && !Win1252::CanEncode(typed)) {
        UiServices().Beep();
        // Accepting the event marks it handled, so the refused key goes no further.
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TWin1252TextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!Win1252::CanEncode(event->commitString())) {
        UiServices().Beep();
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool TWin1252TextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    // Data without a text form is refused before it can be dropped or pasted.
    return source->hasText() && QPlainTextEdit::canInsertFromMimeData(source);
}

void TWin1252TextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    // Pasted text is normalised before the check, so its CRs end up as ordinary line breaks.
    const QString text = FromStored(source->text());
    // One bad character refuses the whole paste; nothing is inserted in part.
    if (!Win1252::CanEncode(text)) {
        UiServices().Beep();
        return;
    }
    insertPlainText(text);
}

// --- the dialog -----------------------------------------------------------------------------

TDlgTextEingabe::TDlgTextEingabe(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgTextEingabe"));
    setWindowTitle(QStringLiteral("Text eingeben"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *label = new QLabel(QStringLiteral("&Text:"), this);
    label->setObjectName(QStringLiteral("lblText"));
    m_edit = new TWin1252TextEdit(this);
    m_edit->setObjectName(QStringLiteral("memoText"));
    // Tab moves the focus instead of inserting a tab, so OK and Cancel can be reached from the
    // keyboard.
    m_edit->setTabChangesFocus(true);
    m_edit->setMinimumSize(320, 160);
    label->setBuddy(m_edit);

    m_buttons = MakeOkCancelButtons(this, false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_buttons);

    Loaded();
}

void TDlgTextEingabe::Install()
{
    DialogRegistry::Register<TTextEntryData>(
        [](TTextEntryData &data) { return Execute(data, QApplication::activeWindow()); });
    RegisterLocalizedForm(QStringLiteral("TDlgTextEingabe"), [] { return new TDlgTextEingabe; });
}

QPushButton *TDlgTextEingabe::OkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QPushButton *TDlgTextEingabe::CancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}

void TDlgTextEingabe::SetText(const QString &storedText)
{
    m_edit->SetStoredText(storedText);
}

QString TDlgTextEingabe::Text() const
{
    return m_edit->StoredText();
}

bool TDlgTextEingabe::Execute(TTextEntryData &data, QWidget *parent)
{
    TDlgTextEingabe dialog(parent);
    dialog.SetText(data.text);
    // On cancel data.text is left untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    data.text = dialog.Text();
    return true;
}
