#pragma once
// The text entry dialog of a plain text figure: a multi-line text, OK and
// cancel. Line breaks are stored as CR + LF, the form the text layout reads.
//
// Also the editors every text dialog of the figures uses: characters that
// Windows-1252 cannot hold (the documents' code page) are refused where they
// are typed or pasted, with a beep, instead of turning into "?" on save.
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QValidator>

class QDialogButtonBox;
class QPushButton;
struct TTextEntryData;

// Refuses input with characters outside Windows-1252 (line edits).
class TWin1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// A plain-text editor that refuses characters outside Windows-1252.
class TWin1252TextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

    // The text with CR + LF line breaks, and the other way round.
    QString StoredText() const;
    void SetStoredText(const QString &text);

    // "\n" (and a lone CR) as CR + LF; CR + LF stays.
    static QString ToStored(const QString &text);
    // CR + LF and lone CRs as "\n".
    static QString FromStored(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

class TDlgTextEingabe : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgTextEingabe(QWidget *parent = nullptr);

    // Registers the dialog for TTextEntryData and for the "/RESWRITE" dump.
    static void Install();
    // Shows the dialog modally; on OK data takes the text.
    static bool Execute(TTextEntryData &data, QWidget *parent = nullptr);

    void SetText(const QString &storedText);
    QString Text() const;

    TWin1252TextEdit *TextEdit() const { return m_edit; }
    QPushButton *OkButton() const;
    QPushButton *CancelButton() const;

private:
    TWin1252TextEdit *m_edit;
    QDialogButtonBox *m_buttons;
};
