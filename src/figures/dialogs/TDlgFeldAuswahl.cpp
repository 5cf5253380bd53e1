/*
 * Shows a list of field names beside a memo with the stored value of the selected field, and hands
 * back the chosen row and the memo's text. SetData loads the names and values and picks a starting
 * row. Every change of the current row refills the memo through ShowValue, so only the text of the
 * row selected last is returned. Execute builds the dialog, calls SetData, runs it modally and
 * writes back only on OK with a selection.
 */
#include "figures/dialogs/TDlgFeldAuswahl.h"

#include "core/DialogRegistry.h"
#include "figures/TFieldText.h"
#include "figures/dialogs/TDlgTextEingabe.h"
#include "services/dialogs/DialogButtons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

TDlgFeldAuswahl::TDlgFeldAuswahl(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgFeldAuswahl"));
    setWindowTitle(QStringLiteral("Feld auswählen"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *fieldsLabel = new QLabel(QStringLiteral("&Felder:"), this);
    fieldsLabel->setObjectName(QStringLiteral("lblFelder"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbFelder"));
    m_list->setMinimumSize(180, 200);
    fieldsLabel->setBuddy(m_list);

    auto *valueLabel = new QLabel(QStringLiteral("&Inhalt:"), this);
    valueLabel->setObjectName(QStringLiteral("lblInhalt"));
    m_value = new TWin1252TextEdit(this);
    m_value->setObjectName(QStringLiteral("memoInhalt"));
    // Tab leaves the memo instead of typing a tab character into the value.
    m_value->setTabChangesFocus(true);
    m_value->setMinimumSize(220, 200);
    valueLabel->setBuddy(m_value);

    m_buttons = MakeOkCancelButtons(this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(fieldsLabel, 0, 0);
    grid->addWidget(valueLabel, 0, 1);
    grid->addWidget(m_list, 1, 0);
    grid->addWidget(m_value, 1, 1);
    grid->addWidget(m_buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    // QStringList::value gives an empty string for row -1, which the list reports when it is
    // cleared.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { ShowValue(); });

    Loaded();
}

void TDlgFeldAuswahl::Install()
{
    DialogRegistry::Register<TFieldChoiceData>(
        [](TFieldChoiceData &data) { return Execute(data, QApplication::activeWindow()); });
    RegisterLocalizedForm(QStringLiteral("TDlgFeldAuswahl"), [] { return new TDlgFeldAuswahl; });
}

QPushButton *TDlgFeldAuswahl::OkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QPushButton *TDlgFeldAuswahl::CancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}

void TDlgFeldAuswahl::SetData(const TFieldChoiceData &data)
{
    // The values are taken before the list is filled, since clearing and selecting emit
    // currentRowChanged and ShowValue reads them at once.
    m_values = data.values;
    m_list->clear();
    m_list->addItems(data.names);
    if (m_list->count() > 0) {
        // An index outside the list is clamped, e.g. 7 with five names gives row 4. The passed
        // value is shown only when the index was in range; otherwise the memo keeps the clamped
        // row's stored value.
        const int row = std::clamp(data.index, 0, m_list->count() - 1);
        m_list->setCurrentRow(row);
        if (row == data.index)
            m_value->SetStoredText(data.value);
    }
    OkButton()->setEnabled(m_list->count() > 0);
}

void TDlgFeldAuswahl::ShowValue()
{
    m_value->SetStoredText(m_values.value(m_list->currentRow()));
}

int TDlgFeldAuswahl::SelectedIndex() const
{
    return m_list->currentRow();
}

QString TDlgFeldAuswahl::Value() const
{
    return m_value->StoredText();
}

bool TDlgFeldAuswahl::Execute(TFieldChoiceData &data, QWidget *parent)
{
    TDlgFeldAuswahl dialog(parent);
    dialog.SetData(data);
    // Cancel, or OK with no selected row, leaves data untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.SelectedIndex() < 0)
        return false;
    data.index = dialog.SelectedIndex();
    data.value = dialog.Value();
    return true;
}
