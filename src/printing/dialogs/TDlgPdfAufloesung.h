#pragma once
// "PDF-Auflösung": the properties of the built-in PDF printer, its
// resolution of 300, 600 or 1200 pixels per inch.
#include "services/dialogs/TLocalizerForm.h"

#include <QDialog>

class QDialogButtonBox;
class QPushButton;
class QRadioButton;

class TDlgPdfAufloesung : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgPdfAufloesung(QWidget *parent = nullptr);
    static void Install();

    void SetDpi(int dpi);
    int Dpi() const;

    QRadioButton *DpiButton(int index) const { return m_buttons[index]; }
    QPushButton *OkButton() const;
    QPushButton *CancelButton() const;

private:
    QRadioButton *m_buttons[3] = {};
    QDialogButtonBox *m_box = nullptr;
};
