#pragma once
// One print job: the pages of one print command go to a printer or into a
// PDF file. The printing engine talks only to this interface; the PDF file
// job lives next to it (TPdfPrintTarget), the job on a real printer in the
// user-interface library (it needs QPrinter and with it the widgets).
//
// Order of calls: the settings (file name, page size, orientation, copies),
// then Begin(title), painting on Painter() (or PaintDevice()), NewPage()
// between pages, and End() or Abort(). Orientation may also change between
// pages; it takes effect with the next page.
#include <QPoint>
#include <QSizeF>
#include <QString>

class QPainter;
class QPaintDevice;

class TPrintTarget {
public:
    virtual ~TPrintTarget() = default;

    // --- before Begin -----------------------------------------------------
    // Jobs that write a file want a name (the caller asks the user).
    virtual bool NeedsFileName() const { return false; }
    virtual void SetFileName(const QString &fileName) { (void)fileName; }
    // The stock's paper size in millimetres, in portrait terms (width <=
    // height is not required). Every job takes it: a locale's default
    // paper (Letter) would move the sheet.
    virtual void SetPageSizeMM(const QSizeF &portraitSizeMM) = 0;
    // Landscape pages; before Begin or for the next page.
    virtual void SetOrientation(bool landscape) = 0;
    virtual bool Landscape() const = 0;
    // Copies the driver makes itself (see MaxCopies); 1 or less: one.
    virtual void SetCopies(int copies) = 0;
    // The number of copies the driver can make itself; 1 or less: none.
    virtual int MaxCopies() const = 0;

    // --- the job ------------------------------------------------------------
    // Starts the job and opens a painter on its first page. false (with
    // ErrorText) when the device cannot be opened.
    virtual bool Begin(const QString &title) = 0;
    virtual bool IsActive() const = 0;
    // The painter open on the job between Begin and End/Abort; nullptr
    // outside a job.
    virtual QPainter *Painter() = 0;
    // The device the painter draws on (valid after Begin).
    virtual QPaintDevice *PaintDevice() = 0;
    // Device pixels per inch (the same in x and y).
    virtual int Dpi() const = 0;
    // The printer's physical offsets: distance in device pixels from the
    // paper edge to the painter's origin (the printable area's corner).
    virtual QPoint Offsets() const = 0;
    // Ends the current page and starts the next one.
    virtual bool NewPage() = 0;
    // Finishes the job. true when the output was written completely; false
    // with ErrorText otherwise (a PDF file is then not left behind).
    virtual bool End(QString *errorText = nullptr) = 0;
    // Cancels the job: nothing more is printed, a PDF file is not written.
    virtual void Abort() = 0;
    virtual bool Aborted() const = 0;
    // The last error; empty when there was none.
    virtual QString ErrorText() const = 0;
};
