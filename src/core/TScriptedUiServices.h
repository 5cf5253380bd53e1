#pragma once
// UI services that answer from a script and record everything asked: for
// tests and for ravelin-batch (which prints messages to stderr instead of
// showing them).
#include "core/UiServices.h"

#include <QList>
#include <deque>
#include <functional>

class TScriptedUiServices : public IUiServices {
public:
    struct Record {
        QString call; // "Message", "Question", "InputText", "FileName", "Beep"
        QString text;
        MessageKind kind = MessageKind::Information;
    };

    // Answers are taken in order; when the script runs dry the defaults apply
    // (No, cancelled input, no file name).
    void QueueAnswer(Answer a) { m_answers.push_back(a); }
    void QueueText(const QString &text) { m_texts.push_back(text); }
    void QueueFileName(const QString &name) { m_fileNames.push_back(name); }
    // Called for every message (ravelin-batch prints them).
    void SetMessageSink(std::function<void(const QString &, MessageKind)> sink) { m_sink = std::move(sink); }

    const QList<Record> &Asked() const { return m_asked; }
    // Every file dialog asked for, in order.
    struct FileRequest {
        bool forSaving = false;
        QString caption;
        QString directory; // the folder, or the folder joined with the proposed name
        QString filter;
    };
    const QList<FileRequest> &FileRequests() const { return m_fileRequests; }
    QStringList Messages() const;
    void ClearRecords()
    {
        m_asked.clear();
        m_fileRequests.clear();
    }
    int WaitDepth() const { return m_waitDepth; }

    void Message(const QString &text, MessageKind kind) override;
    Answer Question(const QString &text, bool withCancel) override;
    bool InputText(const QString &caption, const QString &prompt, QString &value) override;
    QString FileName(bool forSaving, const QString &caption, const QString &directory,
                     const QString &filter) override;
    void BeginWaitCursor() override { ++m_waitDepth; }
    void EndWaitCursor() override { --m_waitDepth; }
    void Beep() override { m_asked.append({QStringLiteral("Beep"), {}, MessageKind::Information}); }

private:
    std::deque<Answer> m_answers;
    std::deque<QString> m_texts;
    std::deque<QString> m_fileNames;
    std::function<void(const QString &, MessageKind)> m_sink;
    QList<Record> m_asked;
    QList<FileRequest> m_fileRequests;
    int m_waitDepth = 0;
};
