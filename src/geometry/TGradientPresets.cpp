/*
 * Keeps every preset in one in-memory ini in Windows-1252. Load fills it from the user's file, or
 * else from the shipped one, and Save writes only the user's file. All other calls read and edit
 * sections of the in-memory copy, so edits last only after Save. Write and Erase pass names
 * through CheckName, which refuses the reserved last-gradient section; ReadLast and WriteLast
 * reach that section by its fixed name.
 */
#include "geometry/TGradientPresets.h"

#include "core/Paths.h"
#include "core/Win1252.h"
#include "geometry/FillTexts.h"
#include "geometry/TFillData.h"

#include <QDir>
#include <QFileInfo>

TGradientPresets::TGradientPresets() : m_ini(TMyMemIniFile::Encoding::Windows1252) {}

QString TGradientPresets::UserFile()
{
    return QDir(Paths::UserConfigDir()).filePath(QString::fromLatin1(kFileName));
}

QString TGradientPresets::ShippedFile()
{
    return QDir(Paths::ProgramDataDir()).filePath(QString::fromLatin1(kFileName));
}

bool TGradientPresets::Load()
{
    const QString user = UserFile();
    // An existing but unreadable user file returns false without falling back to the shipped file.
    if (QFileInfo::exists(user))
        return m_ini.LoadFromFile(user);
    const QString shipped = ShippedFile();
    if (QFileInfo::exists(shipped))
        return m_ini.LoadFromFile(shipped);
    // No file at all is not an error: the list is simply empty.
    m_ini.Clear();
    return true;
}

bool TGradientPresets::Save() const
{
    return m_ini.SaveToFile(UserFile());
}

QStringList TGradientPresets::Names() const
{
    QStringList names;
    for (const QString &s : m_ini.ReadSections())
        if (s.compare(QString::fromLatin1(kLastGradient), Qt::CaseInsensitive) != 0)
            names << s;
    return names;
}

bool TGradientPresets::Contains(const QString &name) const
{
    return Names().contains(name, Qt::CaseInsensitive);
}

bool TGradientPresets::Read(const QString &name, TFillData &fill) const
{
    // Checks the sections rather than Names(), so ReadLast can reach the reserved section through
    // this.
    if (!m_ini.ReadSections().contains(name, Qt::CaseInsensitive))
        return false;
    fill.SetKind(TFillKind::Gradient);
    // Border is not among the preset keys, so it is reset here instead of being kept from the
    // previous fill.
    fill.SetBorder(0.0);
    fill.ReadFromIni(m_ini, name);
    return true;
}

void TGradientPresets::WriteSection(const QString &section, const TFillData &fill)
{
    // A fresh section, so no stop keys of an older, longer palette remain.
    m_ini.EraseSection(section);
    fill.WriteToIni(m_ini, section);
}

TGradientPresets::NameProblem TGradientPresets::Write(const QString &name, const TFillData &fill)
{
    const NameProblem problem = CheckName(name);
    if (problem != NameProblem::None)
        return problem;
    WriteSection(name, fill);
    return NameProblem::None;
}

void TGradientPresets::Erase(const QString &name)
{
    // An invalid name is ignored silently, so the reserved section cannot be erased through this.
    if (CheckName(name) == NameProblem::None)
        m_ini.EraseSection(name);
}

bool TGradientPresets::ReadLast(TFillData &fill) const
{
    return Read(QString::fromLatin1(kLastGradient), fill);
}

void TGradientPresets::WriteLast(const TFillData &fill)
{
    // Bypasses CheckName, which would refuse the reserved name.
    WriteSection(QString::fromLatin1(kLastGradient), fill);
}

TGradientPresets::NameProblem TGradientPresets::CheckName(const QString &name)
{
    // Whitespace-only names such as "  " count as empty.
    if (name.trimmed().isEmpty())
        return NameProblem::Empty;
    for (QChar c : name)
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return NameProblem::BadCharacter;
    if (name.compare(QString::fromLatin1(kLastGradient), Qt::CaseInsensitive) == 0)
        return NameProblem::Reserved;
    if (!Win1252::CanEncode(name))
        return NameProblem::NotStorable;
    return NameProblem::None;
}

QString TGradientPresets::ProblemText(NameProblem problem, const QString &name)
{
    switch (problem) {
    case NameProblem::None:
        return {};
    case NameProblem::Empty:
        return FillTexts::PresetNameEmpty();
    case NameProblem::BadCharacter:
        return FillTexts::PresetNameBadCharacter();
    case NameProblem::Reserved:
        return FillTexts::PresetNameReserved(name);
    case NameProblem::NotStorable:
        return FillTexts::PresetNameNotStorable();
    }
    // Reached only for a value outside the enumerators.
    return {};
}
