/*
 * Keeps settings as string values in a QSettings INI file, turning backslash-separated section
 * paths into QSettings groups. Section levels and value names are percent-encoded by EncodeName on
 * the way in and decoded by DecodeName when ReadSection lists them. Every typed read goes through
 * RawValue and a StringTo* parser that falls back to the caller's default. Every typed write
 * formats a string and goes through WriteString. Settings() creates one process-wide instance
 * lazily and arranges for FreeSettings to destroy it when the application object goes.
 */
#include "services/TZKRegIniFile.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QVariant>
#include <cmath>

namespace {

// The instance behind Settings(). FreeSettings resets it, and the next Settings() creates a new
// one.
std::unique_ptr<TZKRegIniFile> g_settings;

// "%" and "/" inside one name: QSettings would take "/" as a group level.
QString EncodeName(const QString &name)
{
    QString out = name;
    out.replace(QLatin1Char('%'), QLatin1String("%25"));
    out.replace(QLatin1Char('/'), QLatin1String("%2F"));
    return out;
}

QString DecodeName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    // Only "%25" and "%2F" are decoded, in either letter case. Any other "%" sequence is copied as
    // it stands.
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == QLatin1Char('%') && i + 2 < name.size()) {
            const QStringView hex = QStringView(name).mid(i + 1, 2);
            if (hex.compare(QLatin1String("25"), Qt::CaseInsensitive) == 0) {
                out += QLatin1Char('%');
                i += 2;
                continue;
            }
            if (hex.compare(QLatin1String("2F"), Qt::CaseInsensitive) == 0) {
                out += QLatin1Char('/');
                i += 2;
                continue;
            }
        }
        out += name[i];
    }
    return out;
}

} // namespace

// A user-scope INI file located by Qt from the organisation and application names given here.
TZKRegIniFile::TZKRegIniFile()
    : m_ini(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                        QStringLiteral("Quillmark"), QStringLiteral("Ravelin")))
{
}

TZKRegIniFile::TZKRegIniFile(const QString &fileName)
    : m_ini(std::make_unique<QSettings>(fileName, QSettings::IniFormat))
{
}

TZKRegIniFile::~TZKRegIniFile() = default;

// "freedb\Sites" becomes "freedb/Sites". Empty levels are skipped, so "Druckoption\" followed by
// an empty name gives "Druckoption", and an empty section gives "", the file's top level.
QString TZKRegIniFile::GroupPath(const QString &section) const
{
    QStringList levels;
    for (const QString &level : section.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        levels << EncodeName(level);
    return levels.join(QLatin1Char('/'));
}

QString TZKRegIniFile::KeyPath(const QString &section, const QString &key) const
{
    const QString group = GroupPath(section);
    const QString name = EncodeName(key);
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

// An empty key, an absent value or a value that cannot become a string all give nullopt, which the
// Read* methods turn into their default.
std::optional<QString> TZKRegIniFile::RawValue(const QString &section, const QString &key) const
{
    if (key.isEmpty())
        return std::nullopt;
    const QVariant v = m_ini->value(KeyPath(section, key));
    if (!v.isValid())
        return std::nullopt;
    // A hand-edited value with unquoted commas comes back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (v.canConvert<QString>())
        return v.toString();
    return std::nullopt;
}

QString TZKRegIniFile::FloatToString(double value)
{
    // Always the C form: a "," written under another locale would read back
    // as the default elsewhere and the print correction would be lost.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// A comma is accepted as the decimal separator: "1,5" reads as 1.5. Infinities and NaN are
// rejected, so the caller's default applies.
std::optional<double> TZKRegIniFile::StringToFloat(const QString &text)
{
    QString s = text.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Decimal only, after trimming. A number outside the int range fails conversion and gives nullopt.
std::optional<int> TZKRegIniFile::StringToInteger(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

// "true" and "false" are accepted in any case; otherwise any integer counts, nonzero meaning true.
// So "2" gives true and "yes" gives nullopt.
std::optional<bool> TZKRegIniFile::StringToBool(const QString &text)
{
    const QString s = text.trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto i = StringToInteger(s))
        return *i != 0;
    return std::nullopt;
}

bool TZKRegIniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    const auto raw = RawValue(section, key);
    return raw ? StringToBool(*raw).value_or(def) : def;
}

int TZKRegIniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    const auto raw = RawValue(section, key);
    return raw ? StringToInteger(*raw).value_or(def) : def;
}

QString TZKRegIniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    return RawValue(section, key).value_or(def);
}

double TZKRegIniFile::ReadFloat(const QString &section, const QString &key, double def) const
{
    const auto raw = RawValue(section, key);
    return raw ? StringToFloat(*raw).value_or(def) : def;
}

// childKeys() is relative to the current group, so the group is entered only for a non-empty path
// and left again to keep later lookups relative to the top level.
QStringList TZKRegIniFile::ReadSection(const QString &section) const
{
    const QString group = GroupPath(section);
    if (!group.isEmpty())
        m_ini->beginGroup(group);
    QStringList names;
    for (const QString &k : m_ini->childKeys())
        names << DecodeName(k);
    if (!group.isEmpty())
        m_ini->endGroup();
    return names;
}

bool TZKRegIniFile::ValueExists(const QString &section, const QString &key) const
{
    return !key.isEmpty() && m_ini->contains(KeyPath(section, key));
}

// Writes "1" or "0", which StringToBool reads back through the integer case.
void TZKRegIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TZKRegIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TZKRegIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (key.isEmpty())
        return;
    m_ini->setValue(KeyPath(section, key), value);
}

void TZKRegIniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    WriteString(section, key, FloatToString(value));
}

void TZKRegIniFile::DeleteKey(const QString &section, const QString &key)
{
    if (!key.isEmpty())
        m_ini->remove(KeyPath(section, key));
}

void TZKRegIniFile::EraseSection(const QString &section)
{
    const QString group = GroupPath(section);
    // An empty section is the top level, so erasing it clears the whole file.
    if (group.isEmpty())
        m_ini->clear();
    else
        m_ini->remove(group);
}

void TZKRegIniFile::UpdateFile()
{
    m_ini->sync();
}

QString TZKRegIniFile::FileName() const
{
    return m_ini->fileName();
}

// routineAdded is static, so the post routine is registered at most once even after FreeSettings
// and re-creation. If there is no application object yet, the next creation tries again.
TZKRegIniFile &Settings()
{
    if (!g_settings) {
        g_settings = std::make_unique<TZKRegIniFile>();
        // Written when the application object goes, while the folders it
        // knows (and a test's temporary ones) still exist.
        static bool routineAdded = false;
        if (!routineAdded && QCoreApplication::instance()) {
            qAddPostRoutine(&FreeSettings);
            routineAdded = true;
        }
    }
    return *g_settings;
}

void FreeSettings()
{
    // Destroying the QSettings writes its pending changes to the file.
    g_settings.reset();
}
