/*
 * Records each UI request and answers it from queues filled beforehand. Once a queue is empty it
 * falls back to No, a cancelled input or an empty file name.
 */
#include "core/TScriptedUiServices.h"

QStringList TScriptedUiServices::Messages() const
{
    QStringList out;
    for (const Record &r : m_asked)
        if (r.call == QLatin1String("Message"))
            out << r.text;
    return out;
}

void TScriptedUiServices::Message(const QString &text, MessageKind kind)
{
    m_asked.append({QStringLiteral("Message"), text, kind});
    if (m_sink)
        m_sink(text, kind);
}

IUiServices::Answer TScriptedUiServices::Question(const QString &text, bool withCancel)
{
    m_asked.append({QStringLiteral("Question"), text, MessageKind::Information});
    if (m_answers.empty())
        return Answer::No;
    Answer a = m_answers.front();
    m_answers.pop_front();
    // A scripted Cancel becomes No when the question offers only yes and no.
    if (a == Answer::Cancel && !withCancel)
        a = Answer::No;
    return a;
}

bool TScriptedUiServices::InputText(const QString &caption, const QString &prompt, QString &value)
{
    // The prompt is recorded here, not the caption, while FileName records the caption.
    m_asked.append({QStringLiteral("InputText"), prompt, MessageKind::Information});
    if (m_texts.empty())
        return false;
    // Each call uses up one queued text; value is left untouched when the queue is empty.
    value = m_texts.front();
    m_texts.pop_front();
    return true;
}

QString TScriptedUiServices::FileName(bool forSaving, const QString &caption, const QString &directory,
                                      const QString &filter)
{
    m_asked.append({QStringLiteral("FileName"), caption, MessageKind::Information});
    m_fileRequests.append({forSaving, caption, directory, filter});
    if (m_fileNames.empty())
        return {};
    QString name = m_fileNames.front();
    m_fileNames.pop_front();
    return name;
}
