#pragma once
// The program's message boxes (unit uZKDialogs): in place of the
// platform's, so that the heading and the button captions come from the
// language file ("IDS_mtWarning" ..., "IDS_mbYes" ...). A variant asks for
// one line of text. The GUI's UI services (TZKUiServices) show both.
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };

// Buttons, in the order they appear.
enum TMsgDlgBtn : unsigned {
    mbYes = 0x001,
    mbNo = 0x002,
    mbOK = 0x004,
    mbCancel = 0x008,
    mbAbort = 0x010,
    mbRetry = 0x020,
    mbIgnore = 0x040,
    mbAll = 0x080,
    mbNoToAll = 0x100,
    mbYesToAll = 0x200,
    mbHelp = 0x400,
};
using TMsgDlgButtons = unsigned;

// The dialog's result: which button closed it.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

class TMessageForm : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    TMessageForm(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, QWidget *parent = nullptr);

    QPushButton *Button(TMsgDlgBtn button) const;
    QString Message() const;
    // Heading and button captions from the current language.
    void Localize() override;

    // The heading key of a type ("IDS_mtWarning", ...), empty for Custom.
    static QString HeadingKey(TMsgDlgType type);
    // The caption key of a button ("IDS_mbYes", ...).
    static QString CaptionKey(TMsgDlgBtn button);

public Q_SLOTS:
    // Escape and the window's close button: the cancel button's result, else
    // no's, else OK's.
    void reject() override;

private:
    struct TButton {
        TMsgDlgBtn id;
        TModalResult result;
        QPushButton *button;
    };
    TMsgDlgType m_type;
    QLabel *m_message = nullptr;
    QList<TButton> m_buttons;
    TModalResult m_escapeResult = mrCancel;
};

// A modal message box centred on the screen; the result of the button pressed.
int MessageDlg(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, QWidget *parent = nullptr);

class TInputQueryForm : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    TInputQueryForm(const QString &caption, const QString &prompt, const QString &value,
                    QWidget *parent = nullptr);

    QString Value() const;
    QLineEdit *Edit() const { return m_edit; }
    QPushButton *OkButton() const { return m_ok; }
    QPushButton *CancelButton() const { return m_cancel; }
    void Localize() override;

private:
    QLineEdit *m_edit = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Asks for one line; false when cancelled (value keeps its text).
bool InputQuery(const QString &caption, const QString &prompt, QString &value, QWidget *parent = nullptr);
