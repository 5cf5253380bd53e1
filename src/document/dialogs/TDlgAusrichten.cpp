/*
 * Builds the alignment dialog from two tab pages of check boxes and three reference radio buttons,
 * and turns the checked boxes into an AlignFlag word. The constructor lays out the widgets, makes
 * each row exclusive through MakeRow and calls Setup(0, 0). Execute creates a dialog and calls
 * Setup with the request's selection count and the stored "Verteilen" setting. After OK it copies
 * Flags into the request only when HasWork finds something to do. Flags maps box position i to
 * kAlignBits[i] or kDistributeBits[i], so the box order in the constructor must match these
 * tables.
 */
#include "document/dialogs/TDlgAusrichten.h"

#include "core/DialogRegistry.h"
#include "services/SettingsNames.h"
#include "services/TZKRegIniFile.h"
#include "services/dialogs/DialogButtons.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The flag of each alignment and distribution box, in the order of the
// boxes.
constexpr uint32_t kAlignBits[] = {AlignFlag::Left, AlignFlag::HCenter, AlignFlag::Right,
                                   AlignFlag::Top,  AlignFlag::VCenter, AlignFlag::Bottom};
// Same order as the boxes of the "Verteilen" page: left, centre, right and gap horizontally, then
// vertically, so indices 3 and 7 are the gap boxes.
constexpr uint32_t kDistributeBits[] = {AlignFlag::DistLeft,   AlignFlag::DistHCenter, AlignFlag::DistRight,
                                        AlignFlag::DistHGap,   AlignFlag::DistTop,     AlignFlag::DistVCenter,
                                        AlignFlag::DistBottom, AlignFlag::DistVGap};

// Returns the same pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <class W> W *Named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A group box holding the given boxes in one column.
QGroupBox *Group(const char *name, const QString &title, const std::vector<QAbstractButton *> &buttons,
                 QWidget *parent)
{
    // The buttons are reparented into the group; the closing stretch keeps them at the top when
    // the group is taller than its content.
    auto *box = Named(new QGroupBox(title, parent), name);
    auto *layout = new QVBoxLayout(box);
    for (QAbstractButton *b : buttons) {
        b->setParent(box);
        layout->addWidget(b);
    }
    layout->addStretch();
    return box;
}

} // namespace

TDlgAusrichten::TDlgAusrichten(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgAusrichten"));
    setWindowTitle(QStringLiteral("Elemente ausrichten"));

    // The pages start without a parent; addTab below reparents them to the tab widget.
    m_pages = Named(new QTabWidget(this), "pcAusrichten");
    m_alignPage = Named(new QWidget, "tsAusrichten");
    m_distributePage = Named(new QWidget, "tsVerteilen");

    // Page "Ausrichten"
    const char *alignNames[] = {"cbLinks", "cbMitteH", "cbRechts", "cbOben", "cbMitteV", "cbUnten"};
    // "Mitte" appears twice; the two boxes differ only by the group they end up in, and their
    // order matches kAlignBits.
    const QString alignTexts[] = {QStringLiteral("Links"), QStringLiteral("Mitte"), QStringLiteral("Rechts"),
                                  QStringLiteral("Oben"),  QStringLiteral("Mitte"), QStringLiteral("Unten")};
    for (int i = 0; i < 6; ++i)
        m_align.push_back(Named(new QCheckBox(alignTexts[i]), alignNames[i]));
    // All three radio buttons end up in the group "gbBezug", so as siblings they are mutually
    // exclusive in Qt's default auto-exclusive mode.
    m_relLabel = Named(new QRadioButton(QStringLiteral("Relativ zur Vorlage")), "rbVorlage");
    m_relSelection = Named(new QRadioButton(QStringLiteral("Relativ zur Auswahl")), "rbAuswahl");
    m_relLast =
        Named(new QRadioButton(QStringLiteral("Relativ zum zuletzt markierten Element")), "rbZuletzt");

    auto *alignLayout = new QGridLayout(m_alignPage);
    // Row 0 holds the horizontal and vertical groups side by side; row 1 holds the reference group
    // across both columns.
    alignLayout->addWidget(Group("gbHorizontal", QStringLiteral("Horizontal"),
                                 {m_align[0], m_align[1], m_align[2]}, m_alignPage),
                           0, 0);
    alignLayout->addWidget(
        Group("gbVertikal", QStringLiteral("Vertikal"), {m_align[3], m_align[4], m_align[5]}, m_alignPage), 0,
        1);
    alignLayout->addWidget(
        Group("gbBezug", QStringLiteral("Bezug"), {m_relLabel, m_relSelection, m_relLast}, m_alignPage), 1, 0,
        1, 2);

    // Page "Verteilen"
    const char *distNames[] = {"cbVLinks", "cbVMitteH", "cbVRechts", "cbVAbstandH",
                               "cbVOben",  "cbVMitteV", "cbVUnten",  "cbVAbstandV"};
    const QString distTexts[] = {QStringLiteral("Links"),  QStringLiteral("Mitte"),
                                 QStringLiteral("Rechts"), QStringLiteral("Abstand"),
                                 QStringLiteral("Oben"),   QStringLiteral("Mitte"),
                                 QStringLiteral("Unten"),  QStringLiteral("Abstand")};
    for (int i = 0; i < 8; ++i)
        m_distribute.push_back(Named(new QCheckBox(distTexts[i]), distNames[i]));
    m_wholeLabel = Named(new QCheckBox(QStringLiteral("Verteilen auf gesamter Vorlage")), "cbGesamteVorlage");

    auto *distLayout = new QGridLayout(m_distributePage);
    distLayout->addWidget(Group("gbVerteilenH", QStringLiteral("Horizontal"),
                                {m_distribute[0], m_distribute[1], m_distribute[2], m_distribute[3]},
                                m_distributePage),
                          0, 0);
    distLayout->addWidget(Group("gbVerteilenV", QStringLiteral("Vertikal"),
                                {m_distribute[4], m_distribute[5], m_distribute[6], m_distribute[7]},
                                m_distributePage),
                          0, 1);
    m_wholeLabel->setParent(m_distributePage);
    distLayout->addWidget(m_wholeLabel, 1, 0, 1, 2);
    // The empty third row takes up any extra height, so the groups and the whole-label box stay at
    // the top.
    distLayout->setRowStretch(2, 1);

    m_pages->addTab(m_alignPage, QStringLiteral("Ausrichten"));
    m_pages->addTab(m_distributePage, QStringLiteral("Verteilen"));

    // Only the check-box rows need this; the radio buttons are already exclusive through their
    // shared group.
    MakeRow({m_align[0], m_align[1], m_align[2]});
    MakeRow({m_align[3], m_align[4], m_align[5]});
    MakeRow({m_distribute[0], m_distribute[1], m_distribute[2], m_distribute[3]});
    MakeRow({m_distribute[4], m_distribute[5], m_distribute[6], m_distribute[7]});

    m_buttons = MakeOkCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(m_buttons);

    // A dialog built without a request, as by the factory registered in Install, starts with only
    // "Relativ zur Vorlage" enabled and the distribution page hidden.
    Setup(0, 0);
    Loaded();
}

void TDlgAusrichten::Install()
{
    DialogRegistry::Register<TAlignDialogRequest>(
        [](TAlignDialogRequest &request) { return Execute(request, QApplication::activeWindow()); });
    RegisterLocalizedForm(QStringLiteral("TDlgAusrichten"), [] { return new TDlgAusrichten; });
}

QPushButton *TDlgAusrichten::OkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QPushButton *TDlgAusrichten::CancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}

// The lambda captures row by value, so it keeps working after the temporary vector passed by the
// constructor is gone. Unchecking does nothing, so a row can be empty: with "Links" checked,
// checking "Rechts" clears "Links", and clicking "Rechts" again leaves the row empty. The
// toggled(false) signals sent to the cleared boxes return at once, so the handlers do not recurse.
void TDlgAusrichten::MakeRow(const std::vector<QCheckBox *> &row)
{
    for (QCheckBox *box : row) {
        connect(box, &QCheckBox::toggled, this, [row, box](bool on) {
            if (!on)
                return;
            for (QCheckBox *other : row)
                if (other != box)
                    other->setChecked(false);
        });
    }
}

// Unchecking here sends toggled(false), which the row handlers ignore.
void TDlgAusrichten::Setup(int selectedCount, int distributeSetting)
{
    for (QCheckBox *box : m_align)
        box->setChecked(false);
    for (QCheckBox *box : m_distribute)
        box->setChecked(false);
    m_wholeLabel->setChecked(false);

    // Alignment relative to the selection or to one of its figures needs two.
    const bool several = selectedCount >= 2;
    // Example: with one figure selected, both relative-to-selection buttons are disabled and
    // "Relativ zur Vorlage" is checked, which unchecks the others of its group.
    m_relSelection->setEnabled(several);
    m_relLast->setEnabled(several);
    (several ? m_relSelection : m_relLabel)->setChecked(true);

    // Distribution keeps the outer two in place: it needs a third.
    const bool distribute = selectedCount >= 3 && distributeSetting != 0;
    // Example: two figures with the setting at 1 still hide the page; it needs three figures and a
    // non-zero setting. The align page becomes current so a hidden page is never the shown one.
    m_pages->setTabVisible(m_pages->indexOf(m_distributePage), distribute);
    m_distributePage->setEnabled(distribute);
    m_pages->setCurrentWidget(m_alignPage);
}

bool TDlgAusrichten::DistributionOffered() const
{
    // Reads the tab's visibility flag, which is valid before the dialog is shown, unlike the
    // widget's isVisible.
    return m_pages->isTabVisible(m_pages->indexOf(m_distributePage));
}

uint32_t TDlgAusrichten::Flags() const
{
    uint32_t flags = 0;
    for (size_t i = 0; i < m_align.size(); ++i)
        if (m_align[i]->isChecked())
            flags |= kAlignBits[i];
    // A checked but disabled button, or no checked button at all, falls back to RelLabel. Example:
    // "Links" and the vertical "Mitte" checked with "Relativ zur Auswahl" enabled give Left |
    // VCenter | RelSelection.
    if (m_relLabel->isChecked())
        flags |= AlignFlag::RelLabel;
    else if (m_relSelection->isChecked() && m_relSelection->isEnabled())
        flags |= AlignFlag::RelSelection;
    else if (m_relLast->isChecked() && m_relLast->isEnabled())
        flags |= AlignFlag::RelLastSelected;
    else
        flags |= AlignFlag::RelLabel;
    // Boxes on a hidden page add no bits, even if they are checked.
    if (DistributionOffered()) {
        for (size_t i = 0; i < m_distribute.size(); ++i)
            if (m_distribute[i]->isChecked())
                flags |= kDistributeBits[i];
        if (m_wholeLabel->isChecked())
            flags |= AlignFlag::DistWholeLabel;
    }
    return flags;
}

bool TDlgAusrichten::Execute(TAlignDialogRequest &request, QWidget *parent)
{
    TDlgAusrichten dialog(parent);
    // A missing setting reads as 0, which hides the distribution page.
    dialog.Setup(request.selectedCount, Settings().ReadInteger(RegSection::Ausrichten, RegKey::Verteilen, 0));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Works on a copy, so request stays unchanged when the choice turns out to have no work.
    TAlignDialogRequest chosen = request;
    chosen.flags = dialog.Flags();
    // OK with nothing to align or distribute is a cancel.
    if (!chosen.HasWork())
        return false;
    request = chosen;
    return true;
}
