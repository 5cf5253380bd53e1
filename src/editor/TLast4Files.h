#pragma once
// The recently used documents of the main window's file menu: at most four
// paths, newest first. A path is kept as given, made absolute, and compared
// exactly: on Linux two names that differ only in case are two files.
//
// Settings: section "RecentFiles", values "File0" ... "File3"; empty values
// are dropped when reading, and writing deletes every other value of the
// section, so no stale entry comes back.
#include <QString>
#include <QStringList>

class TZKRegIniFile;

class TLast4Files {
public:
    static constexpr int kMaxFiles = 4;

    // Moves an entry equal to path to the top, or inserts path at the top
    // and drops the fifth entry.
    void Add(const QString &path);
    // Drops the entry equal to path (a file that no longer opens).
    void Remove(const QString &path);
    void Clear() { m_files.clear(); }

    const QStringList &Files() const { return m_files; }
    int Count() const { return int(m_files.size()); }
    const QString &File(int index) const { return m_files.at(index); }

    void Load(const TZKRegIniFile &settings);
    void Save(TZKRegIniFile &settings) const;

    // "File0" ... "File3".
    static QString ValueName(int index);
    // The menu entry's text: "&1 " ... "&4 " and the path.
    static QString MenuCaption(int index, const QString &path);

private:
    QStringList m_files;
};
