#pragma once
// The localisation service. All texts the user sees are German
// by default; a language file replaces them at run time.
//
// - Program texts are looked up by key: the German default of every key is
//   registered at start-up (uLocalizeGlobals), a language file's "Default"
//   section may override it.
// - Window texts: each window derives from TLocalizerForm
//   (services/dialogs), which asks this service for the texts of its
//   controls in the section named after its class.
// - Platform texts (key names in shortcuts, message-box buttons) come from
//   the "XSmkc*" and "IDS_mb*" keys through a QTranslator.
// - Maintenance modes of the command line: "/RESWRITE" dumps every text into
//   "ravelin.txt" in the current folder; "/RESENCRYPT:" and "/RESDECRYPT:"
//   scramble and unscramble a language file in place.
//
// One instance is made first in both programs (and in tests: Localizer()
// makes one on first use). Language files are found in Paths::ProgramDataDir():
// "ravelin_<code>.lng", and the German base file "ravelin.deu".
#include "core/TMyMemIniFile.h"
#include "services/FormatString.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class TLocalizer {
public:
    enum class StartMode { Normal, Dump, Encrypt, Decrypt };
    enum class StyleGlyph { Bold = 0, Italic = 1, Underline = 2 };

    static constexpr int LanguageCount = 9;
    // "deu", "eng", "fra", "ita", "spa", "por", "pol", "ung", "cze".
    static QString LanguageCode(int index);
    // The German menu captions "Deutsch", "Englisch", ....
    static QString LanguageCaption(int index);

    // arguments: the command line without the program name. A first argument
    // "/RESWRITE" selects dump mode, "/RESENCRYPT:path" or
    // "/RESDECRYPT:path" a maintenance mode (run with RunMaintenance).
    explicit TLocalizer(const QStringList &arguments = {});
    ~TLocalizer();
    TLocalizer(const TLocalizer &) = delete;
    TLocalizer &operator=(const TLocalizer &) = delete;

    StartMode Mode() const { return m_mode; }
    bool DumpMode() const { return m_mode == StartMode::Dump; }

    // Program texts.
    void RegisterDefault(const QString &key, const QString &text);
    void RegisterDefaultIn(const QString &section, const QString &key, const QString &text);
    // The text of key in the "Default" section: the language file's, else
    // the registered default, else "kein Defaultwert definiert".
    QString GetText(const QString &key) const;
    QString GetTextIn(const QString &section, const QString &key) const;
    // GetText formatted with the arguments (see FormatString.h); the
    // unformatted text when the format does not fit them.
    QString FormatText(const QString &key, const TFormatArgs &args) const;
    QString FormatTextIn(const QString &section, const QString &key, const TFormatArgs &args) const;
    // A number with decimals digits after the decimal separator of the
    // active language (IDS_DEZIMALTRENNZEICHEN: the comma in German, the
    // point in English), whatever the system's locale says: the texts
    // around it are in that language.
    QString FormatDecimal(double value, int decimals) const;

    // Window texts (used by TranslateForm). A property is excluded from the
    // dump by form class, component and property name; an empty property
    // excludes the whole component.
    void ExcludeProperty(const QString &formClass, const QString &component, const QString &property);
    bool IsExcluded(const QString &formClass, const QString &component, const QString &property) const;
    // The language file's text of a window property, escapes resolved.
    std::optional<QString> WindowText(const QString &section, const QString &key) const;
    // Dump mode: keeps a window text for the dump.
    void CollectWindowText(const QString &section, const QString &key, const QString &value);

    // Switches the language (not in dump mode). Index 0 (German) loads
    // "ravelin_deu.lng", else the base file "ravelin.deu", else nothing, and
    // never fails. Another index whose file is missing raises an
    // ERavelinError "Die Sprache wird nicht unterstützt: <code>" and keeps
    // the language. Then the glyphs are cut again, the platform texts renewed
    // and every open window translated (through the windows hook).
    void SetLanguage(int index);
    int CurrentLanguage() const { return m_currentLanguage; }
    QString LanguageFileName() const { return m_languageFileName; }
    static QString LanguageFilePath(int index);
    static QString BaseFilePath();
    // Replaces the language table by the text of a language file's bytes
    // (scrambled or plain, any encoding); no windows are touched.
    void LoadLanguageBytes(const QByteArray &fileBytes);

    const TMyMemIniFile &LanguageTable() const { return m_language; }
    const TMyMemIniFile &DefaultsTable() const { return m_defaults; }

    // The bold, italic and underline tool-bar glyphs (16 x 16).
    QImage Glyph(StyleGlyph which) const { return m_glyphs[size_t(which)]; }

    // Dump mode: the defaults merged with the collected window texts, and
    // writing them to DumpFileName() ("ravelin.txt" in the current folder).
    // A dump that cannot be written is reported through the UI services.
    TMyMemIniFile DumpContents() const;
    static QString DumpFileName();
    bool WriteDump();

    // "/RESENCRYPT:" and "/RESDECRYPT:": false with the message in error.
    bool RunMaintenance(QString &error) const;
    QString MaintenancePath() const { return m_maintenancePath; }
    bool EncryptFile(const QString &path, QString &error) const;
    bool DecryptFile(const QString &path, QString &error) const;
    // The first free "<name>.001" ... "<name>.999" beside path, or empty.
    static QString FreeBackupName(const QString &path);

    // Set by ravelin_ui: translates every open window (SetLanguage calls it).
    static void SetWindowsHook(std::function<void()> hook);
    static bool HasWindowsHook();

    // "#13#" and "#10#" stand for CR and LF in every value.
    static QString Escape(const QString &text);
    static QString Unescape(const QString &text);
    static QString NoDefaultText();

    static constexpr const char *DefaultSection = "Default";

private:
    void CutGlyphs();
    bool ReadLanguageFile(const QString &path, QByteArray &bytes) const;
    bool WriteFileBytes(const QString &path, const QByteArray &bytes, QString &error) const;

    StartMode m_mode = StartMode::Normal;
    QString m_maintenancePath;
    TMyMemIniFile m_language{TMyMemIniFile::Encoding::Utf8};
    TMyMemIniFile m_defaults{TMyMemIniFile::Encoding::Utf8};
    QString m_languageFileName;
    QStringList m_exclusions;
    std::array<QImage, 3> m_glyphs;
    int m_currentLanguage = 0;
    TLocalizer *m_previous = nullptr;
};

// The current localiser: the one made last and still alive, or one made on
// first use (with the defaults registered).
TLocalizer &Localizer();
