/*
 * Shows a dialog with three radio buttons for a PDF resolution of 300, 600 or 1200 dpi, plus OK
 * and Cancel. m_buttons is filled in the same order as kDpis, so one index links a button to its
 * value. SetDpi and Dpi translate between the two, and the constructor starts on 600.
 */
#include "printing/dialogs/TDlgPdfAufloesung.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Indexed in step with m_buttons, names and captions: button i stands for kDpis[i].
constexpr int kDpis[3] = {300, 600, 1200};
}

TDlgPdfAufloesung::TDlgPdfAufloesung(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgPdfAufloesung"));
    setWindowTitle(QStringLiteral("PDF-Auflösung"));
    auto *box = new QGroupBox(QStringLiteral("Auflösung"), this);
    box->setObjectName(QStringLiteral("gbAufloesung"));
    auto *boxLayout = new QVBoxLayout(box);
    const char *names[3] = {"rb300", "rb600", "rb1200"};
    const char *captions[3] = {"&300 dpi", "&600 dpi", "&1200 dpi"};
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QRadioButton(QString::fromLatin1(captions[i]), box);
        m_buttons[i]->setObjectName(QString::fromLatin1(names[i]));
        boxLayout->addWidget(m_buttons[i]);
    }
    m_box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkButton()->setText(QStringLiteral("OK"));
    OkButton()->setObjectName(QStringLiteral("btnOK"));
    CancelButton()->setText(QStringLiteral("Abbrechen"));
    CancelButton()->setObjectName(QStringLiteral("btnAbbrechen"));
    connect(m_box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(m_box);
    SetDpi(600);
    Loaded();
}

void TDlgPdfAufloesung::Install()
{
    RegisterLocalizedForm(QStringLiteral("TDlgPdfAufloesung"), [] { return new TDlgPdfAufloesung; });
}

QPushButton *TDlgPdfAufloesung::OkButton() const
{
    return m_box->button(QDialogButtonBox::Ok);
}

QPushButton *TDlgPdfAufloesung::CancelButton() const
{
    return m_box->button(QDialogButtonBox::Cancel);
}

void TDlgPdfAufloesung::SetDpi(int dpi)
{
    // A value not in kDpis falls back to index 1, so SetDpi(450) matches nothing and checks the
    // 600 dpi button.
    int index = 1;
    for (int i = 0; i < 3; ++i) {
        if (kDpis[i] == dpi)
            index = i;
    }
    m_buttons[index]->setChecked(true);
}

int TDlgPdfAufloesung::Dpi() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_buttons[i]->isChecked())
            return kDpis[i];
    }
    // Reached only when no button is checked, and answers with the same 600 dpi that SetDpi falls
    // back to.
    return 600;
}
