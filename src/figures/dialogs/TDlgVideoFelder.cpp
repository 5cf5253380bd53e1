/*
 * Edits a TFeldListe in place: New, Rename, Delete and the arrow buttons change m_fields at once
 * and then call FillList. FillList rebuilds the list from the names and selects a row clamped into
 * range. It ends in UpdateButtons, which enables only the actions the selection allows. Selected
 * turns the list's current row into a field index, or -1. Because the edits are already applied,
 * closing the dialog only decides whether done saves the list as the defaults. Install hooks Run
 * into TFeldListe and registers a factory that builds the dialog on a static sample list.
 */
#include "figures/dialogs/TDlgVideoFelder.h"

#include "core/UiServices.h"
#include "figures/TFeldListe.h"
#include "services/TLocalizer.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TDlgVideoFelder::TDlgVideoFelder(TFeldListe &fields, QWidget *parent) : QDialog(parent), m_fields(fields)
{
    setObjectName(QStringLiteral("DlgVideoFelder"));
    setWindowTitle(QStringLiteral("Felder bearbeiten"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_label = new QLabel(QStringLiteral("verfügbare Felder:"), this);
    m_label->setObjectName(QStringLiteral("lblFelder"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbFelder"));
    m_list->setMinimumSize(200, 220);
    m_label->setBuddy(m_list);

    m_new = new QPushButton(QStringLiteral("&Neu"), this);
    m_new->setObjectName(QStringLiteral("btnNeu"));
    m_rename = new QPushButton(QStringLiteral("&Umbenennen"), this);
    m_rename->setObjectName(QStringLiteral("btnUmbenennen"));
    m_delete = new QPushButton(QStringLiteral("&Löschen"), this);
    m_delete->setObjectName(QStringLiteral("btnLoeschen"));
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("btnNachOben"));
    m_up->setArrowType(Qt::UpArrow);
    m_up->setToolTip(QStringLiteral("Feld nach oben schieben"));
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("btnNachUnten"));
    m_down->setArrowType(Qt::DownArrow);
    m_down->setToolTip(QStringLiteral("Feld nach unten schieben"));

    m_group = new QGroupBox(QStringLiteral("diese Felder"), this);
    m_group->setObjectName(QStringLiteral("gbDieseFelder"));
    m_standard = new QCheckBox(QStringLiteral("als Standard für neue Etiketten verwenden"), m_group);
    m_standard->setObjectName(QStringLiteral("cbStandard"));
    auto *groupLayout = new QVBoxLayout(m_group);
    groupLayout->addWidget(m_standard);

    m_close = new QPushButton(QStringLiteral("&Schließen"), this);
    m_close->setObjectName(QStringLiteral("btnSchliessen"));
    m_close->setDefault(true);

    auto *arrows = new QHBoxLayout;
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    arrows->addStretch();
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_new);
    buttons->addWidget(m_rename);
    buttons->addWidget(m_delete);
    buttons->addSpacing(8);
    buttons->addLayout(arrows);
    buttons->addStretch();
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_label, 0, 0);
    grid->addWidget(m_list, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(m_group, 2, 0, 1, 2);
    auto *closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(m_close);
    grid->addLayout(closeRow, 3, 0, 1, 2);

    connect(m_new, &QPushButton::clicked, this, &TDlgVideoFelder::NewField);
    connect(m_rename, &QPushButton::clicked, this, &TDlgVideoFelder::RenameField);
    connect(m_delete, &QPushButton::clicked, this, &TDlgVideoFelder::DeleteField);
    connect(m_up, &QToolButton::clicked, this, [this] { MoveField(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { MoveField(+1); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { RenameField(); });
    // Keeps the enabled buttons in step with each change of selection, including one made by the
    // keyboard.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    Loaded();
    // Starts on the first field. With no fields no row is selected and only New stays enabled.
    FillList(0);
}

QString TDlgVideoFelder::Text(const char *key)
{
    // Texts are looked up when a prompt is shown, under the section "TDlgVideoFelder" and the
    // given key.
    return Localizer().GetTextIn(QStringLiteral("TDlgVideoFelder"), QString::fromLatin1(key));
}

int TDlgVideoFelder::Selected() const
{
    const int row = m_list->currentRow();
    // A row outside the field list, or no row at all (-1), counts as no selection.
    return row >= 0 && row < m_fields.Count() ? row : -1;
}

void TDlgVideoFelder::FillList(int select)
{
    m_list->clear();
    m_list->addItems(m_fields.Names());
    // The guard is needed because std::clamp needs lo <= hi. After the last of three fields is
    // deleted, FillList(2) selects row 1.
    if (m_fields.Count() > 0)
        m_list->setCurrentRow(std::clamp(select, 0, m_fields.Count() - 1));
    UpdateButtons();
}

void TDlgVideoFelder::UpdateButtons()
{
    const int i = Selected();
    m_rename->setEnabled(i >= 0);
    m_delete->setEnabled(i >= 0);
    m_up->setEnabled(i > 0);
    // Down is off on the last row: with three fields and i = 2, 2 < 2 fails.
    m_down->setEnabled(i >= 0 && i < m_fields.Count() - 1);
}

void TDlgVideoFelder::NewField()
{
    QString name;
    // Cancel or an empty name adds nothing. Duplicate names are not checked here.
    if (!UiServices().InputText(Text("NeuCaption"), Text("NeuPrompt"), name) || name.isEmpty())
        return;
    m_fields.AddField(name, QString());
    // The new field is at the end and becomes the selection.
    FillList(m_fields.Count() - 1);
}

void TDlgVideoFelder::RenameField()
{
    const int i = Selected();
    if (i < 0)
        return;
    // The prompt starts out with the field's current name.
    QString name = m_fields.Names()[i];
    if (!UiServices().InputText(Text("UmbenennenCaption"), Text("UmbenennenPrompt"), name) || name.isEmpty())
        return;
    m_fields.Rename(i, name);
    FillList(i);
}

void TDlgVideoFelder::DeleteField()
{
    const int i = Selected();
    if (i < 0)
        return;
    // Only an explicit Yes deletes.
    if (UiServices().Question(Text("LoeschenFrage"), false) != IUiServices::Answer::Yes)
        return;
    m_fields.Delete(i);
    // Selects the field that moved up into the deleted place, or the new last field when the
    // deleted one was last.
    FillList(i);
}

void TDlgVideoFelder::MoveField(int delta)
{
    const int i = Selected();
    const int j = i + delta;
    // If Exchange reports failure (for example j = -1 when moving the first field up), the list
    // and the selection stay as they are.
    if (i < 0 || !m_fields.Exchange(i, j))
        return;
    FillList(j);
}

void TDlgVideoFelder::done(int result)
{
    // Qt routes both accept (Close) and reject (Escape, the window's close box) through done, so
    // the box is honoured however the dialog ends.
    if (m_standard->isChecked())
        m_fields.SaveDefaults();
    QDialog::done(result);
}

void TDlgVideoFelder::Run(TFeldListe &fields)
{
    TDlgVideoFelder dialog(fields, QApplication::activeWindow());
    // The result is not used: the changes are already in fields.
    dialog.exec();
}

void TDlgVideoFelder::Install()
{
    TFeldListe::SetEditDialog(&TDlgVideoFelder::Run);
    RegisterLocalizedForm(QStringLiteral("TDlgVideoFelder"), [] {
        // The dump needs the window's texts, not a label's fields.
        static TFeldListe sample;
        sample.StandardFields();
        return new TDlgVideoFelder(sample);
    });
}
