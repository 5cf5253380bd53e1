/*
 * Answers program and window texts from two INI tables, the registered German defaults and the
 * loaded language file. Lookups fall back from the language table to the defaults and then to a
 * fixed text. Instances chain through g_current and m_previous, so Localizer() returns the newest
 * live one or makes one. SetLanguage swaps the language table, then re-cuts the glyphs, reinstalls
 * the translator and runs the windows hook. Dump mode collects window texts instead, and the
 * maintenance modes rewrite a file after saving a numbered backup.
 */
#include "services/TLocalizer.h"

#include "core/Errors.h"
#include "core/Paths.h"
#include "core/UiServices.h"
#include "services/FettKursivUnt.h"
#include "services/LanguageFile.h"
#include "services/TPlatformTextTranslator.h"
#include "services/uLocalizeGlobals.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>

namespace {

struct TLanguage {
    const char *code;
    const char *caption; // UTF-8
};

// Indexed by language number; index 0 is German, the language of the defaults, which SetLanguage
// treats specially.
constexpr TLanguage Languages[TLocalizer::LanguageCount] = {
    {"deu", "Deutsch"},     {"eng", "Englisch"},  {"fra", "Französisch"},
    {"ita", "Italienisch"}, {"spa", "Spanisch"},  {"por", "Portugisisch"},
    {"pol", "Polnisch"},    {"ung", "Ungarisch"}, {"cze", "Tschechisch"},
};

// Marks an absent key in every lookup; never shown.
const QString &Sentinel()
{
    static const QString s = QStringLiteral("ZK2001 kein String");
    return s;
}

// Section of the localiser's own messages such as NoLanguageFile, WriteFailed and NotEncrypted.
const QLatin1String Localizer_{"Localizer"};

TLocalizer *g_current = nullptr;
std::unique_ptr<TLocalizer> g_made; // made by Localizer() on first use
// One hook for all instances; SetLanguage calls it after each successful switch.
std::function<void()> g_windowsHook;

} // namespace

QString TLocalizer::LanguageCode(int index)
{
    // An out-of-range index gives the number itself, e.g. 12 gives "12", so file paths and error
    // messages still get a code.
    if (index < 0 || index >= LanguageCount)
        return QString::number(index);
    return QString::fromLatin1(Languages[index].code);
}

QString TLocalizer::LanguageCaption(int index)
{
    if (index < 0 || index >= LanguageCount)
        return {};
    return QString::fromUtf8(Languages[index].caption);
}

TLocalizer::TLocalizer(const QStringList &arguments)
{
    if (!arguments.isEmpty()) {
        const QString &first = arguments.first();
        // The path starts at the 13th character, after the 12-character switch.
        if (first.compare(QLatin1String("/RESWRITE"), Qt::CaseInsensitive) == 0) {
            m_mode = StartMode::Dump;
        } else if (first.startsWith(QLatin1String("/RESENCRYPT:"), Qt::CaseInsensitive)) {
            m_mode = StartMode::Encrypt;
            m_maintenancePath = first.mid(12);
        } else if (first.startsWith(QLatin1String("/RESDECRYPT:"), Qt::CaseInsensitive)) {
            m_mode = StartMode::Decrypt;
            m_maintenancePath = first.mid(12);
        }
    }
    // Becomes the current localiser before any file is loaded, remembering the previous one for
    // the destructor.
    m_previous = g_current;
    g_current = this;

    // In dump mode the language table stays empty, so it ends up holding only the window texts
    // collected later.
    if (m_mode != StartMode::Dump) {
        const QString base = BaseFilePath();
        QByteArray bytes;
        // A missing or unreadable base file leaves the table empty and the file name unset, so
        // lookups fall back to the defaults.
        if (QFileInfo(base).isFile() && ReadLanguageFile(base, bytes)) {
            LoadLanguageBytes(bytes);
            m_languageFileName = base;
        }
    }
    RegisterLocalizeGlobals(*this);
    CutGlyphs();
    TPlatformTextTranslator::Install();
}

TLocalizer::~TLocalizer()
{
    if (g_current == this)
        g_current = m_previous;
}

TLocalizer &Localizer()
{
    if (!g_current)
        g_made = std::make_unique<TLocalizer>();
    return *g_current;
}

QString TLocalizer::Escape(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1String("#13#"));
    out.replace(QLatin1Char('\n'), QLatin1String("#10#"));
    return out;
}

QString TLocalizer::Unescape(const QString &text)
{
    QString out = text;
    out.replace(QLatin1String("#13#"), QLatin1String("\r"));
    out.replace(QLatin1String("#10#"), QLatin1String("\n"));
    return out;
}

QString TLocalizer::NoDefaultText()
{
    return QStringLiteral("kein Defaultwert definiert");
}

void TLocalizer::RegisterDefault(const QString &key, const QString &text)
{
    RegisterDefaultIn(QString::fromLatin1(DefaultSection), key, text);
}

void TLocalizer::RegisterDefaultIn(const QString &section, const QString &key, const QString &text)
{
    // Stored escaped, so the Unescape in GetTextIn restores line breaks in defaults and
    // language-file values alike.
    m_defaults.WriteString(section, key, Escape(text));
}

QString TLocalizer::GetText(const QString &key) const
{
    return GetTextIn(QString::fromLatin1(DefaultSection), key);
}

QString TLocalizer::GetTextIn(const QString &section, const QString &key) const
{
    // Using the sentinel as the default tells an absent key from one set to an empty string, and
    // the empty string is returned as it is.
    QString v = m_language.ReadString(section, key, Sentinel());
    if (v == Sentinel())
        v = m_defaults.ReadString(section, key, Sentinel());
    if (v == Sentinel())
        return NoDefaultText();
    return Unescape(v);
}

QString TLocalizer::FormatText(const QString &key, const TFormatArgs &args) const
{
    return FormatTextIn(QString::fromLatin1(DefaultSection), key, args);
}

QString TLocalizer::FormatTextIn(const QString &section, const QString &key, const TFormatArgs &args) const
{
    const QString text = GetTextIn(section, key);
    // Numbers in the program's texts follow the language, not the system:
    // "1,0 mm" in German.
    QString point = GetText(QStringLiteral("IDS_DEZIMALTRENNZEICHEN"));
    // An empty or missing separator falls back to the German comma.
    if (point.isEmpty() || point == NoDefaultText())
        point = QStringLiteral(",");
    return FormatString(text, args, point).value_or(text);
}

QString TLocalizer::FormatDecimal(double value, int decimals) const
{
    QString separator = GetText(QStringLiteral("IDS_DEZIMALTRENNZEICHEN"));
    if (separator.isEmpty() || separator == NoDefaultText())
        separator = QStringLiteral(",");
    // QString::number writes a point, which is then replaced: 1.5 with 2 decimals becomes "1.50",
    // then "1,50" in German. NaN and infinities print as 0, and decimals is held to 0 .. 18.
    QString text = QString::number(std::isfinite(value) ? value : 0.0, 'f', std::clamp(decimals, 0, 18));
    text.replace(QLatin1Char('.'), separator);
    return text;
}

void TLocalizer::ExcludeProperty(const QString &formClass, const QString &component, const QString &property)
{
    QString entry = formClass + QLatin1Char('.') + component;
    if (!property.isEmpty())
        entry += QLatin1Char('.') + property;
    // Entries are compared without regard to case, so the same exclusion in another spelling is
    // stored once.
    if (!m_exclusions.contains(entry, Qt::CaseInsensitive))
        m_exclusions << entry;
}

bool TLocalizer::IsExcluded(const QString &formClass, const QString &component, const QString &property) const
{
    const QString whole = formClass + QLatin1Char('.') + component;
    return m_exclusions.contains(whole, Qt::CaseInsensitive) ||
           m_exclusions.contains(whole + QLatin1Char('.') + property, Qt::CaseInsensitive);
}

std::optional<QString> TLocalizer::WindowText(const QString &section, const QString &key) const
{
    if (DumpMode())
        return std::nullopt;
    // Unlike GetTextIn, this looks only at the language table, so a property absent from the
    // language file gives no value.
    const QString v = m_language.ReadString(section, key, Sentinel());
    if (v == Sentinel())
        return std::nullopt;
    return Unescape(v);
}

void TLocalizer::CollectWindowText(const QString &section, const QString &key, const QString &value)
{
    // Only in dump mode, where nothing is loaded into the language table, so the dump gets exactly
    // the collected texts on top of the defaults.
    if (DumpMode())
        m_language.WriteString(section, key, Escape(value));
}

QString TLocalizer::LanguageFilePath(int index)
{
    return QDir(Paths::ProgramDataDir())
        .filePath(Paths::ProgramBaseName() + QLatin1Char('_') + LanguageCode(index) + QStringLiteral(".lng"));
}

QString TLocalizer::BaseFilePath()
{
    return QDir(Paths::ProgramDataDir()).filePath(Paths::ProgramBaseName() + QStringLiteral(".deu"));
}

bool TLocalizer::ReadLanguageFile(const QString &path, QByteArray &bytes) const
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > TMyMemIniFile::MaxFileSize)
        return false;
    // bytes is assigned before the error check, so a read that fails can still leave it filled.
    bytes = f.read(TMyMemIniFile::MaxFileSize);
    return f.error() == QFileDevice::NoError;
}

void TLocalizer::LoadLanguageBytes(const QByteArray &fileBytes)
{
    // The file's text is decoded whatever its encoding and handed to the table as UTF-8, the
    // table's own encoding.
    m_language.LoadFromStream(LanguageFile::DecodeText(fileBytes).toUtf8());
}

void TLocalizer::SetLanguage(int index)
{
    if (DumpMode())
        return;
    QString path;
    QByteArray bytes;
    if (index == 0) {
        // German can always come back: its own language file if there is
        // one, else the base file, else the registered defaults alone.
        for (const QString &candidate : {LanguageFilePath(0), BaseFilePath()}) {
            if (QFileInfo(candidate).isFile() && ReadLanguageFile(candidate, bytes)) {
                path = candidate;
                break;
            }
        }
        // A candidate that failed to read may have left bytes filled. Clearing them loads an empty
        // table, so only the defaults remain.
        if (path.isEmpty())
            bytes.clear();
    } else {
        path = LanguageFilePath(index);
        // Every check comes before any state changes, so a failure keeps the current language,
        // file name and table.
        if (index < 0 || index >= LanguageCount || !QFileInfo(path).isFile() ||
            !ReadLanguageFile(path, bytes))
            throw ERavelinError(GetTextIn(Localizer_, QStringLiteral("NoLanguageFile")) +
                                QStringLiteral(": ") + LanguageCode(index));
    }
    m_currentLanguage = index;
    m_languageFileName = path;
    CutGlyphs();
    m_language.Clear();
    LoadLanguageBytes(bytes);
    TPlatformTextTranslator::Install();
    if (g_windowsHook)
        g_windowsHook();
}

void TLocalizer::CutGlyphs()
{
    const QImage image = FettKursivUntImage();
    // Glyph i is the 16 x 16 square at x = 16 * i of the strip: bold at 0, italic at 16, underline
    // at 32.
    for (size_t i = 0; i < m_glyphs.size(); ++i)
        m_glyphs[i] = image.copy(int(i) * 16, 0, 16, 16);
}

TMyMemIniFile TLocalizer::DumpContents() const
{
    // Starts from the defaults and overlays each language-table entry, so a collected text wins
    // over a default with the same section and key.
    TMyMemIniFile out = m_defaults;
    for (const QString &section : m_language.ReadSections()) {
        for (const QString &line : m_language.ReadSectionValues(section)) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // The key is the text before the first '=', so "Caption=a=b" keeps the value "a=b". A
            // line with no '=' or an empty key is skipped. Values are copied as stored, already
            // escaped.
            if (eq > 0)
                out.WriteString(section, line.left(eq), line.mid(eq + 1));
        }
    }
    return out;
}

QString TLocalizer::DumpFileName()
{
    // The program's data folder is read-only once installed.
    return QDir::current().filePath(Paths::ProgramBaseName() + QStringLiteral(".txt"));
}

bool TLocalizer::WriteDump()
{
    const QString path = DumpFileName();
    if (DumpContents().SaveToFile(path))
        return true;
    UiServices().Message(
        FormatTextIn(Localizer_, QStringLiteral("WriteFailed"), {QDir::toNativeSeparators(path)}),
        IUiServices::MessageKind::Error);
    return false;
}

QString TLocalizer::FreeBackupName(const QString &path)
{
    const QFileInfo info(path);
    const QString stem = info.dir().filePath(info.completeBaseName());
    for (int n = 1; n <= 999; ++n) {
        // completeBaseName drops only the last suffix, so dir/ravelin_eng.lng is tried as
        // dir/ravelin_eng.001, .002 and so on up to .999.
        const QString candidate = stem + QString::asprintf(".%.3d", n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

bool TLocalizer::WriteFileBytes(const QString &path, const QByteArray &bytes, QString &error) const
{
    QSaveFile f(path);
    // QSaveFile writes a temporary file and replaces path only on commit, so a short or failed
    // write leaves the old file as it was.
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    error = FormatTextIn(Localizer_, QStringLiteral("WriteFailed"), {QDir::toNativeSeparators(path)});
    return false;
}

bool TLocalizer::EncryptFile(const QString &path, QString &error) const
{
    QByteArray bytes;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        error = FormatTextIn(Localizer_, QStringLiteral("FileMissing"), {QDir::toNativeSeparators(path)});
        return false;
    }
    if (!ReadLanguageFile(path, bytes)) {
        error = FormatTextIn(Localizer_, QStringLiteral("ReadFailed"), {QDir::toNativeSeparators(path)});
        return false;
    }
    const QString backup = FreeBackupName(path);
    if (backup.isEmpty()) {
        error = FormatTextIn(Localizer_, QStringLiteral("NoBackupName"), {QDir::toNativeSeparators(path)});
        return false;
    }
    // The bytes as read go to the backup first, and the short-circuit leaves path unchanged when
    // the backup cannot be written.
    return WriteFileBytes(backup, bytes, error) && WriteFileBytes(path, LanguageFile::Scramble(bytes), error);
}

bool TLocalizer::DecryptFile(const QString &path, QString &error) const
{
    QByteArray bytes;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        error = FormatTextIn(Localizer_, QStringLiteral("FileMissing"), {QDir::toNativeSeparators(path)});
        return false;
    }
    if (!ReadLanguageFile(path, bytes)) {
        error = FormatTextIn(Localizer_, QStringLiteral("ReadFailed"), {QDir::toNativeSeparators(path)});
        return false;
    }
    // A plain file is refused rather than run through Unscramble, which would turn its text into
    // unreadable bytes.
    if (!LanguageFile::IsScrambled(bytes)) {
        error = GetTextIn(Localizer_, QStringLiteral("NotEncrypted"));
        return false;
    }
    const QString backup = FreeBackupName(path);
    if (backup.isEmpty()) {
        error = FormatTextIn(Localizer_, QStringLiteral("NoBackupName"), {QDir::toNativeSeparators(path)});
        return false;
    }
    // Same order as EncryptFile: the scrambled bytes go to the backup first, then the text after
    // the header is written in place.
    return WriteFileBytes(backup, bytes, error) &&
           WriteFileBytes(path, LanguageFile::Unscramble(bytes), error);
}

bool TLocalizer::RunMaintenance(QString &error) const
{
    switch (m_mode) {
    case StartMode::Encrypt:
        return EncryptFile(m_maintenancePath, error);
    case StartMode::Decrypt:
        return DecryptFile(m_maintenancePath, error);
    default:
        return true;
    }
}

void TLocalizer::SetWindowsHook(std::function<void()> hook)
{
    g_windowsHook = std::move(hook);
}

bool TLocalizer::HasWindowsHook()
{
    return bool(g_windowsHook);
}
