/*
 * Runs the print dialog: printer choice with its details and properties, print range, copy count
 * and the per-printer scanline option, plus a print style for ring sheets (TRVLDruckDlg). Picking
 * a printer selects it in TPrinterSupport at once. Build first remembers the printer and its
 * device settings; done puts both back on cancel, while OK stores the options under the printer
 * current at that moment. SetChoice fills the dialog from a TDruckDlgChoice and Choice reads it
 * back, which is how both Execute functions pass results to callers.
 */
#include "printing/dialogs/TZKDruckDlg.h"

#include "core/Errors.h"
#include "core/UiServices.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/PrinterCommands.h"
#include "services/SettingsNames.h"
#include "services/TLocalizer.h"
#include "services/TZKRegIniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The text is read as UTF-8, the object name as Latin-1.
QLabel *Caption(const char *name, const char *text, QWidget *parent)
{
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// An empty label that ShowPrinterInfo fills; its text can be selected with the mouse.
QLabel *Value(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

TZKDruckDlg::TZKDruckDlg(QWidget *parent) : TZKDruckDlg(parent, false)
{
    LoadPrinterOptions();
    Loaded();
}

TZKDruckDlg::TZKDruckDlg(QWidget *parent, bool ring) : QDialog(parent)
{
    Build(ring);
}

TZKDruckDlg::~TZKDruckDlg() = default;

void TZKDruckDlg::Build(bool ring)
{
    setObjectName(ring ? QStringLiteral("RVLDruckDlg") : QStringLiteral("ZKDruckDlg"));
    setWindowTitle(QStringLiteral("Drucken"));

    auto *printerBox = new QGroupBox(QStringLiteral("Drucker"), this);
    printerBox->setObjectName(QStringLiteral("gbDrucker"));
    m_printers = new QComboBox(printerBox);
    m_printers->setObjectName(QStringLiteral("cbDrucker"));
    m_printers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *nameLabel = Caption("lblName", "&Name:", printerBox);
    nameLabel->setBuddy(m_printers);
    m_properties = new QPushButton(QStringLiteral("&Eigenschaften"), printerBox);
    m_properties->setObjectName(QStringLiteral("btnEigenschaften"));
    m_properties->setAutoDefault(false);
    m_type = Value("lblTypWert", printerBox);
    m_place = Value("lblOrtWert", printerBox);
    m_comment = Value("lblKommentarWert", printerBox);
    auto *grid = new QGridLayout(printerBox);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_printers, 0, 1);
    grid->addWidget(m_properties, 0, 2);
    grid->addWidget(Caption("lblTyp", "Typ:", printerBox), 1, 0);
    grid->addWidget(m_type, 1, 1, 1, 2);
    grid->addWidget(Caption("lblOrt", "Ort:", printerBox), 2, 0);
    grid->addWidget(m_place, 2, 1, 1, 2);
    grid->addWidget(Caption("lblKommentar", "Kommentar:", printerBox), 3, 0);
    grid->addWidget(m_comment, 3, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *rangeBox = new QGroupBox(QStringLiteral("Druckbereich"), this);
    rangeBox->setObjectName(QStringLiteral("gbDruckbereich"));
    m_all = new QRadioButton(QStringLiteral("&Alle"), rangeBox);
    m_all->setObjectName(QStringLiteral("rbAlle"));
    m_selection = new QRadioButton(QStringLiteral("&Markierung"), rangeBox);
    m_selection->setObjectName(QStringLiteral("rbMarkierung"));
    m_all->setChecked(true);
    auto *rangeLayout = new QVBoxLayout(rangeBox);
    rangeLayout->addWidget(m_all);
    rangeLayout->addWidget(m_selection);

    auto *copiesBox = new QGroupBox(QStringLiteral("Exemplare"), this);
    copiesBox->setObjectName(QStringLiteral("gbExemplare"));
    m_copies = new QSpinBox(copiesBox);
    m_copies->setObjectName(QStringLiteral("seAnzahl"));
    // The same 1..99 range that SetChoice clamps to.
    m_copies->setRange(1, 99);
    m_copies->setValue(1);
    auto *copiesLabel = Caption("lblAnzahl", "A&nzahl:", copiesBox);
    copiesLabel->setBuddy(m_copies);
    auto *copiesLayout = new QHBoxLayout(copiesBox);
    copiesLayout->addWidget(copiesLabel);
    copiesLayout->addWidget(m_copies, 1);

    m_scanlines = new QCheckBox(QStringLiteral("&Bitmaps zeilenweise ausgeben"), this);
    m_scanlines->setObjectName(QStringLiteral("cbZeilenweise"));

    auto *row = new QHBoxLayout;
    row->addWidget(rangeBox, 1);
    row->addWidget(copiesBox, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(printerBox);
    layout->addLayout(row);
    // Only the ring variant creates the style buttons; Choice tests m_laser before using it.
    if (ring) {
        m_styleBox = new QGroupBox(QStringLiteral("Druckstil"), this);
        m_styleBox->setObjectName(QStringLiteral("gbDruckstil"));
        m_inkjet = new QRadioButton(QStringLiteral("&Tintenstrahldrucker"), m_styleBox);
        m_inkjet->setObjectName(QStringLiteral("rbTintenstrahl"));
        m_laser = new QRadioButton(QStringLiteral("&Laserdrucker (und bei Druckproblemen)"), m_styleBox);
        m_laser->setObjectName(QStringLiteral("rbLaser"));
        m_inkjet->setChecked(true);
        auto *styleLayout = new QVBoxLayout(m_styleBox);
        styleLayout->addWidget(m_inkjet);
        styleLayout->addWidget(m_laser);
        layout->addWidget(m_styleBox);
    }
    layout->addWidget(m_scanlines);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    OkButton()->setText(QStringLiteral("OK"));
    OkButton()->setObjectName(QStringLiteral("btnOK"));
    OkButton()->setDefault(true);
    CancelButton()->setText(QStringLiteral("Abbrechen"));
    CancelButton()->setObjectName(QStringLiteral("btnAbbrechen"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);

    // Queues come and go while the program runs: the list is read anew.
    TPrinterSupport &ps = TPrinterSupport::Instance();
    ps.Refresh();
    // The printer as it was: cancel puts it back.
    m_savedPrinter = ps.CurrentIndex();
    // A null snapshot is allowed; done then restores only the selection.
    m_savedSettings = ps.Current().SaveDeviceSettings();

    m_printers->addItems(ps.PrinterNames());
    m_printers->setCurrentIndex(ps.CurrentIndex());
    // activated fires only on a user's choice, so the setCurrentIndex above does not call
    // PrinterChosen.
    connect(m_printers, &QComboBox::activated, this, [this](int index) { PrinterChosen(index); });
    connect(m_properties, &QPushButton::clicked, this, [this] { RunProperties(); });
    ShowPrinterInfo();
    // Options are loaded by the most derived constructor (LoadPrinterOptions
    // is virtual): see TZKDruckDlg(QWidget*) and TRVLDruckDlg.
}

QPushButton *TZKDruckDlg::OkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QPushButton *TZKDruckDlg::CancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}

void TZKDruckDlg::Install()
{
    RegisterLocalizedForm(QStringLiteral("TZKDruckDlg"), [] { return new TZKDruckDlg; });
}

void TZKDruckDlg::ShowPrinterInfo()
{
    const TPrinterInfo info = TPrinterSupport::Instance().PrinterInfo();
    m_type->setText(info.driverName);
    m_place->setText(info.port);
    m_comment->setText(info.comment);
}

void TZKDruckDlg::PrinterChosen(int index)
{
    TPrinterSupport &ps = TPrinterSupport::Instance();
    // Choosing the printer that is already current does nothing.
    if (index == ps.CurrentIndex())
        return;
    ps.SelectPrinter(index);
    ShowPrinterInfo();
    // The scanline option, and for ring sheets the style, is stored per printer, so it is reloaded
    // for the new one.
    LoadPrinterOptions();
}

void TZKDruckDlg::RunProperties()
{
    try {
        ShowPrinterProperties(this);
    } catch (const ERavelinError &e) {
        UiServices().Message(e.Message(), IUiServices::MessageKind::Error);
    }
    // The details are refreshed whether or not the properties dialog raised an error.
    ShowPrinterInfo();
}

void TZKDruckDlg::LoadPrinterOptions()
{
    // Options live in a settings section per printer name.
    const QString section = TPrinterSupport::OptionSection(TPrinterSupport::Instance().DeviceName());
    m_scanlines->setChecked(Settings().ReadBool(section, RegKey::UseBMPScanlines, false));
}

void TZKDruckDlg::StorePrinterOptions()
{
    const QString section = TPrinterSupport::OptionSection(TPrinterSupport::Instance().DeviceName());
    // Called from done on OK, so it writes under the printer current at that moment.
    Settings().WriteBool(section, RegKey::UseBMPScanlines, m_scanlines->isChecked());
}

void TZKDruckDlg::SetChoice(const TDruckDlgChoice &choice)
{
    // Out-of-range counts are clamped: 0 shows as 1, and 120 as 99.
    m_copies->setValue(std::clamp(choice.copies, 1, 99));
    m_selection->setEnabled(choice.selectionAvailable);
    // selectedOnly is honoured only when a selection exists; otherwise Alle is checked.
    if (choice.selectedOnly && choice.selectionAvailable)
        m_selection->setChecked(true);
    else
        m_all->setChecked(true);
}

TDruckDlgChoice TZKDruckDlg::Choice() const
{
    TDruckDlgChoice c;
    c.selectionAvailable = m_selection->isEnabled();
    c.copies = m_copies->value();
    // A disabled Markierung button always means all pages, even if it is checked.
    c.selectedOnly = m_selection->isEnabled() && m_selection->isChecked();
    c.bitmapsZeilenweise = m_scanlines->isChecked();
    // druckstil is 1 only for a checked Laserdrucker button, so the plain dialog always gives 0.
    c.druckstil = m_laser && m_laser->isChecked() ? 1 : 0;
    return c;
}

void TZKDruckDlg::done(int result)
{
    TPrinterSupport &ps = TPrinterSupport::Instance();
    if (result == QDialog::Accepted) {
        // Options are written under the printer current at OK, which may differ from the one the
        // dialog opened with.
        StorePrinterOptions();
    } else if (m_savedPrinter >= 0 && m_savedPrinter < ps.Count()) {
        if (ps.CurrentIndex() != m_savedPrinter)
            ps.SelectPrinter(m_savedPrinter);
        if (m_savedSettings)
            ps.Current().RestoreDeviceSettings(*m_savedSettings);
        ps.NotifyChanged();
    }
    // Called last, once the printer state is settled, so exec returns only after that.
    QDialog::done(result);
}

bool TZKDruckDlg::Execute(TDruckDlgChoice &choice, QWidget *parent)
{
    TZKDruckDlg dialog(parent);
    dialog.SetChoice(choice);
    // On cancel or close, choice is left unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.Choice();
    return true;
}

// --- ring sheets -------------------------------------------------------------

TRVLDruckDlg::TRVLDruckDlg(QWidget *parent, bool askPrintStyle)
    : TZKDruckDlg(parent, true), m_askPrintStyle(askPrintStyle)
{
    // Runs after the base constructor has built the widgets and m_askPrintStyle is set, so the
    // override can use both.
    LoadPrinterOptions();
    Loaded();
}

void TRVLDruckDlg::Install()
{
    RegisterLocalizedForm(QStringLiteral("TRVLDruckDlg"), [] { return new TRVLDruckDlg(nullptr, false); });
}

void TRVLDruckDlg::LoadPrinterOptions()
{
    TZKDruckDlg::LoadPrinterOptions();
    TPrinterSupport &ps = TPrinterSupport::Instance();
    const QString section = TPrinterSupport::OptionSection(ps.DeviceName());
    int style = Settings().ReadInteger(section, RegKey::Druckstil, RegDefault::Druckstil);
    // A stored style other than 0 or 1 means none was chosen. Without asking, it shows as
    // Tintenstrahldrucker for now and nothing is written.
    if ((style != 0 && style != 1) && !m_askPrintStyle) {
        style = 0;
    } else if (style != 0 && style != 1) {
        // Not asked yet: ask once and keep the answer.
        QString driver = ps.PrinterInfo().driverName;
        // Without a driver name, the question names the printer by its device name.
        if (driver.isEmpty())
            driver = ps.DeviceName();
        const QString question = Localizer().FormatText(QStringLiteral("IDS_DRUCKDLG1"), {driver});
        // Yes gives style 0 and No gives style 1. For example, a stored style of 5 with asking on
        // and the answer No stores 1 and checks Laserdrucker.
        style = UiServices().Question(question, false) == IUiServices::Answer::Yes ? 0 : 1;
        Settings().WriteInteger(section, RegKey::Druckstil, style);
    }
    (style == 1 ? m_laser : m_inkjet)->setChecked(true);
}

void TRVLDruckDlg::StorePrinterOptions()
{
    TZKDruckDlg::StorePrinterOptions();
    const QString section = TPrinterSupport::OptionSection(TPrinterSupport::Instance().DeviceName());
    // The style is written as 1 for Laserdrucker and 0 otherwise.
    Settings().WriteInteger(section, RegKey::Druckstil, m_laser->isChecked() ? 1 : 0);
}

bool TRVLDruckDlg::Execute(TDruckDlgChoice &choice, QWidget *parent)
{
    TRVLDruckDlg dialog(parent);
    dialog.SetChoice(choice);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.Choice();
    return true;
}
