#include "services/uLocalizeGlobals.h"

#include "services/TLocalizer.h"

namespace {

// Sections, keys and German texts. Program texts go to "Default"; texts of
// one window that no Part gives a key for go to the window's class section.
// Later issues add their rows here.
constexpr TLocalizeDefault Defaults[] = {
    // Key names in menu shortcuts
    {"Default", "XSmkcBkSp", "Rück"},
    {"Default", "XSmkcTab", "Tab"},
    {"Default", "XSmkcEsc", "Esc"},
    {"Default", "XSmkcEnter", "Enter"},
    {"Default", "XSmkcSpace", "Leertaste"},
    {"Default", "XSmkcPgUp", "BildAuf"},
    {"Default", "XSmkcPgDn", "BildAb"},
    {"Default", "XSmkcEnd", "Ende"},
    {"Default", "XSmkcHome", "Pos1"},
    {"Default", "XSmkcLeft", "Links"},
    {"Default", "XSmkcUp", "Nach oben"},
    {"Default", "XSmkcRight", "Rechts"},
    {"Default", "XSmkcDown", "Nach unten"},
    {"Default", "XSmkcIns", "Einfg"},
    {"Default", "XSmkcDel", "Entf"},
    {"Default", "XSmkcShift", "Umsch+"},
    {"Default", "XSmkcCtrl", "Strg+"},
    {"Default", "XSmkcAlt", "Alt+"},

    // Message boxes (the Part gives no German texts; these are ours)
    {"Default", "IDS_mtWarning", "Warnung"},
    {"Default", "IDS_mtError", "Fehler"},
    {"Default", "IDS_mtInformation", "Information"},
    {"Default", "IDS_mtConfimation", "Bestätigung"},
    {"Default", "IDS_mbYes", "&Ja"},
    {"Default", "IDS_mbNo", "&Nein"},
    {"Default", "IDS_mbOK", "OK"},
    {"Default", "IDS_mbCancel", "Abbrechen"},
    {"Default", "IDS_mbHelp", "&Hilfe"},
    {"Default", "IDS_mbAbort", "&Abbrechen"},
    {"Default", "IDS_mbRetry", "&Wiederholen"},
    {"Default", "IDS_mbIgnore", "&Ignorieren"},
    {"Default", "IDS_mbAll", "&Alle"},
    {"Default", "IDS_mbNoToAll", "N&ein für alle"},
    {"Default", "IDS_mbYesToAll", "Ja für a&lle"},

    // Figure base
    {"Default", "IDS_UNDOANGLE", "Winkel"},
    {"Default", "IDS_UNDOSIZE", "Größe"},

    // The service itself
    {"Localizer", "NoLanguageFile", "Die Sprache wird nicht unterstützt"},
    {"Localizer", "FileMissing", "Die zu verschlüsselnde Sprachdatei %s exisitert nicht"},
    {"Localizer", "NotEncrypted", "Datei war nicht richtig verschlüsselt"},
    {"Localizer", "NoBackupName",
     "Für die Sprachdatei %s ist kein Sicherungsname von .001 bis .999 mehr frei. Die Datei wurde nicht verändert."},
    {"Localizer", "ReadFailed", "Die Datei %s konnte nicht gelesen werden."},
    {"Localizer", "WriteFailed", "Die Datei %s konnte nicht geschrieben werden."},

    // "Felder bearbeiten": the prompts of its questions
    {"TDlgVideoFelder", "NeuCaption", "Neues Feld"},
    {"TDlgVideoFelder", "NeuPrompt", "Bitte geben Sie den Namen des neuen Feldes ein."},
    {"TDlgVideoFelder", "UmbenennenCaption", "Feld umbenennen"},
    {"TDlgVideoFelder", "UmbenennenPrompt", "Bitte geben Sie den neuen Namen des Feldes ein."},
    {"TDlgVideoFelder", "LoeschenFrage", "Soll das ausgewählte Feld wirklich gelöscht werden?"},
};

// Window texts that the program fills at run time.
constexpr TLocalizeExclusion Exclusions[] = {
    {"TDlgVideoFelder", "lbFelder", "Items"},
};

} // namespace

std::span<const TLocalizeDefault> LocalizeDefaults()
{
    return Defaults;
}

std::span<const TLocalizeExclusion> LocalizeExclusions()
{
    return Exclusions;
}

void RegisterLocalizeGlobals(TLocalizer &localizer)
{
    for (const TLocalizeDefault &d : Defaults)
        localizer.RegisterDefaultIn(QString::fromUtf8(d.section), QString::fromUtf8(d.key),
                                    QString::fromUtf8(d.text));
    for (const TLocalizeExclusion &e : Exclusions)
        localizer.ExcludeProperty(QString::fromUtf8(e.formClass), QString::fromUtf8(e.component),
                                  QString::fromUtf8(e.property));
}
