/*
 * Edits a figure's centre, width, height and angle in three group boxes. SetData keeps the passed
 * data, replaces non-finite numbers by 0, sets each range from the absolute limits, shows values
 * rounded to one decimal and enables the groups by the data's flags. While proportional sizing
 * applies, leaving width or height recomputes the other from the starting ratio. Data returns the
 * kept data with each number read back through ValueOf, and Execute writes it back only on OK.
 */
#include "figures/dialogs/TDlgPosition.h"

#include "core/DialogRegistry.h"
#include "services/dialogs/DialogButtons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The German design-time texts of the form; the localisation service
// replaces them by control name ("gbMitte.Caption", ...).
struct Texts {
    static QString Caption() { return QStringLiteral("Element Position"); }
    static QString Centre() { return QStringLiteral("Mitte des Elements"); }
    static QString Horizontal() { return QStringLiteral("Horizontal:"); }
    static QString Vertical() { return QStringLiteral("Vertikal:"); }
    static QString Size() { return QStringLiteral("Breite und Höhe"); }
    static QString Width() { return QStringLiteral("Breite:"); }
    static QString Height() { return QStringLiteral("Höhe:"); }
    static QString AngleGroup() { return QStringLiteral("Winkel"); }
    static QString Angle() { return QStringLiteral("Winkel:"); }
};

// Rounds half away from zero at the given decimals, e.g. Round(3.3333, 2) gives round(333.33) /
// 100 = 3.33.
double Round(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

// NaN and infinities become 0, so the ranges and values passed to the spin boxes are numbers.
double Finite(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// A millimetre or degree field: two decimals are kept, and a value that has
// only one shows with one ("12,5", not "12,50").
class TFloatEdit : public QDoubleSpinBox {
public:
    explicit TFloatEdit(QWidget *parent = nullptr) : QDoubleSpinBox(parent)
    {
        setDecimals(2);
        // Typing emits no valueChanged; the value is taken on Enter or when the field loses focus.
        setKeyboardTracking(false);
        setButtonSymbols(QAbstractSpinBox::NoButtons);
        setAccelerated(true);
    }

protected:
    QString textFromValue(double value) const override
    {
        // Two decimals, then one trailing zero dropped: 12.50 shows as 12.5 with the locale's
        // separator, 12.00 as 12.0, and 12.34 stays.
        QString text = locale().toString(value, 'f', 2);
        if (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        return text;
    }
};

// A label named for the localisation service, its buddy the field.
QLabel *NamedLabel(const char *name, const QString &text, QWidget *field, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(field);
    return label;
}

} // namespace

TDlgPosition::TDlgPosition(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Texts::Caption());
    setObjectName(QStringLiteral("DlgPosition"));

    m_x = new TFloatEdit(this);
    m_x->setObjectName(QStringLiteral("EditX"));
    m_y = new TFloatEdit(this);
    m_y->setObjectName(QStringLiteral("EditY"));
    m_width = new TFloatEdit(this);
    m_width->setObjectName(QStringLiteral("EditWidth"));
    m_height = new TFloatEdit(this);
    m_height->setObjectName(QStringLiteral("EditHeight"));
    m_angle = new TFloatEdit(this);
    m_angle->setObjectName(QStringLiteral("EditAngle"));

    m_centreBox = new QGroupBox(Texts::Centre(), this);
    m_centreBox->setObjectName(QStringLiteral("gbMitte"));
    auto *centre = new QFormLayout(m_centreBox);
    centre->addRow(NamedLabel("lblHorizontal", Texts::Horizontal(), m_x, m_centreBox), m_x);
    centre->addRow(NamedLabel("lblVertikal", Texts::Vertical(), m_y, m_centreBox), m_y);

    m_sizeBox = new QGroupBox(Texts::Size(), this);
    m_sizeBox->setObjectName(QStringLiteral("gbGroesse"));
    auto *size = new QFormLayout(m_sizeBox);
    size->addRow(NamedLabel("lblBreite", Texts::Width(), m_width, m_sizeBox), m_width);
    size->addRow(NamedLabel("lblHoehe", Texts::Height(), m_height, m_sizeBox), m_height);

    m_angleBox = new QGroupBox(Texts::AngleGroup(), this);
    m_angleBox->setObjectName(QStringLiteral("gbWinkel"));
    auto *angle = new QFormLayout(m_angleBox);
    angle->addRow(NamedLabel("lblWinkel", Texts::Angle(), m_angle, m_angleBox), m_angle);

    m_buttons = MakeOkCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_centreBox);
    layout->addWidget(m_sizeBox);
    layout->addWidget(m_angleBox);
    layout->addWidget(m_buttons);

    // editingFinished comes on Enter or loss of focus, not on setValue, so adjusting one field
    // does not run the other field's handler.
    connect(m_width, &QDoubleSpinBox::editingFinished, this, &TDlgPosition::WidthLeft);
    connect(m_height, &QDoubleSpinBox::editingFinished, this, &TDlgPosition::HeightLeft);

    SetData(TPositionDialogData());
    Loaded();
}

void TDlgPosition::Install()
{
    DialogRegistry::Register<TPositionDialogData>(
        [](TPositionDialogData &data) { return Execute(data, QApplication::activeWindow()); });
    RegisterLocalizedForm(QStringLiteral("TDlgPosition"), [] { return new TDlgPosition; });
}

QPushButton *TDlgPosition::OkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QPushButton *TDlgPosition::CancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}

void TDlgPosition::SetData(const TPositionDialogData &data)
{
    // The whole struct is kept, limits and enable flags included, so Data returns them unchanged.
    m_data = data;
    m_data.x = Finite(data.x);
    m_data.y = Finite(data.y);
    m_data.width = Finite(data.width);
    m_data.height = Finite(data.height);
    m_data.angle = Finite(data.angle);
    // Limits are taken as magnitudes: a limit of -500 gives the range -500 to 500, and a NaN limit
    // gives 0, which pins the field to 0.
    const double pos = std::fabs(Finite(data.positionLimit));
    const double sizeLimit = std::fabs(Finite(data.sizeLimit));
    const double angleLimit = std::fabs(Finite(data.angleLimit));
    // Ranges are set before the values so that setValue clamps into the new range, not the
    // previous one.
    m_x->setRange(-pos, pos);
    m_y->setRange(-pos, pos);
    m_width->setRange(0.0, sizeLimit);
    m_height->setRange(0.0, sizeLimit);
    m_angle->setRange(-angleLimit, angleLimit);

    // Values show rounded to one decimal although the field keeps two, e.g. 12.34 shows as 12.3.
    m_x->setValue(Round(m_data.x, 1));
    m_y->setValue(Round(m_data.y, 1));
    m_width->setValue(Round(m_data.width, 1));
    m_height->setValue(Round(m_data.height, 1));
    m_angle->setValue(Round(m_data.angle, 1));

    m_centreBox->setEnabled(data.positionEnabled);
    m_sizeBox->setEnabled(data.sizeEnabled);
    m_angleBox->setEnabled(data.angleEnabled);

    // The ratio is that of the unrounded starting size, e.g. 30 by 10 gives 3. Without
    // proportional sizing it stays 1, and the leave handlers return at once.
    m_proportional = m_data.ProportionalAllowed();
    m_ratio = m_proportional ? m_data.width / m_data.height : 1.0;
    // The last values are read back from the fields after clamping and rounding, so leaving an
    // untouched field compares equal and changes nothing.
    m_lastWidth = m_width->value();
    m_lastHeight = m_height->value();
}

double TDlgPosition::ValueOf(const QDoubleSpinBox *edit, double original) const
{
    const double shown = edit->value();
    // The field still shows the starting value (clamped into its range):
    // keep the exact one.
    const double start = std::clamp(Round(original, 1), edit->minimum(), edit->maximum());
    // Example: an original of 12.34 shows as 12.3, and while the field still shows 12.3 the result
    // is 12.34. An original of 600 with a range up to 500 shows 500 and returns 500. Typing the
    // shown value again cannot be told from leaving it.
    if (shown == start && original >= edit->minimum() && original <= edit->maximum())
        return original;
    return shown;
}

TPositionDialogData TDlgPosition::Data() const
{
    TPositionDialogData d = m_data;
    d.x = ValueOf(m_x, m_data.x);
    d.y = ValueOf(m_y, m_data.y);
    d.width = ValueOf(m_width, m_data.width);
    d.height = ValueOf(m_height, m_data.height);
    d.angle = ValueOf(m_angle, m_data.angle);
    return d;
}

// Leaving a field that was not changed since the last adjustment changes
// nothing: otherwise tabbing through width and height would let the two
// roundings walk the width away (10 -> 3.33 -> 9.99).
void TDlgPosition::WidthLeft()
{
    if (!m_proportional || m_width->value() == m_lastWidth)
        return;
    // With a ratio of 3, a width of 10 gives a height of 3.33.
    m_height->setValue(Round(m_width->value() / m_ratio, 2));
    // Both fields are recorded after the change, so leaving the adjusted height next does not
    // recompute the width.
    m_lastWidth = m_width->value();
    m_lastHeight = m_height->value();
}

void TDlgPosition::HeightLeft()
{
    if (!m_proportional || m_height->value() == m_lastHeight)
        return;
    m_width->setValue(Round(m_height->value() * m_ratio, 2));
    m_lastWidth = m_width->value();
    m_lastHeight = m_height->value();
}

bool TDlgPosition::Execute(TPositionDialogData &data, QWidget *parent)
{
    TDlgPosition dialog(parent);
    dialog.SetData(data);
    // On cancel, data keeps the values it was passed, non-finite ones included.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    data = dialog.Data();
    return true;
}
