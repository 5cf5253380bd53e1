/*
 * Edits a label stock's geometry (name, label size, margins, gaps and grid counts) through
 * TEtikettDefinition, which copies values to and from a TEtikett. Execute loads the definition
 * into the fields with SetData, runs the dialog and, once it is accepted, reads the values back
 * with Data. accept first commits any text still being typed, then runs FailedChecks and shows one
 * error message per failed check. It closes only when no check fails. Lengths pass between the
 * model and the fields as float, and non-finite values are shown as zero.
 */
#include "document/dialogs/TDlgDefEtikett.h"

#include "core/DialogRegistry.h"
#include "core/UiServices.h"
#include "core/Win1252.h"
#include "document/TEtikett.h"
#include "services/TLocalizer.h"
#include "services/dialogs/DialogButtons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValidator>
#include <cmath>

namespace {

// The name is written into documents as Windows-1252: characters it cannot
// hold are refused as they are typed.
class TWin1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    // Returning Invalid rather than Intermediate makes the line edit reject a keystroke or paste
    // that would add an unencodable character.
    State validate(QString &input, int &) const override
    {
        return Win1252::CanEncode(input) ? Acceptable : Invalid;
    }
};

// Lengths run from 0 to kMaxLength with two decimals. Without keyboard tracking, typed text
// becomes the value only once it is committed, which is why accept calls interpretText first.
QDoubleSpinBox *LengthEdit(const char *name, QWidget *parent)
{
    auto *edit = new QDoubleSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDecimals(2);
    edit->setRange(0.0, TDlgDefEtikett::kMaxLength);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setKeyboardTracking(false);
    return edit;
}

// Zero is allowed here but refused by check 1 of FailedChecks.
QSpinBox *CountEdit(const char *name, QWidget *parent)
{
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setRange(0, TDlgDefEtikett::kMaxCount);
    edit->setKeyboardTracking(false);
    return edit;
}

QLabel *NamedLabel(const char *name, const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

// A value as the field holds it, in the model's precision.
float Single(const QDoubleSpinBox *edit)
{
    // Narrows to float, the precision the definition's lengths are compared in.
    return static_cast<float>(edit->value());
}

double Shown(float v)
{
    // NaN or infinity is shown as 0.00. If it is left like that in width or height, check 2
    // refuses it.
    return std::isfinite(v) ? double(v) : 0.0;
}

} // namespace

// Copies every editable value; the format text is not part of the definition.
TEtikettDefinition TEtikettDefinition::FromStock(const TEtikett &stock)
{
    TEtikettDefinition d;
    d.name = stock.Name();
    d.labelWidth = stock.LabelWidth();
    d.labelHeight = stock.LabelHeight();
    d.marginLeft = stock.MarginLeft();
    d.marginTop = stock.MarginTop();
    d.gapX = stock.GapX();
    d.gapY = stock.GapY();
    d.across = stock.Across();
    d.down = stock.Down();
    return d;
}

void TEtikettDefinition::ApplyTo(TEtikett &stock) const
{
    stock.SetName(name);
    // The format text is built from the definition's own width and height, so it follows the
    // edited size and cannot be edited on its own.
    stock.SetFormatText(EtikettKatalog::UserFormatText(labelWidth, labelHeight));
    stock.SetLabelWidth(labelWidth);
    stock.SetLabelHeight(labelHeight);
    stock.SetMarginLeft(marginLeft);
    stock.SetMarginTop(marginTop);
    stock.SetGapX(gapX);
    stock.SetGapY(gapY);
    stock.SetAcross(across);
    stock.SetDown(down);
}

TDlgDefEtikett::TDlgDefEtikett(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgDefEtikett"));
    setWindowTitle(QStringLiteral("Etikett definieren"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("EditBezeichnung"));
    // The validator is parented to the line edit and is deleted with it.
    m_name->setValidator(new TWin1252Validator(m_name));
    m_name->setMinimumWidth(240);
    m_width = LengthEdit("EditBreite", this);
    m_height = LengthEdit("EditHoehe", this);
    m_marginLeft = LengthEdit("EditRandLinks", this);
    m_marginTop = LengthEdit("EditRandOben", this);
    m_gapX = LengthEdit("EditAbstandX", this);
    m_gapY = LengthEdit("EditAbstandY", this);
    m_across = CountEdit("EditAnzahlX", this);
    m_down = CountEdit("EditAnzahlY", this);

    // Created without a parent; adding it to the vertical layout below takes ownership.
    auto *form = new QFormLayout;
    form->addRow(NamedLabel("lblBezeichnung", QStringLiteral("Bezeichnung:"), m_name, this), m_name);
    form->addRow(NamedLabel("lblBreite", QStringLiteral("Breite (mm):"), m_width, this), m_width);
    form->addRow(NamedLabel("lblHoehe", QStringLiteral("Höhe (mm):"), m_height, this), m_height);
    form->addRow(
        NamedLabel("lblRandLinks", QStringLiteral("waagrechter Randabstand (mm):"), m_marginLeft, this),
        m_marginLeft);
    form->addRow(
        NamedLabel("lblRandOben", QStringLiteral("senkrechter Randabstand (mm):"), m_marginTop, this),
        m_marginTop);
    form->addRow(
        NamedLabel("lblAbstandX", QStringLiteral("waagrechter Etikettenabstand (mm):"), m_gapX, this),
        m_gapX);
    form->addRow(
        NamedLabel("lblAbstandY", QStringLiteral("senkrechter Etikettenabstand (mm):"), m_gapY, this),
        m_gapY);
    form->addRow(NamedLabel("lblAnzahlX", QStringLiteral("Anzahl waagrecht:"), m_across, this), m_across);
    form->addRow(NamedLabel("lblAnzahlY", QStringLiteral("Anzahl senkrecht:"), m_down, this), m_down);

    m_buttons = MakeOkCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);

    // A dialog built without data, as by the factory in Install, shows the values of a
    // default-constructed definition.
    SetData(TEtikettDefinition());
    Loaded();
}

QPushButton *TDlgDefEtikett::OkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QPushButton *TDlgDefEtikett::CancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}

void TDlgDefEtikett::Install()
{
    DialogRegistry::Register<TEtikettDefinition>(
        [](TEtikettDefinition &data) { return Execute(data, QApplication::activeWindow()); });
    RegisterLocalizedForm(QStringLiteral("TDlgDefEtikett"), [] { return new TDlgDefEtikett; });
}

bool TDlgDefEtikett::Execute(TEtikettDefinition &data, QWidget *parent)
{
    TDlgDefEtikett dialog(parent);
    dialog.SetData(data);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // data is replaced only after the dialog was accepted; a cancel leaves it alone.
    data = dialog.Data();
    return true;
}

void TDlgDefEtikett::SetData(const TEtikettDefinition &data)
{
    m_name->setText(data.name);
    m_width->setValue(Shown(data.labelWidth));
    m_height->setValue(Shown(data.labelHeight));
    m_marginLeft->setValue(Shown(data.marginLeft));
    m_marginTop->setValue(Shown(data.marginTop));
    m_gapX->setValue(Shown(data.gapX));
    m_gapY->setValue(Shown(data.gapY));
    m_across->setValue(data.across);
    m_down->setValue(data.down);
}

TEtikettDefinition TDlgDefEtikett::Data() const
{
    TEtikettDefinition d;
    d.name = m_name->text();
    d.labelWidth = Single(m_width);
    d.labelHeight = Single(m_height);
    d.marginLeft = Single(m_marginLeft);
    d.marginTop = Single(m_marginTop);
    d.gapX = Single(m_gapX);
    d.gapY = Single(m_gapY);
    d.across = m_across->value();
    d.down = m_down->value();
    return d;
}

// Returns the numbers of the failed checks in ascending order, possibly several. Check 2 uses !(x
// > 0), so NaN fails too. Example for check 3: margin 10, three labels 60 wide and gap 5 give 10 +
// 180 + 10 = 200, compared with kMaxSheetWidth. With a count of 0 the gap term turns negative, but
// check 1 already fails.
QList<int> TDlgDefEtikett::FailedChecks(const TEtikettDefinition &d)
{
    QList<int> failed;
    if (d.across == 0 || d.down == 0)
        failed << 1;
    if (!(d.labelWidth > 0.0f) || !(d.labelHeight > 0.0f))
        failed << 2;
    // Each step rounded to single precision, as the stock keeps its lengths.
    const float width = d.marginLeft + float(d.across) * d.labelWidth + float(d.across - 1) * d.gapX;
    if (width > kMaxSheetWidth)
        failed << 3;
    const float height = d.marginTop + float(d.down) * d.labelHeight + float(d.down - 1) * d.gapY;
    if (height > kMaxSheetHeight)
        failed << 4;
    // The product is formed in 64 bits, so two large counts cannot overflow int before the
    // comparison.
    if (int64_t(d.across) * d.down > TEtikett::kMaxLabels)
        failed << 5;
    return failed;
}

QString TDlgDefEtikett::CheckMessageKey(int check)
{
    // Example: check 3 gives the key "IDS_DLGDEFETIKETTMSG3".
    return QStringLiteral("IDS_DLGDEFETIKETTMSG%1").arg(check);
}

void TDlgDefEtikett::accept()
{
    // A field being typed into keeps its text until it is left.
    for (QAbstractSpinBox *edit : findChildren<QAbstractSpinBox *>())
        edit->interpretText();
    // Every failed check gets its own message before the dialog stays open.
    const QList<int> failed = FailedChecks(Data());
    for (int check : failed)
        UiServices().Message(Localizer().GetText(CheckMessageKey(check)), IUiServices::MessageKind::Error);
    if (failed.isEmpty())
        QDialog::accept();
}
