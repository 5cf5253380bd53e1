/*
 * Keeps the recent-file list in m_files with the newest entry at index 0. Load and Save read and
 * write the list in the RecentFiles section of the settings.
 */
#include "editor/TLast4Files.h"

#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"

#include <QFileInfo>

namespace {

// Absolute, but otherwise as given: no case change and no link resolved.
QString Absolute(const QString &path)
{
    // An empty path stays empty, so Add can reject it. A relative path is resolved against the
    // current directory.
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

} // namespace

void TLast4Files::Add(const QString &path)
{
    const QString file = Absolute(path);
    if (file.isEmpty())
        return;
    // An earlier copy is removed, so adding an existing path moves it to the top. For example,
    // [a,b,c,d] plus c gives [c,a,b,d]; plus e gives [e,a,b,c,d], which is trimmed to [e,a,b,c].
    m_files.removeAll(file);
    m_files.prepend(file);
    while (m_files.size() > kMaxFiles)
        m_files.removeLast();
}

void TLast4Files::Remove(const QString &path)
{
    m_files.removeAll(Absolute(path));
}

void TLast4Files::Load(const TZKRegIniFile &settings)
{
    m_files.clear();
    for (int i = 0; i < kMaxFiles; ++i) {
        const QString file = settings.ReadString(RegSection::RecentFiles, ValueName(i), QString());
        // Stored paths are taken as they are. Empty and repeated values are skipped, so fewer than
        // four entries may result.
        if (!file.isEmpty() && !m_files.contains(file))
            m_files.append(file);
    }
}

void TLast4Files::Save(TZKRegIniFile &settings) const
{
    QStringList written;
    for (int i = 0; i < Count(); ++i) {
        settings.WriteString(RegSection::RecentFiles, ValueName(i), m_files[i]);
        written << ValueName(i);
    }
    // Any value not written just now is deleted from the section, for example File3 when only
    // three files remain.
    for (const QString &name : settings.ReadSection(RegSection::RecentFiles))
        if (!written.contains(name))
            settings.DeleteKey(RegSection::RecentFiles, name);
}

QString TLast4Files::ValueName(int index)
{
    return QStringLiteral("File") + QString::number(index);
}

QString TLast4Files::MenuCaption(int index, const QString &path)
{
    // A "&" in the path would underline the next letter.
    QString shown = path;
    // For example, index 0 with "A&B" gives "&1 A&&B", which the menu shows as "1 A&B" with the 1
    // underlined.
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return QLatin1Char('&') + QString::number(index + 1) + QLatin1Char(' ') + shown;
}
