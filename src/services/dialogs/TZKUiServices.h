#pragma once
// The GUI's UI services: messages, questions and text input through the
// program's own localised message boxes (uZKDialogs), file names through
// Qt's file dialogs.
#include "core/UiServices.h"

class QWidget;

class TZKUiServices : public IUiServices {
public:
    void Message(const QString &text, MessageKind kind) override;
    Answer Question(const QString &text, bool withCancel) override;
    bool InputText(const QString &caption, const QString &prompt, QString &value) override;
    QString FileName(bool forSaving, const QString &caption, const QString &directory,
                     const QString &filter) override;
    // A save dialog that adds the default suffix itself, so the overwrite
    // question sees the name that will be written.
    QString SaveFileName(const SaveRequest &request) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void Beep() override;

private:
    // The dialogs open over the active window.
    static QWidget *Parent();
};
