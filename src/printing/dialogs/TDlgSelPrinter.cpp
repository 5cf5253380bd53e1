/*
 * Lets the user pick the current printer from TPrinterSupport's list, set that printer's landscape
 * rotation and open the printer's own properties. Every change goes to TPrinterSupport at once, so
 * OK only closes the dialog and Execute ignores the result. The constructor fills the widgets from
 * the current state before it connects their signals. ShowAngle also blocks the radio buttons'
 * signals, so showing a state never writes it back.
 */
#include "printing/dialogs/TDlgSelPrinter.h"

#include "core/Errors.h"
#include "core/UiServices.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/PrinterCommands.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TDlgSelPrinter::TDlgSelPrinter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSelPrinter"));
    setWindowTitle(QStringLiteral("Drucker auswählen"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbDrucker"));
    m_settings = new QPushButton(QStringLiteral("&Einstellungen..."), this);
    m_settings->setObjectName(QStringLiteral("btnEinstellungen"));
    m_settings->setAutoDefault(false);

    auto *angleLabel = new QLabel(QStringLiteral("Drehung bei Querformat:"), this);
    angleLabel->setObjectName(QStringLiteral("lblQuerformat"));
    m_angle90 = new QRadioButton(QStringLiteral("&90°"), this);
    m_angle90->setObjectName(QStringLiteral("rbQuer90"));
    m_angle270 = new QRadioButton(QStringLiteral("&270°"), this);
    m_angle270->setObjectName(QStringLiteral("rbQuer270"));
    auto *group = new QButtonGroup(this);
    group->addButton(m_angle90);
    group->addButton(m_angle270);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *angleRow = new QHBoxLayout;
    angleRow->addWidget(angleLabel);
    angleRow->addWidget(m_angle90);
    angleRow->addWidget(m_angle270);
    angleRow->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_settings);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(angleRow);
    layout->addLayout(buttons);

    // Queues come and go while the program runs: the list is read anew.
    TPrinterSupport &ps = TPrinterSupport::Instance();
    ps.Refresh();
    m_list->addItems(ps.PrinterNames());
    // Set before currentRowChanged is connected, so showing the current printer does not call
    // PrinterChosen.
    m_list->setCurrentRow(ps.CurrentIndex());
    ShowAngle();
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { PrinterChosen(row); });
    // Only m_angle90 is connected. The group makes the two buttons exclusive, so checking either
    // one toggles m_angle90, and AngleChosen then reads which button is on.
    connect(m_angle90, &QRadioButton::toggled, this, [this] { AngleChosen(); });
    connect(m_settings, &QPushButton::clicked, this, [this] { RunSettings(); });
    Loaded();
}

void TDlgSelPrinter::Install()
{
    RegisterLocalizedForm(QStringLiteral("TDlgSelPrinter"), [] { return new TDlgSelPrinter; });
}

void TDlgSelPrinter::Execute(QWidget *parent)
{
    TDlgSelPrinter dialog(parent);
    dialog.exec();
}

void TDlgSelPrinter::PrinterChosen(int row)
{
    TPrinterSupport &ps = TPrinterSupport::Instance();
    // A row of -1 (no selection) or the printer that is already current changes nothing.
    if (row < 0 || row == ps.CurrentIndex())
        return;
    ps.SelectPrinter(row);
    // The rotation is stored per printer, so the radio buttons are refreshed for the new one.
    ShowAngle();
}

void TDlgSelPrinter::ShowAngle()
{
    const int angle = TPrinterSupport::LandscapeAngleOf(TPrinterSupport::Instance().DeviceName());
    const QSignalBlocker b90(m_angle90), b270(m_angle270);
    (angle == 270 ? m_angle270 : m_angle90)->setChecked(true);
}

void TDlgSelPrinter::AngleChosen()
{
    TPrinterSupport &ps = TPrinterSupport::Instance();
    TPrinterSupport::SetLandscapeAngleOf(ps.DeviceName(), m_angle270->isChecked() ? 270 : 90);
    ps.NotifyChanged();
}

void TDlgSelPrinter::RunSettings()
{
    try {
        // The wait cursor lives only inside the try block, so it is gone before an error message
        // is shown.
        TWaitCursor wait;
        ShowPrinterProperties(this);
    } catch (const ERavelinError &e) {
        UiServices().Message(e.Message(), IUiServices::MessageKind::Error);
    }
}
