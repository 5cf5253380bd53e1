#pragma once
// Printing into a PDF file: the built-in "PDF" printer and its job.
// The job draws through QPdfWriter at the printer's resolution (600 ppi
// unless the user chose 300 or 1200), with margins 0 (offsets 0) and one
// copy, on the stock's paper size. The document is made in memory and
// written when the job ends, in one go (FileAccess::WriteFileAtomically), so
// an aborted or failed job leaves no file behind (and an existing file of
// that name untouched), and a write that fails (a full disk) is reported. A target that is not a regular file
// (a device, a pipe, a folder) is refused before the job starts.
#include "printing/TPrintTarget.h"
#include "printing/TPrinterSupport.h"

#include <QPageLayout>
#include <QPageSize>
#include <memory>

class QPdfWriter;
class QBuffer;

class TPdfPrintTarget : public TPrintTarget {
public:
    explicit TPdfPrintTarget(int dpi = PrinterSettings::DefaultPdfDpi, const QString &fileName = {});
    ~TPdfPrintTarget() override;

    bool NeedsFileName() const override { return true; }
    void SetFileName(const QString &fileName) override { m_fileName = fileName; }
    QString FileName() const { return m_fileName; }
    void SetPageSizeMM(const QSizeF &portraitSizeMM) override;
    QSizeF PageSizeMM() const { return m_pageSizeMM; }
    void SetOrientation(bool landscape) override;
    bool Landscape() const override { return m_landscape; }
    void SetCopies(int copies) override { (void)copies; }
    int MaxCopies() const override { return 1; }

    bool Begin(const QString &title) override;
    bool IsActive() const override;
    QPainter *Painter() override;
    QPaintDevice *PaintDevice() override;
    int Dpi() const override { return m_dpi; }
    QPoint Offsets() const override { return {0, 0}; }
    bool NewPage() override;
    bool End(QString *errorText = nullptr) override;
    void Abort() override;
    bool Aborted() const override { return m_aborted; }
    QString ErrorText() const override { return m_error; }
    // Why the file could not be written, when that was the error (ErrorText
    // then is "Die PDF-Datei ... konnte nicht geschrieben werden. (reason)").
    QString WriteFailureReason() const { return m_reason; }

private:
    QPageLayout Layout() const;
    void Close();
    // The write error with its reason.
    void SetWriteError(const QString &reason);

    int m_dpi;
    QString m_fileName;
    QSizeF m_pageSizeMM{210.0, 297.0};
    bool m_landscape = false;
    bool m_aborted = false;
    QString m_error;
    QString m_reason;
    QByteArray m_data;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
};

// The built-in printer. Its device name is "PDF" or, next to a CUPS queue
// of that name, "PDF (Datei)".
class TPdfPrinter : public TPrinter {
public:
    explicit TPdfPrinter(const QString &deviceName = QStringLiteral("PDF"));

    QString DeviceName() const override { return m_name; }
    bool IsBuiltInPdf() const override { return true; }
    TPrinterInfo Info() const override;
    // The resolution chosen by the user ("Druckoption\<name>"/"Aufloesung":
    // 300, 600 or 1200; anything else reads as 600).
    int Dpi() const override;
    void SetDpi(int dpi);
    static bool ValidDpi(int dpi) { return dpi == 300 || dpi == 600 || dpi == 1200; }
    int MaxCopies() const override { return 1; }
    QList<QPageSize> PaperSizes() const override;
    QMarginsF NonPrintableMM(const QSizeF &, bool) const override { return {}; }
    bool Landscape() const override { return m_landscape; }
    void SetLandscape(bool landscape) override { m_landscape = landscape; }
    std::unique_ptr<TPrinterDeviceSettings> SaveDeviceSettings() const override;
    void RestoreDeviceSettings(const TPrinterDeviceSettings &settings) override;
    void ResetDeviceSettings() override;
    std::unique_ptr<TPrintTarget> CreateTarget() override;

private:
    QString m_name;
    bool m_landscape = false;
};
