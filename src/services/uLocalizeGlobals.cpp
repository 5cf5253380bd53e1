/*
 * Keeps two constant tables, the German default texts by section and key and the window properties
 * the program fills itself, and hands them to a TLocalizer. RegisterLocalizeGlobals walks both
 * tables once, turning each row's narrow strings into QStrings and passing them on unchanged,
 * while LocalizeDefaults and LocalizeExclusions expose the same rows read-only to other code.
 * Nothing is computed, sorted or filtered here, so the rows' texts are exactly what reaches the
 * localizer. The tables hold no state beyond their constant rows.
 */
#include "services/uLocalizeGlobals.h"

#include "services/TLocalizer.h"

namespace {

// Sections, keys and German texts. Program texts go to "Default"; texts of
// one window that have no program-wide key go to the window's class
// section. New units add their rows here.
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
    {"Default", "IDS_CHILDSAVE3",
     "Die Datei %s wurde noch nicht gespeichert. Wollen Sie sie jetzt speichern?"},
    {"Default", "IDS_CHILDSAVECHANGED", "Die Datei %s wurde inzwischen geändert. Trotzdem speichern?"},
    // Document window: status text during a drawing drag, the zoom button row
    {"Default", "IDS_CHILDMSG7", "Strg -> gleiche Höhe und Breite, Shift -> 1.Punkt als Zentrum"},
    {"Default", "IDS_CHILDZoom1", "Zoom:"},
    {"Default", "IDS_CHILDZoom2", "Seite"},
    {"Default", "IDS_CHILDZoom3", "Vorderseite"},
    {"Default", "IDS_CHILDZoom4", "Rückseite"},
    {"Default", "IDS_CHILDZoom5", "Ring"},
    {"Default", "IDS_CHILDZoom6", "Etikett"},
    {"Default", "IDS_CHILDZoom7", "Mini-Ringe oben"},
    {"Default", "IDS_CHILDZoom8", "Mini-Ring mitte"},
    {"Default", "IDS_CHILDZoom9", "Mini-Ringe unten"},
    // Document window: design buttons, field panel, the view's and the tabs'
    // pop-up menus
    {"TChild", "BtnNeu", "Neu"},
    {"TChild", "BtnLoeschen", "Löschen"},
    {"TChild", "FeldlisteCaption", "Felder"},
    {"TChild", "FeldinhaltCaption", "Inhalt"},
    {"TChild", "MnuGroesse", "Größe und Position..."},
    {"TChild", "MnuStiftdicke", "Stiftdicke..."},
    {"TChild", "MnuStiftfarbe", "Stiftfarbe..."},
    {"TChild", "MnuFuellung", "Füllung..."},
    {"TChild", "MnuText", "Text..."},
    {"TChild", "MnuFont", "Font..."},
    {"TChild", "MnuAusrichtung", "Ausrichtung..."},
    {"TChild", "MnuEigenschaften", "Eigenschaften..."},
    {"TChild", "MnuFeld", "Feld..."},
    {"TChild", "MnuFeldtyp", "Feldtyp wechseln"},
    {"TChild", "MnuKopierenAuf", "Auswahl kopieren auf"},
    {"TChild", "MnuVerschiebenAuf", "Auswahl verschieben auf"},
    {"TChild", "MnuZentrierenAuf", "Zentrieren auf"},
    {"TChild", "MnuRingOben", "Ring oben"},
    {"TChild", "MnuRingMitte", "Ring mitte"},
    {"TChild", "MnuRingUnten", "Ring unten"},
    {"TChild", "MnuZentrieren", "Zentrieren"},
    {"TChild", "MnuDrehen90", "90° im Uhrzeigersinn drehen"},
    {"TChild", "MnuDrehenMinus90", "90° gegen Uhrzeigersinn drehen"},
    {"TChild", "MnuDrehen180", "180° drehen"},
    {"TChild", "MnuZoom", "Zoom"},
    {"TChild", "MnuGanzesEtikett", "Ganzes Etikett"},
    {"TChild", "MnuEtikettenbreite", "Etikettenbreite"},
    {"TChild", "Mnu50", "50%"},
    {"TChild", "Mnu100", "100%"},
    {"TChild", "Mnu200", "200%"},
    {"TChild", "MnuUmbenennen", "Design umbenennen"},
    {"TChild", "MnuTabLinks", "Tabreiter nach links verschieben"},
    {"TChild", "MnuTabRechts", "Tabreiter nach rechts verschieben"},
    {"Default", "IDS_DATEIEXT", "rvn"},

    // Main window: caption, new and open, manual, error display, tool bars
    {"Default", "IDS_MASTERCAPTION", "Ravelin"},
    {"Default", "IDS_MASTERMSG1", "Datei öffnen"},
    {"Default", "IDS_MASTERMSG2", "RVL-Datei (*.rvn)|*.rvn;*.rvl|alle Dateien (*.*)|*.*"},
    {"Default", "IDS_MASTERVORSCHAU", "Vorschau"},
    {"Default", "IDS_DATEITYPRVN", "Ravelin-Dokument"},
    {"Default", "IDS_DATEITYPRVL", "Ravelin-Dokument (älteres Format)"},
    {"Default", "IDS_DATEINAME", "Datei"},
    {"Default", "IDS_NOPDFFILE",
     "Die Anleitungsdatei wurde nicht gefunden. Bitte installieren Sie das Programm neu."},
    {"Default", "IDS_NOACROBAT",
     "Der Adobe Acrobat Reader konnte nicht gestartet werden. Bitte installieren Sie ihn neu."},
    {"Default", "IDS_ERROR", "Ein Problem ist aufgetreten:"},
    {"Default", "IDS_MASTERABOUT", "Ravelin\n%s\nCD- und DVD-Hüllen, Ringetiketten und Etikettenbögen"},
    {"Default", "IDS_MASTERRASTER", "%.1f mm"},
    {"Default", "IDS_MASTERSTIFT", "%s mm"},
    {"Default", "IDS_DEZIMALTRENNZEICHEN", ","},
    {"Default", "IDS_MASTERFETT", "F"},
    {"Default", "IDS_MASTERKURSIV", "K"},
    {"Default", "IDS_MASTERUNTERSTR", "U"},

    // Document file: loading, saving, clipboard
    {"Default", "IDS_LOADFILE", "Datei wird geladen - %d Elemente"},
    {"Default", "IDS_CANNOTREADFILE", "Die Datei %s konnte nicht geladen werden."},
    {"Default", "IDS_INVALIDFILE", "Die Datei hat nicht das richtige Format."},
    {"Default", "IDS_CANNOTSAVEFILE", "Die Datei %s konnte nicht gespeichert werden."},
    {"Default", "IDS_CANNOTSAVEFILE2",
     "Die Datei %s ist schreibgeschützt. Bitte speichern Sie sie unter einem anderen Namen ab."},
    {"Default", "IDS_INVALIDELEMENT",
     "Ungültiges Element gefunden. Die Datei ist wahrscheinlich beschädigt."},
    {"Default", "IDS_SAVEREPLACEDCHARS",
     "Einige Zeichen lassen sich in der Datei %s nicht speichern und wurden durch \"?\" ersetzt."},
    {"Default", "IDS_NOCOPYELEMENT", "Es ist kein Element markiert."},
    {"Default", "IDS_CANNOTPASTE", "Es konnte kein Element eingefügt werden"},
    {"Default", "IDS_EXPORTCAPTION", "Auswahl exportieren"},
    {"Default", "IDS_EXPORTFILTER", "Windows-Metadatei (*.wmf)"},

    // Why a file could not be read or written (the line under the message)
    {"Default", "IDS_FILENOTREGULAR",
     "Das ist keine gewöhnliche Datei (sondern ein Gerät, eine Pipe oder ein Ordner); sie wird nicht "
     "ersetzt."},
    {"Default", "IDS_FILENOTREGULARINPUT",
     "Das ist keine gewöhnliche Datei, sondern ein Gerät oder eine Pipe."},
    {"Default", "IDS_FILENOFOLDER", "Den Ordner %s gibt es nicht."},
    {"Default", "IDS_FILEFOLDERREADONLY", "Im Ordner %s darf nicht geschrieben werden."},
    {"Default", "IDS_FILECANNOTCREATE", "Die Datei kann nicht angelegt werden."},
    {"Default", "IDS_FILEWRITEFAILED",
     "Die Daten konnten nicht vollständig geschrieben werden (ist der Datenträger voll?)."},
    {"Default", "IDS_FILEREPLACEFAILED", "Die neue Datei konnte die alte nicht ersetzen."},
    {"Default", "IDS_FILEMISSING", "Die Datei gibt es nicht."},
    {"Default", "IDS_FILEISFOLDER", "Das ist ein Ordner, keine Datei."},
    {"Default", "IDS_FILENOTREADABLE", "Die Datei darf nicht gelesen werden."},
    {"Default", "IDS_FILEREADFAILED", "Die Datei konnte nicht vollständig gelesen werden."},
    {"Default", "IDS_FILEENCODEFAILED", "Das Bild konnte in diesem Format nicht erzeugt werden."},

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

    // Metafiles
    {"Default", "IDS_ZKMETA_WMFFORMAT", "falsches WMF Format"},
    {"Default", "IDS_ZKMETA_EMFFORMAT", "falsches EMF Format"},
    {"Default", "IDS_ZKMETA_KEINCLIPBOARD", "kein MetaFile in der Zwischenablage"},
    {"Default", "IDS_ZKMETA_WMFCOPY", "TZKWMF.CopyToClipboard noch nicht implementiert"},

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
    {"Default", "IDS_DIBERROR",
     "Erzeugung der DIBSection fehlgeschlagen. Bitte starten Sie Ihren Rechner neu"},
    {"Default", "IDS_PICTUREFILTER",
     "Grafiken "
     "(*.bmp;*.bmt;*.bml;*.jpg;*.jpeg;*.gif;*.png;*.tif;*.tiff;*.pcx;*.wmf;*.emf)|*.bmp;*.bmt;*.bml;*.jpg;*."
     "jpeg;*.gif;*.png;*.tif;*.tiff;*.pcx;*.wmf;*.emf|alle Dateien (*.*)|*.*"},
    {"Default", "IDS_PICTURETITLE", "Grafik einfügen"},

    // Printing on label sheets: the progress window, the print selection
    {"Default", "IDS_DLGDRUCKABBRECHENMSG1", "Drucke Seite %d"},
    {"Default", "IDS_DLGDRUCKABBRECHENMSG2", "Drucke Design %d auf Seite %d"},
    {"Default", "IDS_DLGDRUCKABBRECHENMSG3", "Die Seite wird zum Drucker gesendet."},
    {"Default", "IDS_DLGDRUCKENCAPTION", "Drucken"},
    {"Default", "IDS_NICHTSZUDRUCKEN", "Es ist nichts zu drucken."},

    // Printers, print jobs and the print position
    {"Default", "IDS_PRINTSUPP1", "Die Eigenschaftenseite kann nicht angezeigt werden: DeviceMode=0"},
    {"Default", "IDS_PRINTSUPP2", "Standarddrucker"},
    {"Default", "IDS_PRINTSUPP3", "Bereit"},
    {"Default", "IDS_PRINTSUPP4", "Der Drucker ist beschäftigt bzw nicht bereit. (%x)."},
    {"Default", "IDS_PRINTJOBNOFILE", "Für die PDF-Datei ist kein Name angegeben."},
    {"Default", "IDS_PRINTJOBRUNNING", "Der Druckauftrag läuft bereits."},
    {"Default", "IDS_PRINTJOBNOJOB", "Es läuft kein Druckauftrag."},
    {"Default", "IDS_PRINTJOBABORTED", "Der Druckauftrag wurde abgebrochen."},
    {"Default", "IDS_PRINTJOBPDFFAILED", "Die PDF-Datei %s konnte nicht geschrieben werden."},
    {"Default", "IDS_PRINTJOBOPENFAILED", "Der Drucker %s kann nicht geöffnet werden."},
    {"Default", "IDS_PRINTJOBFAILED", "Der Druckauftrag an %s ist fehlgeschlagen."},
    {"Default", "IDS_PRINTJOBNOQUEUE", "Der Drucker %s kann nicht drucken (%s)."},
    {"Default", "IDS_PRINTJOBNOTSENT", "Der Druckauftrag an %s wurde nicht angenommen (%s)."},
    {"Default", "IDS_CUPSNOSERVER", "der Druckdienst CUPS antwortet nicht"},
    {"Default", "IDS_CUPSNOQUEUE", "diese Druckerwarteschlange gibt es nicht mehr"},
    {"Default", "IDS_CUPSNOTACCEPTING", "der Drucker nimmt keine Aufträge an"},
    {"Default", "IDS_PRINTPDFCAPTION", "PDF-Datei speichern"},
    {"Default", "IDS_PRINTPDFFILTER", "PDF-Dateien (*.pdf)|*.pdf|alle Dateien (*.*)|*.*"},
    {"Default", "IDS_DLGPOSDRUCKMSG1", "mm nach rechts"},
    {"Default", "IDS_DLGPOSDRUCKMSG2", "mm nach links"},
    {"Default", "IDS_DLGPOSDRUCKMSG3", "keine Verschiebung"},
    {"Default", "IDS_DLGPOSDRUCKMSG4", "mm nach unten"},
    {"Default", "IDS_DLGPOSDRUCKMSG5", "mm nach oben"},
    {"Default", "IDS_DLGPOSDRUCKMSG6", "Etikett nicht zugewiesen"},
    {"Default", "IDS_DRUCKDLG1", "Ist der Drucker %s ein Tintenstrahldrucker?"},

    // The service itself
    {"Localizer", "NoLanguageFile", "Die Sprache wird nicht unterstützt"},
    {"Localizer", "FileMissing", "Die zu verschlüsselnde Sprachdatei %s exisitert nicht"},
    {"Localizer", "NotEncrypted", "Datei war nicht richtig verschlüsselt"},
    {"Localizer", "NoBackupName",
     "Für die Sprachdatei %s ist kein Sicherungsname von .001 bis .999 mehr frei. Die Datei wurde nicht "
     "verändert."},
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
    // The printer windows: printer names and the printer's texts
    {"TZKDruckDlg", "cbDrucker", "Items"},
    {"TZKDruckDlg", "lblTypWert", ""},
    {"TZKDruckDlg", "lblOrtWert", ""},
    {"TZKDruckDlg", "lblKommentarWert", ""},
    {"TRVLDruckDlg", "cbDrucker", "Items"},
    {"TRVLDruckDlg", "lblTypWert", ""},
    {"TRVLDruckDlg", "lblOrtWert", ""},
    {"TRVLDruckDlg", "lblKommentarWert", ""},
    {"TDlgSelPrinter", "lbDrucker", "Items"},
    {"TDlgDruckPosition2", "lblWaagrecht", ""},
    {"TDlgDruckPosition2", "lblSenkrecht", ""},
    // The main window: the grid spacing, the font list and the font sizes
    {"TMaster", "btnRaster", "Caption"},
    {"TMaster", "cbFontName", "Items"},
    {"TMaster", "cbFontSize", "Items"},
};

} // namespace

// Hands out the defaults table as a read-only view. The span is built from the array itself, so
// its length is the table's row count and follows each row added, with no count to keep by hand.
// Because the array is a namespace-scope constexpr object it has static storage duration, so the
// view stays valid for the whole run and callers may keep it. Rows come in table order, which
// groups them by topic rather than by section: the "TChild" rows sit between "Default" rows, so a
// caller wanting one section has to filter on the section field.
std::span<const TLocalizeDefault> LocalizeDefaults()
{
    // The texts are the German originals and carry printf-style placeholders such as %s, %d, %.1f
    // and %x, which the code using each key fills in; readers of this span see them unexpanded. An
    // ampersand, as in "&Ja" or "N&ein für alle", marks the mnemonic letter once the text is set
    // on a Qt button, as TMessageForm::Localize does with the "IDS_mb" keys. File filters such as
    // "RVL-Datei (*.rvn)|*.rvn|alle Dateien (*.*)|*.*" are description and pattern pairs split by
    // "|", unlike Qt's own ";;" filter strings.
    return Defaults;
}

// Hands out the exclusions table the same way: a view valid for the whole run whose length follows
// the array. Each row names a window class, a control and a property. For a row to refer to a
// window, its class field has to be the window's className() and its component field a control's
// objectName(), the same names TLocalizerForm uses to find texts; the property is one of the names
// listed there, such as "Items" or "Caption". Rows with an empty property, as for the printer
// dialogs' value labels, are passed on with that empty string as it stands.
std::span<const TLocalizeExclusion> LocalizeExclusions()
{
    // A window that fills a control at run time needs its row under the same class name it uses
    // for its section in the defaults, as "TDlgVideoFelder" appears in both tables. The same
    // control name may occur under several classes, as "cbDrucker" does for "TZKDruckDlg" and
    // "TRVLDruckDlg"; the class field keeps such rows apart, so each window needs its own row.
    return Exclusions;
}

// Loads both tables into the given localizer, every default row first and then every exclusion
// row, each in table order. Each call receives the row's three fields unchanged apart from the
// conversion to QString. The function keeps no record of having run: calling it twice passes every
// row a second time, and what happens to a repeated section and key is left to RegisterDefaultIn.
// Code that needs these defaults in effect for its first lookup has to call this before it asks
// the localizer for texts.
void RegisterLocalizeGlobals(TLocalizer &localizer)
{
    // Example: the row {"Default", "IDS_mbYes", "&Ja"} becomes RegisterDefaultIn("Default",
    // "IDS_mbYes", "&Ja"), under the key TMessageForm::CaptionKey gives for mbYes, and
    // {"TDlgVideoFelder", "NeuCaption", "Neues Feld"} lands in the section named after that
    // window's class. Decoding as UTF-8 relies on the literals holding UTF-8 bytes, which lets
    // texts such as "Größe" or "Bestätigung" arrive with their umlauts; read as Latin-1, each
    // umlaut would become two characters.
    for (const TLocalizeDefault &d : Defaults)
        localizer.RegisterDefaultIn(QString::fromUtf8(d.section), QString::fromUtf8(d.key),
                                    QString::fromUtf8(d.text));
    // Example: {"TMaster", "cbFontName", "Items"} becomes ExcludeProperty("TMaster", "cbFontName",
    // "Items"), naming the main window's font list by its class, control name and property.
    // {"TZKDruckDlg", "lblTypWert", ""} is passed on with an empty property string. Converting
    // with fromUtf8 here as well keeps both tables' names decoded the same way, so names looked up
    // from either table compare equal.
    for (const TLocalizeExclusion &e : Exclusions)
        localizer.ExcludeProperty(QString::fromUtf8(e.formClass), QString::fromUtf8(e.component),
                                  QString::fromUtf8(e.property));
}
