#pragma once
// The print selection ("Drucken"): four pages for the printer and print
// position, the designs, the count and the first sheet's missing labels.
// The pages show a TPrintSelectionModel, which holds every rule; the
// request the engine prints comes from it.
//
// "Abbrechen" puts the printer that was current back, with the settings it
// had (choosing a printer here resets the chosen one's settings).
//
// Remembered: "Drucker"/"Gedreht" (the landscape-turned option, read when
// the dialog is made and stored when it goes) and, per printer,
// "Druckoption\<name>"/"UseBMPScanlines" (stored on "Drucken").
#include "printing/TPrintSelectionModel.h"
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TEtikett;
class TPrinterDeviceSettings;
class TSheetPreview;

class TDlgDruckauswahl : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    // stock: the document's stock (print position dialog and its
    // orientation); may be nullptr.
    TDlgDruckauswahl(const QStringList &designNames, const TSheetGeometry &geometry, bool landscapeOffered,
                     const TEtikett *stock, QWidget *parent = nullptr);
    // A dialog with one design on an A4 page (the language dump).
    explicit TDlgDruckauswahl(QWidget *parent = nullptr);
    ~TDlgDruckauswahl() override;

    static void Install();

    TPrintSelectionModel &Model() { return *m_model; }

    // Controls, for tests.
    QStackedWidget *Pages() const { return m_pages; }
    QPushButton *BackButton() const { return m_back; }
    QPushButton *NextButton() const { return m_next; }
    QPushButton *PrintButton() const { return m_print; }
    QPushButton *CancelButton() const { return m_cancel; }
    QComboBox *PrinterList() const { return m_printers; }
    QLabel *CorrectionXLabel() const { return m_corrX; }
    QLabel *CorrectionYLabel() const { return m_corrY; }
    QCheckBox *BitmapsBox() const { return m_bitmaps; }
    QListWidget *DesignList() const { return m_designs; }
    QPushButton *AllButton() const { return m_all; }
    QRadioButton *LabelsMode() const { return m_labelsMode; }
    QRadioButton *SheetsMode() const { return m_sheetsMode; }
    QSpinBox *LabelCountEdit() const { return m_labelCount; }
    QSpinBox *SheetCountEdit() const { return m_sheetCount; }
    QCheckBox *KeepTogetherBox() const { return m_keepTogether; }
    QWidget *Preview() const;
    QPushButton *NoneMissingButton() const { return m_noneMissing; }
    QPushButton *AllMissingButton() const { return m_allMissing; }
    QCheckBox *LandscapeBox() const { return m_landscape; }

    void done(int result) override;
    void Localize() override;

private:
    void Build(const TEtikett *stock);
    void SyncPage();
    void SyncCount();
    void PrinterChosen(int index);
    void RefreshCorrection();
    void RestorePrinter();

    std::unique_ptr<TPrintSelectionModel> m_model;
    QString m_savedPrinter;
    std::unique_ptr<TPrinterDeviceSettings> m_savedSettings;
    const TEtikett *m_stock = nullptr;
    bool m_syncing = false;

    QStackedWidget *m_pages = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_cancel = nullptr;
    QComboBox *m_printers = nullptr;
    QPushButton *m_setup = nullptr;
    QLabel *m_corrX = nullptr;
    QLabel *m_corrY = nullptr;
    QPushButton *m_changePosition = nullptr;
    QCheckBox *m_bitmaps = nullptr;
    QListWidget *m_designs = nullptr;
    QPushButton *m_all = nullptr;
    QRadioButton *m_labelsMode = nullptr;
    QRadioButton *m_sheetsMode = nullptr;
    QSpinBox *m_labelCount = nullptr;
    QSpinBox *m_sheetCount = nullptr;
    QCheckBox *m_keepTogether = nullptr;
    TSheetPreview *m_preview = nullptr;
    QPushButton *m_noneMissing = nullptr;
    QPushButton *m_allMissing = nullptr;
    QCheckBox *m_landscape = nullptr;
};
