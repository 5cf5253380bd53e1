#pragma once
// The one table of the settings' section and value names. The
// store compares names with regard to case, so every caller takes its names
// from here instead of spelling them again.
#include <QLatin1String>

namespace RegSection {
// The product key itself ("Software\Quillmark\Ravelin").
inline constexpr QLatin1String Product{""};
inline constexpr QLatin1String Allgemein{"Allgemein"};
inline constexpr QLatin1String Raster{"Raster"};
inline constexpr QLatin1String Vorlagen{"Vorlagen"};
inline constexpr QLatin1String Standard{"Standard"};
inline constexpr QLatin1String RecentFiles{"RecentFiles"};
inline constexpr QLatin1String StyleDir{"StyleDir"};
inline constexpr QLatin1String Felder{"Felder"};
inline constexpr QLatin1String Drucker{"Drucker"};
// Followed by the printer's name: "Druckoption\" + name.
inline constexpr QLatin1String DruckoptionPrefix{"Druckoption\\"};
inline constexpr QLatin1String Freedb{"freedb"};
inline constexpr QLatin1String FreedbSites{"freedb\\Sites"};
inline constexpr QLatin1String Vuvuvur{"Vuvuvur"};
inline constexpr QLatin1String CharMap{"CharMap"};
inline constexpr QLatin1String CharSymbolDlg{"CharSymbolDlg"};
inline constexpr QLatin1String Ausrichten{"Ausrichten"};
inline constexpr QLatin1String MDIFrame{"MDIFrame"};
inline constexpr QLatin1String DlgSelGrafik{"DlgSelGrafik"};
} // namespace RegSection

namespace RegKey {
// Product key
inline constexpr QLatin1String Version{"Version"};
inline constexpr QLatin1String Sprache{"Sprache"};
// "Allgemein"
inline constexpr QLatin1String SaveDir{"SaveDir"};
inline constexpr QLatin1String Gitter{"Gitter"};
inline constexpr QLatin1String DruckerRand{"DruckerRand"};
inline constexpr QLatin1String OffscreenBMP{"OffscreenBMP"};
inline constexpr QLatin1String Preview{"Preview"};
inline constexpr QLatin1String DefVorlage{"DefVorlage"};
inline constexpr QLatin1String GIF{"GIF"};
// "Raster"
inline constexpr QLatin1String Gitterweite2{"Gitterweite2"};
// "Standard"
inline constexpr QLatin1String Default{"Default"};
// "StyleDir"
inline constexpr QLatin1String StyleDir{"StyleDir"};
// "Felder" (besides the numbered names "0", "1", ...)
inline constexpr QLatin1String Anzahl{"Anzahl"};
inline constexpr QLatin1String NamenZeigen{"NamenZeigen"};
// "Drucker"
inline constexpr QLatin1String OffsetX{"OffsetX"};
inline constexpr QLatin1String OffsetY{"OffsetY"};
inline constexpr QLatin1String NoRotate{"NoRotate"};
inline constexpr QLatin1String Gedreht{"Gedreht"};
// "Druckoption\<printer>"
inline constexpr QLatin1String Druckstil{"Druckstil"};
inline constexpr QLatin1String UseBMPScanlines{"UseBMPScanlines"};
// "freedb"
inline constexpr QLatin1String Server{"Server"};
inline constexpr QLatin1String UseProxy{"UseProxy"};
inline constexpr QLatin1String Proxyserver{"Proxyserver"};
inline constexpr QLatin1String Proxyport{"Proxyport"};
inline constexpr QLatin1String ProxyUser{"ProxyUser"};
inline constexpr QLatin1String ProxyPWD{"ProxyPWD"};
// "Vuvuvur"
inline constexpr QLatin1String RandLinks{"RandLinks"};
inline constexpr QLatin1String RandOben{"RandOben"};
inline constexpr QLatin1String RandRechts{"RandRechts"};
inline constexpr QLatin1String RandUnten{"RandUnten"};
inline constexpr QLatin1String NumCellsX{"NumCellsX"};
inline constexpr QLatin1String DrawStyle{"DrawStyle"};
inline constexpr QLatin1String Aufloesung{"Aufloesung"};
inline constexpr QLatin1String FileNames{"FileNames"};
inline constexpr QLatin1String SubDirs{"SubDirs"};
inline constexpr QLatin1String SinglePage{"SinglePage"};
inline constexpr QLatin1String AskForPage{"AskForPage"};
inline constexpr QLatin1String LastDir{"LastDir"};
// "CharMap"
inline constexpr QLatin1String AutoClose{"AutoClose"};
inline constexpr QLatin1String Font{"Font"};
// "CharSymbolDlg"
inline constexpr QLatin1String OnlySymbols{"OnlySymbols"};
inline constexpr QLatin1String Fontname{"Fontname"};
// "Ausrichten"
inline constexpr QLatin1String Verteilen{"Verteilen"};
// Window placement ("MDIFrame", "DlgSelGrafik"); "Left" and "Top" also "CharMap"
inline constexpr QLatin1String WindowState{"WindowState"};
inline constexpr QLatin1String Left{"Left"};
inline constexpr QLatin1String Top{"Top"};
inline constexpr QLatin1String Width{"Width"};
inline constexpr QLatin1String Height{"Height"};
} // namespace RegKey

// Defaults that are not simply false, 0 or empty.
namespace RegDefault {
inline constexpr int Sprache = -99; // no language chosen yet
inline constexpr double Gitterweite2 = 1.0;
inline constexpr int FelderAnzahl = -1;
inline constexpr int Druckstil = 2; // not asked yet
inline constexpr int Proxyport = 80;
inline constexpr double RandLinks = 20.0;
inline constexpr double RandOben = 10.0;
inline constexpr double RandRechts = 10.0;
inline constexpr double RandUnten = 10.0;
inline constexpr int NumCellsX = 3;
inline constexpr int CharMapNotPlaced = -5000;
} // namespace RegDefault
