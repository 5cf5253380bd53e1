#pragma once
// The UI services with real dialogs, installed by the GUI program.
#include "core/UiServices.h"

#include <QString>

class QWidget;

class TGuiUiServices : public IUiServices {
public:
    // Dialogs open over parent (may be null).
    explicit TGuiUiServices(QWidget *parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget *parent) { m_parent = parent; }

    void Message(const QString &text, MessageKind kind) override;
    Answer Question(const QString &text, bool withCancel) override;
    bool InputText(const QString &caption, const QString &prompt, QString &value) override;
    QString FileName(bool forSaving, const QString &caption, const QString &directory,
                     const QString &filter) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void Beep() override;

private:
    QWidget *m_parent;
};
