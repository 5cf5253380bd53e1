/*
 * Builds the four-page print selection wizard on top of a TPrintSelectionModel that the dialog
 * owns. Build creates the pages in a QStackedWidget and loads the printer list from
 * TPrinterSupport, saving the current printer and its device settings first. It then copies the
 * model's state into the controls and connects each control back to the model. SyncPage and
 * SyncCount push the model's page and count-mode state out to the controls; the m_syncing flag
 * keeps those programmatic changes from flowing back into the model. done either writes the
 * per-printer scanline option on "Drucken" or restores the saved printer, and the destructor
 * stores the landscape-turned flag.
 */
#include "printing/dialogs/TDlgDruckauswahl.h"

#include "core/Errors.h"
#include "core/UiServices.h"
#include "document/TEtikett.h"
#include "printing/TDruckPositionData.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/PrinterCommands.h"
#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

// The first sheet as the user marks it: free labels white with their
// number, missing ones in the box's yellow with an olive frame.
class TSheetPreview : public QWidget {
public:
    // The widget takes its fixed size from the model. Cell rectangles and clicks are in these
    // widget pixel coordinates.
    explicit TSheetPreview(TPrintSelectionModel &model, QWidget *parent) : QWidget(parent), m_model(model)
    {
        setFixedSize(TPrintSelectionModel::kPreviewWidth, TPrintSelectionModel::kPreviewHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor paper(255, 255, 192);
        QPainter p(this);
        p.setPen(Qt::black);
        p.setBrush(paper);
        // Adjusting by -1 keeps the right and bottom frame lines inside the rectangle.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(6);
        p.setFont(font);
        // Positions run from 1 to PositionCount. Each cell is first cleared to paper colour, then
        // framed: free cells white with a black frame and their number, missing cells
        // paper-coloured with an olive frame.
        for (int pos = 1; pos <= m_model.PositionCount(); ++pos) {
            const QRect cell = m_model.CellRect(pos);
            p.fillRect(cell, paper);
            const bool free = m_model.IsFree(pos);
            p.setPen(free ? QColor(Qt::black) : QColor(128, 128, 0));
            p.setBrush(free ? QColor(Qt::white) : paper);
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            if (free) {
                p.setPen(Qt::black);
                // The number starts 2 pixels right of and 1 pixel below the cell's corner.
                const QPoint at = cell.topLeft() + QPoint(2, 1);
                p.drawText(QRect(at, cell.bottomRight()), Qt::AlignLeft | Qt::AlignTop, QString::number(pos));
            }
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const QPoint at = event->position().toPoint();
        // The model decides what a click hits. The preview repaints only when Click returns a
        // positive value.
        if (m_model.Click(at.x(), at.y()) > 0)
            update();
    }

private:
    TPrintSelectionModel &m_model;
};

namespace {

// With auto-default off, Enter never triggers these buttons; it goes to "Drucken", the only
// default button.
QPushButton *Button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLabel *Label(const char *name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

// Returns the page and sets layout to the page's new layout, which already holds the bold heading.
// The caller appends the rest of the page to that layout.
QWidget *Page(const char *name, const QString &heading, QWidget *parent, QVBoxLayout *&layout)
{
    auto *page = new QWidget(parent);
    layout = new QVBoxLayout(page);
    auto *title = Label(name, heading, page);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    return page;
}

bool ScanlinesOf(const QString &printer)
{
    // The option is read from the named printer's option section and is false when no entry
    // exists.
    return Settings().ReadBool(TPrinterSupport::OptionSection(printer), RegKey::UseBMPScanlines, false);
}

} // namespace

// The stock is kept only as a pointer, not copied. It must stay valid while the dialog is open,
// because RefreshCorrection and the position dialog read it.
TDlgDruckauswahl::TDlgDruckauswahl(const QStringList &designNames, const TSheetGeometry &geometry,
                                   bool landscapeOffered, const TEtikett *stock, QWidget *parent)
    : QDialog(parent),
      m_model(std::make_unique<TPrintSelectionModel>(designNames, geometry, landscapeOffered)), m_stock(stock)
{
    Build(stock);
}

// The language-dump variant: one design, default geometry, landscape offered, and no stock.
TDlgDruckauswahl::TDlgDruckauswahl(QWidget *parent)
    : QDialog(parent), m_model(std::make_unique<TPrintSelectionModel>(QStringList{QStringLiteral("Design 1")},
                                                                      TSheetGeometry(), true))
{
    Build(nullptr);
}

TDlgDruckauswahl::~TDlgDruckauswahl()
{
    // Runs however the dialog closed, so the landscape-turned flag is stored on cancel as well.
    Settings().WriteBool(RegSection::Drucker, RegKey::Gedreht, m_model->LandscapeTurned());
}

void TDlgDruckauswahl::Install()
{
    RegisterLocalizedForm(QStringLiteral("TDlgDruckauswahl"), [] { return new TDlgDruckauswahl; });
}

QWidget *TDlgDruckauswahl::Preview() const
{
    return m_preview;
}

void TDlgDruckauswahl::Build(const TEtikett *stock)
{
    (void)stock;
    setObjectName(QStringLiteral("DlgDruckauswahl"));
    setWindowTitle(QStringLiteral("Drucken"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_model->SetLandscapeTurned(Settings().ReadBool(RegSection::Drucker, RegKey::Gedreht, false));

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("nbSeiten"));
    QVBoxLayout *l = nullptr;

    // 1: "Druckereinrichtung"
    QWidget *p1 = Page("lblDruckereinrichtung", QStringLiteral("Druckereinrichtung"), m_pages, l);
    // The printer names and the design names are not translated: the lists
    // carry no name for the language file.
    m_printers = new QComboBox(p1);
    m_setup = Button("btnEinrichten", QStringLiteral("Einrichten..."), p1);
    auto *printerRow = new QHBoxLayout;
    printerRow->addWidget(m_printers, 1);
    printerRow->addWidget(m_setup);
    l->addLayout(printerRow);
    m_bitmaps = new QCheckBox(QStringLiteral("Bitmaps zeilenweise ausgeben"), p1);
    m_bitmaps->setObjectName(QStringLiteral("cbZeilenweise"));
    l->addWidget(m_bitmaps);
    l->addWidget(Label("lblDruckproblemen", QStringLiteral("(bei Druckproblemen)"), p1));
    l->addWidget(Label("lblDruckposition", QStringLiteral("Druckposition:"), p1));
    m_corrX = new QLabel(p1);
    m_corrY = new QLabel(p1);
    l->addWidget(m_corrX);
    l->addWidget(m_corrY);
    m_changePosition = Button("btnAendern", QStringLiteral("Ändern..."), p1);
    l->addWidget(m_changePosition, 0, Qt::AlignLeft);
    l->addStretch();
    m_pages->addWidget(p1);

    // 2: "Vorlagenwahl"
    QWidget *p2 = Page("lblVorlagenwahl", QStringLiteral("Vorlagenwahl"), m_pages, l);
    l->addWidget(Label("lblWelcheDesigns", QStringLiteral("Welche Designs sollen gedruckt werden?"), p2));
    m_designs = new QListWidget(p2);
    // MultiSelection lets each click toggle one design without clearing the others.
    m_designs->setSelectionMode(QAbstractItemView::MultiSelection);
    m_designs->addItems(m_model->DesignNames());
    l->addWidget(m_designs, 1);
    m_all = Button("btnAlle", QStringLiteral("alle"), p2);
    l->addWidget(m_all, 0, Qt::AlignLeft);
    l->addWidget(
        Label("lblMarkieren", QStringLiteral("Bitte markieren Sie die zu druckenden Einzeldesigns"), p2));
    m_pages->addWidget(p2);

    // 3: "Druckanzahl"
    QWidget *p3 = Page("lblDruckanzahl", QStringLiteral("Druckanzahl"), m_pages, l);
    l->addWidget(Label("lblWieviele", QStringLiteral("Wieviele Designs sollen gedruckt werden?"), p3));
    m_labelsMode = new QRadioButton(QStringLiteral("Anzahl Einzeldesigns"), p3);
    m_labelsMode->setObjectName(QStringLiteral("rbEinzeldesigns"));
    m_labelCount = new QSpinBox(p3);
    m_labelCount->setObjectName(QStringLiteral("seEinzeldesigns"));
    m_labelCount->setRange(1, 9999);
    auto *row1 = new QHBoxLayout;
    row1->addWidget(m_labelsMode);
    row1->addWidget(m_labelCount);
    row1->addWidget(
        Label("lblEinzeldesigns", QStringLiteral("Einzeldesigns werden von jedem Typ gedruckt"), p3), 1);
    l->addLayout(row1);
    m_sheetsMode = new QRadioButton(QStringLiteral("Anzahl Bögen"), p3);
    m_sheetsMode->setObjectName(QStringLiteral("rbBoegen"));
    m_sheetCount = new QSpinBox(p3);
    m_sheetCount->setObjectName(QStringLiteral("seBoegen"));
    m_sheetCount->setRange(1, 9999);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(m_sheetsMode);
    row2->addWidget(m_sheetCount);
    row2->addWidget(
        Label("lblBoegen", QStringLiteral("Bögen werden mit den ausgewählten Designs gefüllt"), p3), 1);
    l->addLayout(row2);
    m_keepTogether = new QCheckBox(QStringLiteral("Gleiche Designs zusammenhalten"), p3);
    m_keepTogether->setObjectName(QStringLiteral("cbZusammenhalten"));
    l->addWidget(m_keepTogether);
    l->addStretch();
    m_pages->addWidget(p3);

    // 4: "Etikettenwahl"
    QWidget *p4 = Page("lblEtikettenwahl", QStringLiteral("Etikettenwahl"), m_pages, l);
    l->addWidget(
        Label("lblWelcheFehlen", QStringLiteral("Welche Etiketten fehlen auf dem ersten Bogen?"), p4));
    m_preview = new TSheetPreview(*m_model, p4);
    m_preview->setObjectName(QStringLiteral("pbBogen"));
    m_noneMissing = Button("btnKeinFehlt", QStringLiteral("Kein Etikett fehlt"), p4);
    m_allMissing = Button("btnAlleFehlen", QStringLiteral("Alle  fehlen"), p4);
    auto *side = new QVBoxLayout;
    side->addWidget(m_noneMissing);
    side->addWidget(m_allMissing);
    side->addWidget(
        Label("lblMarkierenFehlen",
              QStringLiteral("Bitte markieren Sie die Etiketten, die auf dem ersten Bogen fehlen"), p4));
    side->addStretch();
    auto *sheetRow = new QHBoxLayout;
    sheetRow->addWidget(m_preview);
    sheetRow->addLayout(side, 1);
    l->addLayout(sheetRow);
    m_landscape = new QCheckBox(
        QStringLiteral("Querformat gedreht drucken. (Für viele Tintenstrahldrucker notwendig!)"), p4);
    m_landscape->setObjectName(QStringLiteral("cbGedreht"));
    // The checkbox is only hidden when landscape is not offered; its checked state is still taken
    // from the model.
    m_landscape->setVisible(m_model->LandscapeOffered());
    l->addWidget(m_landscape);
    m_pages->addWidget(p4);

    m_back = Button("btnZurueck", QStringLiteral("Zurück"), this);
    m_next = Button("btnWeiter", QStringLiteral("Weiter"), this);
    m_print = Button("btnDrucken", QStringLiteral("Drucken"), this);
    m_print->setDefault(true);
    m_cancel = Button("btnAbbrechen", QStringLiteral("Abbrechen"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_print);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);

    // Printers: read anew (queues come and go while the program runs),
    // sorted names, the current one chosen. The printer as it was, with its
    // settings, comes back on "Abbrechen".
    TPrinterSupport &printers = TPrinterSupport::Instance();
    // The current device name and its settings are saved before anything here can change them.
    // RestorePrinter uses them on cancel.
    printers.Refresh();
    m_savedPrinter = printers.DeviceName();
    m_savedSettings = printers.Current().SaveDeviceSettings();
    QStringList names = printers.PrinterNames();
    std::sort(names.begin(), names.end());
    m_printers->addItems(names);
    m_printers->setCurrentIndex(std::max(0, int(names.indexOf(printers.DeviceName()))));

    // The model's state is copied into the controls with m_syncing set, as SyncCount does.
    m_syncing = true;
    for (int i = 0; i < m_designs->count(); ++i)
        m_designs->item(i)->setSelected(m_model->IsSelected(i));
    m_labelCount->setValue(m_model->LabelCount());
    m_sheetCount->setValue(m_model->SheetCount());
    m_keepTogether->setChecked(m_model->KeepTogether());
    m_landscape->setChecked(m_model->LandscapeTurned());
    m_syncing = false;

    // The model owns the page number and its limits; SyncPage only shows the result.
    connect(m_next, &QPushButton::clicked, this, [this] {
        m_model->Next();
        SyncPage();
    });
    connect(m_back, &QPushButton::clicked, this, [this] {
        m_model->Back();
        SyncPage();
    });
    // "Drucken" goes through accept to done, which can refuse to close.
    connect(m_print, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_printers, &QComboBox::currentIndexChanged, this, &TDlgDruckauswahl::PrinterChosen);
    connect(m_setup, &QPushButton::clicked, this, [this] {
        // Errors from the properties page become an error message instead of leaving the slot. The
        // correction labels are refreshed in every case.
        try {
            ShowPrinterProperties(this);
        } catch (const ERavelinError &e) {
            UiServices().Message(e.Message(), IUiServices::MessageKind::Error);
        }
        RefreshCorrection();
    });
    connect(m_changePosition, &QPushButton::clicked, this, [this] {
        ShowPrintPosition(this, m_stock);
        RefreshCorrection();
    });
    connect(m_bitmaps, &QCheckBox::toggled, this, [this](bool on) { m_model->SetBitmapsZeilenweise(on); });
    // The whole list's selection is copied item by item into the model. This is skipped while
    // m_syncing is set, because "alle" already updated the model.
    connect(m_designs, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_syncing)
            return;
        for (int i = 0; i < m_designs->count(); ++i)
            m_model->SetSelected(i, m_designs->item(i)->isSelected());
        SyncPage();
    });
    connect(m_all, &QPushButton::clicked, this, [this] {
        // The model is set first. The list is then selected under m_syncing so the per-item
        // handler does not rewrite the model. SyncPage afterwards updates the enabled state of
        // "Drucken".
        m_model->SelectAll();
        m_syncing = true;
        m_designs->selectAll();
        m_syncing = false;
        SyncPage();
    });
    // Only this radio button is connected. Checking the other one unchecks this one, because both
    // share the page and radio buttons are auto-exclusive, so both choices arrive here.
    // SyncCount's own setChecked calls also arrive here; m_syncing keeps them out of the model.
    connect(m_labelsMode, &QRadioButton::toggled, this, [this](bool on) {
        if (!m_syncing)
            m_model->SetSheetsMode(!on);
        SyncCount();
    });
    connect(m_labelCount, &QSpinBox::valueChanged, this, [this](int n) {
        // Values set by code while m_syncing is true do not reach the model.
        if (m_syncing)
            return;
        m_model->SetLabelCount(n);
        SyncCount();
    });
    connect(m_sheetCount, &QSpinBox::valueChanged, this, [this](int n) {
        if (m_syncing)
            return;
        m_model->SetSheetCount(n);
        SyncCount();
    });
    connect(m_keepTogether, &QCheckBox::toggled, this, [this](bool on) { m_model->SetKeepTogether(on); });
    connect(m_noneMissing, &QPushButton::clicked, this, [this] {
        // The model changes the missing positions, and the preview is repainted to show them.
        m_model->NoneMissing();
        m_preview->update();
    });
    connect(m_allMissing, &QPushButton::clicked, this, [this] {
        m_model->AllMissing();
        m_preview->update();
    });
    connect(m_landscape, &QCheckBox::toggled, this, [this](bool on) { m_model->SetLandscapeTurned(on); });

    // After Loaded, PrinterChosen runs for the initial entry, then the count-mode and page
    // controls are set from the model.
    Loaded();
    PrinterChosen(m_printers->currentIndex());
    SyncCount();
    SyncPage();
}

void TDlgDruckauswahl::Localize()
{
    // The caption names the printer; a new language rebuilds it.
    setWindowTitle(TPrintSelectionModel::CaptionFor(TPrinterSupport::Instance().DeviceName()));
}

void TDlgDruckauswahl::SyncPage()
{
    // The model numbers pages from 1, while the stack counts from 0.
    m_pages->setCurrentIndex(m_model->CurrentPage() - 1);
    m_back->setEnabled(m_model->BackEnabled());
    m_next->setVisible(m_model->NextVisible());
    m_print->setVisible(m_model->PrintVisible());
    m_print->setEnabled(m_model->PrintEnabled());
}

void TDlgDruckauswahl::SyncCount()
{
    // m_syncing stops the toggled signals from these setChecked calls from writing back into the
    // model.
    m_syncing = true;
    m_labelsMode->setChecked(!m_model->SheetsMode());
    m_sheetsMode->setChecked(m_model->SheetsMode());
    m_labelCount->setEnabled(!m_model->SheetsMode());
    m_sheetCount->setEnabled(m_model->SheetsMode());
    m_syncing = false;
}

void TDlgDruckauswahl::PrinterChosen(int index)
{
    // A negative index means the list has no current entry.
    if (index < 0)
        return;
    TPrinterSupport &printers = TPrinterSupport::Instance();
    const QString name = m_printers->itemText(index);
    if (name != printers.DeviceName())
        printers.SelectPrinter(name);
    Localize();
    RefreshCorrection();
    // After a printer change, the scanline checkbox shows that printer's stored option. The model
    // is set directly as well, because setChecked emits no toggled signal when the state does not
    // change.
    const bool scanlines = ScanlinesOf(printers.DeviceName());
    m_bitmaps->setChecked(scanlines);
    m_model->SetBitmapsZeilenweise(scanlines);
}

void TDlgDruckauswahl::RefreshCorrection()
{
    // A fresh TDruckPositionData is built for the stock's orientation on each call, so the labels
    // follow what the properties and position dialogs left behind.
    const TDruckPositionData position(m_stock && m_stock->Landscape());
    m_corrX->setText(position.DescribeX());
    m_corrY->setText(position.DescribeY());
}

void TDlgDruckauswahl::RestorePrinter()
{
    TPrinterSupport &ps = TPrinterSupport::Instance();
    // When the saved printer no longer exists, nothing is restored and no change is announced.
    const int index = ps.IndexOf(m_savedPrinter);
    if (index < 0)
        return;
    if (index != ps.CurrentIndex())
        ps.SelectPrinter(index);
    if (m_savedSettings)
        ps.Current().RestoreDeviceSettings(*m_savedSettings);
    // Listeners are notified whenever the saved printer was found, even if its index did not
    // change.
    ps.NotifyChanged();
}

void TDlgDruckauswahl::done(int result)
{
    if (result == QDialog::Accepted) {
        // Accepting while the model does not allow printing returns without closing, so the dialog
        // stays open.
        if (!m_model->PrintEnabled())
            return;
        // The scanline option is stored for the printer that is current when "Drucken" closes the
        // dialog.
        Settings().WriteBool(TPrinterSupport::OptionSection(TPrinterSupport::Instance().DeviceName()),
                             RegKey::UseBMPScanlines, m_model->BitmapsZeilenweise());
    } else {
        // Every other result, including Escape and the close button, brings back the saved printer
        // and its settings.
        RestorePrinter();
    }
    QDialog::done(result);
}
