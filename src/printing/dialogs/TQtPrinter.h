#pragma once
// The installed (CUPS) printers through Qt's print support: the printer
// source registered by InstallPrinterSupport, one printer per QPrinterInfo,
// and its job on a QPrinter.
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/CupsQueue.h"

#include <QPrinterInfo>
#include <memory>
#include <vector>

class QPrinter;
class QTemporaryFile;

class TQtPrinter : public TPrinter {
public:
    explicit TQtPrinter(const QPrinterInfo &info);
    // With a device of the caller's (a QPrinter writing a PDF file stands in
    // for a queue where there is no CUPS server).
    TQtPrinter(const QPrinterInfo &info, std::unique_ptr<QPrinter> device);
    ~TQtPrinter() override;

    QString DeviceName() const override { return m_info.printerName(); }
    // CUPS has no ports: the location stands in.
    QString PortName() const override { return m_info.location(); }
    bool IsDefault() const override { return m_info.isDefault(); }
    bool IsValid() const override;
    TPrinterInfo Info() const override;
    int State() const override;

    int Dpi() const override;
    int MaxCopies() const override;
    QList<QPageSize> PaperSizes() const override { return m_info.supportedPageSizes(); }
    QMarginsF NonPrintableMM(const QSizeF &portraitSizeMM, bool landscape) const override;
    bool Landscape() const override;
    void SetLandscape(bool landscape) override;

    std::unique_ptr<TPrinterDeviceSettings> SaveDeviceSettings() const override;
    void RestoreDeviceSettings(const TPrinterDeviceSettings &settings) override;
    void ResetDeviceSettings() override;
    std::unique_ptr<TPrintTarget> CreateTarget() override;

    // The printer's device settings (made on first use).
    QPrinter &Device() const;
    // Forgets the borders worked out so far (after the device settings were
    // changed directly, as by QPageSetupDialog).
    void DeviceSettingsChanged() { m_borders.clear(); }
    const QPrinterInfo &PrinterInfoQt() const { return m_info; }

private:
    QPrinterInfo m_info;
    mutable std::unique_ptr<QPrinter> m_printer;
    // The border of a paper in portrait, as the queue reports it.
    QMarginsF PortraitBorderMM(const QSizeF &portraitSizeMM) const;

    // Borders per paper (portrait): asking the driver is slow, and the
    // editor asks on every repaint.
    struct Border {
        QSizeF size;
        QMarginsF margins;
    };
    mutable std::vector<Border> m_borders;
};

// A job on a QPrinter: fullPage off, offsets from the printable area's
// corner, the driver's copies. On a CUPS queue the queue is checked before
// the job starts, the pages are written to a file of the job's own and End
// submits it through libcups under the job's title, with the options of a
// label sheet (never several pages on a sheet, never scaled): a refused or
// lost job is an error, not a silent success.
class TQtPrintTarget : public TPrintTarget {
public:
    // printer is not owned and must outlive the job.
    explicit TQtPrintTarget(QPrinter &printer);
    ~TQtPrintTarget() override;

    void SetPageSizeMM(const QSizeF &portraitSizeMM) override;
    void SetOrientation(bool landscape) override;
    bool Landscape() const override;
    void SetCopies(int copies) override;
    int MaxCopies() const override;

    bool Begin(const QString &title) override;
    bool IsActive() const override;
    QPainter *Painter() override;
    QPaintDevice *PaintDevice() override;
    int Dpi() const override;
    QPoint Offsets() const override;
    bool NewPage() override;
    bool End(QString *errorText = nullptr) override;
    // Ends the job unfinished; a PDF file the job was writing is removed.
    void Abort() override;
    bool Aborted() const override { return m_aborted; }
    QString ErrorText() const override { return m_error; }

    QPrinter &Device() { return m_printer; }
    // The server's id of the submitted job; 0 before, or for a file.
    int JobId() const { return m_jobId; }

private:
    bool ToQueue() const;
    void LeaveSpool();
    CupsQueue::Options PageOptions() const;
    QStringList DriverOptions() const;

    QPrinter &m_printer;
    std::unique_ptr<QPainter> m_painter;
    bool m_aborted = false;
    QString m_error;
    QString m_title;
    // While a job for a queue runs: the queue and the job's file.
    QString m_queue;
    std::unique_ptr<QTemporaryFile> m_spool;
    int m_jobId = 0;
};

// The source of the installed printers: QPrinterInfo::availablePrinters().
class TQtPrinterSource : public TPrinterSource {
public:
    std::vector<std::unique_ptr<TPrinter>> Printers() override;
};
