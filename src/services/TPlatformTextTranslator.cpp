/*
 * Gives Qt's own fixed texts (the key names in shortcuts and the captions of standard dialog
 * buttons) the program's language by acting as a QTranslator. translate() maps a Qt context and
 * source text to a localiser key through the table that KeyFor searches, then fetches that key's
 * text from the localiser on each call. Install() creates the single translator as a child of the
 * application object and moves it to the front of Qt's translator list.
 */
#include "services/TPlatformTextTranslator.h"

#include "services/TLocalizer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <cstring>

namespace {

// One table row: Qt's context, Qt's untranslated source text and the localiser key. All three are
// compared as exact, case-sensitive C strings, so "&Yes" must match with its ampersand.
struct TPlatformText {
    const char *context;
    const char *source;
    const char *key;
};

// Qt 6's source texts; "Return" and "Enter" are both the Enter key.
constexpr TPlatformText PlatformTexts[] = {
    {"QShortcut", "Backspace", "XSmkcBkSp"},
    {"QShortcut", "Tab", "XSmkcTab"},
    {"QShortcut", "Esc", "XSmkcEsc"},
    {"QShortcut", "Return", "XSmkcEnter"},
    {"QShortcut", "Enter", "XSmkcEnter"},
    {"QShortcut", "Space", "XSmkcSpace"},
    {"QShortcut", "PgUp", "XSmkcPgUp"},
    {"QShortcut", "PgDown", "XSmkcPgDn"},
    {"QShortcut", "End", "XSmkcEnd"},
    {"QShortcut", "Home", "XSmkcHome"},
    {"QShortcut", "Left", "XSmkcLeft"},
    {"QShortcut", "Up", "XSmkcUp"},
    {"QShortcut", "Right", "XSmkcRight"},
    {"QShortcut", "Down", "XSmkcDown"},
    {"QShortcut", "Ins", "XSmkcIns"},
    {"QShortcut", "Del", "XSmkcDel"},
    {"QShortcut", "Shift", "XSmkcShift"},
    {"QShortcut", "Ctrl", "XSmkcCtrl"},
    {"QShortcut", "Alt", "XSmkcAlt"},
    {"QPlatformTheme", "&Yes", "IDS_mbYes"},
    {"QPlatformTheme", "&No", "IDS_mbNo"},
    {"QPlatformTheme", "OK", "IDS_mbOK"},
    {"QPlatformTheme", "Cancel", "IDS_mbCancel"},
    {"QPlatformTheme", "Help", "IDS_mbHelp"},
    {"QPlatformTheme", "Abort", "IDS_mbAbort"},
    {"QPlatformTheme", "Retry", "IDS_mbRetry"},
    {"QPlatformTheme", "Ignore", "IDS_mbIgnore"},
    {"QPlatformTheme", "N&o to All", "IDS_mbNoToAll"},
    {"QPlatformTheme", "Yes to &All", "IDS_mbYesToAll"},
};

// A QPointer becomes null once the application object, its parent, deletes the translator, so a
// later Install() builds a new one.
QPointer<TPlatformTextTranslator> g_translator;

} // namespace

QString TPlatformTextTranslator::KeyFor(const char *context, const char *sourceText)
{
    if (!context || !sourceText)
        return {};
    // Linear search where the first match wins; "Return" and "Enter" both yield the same key.
    for (const TPlatformText &t : PlatformTexts)
        if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, sourceText) == 0)
            return QString::fromLatin1(t.key);
    return {};
}

QString TPlatformTextTranslator::translate(const char *context, const char *sourceText, const char *,
                                           int) const
{
    // The disambiguation and the plural count are ignored, so every form of a text gets the same
    // string.
    const QString key = KeyFor(context, sourceText);
    // An empty result makes Qt ask the next translator or keep its source text.
    if (key.isEmpty())
        return {};
    // The localiser belongs to the user-interface thread; Qt's own texts
    // elsewhere stay Qt's.
    if (QThread::currentThread() != thread())
        return {};
    // The text is fetched on every call, so a language switch takes effect without rebuilding
    // anything.
    QString text = Localizer().GetText(key);
    // "Strg+", "Umsch+", "Alt+": Qt puts the "+" between the names itself.
    if (key.startsWith(QLatin1String("XSmkc")) && text.size() > 1 && text.endsWith(QLatin1Char('+')))
        text.chop(1);
    return text;
}

void TPlatformTextTranslator::Install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // On a repeated call the translator is removed and installed again, which moves it to the
    // front of the list and makes Qt send LanguageChange again.
    if (!g_translator)
        g_translator = new TPlatformTextTranslator(app);
    else
        QCoreApplication::removeTranslator(g_translator);
    QCoreApplication::installTranslator(g_translator);
}
