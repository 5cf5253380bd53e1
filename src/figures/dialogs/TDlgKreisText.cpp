/*
 * Edits the text, letter spacing and side of a circular text in a modal dialog. The constructor
 * builds a line edit limited to kMaxLength and checked by a Win1252 validator, a one-decimal spin
 * box over the data's spacing range and two radio buttons, then fills them from default data.
 * SetData and Data convert between the controls and TRotateTextDialogData. Execute wraps them
 * around exec and writes back only on OK.
 */
#include "figures/dialogs/TDlgKreisText.h"

#include "core/DialogRegistry.h"
#include "core/Win1252.h"
#include "figures/TRotateText.h"
#include "figures/dialogs/TDlgTextEingabe.h"
#include "services/dialogs/DialogButtons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

TDlgKreisText::TDlgKreisText(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgKreisText"));
    setWindowTitle(QStringLiteral("kreisförmigerText"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edText"));
    m_text->setMaxLength(TRotateTextDialogData::kMaxLength);
    m_text->setValidator(new TWin1252Validator(m_text));
    m_text->setMinimumWidth(280);

    m_spacing = new QDoubleSpinBox(this);
    m_spacing->setObjectName(QStringLiteral("seAbstand"));
    m_spacing->setDecimals(1);
    m_spacing->setRange(TRotateTextDialogData::kMinSpacing, TRotateTextDialogData::kMaxSpacing);
    m_spacing->setSingleStep(0.1);

    auto *textLabel = new QLabel(QStringLiteral("&Text:"), this);
    textLabel->setObjectName(QStringLiteral("lblText"));
    textLabel->setBuddy(m_text);
    auto *spacingLabel = new QLabel(QStringLiteral("&Buchstabenabstand"), this);
    spacingLabel->setObjectName(QStringLiteral("lblAbstand"));
    spacingLabel->setBuddy(m_spacing);

    m_top = new QRadioButton(QStringLiteral("Text &oben im Kreis"), this);
    m_top->setObjectName(QStringLiteral("rbOben"));
    m_bottom = new QRadioButton(QStringLiteral("Text &unten im Kreis"), this);
    m_bottom->setObjectName(QStringLiteral("rbUnten"));
    // Both radio buttons have the dialog as parent, so they are exclusive: checking one clears the
    // other.
    m_top->setChecked(true);

    m_buttons = MakeOkCancelButtons(this);

    auto *form = new QFormLayout;
    form->addRow(textLabel, m_text);
    form->addRow(spacingLabel, m_spacing);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_top);
    layout->addWidget(m_bottom);
    layout->addWidget(m_buttons);

    // A dialog built without a later SetData, as the factory in Install does, shows the default
    // values.
    SetData(TRotateTextDialogData());
    Loaded();
}

void TDlgKreisText::Install()
{
    DialogRegistry::Register<TRotateTextDialogData>(
        [](TRotateTextDialogData &data) { return Execute(data, QApplication::activeWindow()); });
    RegisterLocalizedForm(QStringLiteral("TDlgKreisText"), [] { return new TDlgKreisText; });
}

QPushButton *TDlgKreisText::OkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QPushButton *TDlgKreisText::CancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}

void TDlgKreisText::SetData(const TRotateTextDialogData &data)
{
    // A stored text the editor could not take is shortened, never refused.
    m_text->setText(data.text.left(TRotateTextDialogData::kMaxLength));
    // NaN or infinity falls back to the default spacing. A finite value beyond the range shows as
    // the nearest limit, and the spin box rounds to one decimal, e.g. 2.34 shows as 2.3.
    m_spacing->setValue(std::isfinite(data.spacing) ? data.spacing : TRotateTextDialogData().spacing);
    (data.inside ? m_bottom : m_top)->setChecked(true);
}

TRotateTextDialogData TDlgKreisText::Data() const
{
    TRotateTextDialogData d;
    d.text = m_text->text();
    // The field holds one decimal; the value is that decimal exactly.
    d.spacing = std::round(m_spacing->value() * 10.0) / 10.0;
    // inside is true exactly when the bottom button is checked.
    d.inside = m_bottom->isChecked();
    return d;
}

bool TDlgKreisText::Execute(TRotateTextDialogData &data, QWidget *parent)
{
    TDlgKreisText dialog(parent);
    dialog.SetData(data);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Data starts from a default-constructed struct, so every member it does not set goes back to
    // its default value here.
    data = dialog.Data();
    return true;
}
