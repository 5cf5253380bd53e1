#pragma once
// The printers the program knows and the one current printer.
//
// The list holds the installed (CUPS) printers in the platform's order,
// reported by a printer source that the user-interface library registers
// (QPrinterInfo needs the widgets); tests inject a fake source or none.
// The built-in "PDF" printer, which writes a PDF file the caller names, is
// always present and always last. When a CUPS queue is also called "PDF"
// the built-in one is named "PDF (Datei)", so lists and the per-printer
// settings ("Druckoption\<name>") tell the two apart.
//
// At start the current printer is the platform's default printer, else
// "PDF". Every print job of the program goes through the current printer's
// CreateTarget().
#include "printing/TPrintTarget.h"

#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPageSize>
#include <QPoint>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TZKRegIniFile;

namespace PrinterSettings {
// "Druckoption\<name>": the driver's landscape rotation, 90 or 270.
inline constexpr QLatin1String Querformatwinkel{"Querformatwinkel"};
// "Druckoption\<name>" of the built-in PDF printer: pixels per inch.
inline constexpr QLatin1String Aufloesung{"Aufloesung"};
inline constexpr int DefaultLandscapeAngle = 90;
inline constexpr int DefaultPdfDpi = 600;
} // namespace PrinterSettings

// The texts the printer-information queries give; empty where the
// platform has nothing to say (CUPS has no ports, shares or processors).
struct TPrinterInfo {
    QString server;
    QString printerName;
    QString shareName;
    QString port;
    QString driverName;
    QString comment;
    QString location;
    QString separatorFile;
    QString printProcessor;
    QString dataType;
    QString parameters;
    QString status;
};

// A page on the current printer, in printer pixels and millimetres.
struct TPageGeometry {
    int dpi = 0;
    int physWidth = 0, physHeight = 0;     // the whole paper
    int physOffsetX = 0, physOffsetY = 0;  // paper edge to printable area
    int marginRight = 0, marginBottom = 0; // not printable right and bottom
    double physWidthMM = 0, physHeightMM = 0;
    double physOffsetXMM = 0, physOffsetYMM = 0;
    double marginRightMM = 0, marginBottomMM = 0;
};

// A printer's non-printable border (left, top, right, bottom, in portrait)
// as it lies on a landscape page: turned by the printer's landscape angle,
// 90 degrees bringing the portrait's right edge to the top, 270 its left.
QMarginsF TurnedForLandscape(const QMarginsF &portrait, int landscapeAngle);

// A copy of a printer's device settings (page, orientation, resolution,
// copies, driver options), restored when a dialog is cancelled.
class TPrinterDeviceSettings {
public:
    virtual ~TPrinterDeviceSettings() = default;
};

// One printer. The source's printers derive from it; the built-in PDF
// printer is one too.
class TPrinter {
public:
    virtual ~TPrinter() = default;

    // The device name: the CUPS queue, or "PDF" / "PDF (Datei)".
    virtual QString DeviceName() const = 0;
    // CUPS has no ports: the printer's location stands in.
    virtual QString PortName() const { return {}; }
    virtual bool IsBuiltInPdf() const { return false; }
    virtual bool IsDefault() const { return false; }
    // A printer that cannot be opened (no device settings).
    virtual bool IsValid() const { return true; }
    // Name, driver, comment, location and port; the status text is built
    // by TPrinterSupport::PrinterInfo from IsDefault and State.
    virtual TPrinterInfo Info() const = 0;
    // The platform's state: 0 idle (ready), else busy or in error.
    virtual int State() const { return 0; }

    virtual int Dpi() const = 0;
    virtual int MaxCopies() const = 0;
    virtual QList<QPageSize> PaperSizes() const = 0;
    // false for a printer that cannot print landscape pages.
    virtual bool SupportsLandscape() const { return true; }
    // The paper's borders the printer cannot reach, in millimetres, for the
    // given paper (portrait terms) and orientation.
    virtual QMarginsF NonPrintableMM(const QSizeF &portraitSizeMM, bool landscape) const = 0;

    virtual bool Landscape() const = 0;
    virtual void SetLandscape(bool landscape) = 0;

    // Device settings: a copy, a restore of a copy, and the driver's defaults.
    virtual std::unique_ptr<TPrinterDeviceSettings> SaveDeviceSettings() const = 0;
    virtual void RestoreDeviceSettings(const TPrinterDeviceSettings &settings) = 0;
    virtual void ResetDeviceSettings() = 0;

    // A new job on this printer with its current device settings.
    virtual std::unique_ptr<TPrintTarget> CreateTarget() = 0;
};

// Where the installed printers come from.
class TPrinterSource {
public:
    virtual ~TPrinterSource() = default;
    // The installed printers in the platform's order; the built-in PDF
    // printer is not among them.
    virtual std::vector<std::unique_ptr<TPrinter>> Printers() = 0;
};

// A printer given by plain values: the printers of a list source (tests
// inject them; a machine without CUPS has none). Its jobs write PDF files.
struct TPrinterDescription {
    QString name;
    QString location;
    QString description;
    QString makeAndModel;
    bool isDefault = false;
    int state = 0;
    bool valid = true;
    int dpi = 600;
    int maxCopies = 1;
    bool supportsLandscape = true;
    // Non-printable border in mm (left, top, right, bottom) in portrait.
    QMarginsF nonPrintableMM;
    QList<QPageSize> paperSizes{QPageSize(QPageSize::A4)};
};

class TDescribedPrinter : public TPrinter {
public:
    explicit TDescribedPrinter(const TPrinterDescription &description) : m_d(description) {}

    const TPrinterDescription &Description() const { return m_d; }
    QString DeviceName() const override { return m_d.name; }
    QString PortName() const override { return m_d.location; }
    bool IsDefault() const override { return m_d.isDefault; }
    bool IsValid() const override { return m_d.valid; }
    TPrinterInfo Info() const override;
    int State() const override { return m_d.state; }
    int Dpi() const override { return m_dpi; }
    // The device setting "resolution", as a driver dialog would change it.
    void SetDpi(int dpi) { m_dpi = dpi; }
    int MaxCopies() const override { return m_d.maxCopies; }
    QList<QPageSize> PaperSizes() const override { return m_d.paperSizes; }
    bool SupportsLandscape() const override { return m_d.supportsLandscape; }
    // The border turns with the page: landscape by the printer's angle.
    QMarginsF NonPrintableMM(const QSizeF &portraitSizeMM, bool landscape) const override;
    bool Landscape() const override { return m_landscape; }
    void SetLandscape(bool landscape) override { m_landscape = landscape && m_d.supportsLandscape; }
    std::unique_ptr<TPrinterDeviceSettings> SaveDeviceSettings() const override;
    void RestoreDeviceSettings(const TPrinterDeviceSettings &settings) override;
    void ResetDeviceSettings() override;
    std::unique_ptr<TPrintTarget> CreateTarget() override;

private:
    TPrinterDescription m_d;
    int m_dpi = m_d.dpi;
    bool m_landscape = false;
};

class TListPrinterSource : public TPrinterSource {
public:
    explicit TListPrinterSource(QList<TPrinterDescription> printers) : m_printers(std::move(printers)) {}
    std::vector<std::unique_ptr<TPrinter>> Printers() override;

private:
    QList<TPrinterDescription> m_printers;
};

// See TPrinterSupport::Changes.
class TPrinterChanges : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void CurrentPrinterChanged();
};

class TPrinterSupport : public QObject {
    Q_OBJECT
public:
    // The process-wide instance, created on first use with the registered
    // source (none: only "PDF").
    static TPrinterSupport &Instance();
    // Releases it (program end, tests); the next Instance() builds the list again.
    static void Free();
    // The user-interface library registers the CUPS printers here, before
    // the first Instance().
    using SourceFactory = std::function<std::unique_ptr<TPrinterSource>()>;
    static void SetSourceFactory(SourceFactory factory);
    // Tests: replaces the instance by one built on the given source
    // (nullptr: no installed printers).
    static TPrinterSupport &ResetInstance(std::unique_ptr<TPrinterSource> source);

    explicit TPrinterSupport(std::unique_ptr<TPrinterSource> source, QObject *parent = nullptr);
    ~TPrinterSupport() override;

    // Reads the installed printers again (queues are added and removed while
    // the program runs). Printers still there keep their objects and with
    // them their device settings; the current printer stays when it is still
    // there, else the default one (or "PDF") becomes current. Tells the
    // listeners only when the current printer changed.
    void Refresh();

    // --- the list -----------------------------------------------------------
    // All printers, "PDF" last.
    int Count() const;
    TPrinter &Printer(int index) const;
    // The device names in list order (what the lists show).
    QStringList PrinterNames() const;
    int IndexOf(const QString &deviceName) const;
    // The built-in PDF printer's name: "PDF", or "PDF (Datei)" when a CUPS
    // queue is called "PDF".
    QString PdfPrinterName() const;

    // --- the current printer --------------------------------------------
    int CurrentIndex() const;
    TPrinter &Current() const;
    bool CurrentIsPdf() const { return Current().IsBuiltInPdf(); }
    // Makes the printer current with its driver's default device settings
    // and keeps the previous orientation (ResetCurrentPrinter). false for an
    // index outside the list.
    bool SelectPrinter(int index);
    bool SelectPrinter(const QString &deviceName);
    // Re-selects the current printer with the driver's defaults, keeping the
    // orientation.
    void ResetCurrentPrinter();

    QString DeviceName() const;
    QString PortName() const;
    // The current printer's information; the status joins "Standarddrucker",
    // then "Bereit" or the busy text with the state, by "; ". All texts empty
    // for a printer that cannot be opened.
    TPrinterInfo PrinterInfo() const;
    int Dpi() const;
    int MaxCopies() const;
    // Page geometry of the current printer for a paper (portrait terms) in
    // the given orientation.
    TPageGeometry PageGeometry(const QSizeF &portraitSizeMM, bool landscape) const;
    // The editor's margin display: the current printer's non-printable
    // border in millimetres (left, top, right, bottom) on that paper.
    QMarginsF NonPrintableBorderMM(const QSizeF &portraitSizeMM, bool landscape) const;
    // The same for A4 portrait.
    QMarginsF NonPrintableBorderMM() const;

    // The landscape rotation of the current printer: 90 or 270 (its
    // setting "Druckoption\<name>"/"Querformatwinkel", default 90), 0 when
    // it cannot print landscape pages.
    int LandscapeAngle() const;
    // Any printer's stored angle (90 or 270) and its change.
    static int LandscapeAngleOf(const QString &deviceName);
    static void SetLandscapeAngleOf(const QString &deviceName, int angle);
    // "Druckoption\" + name.
    static QString OptionSection(const QString &deviceName);

    // A job on the current printer.
    std::unique_ptr<TPrintTarget> CreatePrintTarget() const;

    // Relays CurrentPrinterChanged of whichever instance is in use: windows
    // that outlive an instance (tests replace it) connect here.
    static TPrinterChanges &Changes();

Q_SIGNALS:
    // Another printer became current, or its device settings changed
    // (the editor's printable-area display follows).
    void CurrentPrinterChanged();

public:
    // Tells the listeners that the current printer's settings changed
    // (after a properties dialog).
    void NotifyChanged();

private:
    void BuildList();

    std::unique_ptr<TPrinterSource> m_source;
    std::vector<std::unique_ptr<TPrinter>> m_printers;
    int m_current = 0;
};
