#pragma once
// An INI file held entirely in memory: an ordered list of sections, each with
// an ordered list of "name=value" lines. Section and key names compare
// without regard to case. Used for language files (UTF-8) and the gradient
// presets (Windows-1252).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class TMyMemIniFile {
public:
    enum class Encoding { Windows1252, Utf8 };

    explicit TMyMemIniFile(Encoding encoding = Encoding::Utf8) : m_encoding(encoding) {}

    Encoding FileEncoding() const { return m_encoding; }

    // Replaces the contents by the parsed file; a missing file clears. Returns
    // false when an existing file could not be read (or is larger than
    // MaxFileSize); the contents are then empty.
    bool LoadFromFile(const QString &path);
    void LoadFromStream(const QByteArray &bytes);
    // Parses into the existing contents: lines of a section that exists are
    // appended to it.
    void MergeFromStream(const QByteArray &bytes);
    // Written atomically; false on failure.
    bool SaveToFile(const QString &path) const;
    QByteArray SaveToStream() const;

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;
    QStringList ReadSectionValues(const QString &section) const;
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);
    void Clear() { m_sections.clear(); }

    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

private:
    struct Section {
        QString name;
        QStringList lines;
    };

    Section *Find(const QString &name);
    const Section *Find(const QString &name) const;
    static qsizetype FindLine(const Section &s, const QString &key);
    QString DecodeText(const QByteArray &bytes) const;

    Encoding m_encoding;
    std::vector<Section> m_sections;
};
