#pragma once
// "Drucken" for stocks with one label per sheet (TZKDruckDlg) and, with the
// print style added, for the ring sheets (TRVLDruckDlg).
//
// - The printer list shows the printers in the platform's order, "PDF"
//   last; the current printer is preselected. Choosing another makes it
//   current (with its driver defaults, keeping the orientation) and fills
//   "Typ:", "Ort:" and "Kommentar:" and the per-printer options again.
// - "&Eigenschaften" runs the printer's properties dialog.
// - "Anzahl" 1 to 99, "Druckbereich" "Alle" or "Markierung" (offered only
//   when the caller has a selection), "Bitmaps zeilenweise ausgeben" per
//   printer ("Druckoption\<name>"/"UseBMPScanlines", stored on OK).
// - Ring dialog: "Druckstil" 0 inkjet / 1 laser, per printer
//   ("Druckoption\<name>"/"Druckstil"); a printer never asked (2) is asked
//   "Ist der Drucker %s ein Tintenstrahldrucker" through the UI services and
//   the answer stored at once; on OK the chosen style is stored.
// - The current printer and its device settings are copied when the dialog
//   opens; cancel puts both back.
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TPrinterDeviceSettings;

// What the two dialogs ask and answer.
struct TDruckDlgChoice {
    // In: "Markierung" is offered (the first design has a selection).
    bool selectionAvailable = false;
    // Out: copies 1 to 99.
    int copies = 1;
    // Out: print range "Markierung".
    bool selectedOnly = false;
    // Out: "Bitmaps zeilenweise ausgeben" for the chosen printer.
    bool bitmapsZeilenweise = false;
    // Out, ring dialog: 0 "Tintenstrahldrucker", 1 "Laserdrucker (und bei
    // Druckproblemen)".
    int druckstil = 0;
    // The laser style renders the ring sheet's areas off-screen first.
    bool UseOffscreen() const { return druckstil == 1; }
};

class TZKDruckDlg : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TZKDruckDlg(QWidget *parent = nullptr);
    ~TZKDruckDlg() override;

    // Shows the dialog for choice; true on OK (the printer chosen is then
    // the current one and its options are stored).
    static bool Execute(TDruckDlgChoice &choice, QWidget *parent = nullptr);
    // Registers the window for the language dump.
    static void Install();

    void SetChoice(const TDruckDlgChoice &choice);
    TDruckDlgChoice Choice() const;

    // Controls, for tests.
    QComboBox *PrinterList() const { return m_printers; }
    QLabel *TypeLabel() const { return m_type; }
    QLabel *PlaceLabel() const { return m_place; }
    QLabel *CommentLabel() const { return m_comment; }
    QPushButton *PropertiesButton() const { return m_properties; }
    QSpinBox *CopiesEdit() const { return m_copies; }
    QRadioButton *AllButton() const { return m_all; }
    QRadioButton *SelectionButton() const { return m_selection; }
    QCheckBox *ScanlinesBox() const { return m_scanlines; }
    QPushButton *OkButton() const;
    QPushButton *CancelButton() const;

    void done(int result) override;

protected:
    // ring: with the "Druckstil" group.
    TZKDruckDlg(QWidget *parent, bool ring);
    // The per-printer options of the current printer into the controls.
    virtual void LoadPrinterOptions();
    // The controls' options into the current printer's section.
    virtual void StorePrinterOptions();

    QGroupBox *m_styleBox = nullptr; // ring dialog only
    QRadioButton *m_inkjet = nullptr;
    QRadioButton *m_laser = nullptr;

private:
    void Build(bool ring);
    void PrinterChosen(int index);
    void ShowPrinterInfo();
    void RunProperties();

    QComboBox *m_printers = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_place = nullptr;
    QLabel *m_comment = nullptr;
    QPushButton *m_properties = nullptr;
    QSpinBox *m_copies = nullptr;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_selection = nullptr;
    QCheckBox *m_scanlines = nullptr;
    QDialogButtonBox *m_buttons = nullptr;

    int m_savedPrinter = -1;
    std::unique_ptr<TPrinterDeviceSettings> m_savedSettings;
};

class TRVLDruckDlg : public TZKDruckDlg {
    Q_OBJECT
public:
    // askPrintStyle false: a printer whose print style was never chosen
    // shows the default without asking (the window is only made for its
    // texts).
    explicit TRVLDruckDlg(QWidget *parent = nullptr, bool askPrintStyle = true);

    static bool Execute(TDruckDlgChoice &choice, QWidget *parent = nullptr);
    static void Install();

    QRadioButton *InkjetButton() const { return m_inkjet; }
    QRadioButton *LaserButton() const { return m_laser; }

protected:
    void LoadPrinterOptions() override;
    void StorePrinterOptions() override;

private:
    bool m_askPrintStyle = true;
};
