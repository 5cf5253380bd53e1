#pragma once
// The user's settings. On Windows they lived in the registry under
// "Software\Quillmark\Ravelin"; here a QSettings INI file,
// $XDG_CONFIG_HOME/Quillmark/Ravelin.ini, holds the same tree:
//
// - the empty section is the product key itself (the file's top level);
// - every "\" in a section name opens one level ("freedb\Sites",
//   "Druckoption\" + printer name);
// - a "/" (or "%") inside a section or value name is percent-encoded, so a
//   printer or server name never opens a group of its own.
//
// Every value is a string that we format ourselves: "1"/"0", decimal
// integers, floats in the C locale's shortest round-trip form. Reading never
// fails: a value that is absent or does not convert gives the default. Names
// are case-sensitive: take them from SettingsNames.h.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QSettings;

class TZKRegIniFile {
public:
    // The user's settings file (organisation "Quillmark", application "Ravelin").
    TZKRegIniFile();
    // Another INI file (tests).
    explicit TZKRegIniFile(const QString &fileName);
    ~TZKRegIniFile();
    TZKRegIniFile(const TZKRegIniFile &) = delete;
    TZKRegIniFile &operator=(const TZKRegIniFile &) = delete;

    bool ReadBool(const QString &section, const QString &key, bool def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    double ReadFloat(const QString &section, const QString &key, double def) const;
    // The value names of the section (not those of its subsections).
    QStringList ReadSection(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    void WriteBool(const QString &section, const QString &key, bool value);
    void WriteInteger(const QString &section, const QString &key, int value);
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteFloat(const QString &section, const QString &key, double value);
    void DeleteKey(const QString &section, const QString &key);
    // Removes the section with all its subsections.
    void EraseSection(const QString &section);

    // Writes pending changes to the file now.
    void UpdateFile();
    QString FileName() const;

    // The string forms of values, shared with the tests.
    static QString FloatToString(double value);
    static std::optional<double> StringToFloat(const QString &text);
    static std::optional<int> StringToInteger(const QString &text);
    static std::optional<bool> StringToBool(const QString &text);

private:
    QString GroupPath(const QString &section) const;
    QString KeyPath(const QString &section, const QString &key) const;
    std::optional<QString> RawValue(const QString &section, const QString &key) const;

    std::unique_ptr<QSettings> m_ini;
};

// The process-wide settings, created on first use.
TZKRegIniFile &Settings();
// Writes and frees the settings object (program end); the next Settings()
// reads the file again.
void FreeSettings();
