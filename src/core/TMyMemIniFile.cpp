/*
 * Keeps an INI file in memory as sections of raw name=value lines. Parsing splits the decoded text
 * into lines and appends each line to the section whose header comes before it. Lookups find
 * sections and keys without regard to case, by the text before the first '='. Saving writes
 * everything back with CRLF line ends. Comment lines and blank lines are dropped while parsing, so
 * they are lost after a load and save.
 */
#include "core/TMyMemIniFile.h"

#include "core/Win1252.h"

#include <QFile>
#include <QSaveFile>

namespace {

QString LineName(const QString &line)
{
    // A line without '=' is a name with no value, so the whole line is its name.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? line : line.left(eq);
}

} // namespace

TMyMemIniFile::Section *TMyMemIniFile::Find(const QString &name)
{
    for (Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const TMyMemIniFile::Section *TMyMemIniFile::Find(const QString &name) const
{
    // The const overload reuses the same lookup and hands the pointer back as const.
    return const_cast<TMyMemIniFile *>(this)->Find(name);
}

qsizetype TMyMemIniFile::FindLine(const Section &s, const QString &key)
{
    for (qsizetype i = 0; i < s.lines.size(); ++i)
        if (LineName(s.lines[i]).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TMyMemIniFile::DecodeText(const QByteArray &bytes) const
{
    if (m_encoding == Encoding::Utf8) {
        QByteArray b = bytes;
        // A UTF-8 byte-order mark is dropped before decoding, and SaveToStream writes none back.
        if (b.startsWith("\xEF\xBB\xBF"))
            b.remove(0, 3);
        return QString::fromUtf8(b);
    }
    return Win1252::Decode(bytes);
}

bool TMyMemIniFile::LoadFromFile(const QString &path)
{
    Clear();
    QFile f(path);
    // A missing file is not an error: the contents stay empty and true is returned.
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly) || f.size() > MaxFileSize)
        return false;
    MergeFromStream(f.readAll());
    return true;
}

void TMyMemIniFile::LoadFromStream(const QByteArray &bytes)
{
    Clear();
    MergeFromStream(bytes);
}

void TMyMemIniFile::MergeFromStream(const QByteArray &bytes)
{
    const QString text = DecodeText(bytes);
    Section *current = nullptr;
    qsizetype start = 0;
    // Using <= also reads a last line that has no newline; text ending in a newline gives one
    // extra empty line, which is skipped.
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QString line = text.mid(start, end - start);
        start = end + 1;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // Lines are not trimmed, so a header must start with '[' and end with ']' exactly; a
        // repeated header, in any case, continues the existing section.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2);
            current = Find(name);
            if (!current) {
                m_sections.push_back({name, {}});
                current = &m_sections.back();
            }
            continue;
        }
        // Lines before the first header belong to no section and are dropped.
        if (current)
            current->lines.append(line);
    }
}

QByteArray TMyMemIniFile::SaveToStream() const
{
    QString text;
    for (const Section &s : m_sections) {
        text += QLatin1Char('[') + s.name + QStringLiteral("]\r\n");
        for (const QString &line : s.lines)
            text += line + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    return m_encoding == Encoding::Utf8 ? text.toUtf8() : Win1252::Encode(text);
}

bool TMyMemIniFile::SaveToFile(const QString &path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = SaveToStream();
    // A short write cancels, which leaves any existing file as it was.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

QString TMyMemIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    const Section *s = Find(section);
    if (!s)
        return def;
    const qsizetype i = FindLine(*s, key);
    if (i < 0)
        return def;
    const QString &line = s->lines[i];
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // A matching line without '=' gives an empty value, not def.
    return eq < 0 ? QString() : line.mid(eq + 1);
}

void TMyMemIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    Section *s = Find(section);
    if (!s) {
        // New sections go at the end, so saving keeps the order in which sections first appeared.
        m_sections.push_back({section, {}});
        s = &m_sections.back();
    }
    const QString line = key + QLatin1Char('=') + value;
    const qsizetype i = FindLine(*s, key);
    // Only the first line with this name is replaced; a new key is appended at the end of its
    // section.
    if (i < 0)
        s->lines.append(line);
    else
        s->lines[i] = line;
}

QStringList TMyMemIniFile::ReadSection(const QString &section) const
{
    QStringList out;
    if (const Section *s = Find(section))
        for (const QString &line : s->lines)
            out << LineName(line);
    return out;
}

QStringList TMyMemIniFile::ReadSections() const
{
    QStringList out;
    for (const Section &s : m_sections)
        out << s.name;
    return out;
}

QStringList TMyMemIniFile::ReadSectionValues(const QString &section) const
{
    const Section *s = Find(section);
    return s ? s->lines : QStringList();
}

void TMyMemIniFile::DeleteKey(const QString &section, const QString &key)
{
    if (Section *s = Find(section)) {
        const qsizetype i = FindLine(*s, key);
        if (i >= 0)
            s->lines.removeAt(i);
    }
}

void TMyMemIniFile::EraseSection(const QString &section)
{
    // Only the first match is removed; MergeFromStream and WriteString look a section up before
    // adding one, so names stay unique.
    for (auto it = m_sections.begin(); it != m_sections.end(); ++it)
        if (it->name.compare(section, Qt::CaseInsensitive) == 0) {
            m_sections.erase(it);
            return;
        }
}
