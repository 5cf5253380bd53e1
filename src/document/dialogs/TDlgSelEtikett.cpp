/*
 * Runs the stock catalogue. m_entries holds the built-in stocks followed by the user stocks; the
 * list model reads it, and each change to it is followed by m_model->Reset() and SelectRow.
 * RowChosen then derives the orientation, the enabled state of Ändern, Löschen and OK, and the
 * preview from the current row. New, Change and Delete write the settings section Vorlagen at
 * once, and OK stores the row index as the default for the next opening. Execute and the
 * registered TStockChoiceRequest handler copy the chosen stock out before the dialog is destroyed.
 */
#include "document/dialogs/TDlgSelEtikett.h"

#include "core/DialogRegistry.h"
#include "core/UiServices.h"
#include "document/TDocument.h"
#include "document/dialogs/TDlgDefEtikett.h"
#include "document/dialogs/TEtikettListDelegate.h"
#include "document/dialogs/TEtikettPreview.h"
#include "services/SettingsNames.h"
#include "services/TLocalizer.h"
#include "services/TZKRegIniFile.h"
#include "services/dialogs/DialogButtons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Stocks that are meant to be used turned: the orientation choice starts
// on landscape for them.
bool StartsLandscape(const TEtikett &stock)
{
    // The names are matched as substrings, so any stock whose name contains one of them starts on
    // landscape.
    for (const char *order : {"QM-5108", "QM-5113", "QM-5112"})
        if (stock.Name().contains(QLatin1String(order)))
            return true;
    return false;
}

// Without auto-default, a focused side button does not take over Enter, and Enter stays with the
// dialog's default button.
QPushButton *Button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TDlgSelEtikett::TDlgSelEtikett(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSelEtikett"));
    setWindowTitle(QStringLiteral("Vorlagentyp wählen"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // Reset passes no data, so the model must read the dialog's own m_entries: each change to
    // m_entries has to be followed by m_model->Reset().
    m_model = new TEtikettListModel(m_entries, this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("lbVorlagen"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new TEtikettListDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMinimumSize(480, 16 * 14 + 4);

    m_preview = new TEtikettPreview(this);
    m_preview->setObjectName(QStringLiteral("pbVorschau"));

    m_orientation = new QGroupBox(QStringLiteral("Ausrichtung"), this);
    m_orientation->setObjectName(QStringLiteral("gbAusrichtung"));
    m_portrait = new QRadioButton(QStringLiteral("&Hochformat"), m_orientation);
    m_portrait->setObjectName(QStringLiteral("rbHochformat"));
    m_landscape = new QRadioButton(QStringLiteral("&Querformat"), m_orientation);
    m_landscape->setObjectName(QStringLiteral("rbQuerformat"));
    // One of the exclusive pair is down from the start; RowChosen overwrites it for the first row.
    m_portrait->setChecked(true);
    auto *orientationLayout = new QVBoxLayout(m_orientation);
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(m_landscape);

    m_new = Button("btnNeu", QStringLiteral("&Neu..."), this);
    m_change = Button("btnAendern", QStringLiteral("&Ändern..."), this);
    m_delete = Button("btnLoeschen", QStringLiteral("&Löschen"), this);
    m_open = Button("btnOeffnen", QStringLiteral("Ö&ffnen..."), this);
    // Hidden by default; only ShowOpenButton brings it back.
    m_open->hide();

    m_buttons = MakeOkCancelButtons(this);

    auto *side = new QVBoxLayout;
    side->addWidget(m_preview, 0, Qt::AlignHCenter);
    side->addWidget(m_orientation);
    side->addWidget(m_new);
    side->addWidget(m_change);
    side->addWidget(m_delete);
    side->addStretch();
    side->addWidget(m_open);
    auto *top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_buttons);

    // Keyed to the current index rather than the selection, so keyboard moves also refresh the
    // buttons and preview.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { RowChosen(); });
    // A double-click goes through accept(), which also stores the row as the default.
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            accept();
    });
    // Toggling either of the exclusive pair toggles the portrait button, so one connection covers
    // both.
    connect(m_portrait, &QRadioButton::toggled, this, [this] { UpdatePreview(); });
    connect(m_new, &QPushButton::clicked, this, &TDlgSelEtikett::NewStock);
    connect(m_change, &QPushButton::clicked, this, &TDlgSelEtikett::ChangeStock);
    connect(m_delete, &QPushButton::clicked, this, &TDlgSelEtikett::DeleteStock);
    // Code 2 is neither Accepted (1) nor Rejected (0), so Execute can tell this exit apart.
    connect(m_open, &QPushButton::clicked, this, [this] { done(OpenRequested); });

    Loaded();
    // Fill comes last because SelectRow reaches RowChosen, which uses the buttons, the orientation
    // box and the preview.
    Fill();
}

TDlgSelEtikett::~TDlgSelEtikett() = default;

void TDlgSelEtikett::Install()
{
    RegisterLocalizedForm(QStringLiteral("TDlgSelEtikett"), [] { return new TDlgSelEtikett; });
    // The document's "change stock": opens on its stock, answers the chosen one.
    DialogRegistry::Register<TStockChoiceRequest>([](TStockChoiceRequest &request) {
        // The open button stays hidden here, so exec ends only with Accepted or Rejected.
        TDlgSelEtikett dialog(QApplication::activeWindow());
        dialog.PresetFrom(request.stock);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const TEtikett *chosen = dialog.ChosenStock();
        if (!chosen)
            return false;
        // Copied while the dialog, and with it m_chosen, still exists; on Cancel or without a row
        // the request is left unchanged.
        request.stock.Assign(*chosen);
        return true;
    });
}

QPushButton *TDlgSelEtikett::OkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QPushButton *TDlgSelEtikett::CancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}

void TDlgSelEtikett::ShowOpenButton(bool show)
{
    m_open->setVisible(show);
}

void TDlgSelEtikett::Fill()
{
    // The stored default counts rows in this combined order, built-ins first.
    m_entries = EtikettKatalog::BuiltIn();
    for (TEtikettEntry &e : EtikettKatalog::UserStocks(Settings()))
        m_entries.push_back(std::move(e));
    m_model->Reset();
    int row = 0;
    // A stored index outside the current list falls back to row 0: with 12 entries, DefVorlage 15
    // or -1 both give row 0.
    const int def = Settings().ReadInteger(RegSection::Allgemein, RegKey::DefVorlage, 0);
    if (def >= 0 && def < int(m_entries.size()))
        row = def;
    // With an empty list, row 0 is out of range and SelectRow clears the choice.
    SelectRow(row);
}

int TDlgSelEtikett::CurrentRow() const
{
    const int row = m_list->currentIndex().row();
    // The row is also checked against m_entries, so a caller that has tested for -1 can index
    // m_entries directly.
    return row >= 0 && row < int(m_entries.size()) ? row : -1;
}

void TDlgSelEtikett::SelectRow(int row)
{
    // Clearing the current index emits nothing when it is already invalid, so RowChosen is called
    // directly to disable OK and blank the preview.
    if (row < 0 || row >= int(m_entries.size())) {
        m_list->setCurrentIndex(QModelIndex());
        RowChosen();
        return;
    }
    const QModelIndex index = m_model->index(row);
    // setCurrentIndex signals only a change of index; re-selecting the same row would leave
    // buttons and preview stale without the direct call.
    if (m_list->currentIndex() == index)
        RowChosen();
    else
        m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
}

void TDlgSelEtikett::RowChosen()
{
    const int row = CurrentRow();
    // Points into m_entries and is used only before anything changes the vector.
    const TEtikett *stock = row >= 0 ? &m_entries[size_t(row)].stock : nullptr;
    {
        // Blocked so the preview is not drawn while only one of the two buttons has been set;
        // UpdatePreview runs once at the end.
        const QSignalBlocker block(m_portrait);
        const bool landscape = stock && StartsLandscape(*stock);
        m_landscape->setChecked(landscape);
        m_portrait->setChecked(!landscape);
    }
    // No row, or a PortraitOnly stock, disables the choice.
    m_orientation->setEnabled(stock && !(stock->Capabilities() & StockCaps::PortraitOnly));
    // Only entries with a user id may be changed or deleted.
    const bool user = row >= 0 && EtikettKatalog::IsUserId(m_entries[size_t(row)].id);
    m_delete->setEnabled(user);
    m_change->setEnabled(user);
    // Matches accept(), which also refuses without a row.
    OkButton()->setEnabled(stock != nullptr);
    UpdatePreview();
}

void TDlgSelEtikett::PresetFrom(const TEtikett &stock)
{
    int row = 0;
    // The first entry that is SameAs the stock wins; without a match row 0 stays.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].stock.SameAs(stock)) {
            row = int(i);
            break;
        }
    SelectRow(m_entries.empty() ? -1 : row);
    // Where the box is disabled, the orientation set by RowChosen stays and the stock's own
    // orientation is ignored.
    if (m_orientation->isEnabled()) {
        const QSignalBlocker block(m_portrait);
        m_landscape->setChecked(stock.Landscape());
        m_portrait->setChecked(!stock.Landscape());
        UpdatePreview();
    }
}

bool TDlgSelEtikett::LandscapeChosen() const
{
    return m_landscape->isChecked();
}

// Each call overwrites the mutable m_chosen, so the pointer always shows the latest choice and
// lives only as long as the dialog.
const TEtikett *TDlgSelEtikett::ChosenStock() const
{
    const int row = CurrentRow();
    if (row < 0)
        return nullptr;
    m_chosen.Assign(m_entries[size_t(row)].stock);
    m_chosen.SetLandscape(LandscapeChosen());
    return &m_chosen;
}

void TDlgSelEtikett::UpdatePreview()
{
    m_preview->SetStock(ChosenStock());
}

void TDlgSelEtikett::accept()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    // The index is stored, not the id, so it picks the same stock only while the list keeps its
    // order.
    Settings().WriteInteger(RegSection::Allgemein, RegKey::DefVorlage, row);
    QDialog::accept();
}

QStringList TDlgSelEtikett::UsedIds() const
{
    // Values that did not read are not listed but still hold their id.
    QStringList ids = Settings().ReadSection(RegSection::Vorlagen);
    // Ids still in the list are added as well, so NewUserId avoids ids held in memory as well as
    // in the settings.
    for (const TEtikettEntry &e : m_entries)
        ids << e.id;
    return ids;
}

void TDlgSelEtikett::WriteEntry(const TEtikettEntry &entry) const
{
    entry.stock.WriteToSettings(Settings(), RegSection::Vorlagen, entry.id);
    // The file is written at once, so the stock stays even if the catalogue is then cancelled.
    Settings().UpdateFile();
}

void TDlgSelEtikett::NewStock()
{
    TEtikettDefinition def;
    // Runs the definition dialog; false leaves the catalogue and the settings untouched.
    if (!DialogRegistry::Run(def))
        return;
    TEtikettEntry entry;
    def.ApplyTo(entry.stock);
    entry.id = QString::number(EtikettKatalog::NewUserId(UsedIds()));
    // Written before the move below, which leaves entry empty.
    WriteEntry(entry);
    m_entries.push_back(std::move(entry));
    m_model->Reset();
    // The new entry is appended last and selected there.
    SelectRow(int(m_entries.size()) - 1);
}

void TDlgSelEtikett::ChangeStock()
{
    const int row = CurrentRow();
    // Repeats the button's enabled rule, because the method is public and can be called on any
    // row.
    if (row < 0 || !EtikettKatalog::IsUserId(m_entries[size_t(row)].id))
        return;
    TEtikettEntry &entry = m_entries[size_t(row)];
    TEtikettDefinition def = TEtikettDefinition::FromStock(entry.stock);
    if (!DialogRegistry::Run(def))
        return;
    // Edited in place with its id kept, so WriteEntry overwrites the same settings key.
    def.ApplyTo(entry.stock);
    WriteEntry(entry);
    m_model->Reset();
    SelectRow(row);
}

void TDlgSelEtikett::DeleteStock()
{
    const int row = CurrentRow();
    if (row < 0 || !EtikettKatalog::IsUserId(m_entries[size_t(row)].id))
        return;
    // Any answer other than Yes keeps the stock.
    if (UiServices().Question(Localizer().GetText(QStringLiteral("IDS_DLGSELETIKETTMSG1")), false) !=
        IUiServices::Answer::Yes)
        return;
    // The settings key goes first, then the list entry; the row index is still valid for both.
    Settings().DeleteKey(RegSection::Vorlagen, m_entries[size_t(row)].id);
    Settings().UpdateFile();
    m_entries.erase(m_entries.begin() + row);
    m_model->Reset();
    // The selection returns to the first row, not to a neighbour.
    SelectRow(0);
}

TDlgSelEtikett::Result TDlgSelEtikett::Execute(TEtikett &stock, QWidget *parent, bool offerOpen)
{
    TDlgSelEtikett dialog(parent);
    dialog.ShowOpenButton(offerOpen);
    const int result = dialog.exec();
    // Tested before Accepted, since 2 is the open button's own done() code.
    if (result == OpenRequested)
        return Result::OpenRequested;
    if (result != QDialog::Accepted)
        return Result::Cancelled;
    const TEtikett *chosen = dialog.ChosenStock();
    if (!chosen)
        return Result::Cancelled;
    // Copied before the dialog releases its list.
    stock.Assign(*chosen);
    return Result::Chosen;
}
