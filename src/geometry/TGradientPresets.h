#pragma once
// The named gradient presets of the fill dialog, kept in "Gradient.ini" in
// the user's configuration folder, one section per name (Windows-1252). When
// the user has no such file yet, the presets shipped with the program are
// read instead; saving always writes the user's file. The section
// "LastGradient" holds the gradient used last and is not a preset.
#include "core/TMyMemIniFile.h"

#include <QString>
#include <QStringList>

class TFillData;

class TGradientPresets {
public:
    static constexpr const char *kFileName = "Gradient.ini";
    static constexpr const char *kLastGradient = "LastGradient";

    enum class NameProblem { None, Empty, BadCharacter, Reserved, NotStorable };

    TGradientPresets();

    // The user's file and the shipped one.
    static QString UserFile();
    static QString ShippedFile();

    // Reads the user's file, or the shipped presets when the user has none.
    // False when a file exists but cannot be read; the list is then empty.
    bool Load();
    // Writes the user's file atomically.
    bool Save() const;

    // Preset names in file order, without "LastGradient".
    QStringList Names() const;
    bool Contains(const QString &name) const;
    // Loads the preset into fill as a gradient (border 0). False when there is
    // no such preset.
    bool Read(const QString &name, TFillData &fill) const;
    // Stores the fill's gradient under name, replacing an older preset of that
    // name. A name that cannot be a section is refused (nothing is written).
    NameProblem Write(const QString &name, const TFillData &fill);
    void Erase(const QString &name);

    bool ReadLast(TFillData &fill) const;
    void WriteLast(const TFillData &fill);

    // A name becomes a section header: it must not be empty, must hold no
    // "[", "]" or line break (nor other control characters), must not be
    // "LastGradient", and must be storable in Windows-1252.
    static NameProblem CheckName(const QString &name);
    // The message for a refused name.
    static QString ProblemText(NameProblem problem, const QString &name);

    const TMyMemIniFile &Ini() const { return m_ini; }

private:
    void WriteSection(const QString &section, const TFillData &fill);

    TMyMemIniFile m_ini;
};
