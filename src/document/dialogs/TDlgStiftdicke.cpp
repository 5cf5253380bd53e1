/*
 * Picks a pen width: nine checkable preset buttons in a grid of three columns write their width
 * into the spin box, and every change of the spin box marks the buttons whose width matches the
 * shown value within 0.005 mm. SetWidth keeps the width it was given and the value the field shows
 * after clamping and rounding. Width hands back the given width unchanged while the field still
 * shows that value and the given width lay in range. Execute and the registered TPenWidthRequest
 * handler write the request only on OK.
 */
#include "document/dialogs/TDlgStiftdicke.h"

#include "core/DialogRegistry.h"
#include "services/dialogs/DialogButtons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Button names and their German captions, which the language files address
// by button name.
struct Preset {
    const char *name;
    const char *caption;
};
constexpr Preset kPresetTexts[] = {
    {"btn010", "0,1 mm"},  {"btn018", "0,18 mm"}, {"btn025", "0,25 mm"},
    {"btn035", "0,35 mm"}, {"btn050", "0,5 mm"},  {"btn070", "0,7 mm"},
    {"btn100", "1,0 mm"},  {"btn200", "2,0 mm"},  {"btn500", "5,0 mm"},
};
// Captions and widths must stay the same length, since index i pairs a button with kPresets[i].
static_assert(std::size(kPresetTexts) == std::size(TDlgStiftdicke::kPresets));

} // namespace

TDlgStiftdicke::TDlgStiftdicke(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgStiftdicke"));
    setWindowTitle(QStringLiteral("Stiftdicke"));

    auto *presetBox = new QGroupBox(QStringLiteral("Vorgaben"), this);
    presetBox->setObjectName(QStringLiteral("gbVorgaben"));
    auto *grid = new QGridLayout(presetBox);
    for (size_t i = 0; i < std::size(kPresets); ++i) {
        auto *b = new QPushButton(QString::fromLatin1(kPresetTexts[i].caption), presetBox);
        b->setObjectName(QString::fromLatin1(kPresetTexts[i].name));
        // Checkable, so the button of the width shown can stay down.
        b->setCheckable(true);
        b->setAutoDefault(false);
        const double width = kPresets[i];
        // A click always leaves the button down: the field shows its width.
        connect(b, &QPushButton::clicked, this, [this, width] {
            m_edit->setValue(width);
            // Needed where the value does not change: clicking the button already down would
            // otherwise toggle it up and no valueChanged would restore it.
            ShowPreset();
        });
        // Three per row: preset 4 (0,5 mm) lands at row 1, column 1.
        grid->addWidget(b, int(i) / 3, int(i) % 3);
        m_presets.push_back(b);
    }

    m_edit = new QDoubleSpinBox(this);
    m_edit->setObjectName(QStringLiteral("EditDicke"));
    m_edit->setDecimals(2);
    m_edit->setRange(TPenWidthRequest::kMin, TPenWidthRequest::kMax);
    m_edit->setSingleStep(0.05);
    m_edit->setSuffix(QStringLiteral(" mm"));
    auto *label = new QLabel(QStringLiteral("&Stiftdicke:"), this);
    label->setObjectName(QStringLiteral("lblDicke"));
    label->setBuddy(m_edit);
    connect(m_edit, &QDoubleSpinBox::valueChanged, this, [this] { ShowPreset(); });

    m_buttons = MakeOkCancelButtons(this);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_edit, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(presetBox);
    layout->addLayout(row);
    layout->addWidget(m_buttons);

    // Set before Loaded, so a dialog built only for the dump also shows the default.
    SetWidth(TPenWidthRequest::kDefault);
    Loaded();
}

void TDlgStiftdicke::Install()
{
    DialogRegistry::Register<TPenWidthRequest>(
        [](TPenWidthRequest &request) { return Execute(request, QApplication::activeWindow()); });
    RegisterLocalizedForm(QStringLiteral("TDlgStiftdicke"), [] { return new TDlgStiftdicke; });
}

QPushButton *TDlgStiftdicke::OkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QPushButton *TDlgStiftdicke::CancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}

void TDlgStiftdicke::SetWidth(double widthMm)
{
    // NaN or infinity would give the field no usable value, so the default replaces it.
    m_original = std::isfinite(widthMm) ? widthMm : TPenWidthRequest::kDefault;
    m_edit->setValue(m_original); // clamps and rounds to two decimals
    // Read back after setValue, so it holds the rounded value: 0.3528 gives 0.35.
    m_shown = m_edit->value();
    ShowPreset();
}

double TDlgStiftdicke::Width() const
{
    // The field still shows what it opened with: keep the exact width, unless
    // the field had to clamp it (then the user confirmed what was shown).
    const bool inRange = m_original >= TPenWidthRequest::kMin && m_original <= TPenWidthRequest::kMax;
    // Opened at 0.3528 and left alone: the field shows 0.35 and 0.3528 comes back. Typed 0.40:
    // 0.40. Opened at 12: the field shows the clamped maximum and that is returned. Only the shown
    // value is compared, so changing the field and changing it back also gives back the original.
    return m_edit->value() == m_shown && inRange ? m_original : m_edit->value();
}

void TDlgStiftdicke::ShowPreset()
{
    const double v = m_edit->value();
    for (size_t i = 0; i < m_presets.size(); ++i)
        m_presets[i]->setChecked(std::fabs(kPresets[i] - v) < 0.005);
}

bool TDlgStiftdicke::Execute(TPenWidthRequest &request, QWidget *parent)
{
    TDlgStiftdicke dialog(parent);
    dialog.SetWidth(request.widthMm);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.widthMm = dialog.Width();
    return true;
}
