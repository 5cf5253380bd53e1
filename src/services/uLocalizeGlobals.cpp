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

    // Single label: the edit menu's undo entry and the undo captions
    {"Default", "IDS_MNURUECKGAENGIG", "Rückgängig"},
    {"Default", "IDS_UNDOPENCOLOR", "Stiftfarbe"},
    {"Default", "IDS_UNDOPENWIDTH", "Stiftdicke"},
    {"Default", "IDS_UNDOFILLCOLOR", "Füllfarbe"},
    {"Default", "IDS_UNDOFILLSTYLE", "Füllstil"},
    {"Default", "IDS_UNDOFILL", "Füllung"},
    {"Default", "IDS_UNDOFONTNAME", "Schriftart"},
    {"Default", "IDS_UNDOFONTSIZE", "Schriftgröße"},
    {"Default", "IDS_UNDOFONTSTYLE", "Schriftstil"},
    {"Default", "IDS_UNDOFONTCOLOR", "Schriftfarbe"},
    {"Default", "IDS_UNDOTEXTALIGN", "Textausrichtung"},
    {"Default", "IDS_UNDOPOSITION", "Position"},
    {"Default", "IDS_UNDOONEUP", "Eins nach vorne"},
    {"Default", "IDS_UNDOTOFRONT", "Ganz nach vorne"},
    {"Default", "IDS_UNDOONEDOWN", "Eins nach hinten"},
    {"Default", "IDS_UNDOTOBACK", "Ganz nach hinten"},
    {"Default", "IDS_UNDODELETE", "Löschen"},
    {"Default", "IDS_UNDODUPLICATE", "Duplizieren"},
    {"Default", "IDS_UNDOGROUP", "Gruppieren"},
    {"Default", "IDS_UNDOUNGROUP", "Gruppierung aufheben"},
    {"Default", "IDS_UNDONEWELEMENT", "Neues Element"},
    {"Default", "IDS_UNDOPASTE", "Aus Zwischenablage einfügen"},
    {"Default", "IDS_UNDOCHANGETEXT", "Text ändern"},
    {"Default", "IDS_UNDOCHANGEFIELD", "Feldtext ändern"},
    {"Default", "IDS_UNDOPROPERTIES", "Eigenschaften"},
    {"Default", "IDS_UNDOPEN", "Stift"},

    // Document: designs, saving and closing
    {"Default", "IDS_CHILDMSG1", "Design"},
    {"Default", "IDS_CHILDMSG2", "Soll das Design %s wirklich entfernt werden?"},
    {"Default", "IDS_CHILDMSG3",
     "Es sind zuviele Designs für das ausgewählte neue Format angelegt. Bitte entfernen Sie zuerst die "
     "überzähligen Designs."},
    {"Default", "IDS_CHILDMSG4", "Design umbenennen"},
    {"Default", "IDS_CHILDMSG5", "Bitte geben Sie die neue Bezeichnung des Designs an."},
    {"Default", "IDS_CHILDMSG6", "Sollen die aktuellen Elemente auf das neue Design kopiert werden?"},
    {"Default", "IDS_CHILDSAVE1", "Datei speichern"},
    {"Default", "IDS_CHILDSAVE2", "RVL-Datei (*.rvn)|*.rvn|alle Dateien (*.*)|*.*"},
    {"Default", "IDS_CHILDSAVE3", "Die Datei %s wurde noch nicht gespeichert. Wollen Sie sie jetzt speichern?"},
    {"Default", "IDS_DATEIEXT", "rvn"},

    // Document file: loading, saving, clipboard
    {"Default", "IDS_LOADFILE", "Datei wird geladen - %d Elemente"},
    {"Default", "IDS_CANNOTREADFILE", "Die Datei %s konnte nicht geladen werden."},
    {"Default", "IDS_INVALIDFILE", "Die Datei hat nicht das richtige Format."},
    {"Default", "IDS_CANNOTSAVEFILE", "Die Datei %s konnte nicht gespeichert werden."},
    {"Default", "IDS_CANNOTSAVEFILE2",
     "Die Datei %s ist schreibgeschützt. Bitte speichern Sie sie unter einem anderen Namen ab."},
    {"Default", "IDS_INVALIDELEMENT", "Ungültiges Element gefunden. Die Datei ist wahrscheinlich beschädigt."},
    {"Default", "IDS_SAVEREPLACEDCHARS",
     "Einige Zeichen lassen sich in der Datei %s nicht speichern und wurden durch \"?\" ersetzt."},
    {"Default", "IDS_NOCOPYELEMENT", "Es ist kein Element markiert."},
    {"Default", "IDS_CANNOTPASTE", "Es konnte kein Element eingefügt werden"},
    {"Default", "IDS_EXPORTCAPTION", "Auswahl exportieren"},
    {"Default", "IDS_EXPORTFILTER", "Windows-Metadatei (*.wmf)"},

    // Fills and gradient presets
    {"Default", "IDS_FILL1", "Die Füllung ist beschädigt: %s"},
    {"Default", "IDS_FILL2", "unbekannte Füllart %d"},
    {"Default", "IDS_FILL3", "unbekannter Verlaufstyp %d"},
    {"Default", "IDS_FILL4", "ungültige Anzahl von Farben (%d)"},
    {"Default", "IDS_FILL5", "ungültige Bildlänge (%d)"},
    {"Default", "IDS_FILL6", "ungültige Zahl im Farbverlauf"},
    {"Default", "IDS_GRADIENT4", "Der Name muß mindestens ein Zeichen lang sein"},
    {"Default", "IDS_GRADIENT6", "Der Name darf weder [ noch ] noch einen Zeilenumbruch enthalten"},
    {"Default", "IDS_GRADIENT7", "Der Name %s ist reserviert"},
    {"Default", "IDS_GRADIENT8", "Der Name enthält Zeichen, die nicht gespeichert werden können"},

    // Outlines, glyphs and contour lists
    {"Default", "IDS_PUNKTARRAY_DIM", "Punktarray ist nicht richtig dimensioniert"},
    {"Default", "IDS_DC_UNGUELTIG", "DC ist ungültig"},
    {"Default", "IDS_KONTUR_DEFEKT", "Die Konturdaten sind beschädigt: %s"},

    // Auto-shape registry
    {"Default", "IDS_AUTOSHAPE_DOPPELT", "Doppelter ShapeName registriert: <%s>"},
    {"Default", "IDS_AUTOSHAPE_UNBEKANNT", "AutoShape ist nicht registriert: %s"},

    // Label stock: the catalogue and the definition dialog
    {"Default", "IDS_DLGSELETIKETTMSG1", "Soll der Eintrag wirklich gelöscht werden?"},
    {"Default", "IDS_DLGDEFETIKETTMSG1",
     "Es muß mindestens eine Vorlage in waagrechter und senkrechter Richtung geben."},
    {"Default", "IDS_DLGDEFETIKETTMSG2", "Breite und Höhe müssen größer 0 sein."},
    {"Default", "IDS_DLGDEFETIKETTMSG3", "Die angegebenen Werte sind zu breit für die Papiergröße"},
    {"Default", "IDS_DLGDEFETIKETTMSG4", "Die angegebenen Werte sind zu hoch für die Papiergröße"},
    {"Default", "IDS_DLGDEFETIKETTMSG5", "Es sind nur bis zu 1024 Vorlagen auf einer Seite zulässig"},

    // Dialogs of a single label's commands: titles of the font and colour
    // dialogs, the font dialog's colour button
    {"Default", "IDS_DLGSCHRIFT", "Schriftart"},
    {"Default", "IDS_DLGSCHRIFTFARBE", "Schriftfarbe"},
    {"Default", "IDS_DLGFARBKNOPF", "&Farbe..."},
    {"Default", "IDS_DLGSTIFTFARBE", "Stiftfarbe"},
    {"Default", "IDS_DLGFUELLFARBE", "Füllfarbe"},
    {"Default", "IDS_DLGFUELLUNG", "Füllung"},

    // Pictures: loading and the off-screen bitmap
    {"Default", "IDS_CANNOTREADPICT", "Grafik konnte nicht geladen werden"},
    {"Default", "IDS_DIBERROR", "Erzeugung der DIBSection fehlgeschlagen. Bitte starten Sie Ihren Rechner neu"},
    {"Default", "IDS_PICTUREFILTER",
     "Grafiken (*.bmp;*.bmt;*.bml;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff;*.pcx;*.wmf;*.emf)|*.bmp;*.bmt;*.bml;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff;*.pcx;*.wmf;*.emf|alle Dateien (*.*)|*.*"},
    {"Default", "IDS_PICTURETITLE", "Grafik einfügen"},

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
