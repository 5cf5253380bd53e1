/*
 * Chooses the alignment of text from two groups of radio buttons, four horizontal and three
 * vertical, whose positions in m_horizontal and m_vertical are the integer values of
 * TTextAlignRequest. SetData checks one button per group, taking the value of a
 * default-constructed request for any value out of range, and Data reads the checked positions
 * back with the same fallback. Execute replaces the request only on OK.
 */
#include "document/dialogs/TDlgTextAusrichtung.h"

#include "core/DialogRegistry.h"
#include "services/dialogs/DialogButtons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct Choice {
    const char *name;
    const char *caption;
};
// The order of each table is the value order: entry 0 is value 0.
constexpr Choice kHorizontal[] = {{"rbLinks", "&Links"},
                                  {"rbZentriert", "&Zentriert"},
                                  {"rbRechts", "&Rechts"},
                                  {"rbBlocksatz", "&Blocksatz"}};
constexpr Choice kVertical[] = {{"rbOben", "&Oben"}, {"rbMitte", "&Mitte"}, {"rbUnten", "&Unten"}};

// A group of radio buttons, one per choice; exclusive as siblings.
QGroupBox *Group(const char *name, const QString &title, const Choice *choices, size_t n,
                 std::vector<QRadioButton *> &out, QWidget *parent)
{
    // Buttons that share this box are auto-exclusive among themselves, so each group keeps its own
    // choice.
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(box);
    for (size_t i = 0; i < n; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(choices[i].caption), box);
        b->setObjectName(QString::fromLatin1(choices[i].name));
        layout->addWidget(b);
        out.push_back(b);
    }
    // Keeps the buttons at the top of the three-button group, which is shorter than the
    // four-button group beside it.
    layout->addStretch();
    return box;
}

// The index of the checked button; fallback when none is.
int Checked(const std::vector<QRadioButton *> &buttons, int fallback)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return int(i);
    // Reached only when no button in the group is checked.
    return fallback;
}

} // namespace

TDlgTextAusrichtung::TDlgTextAusrichtung(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgTextAusrichtung"));
    setWindowTitle(QStringLiteral("Textausrichtung"));

    auto *groups = new QHBoxLayout;
    groups->addWidget(Group("gbHorizontal", QStringLiteral("Horizontal"), kHorizontal, std::size(kHorizontal),
                            m_horizontal, this));
    groups->addWidget(
        Group("gbVertikal", QStringLiteral("Vertikal"), kVertical, std::size(kVertical), m_vertical, this));

    m_buttons = MakeOkCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(m_buttons);

    // Each group starts with one button checked, also in a dialog built only for the dump.
    SetData(TTextAlignRequest());
    Loaded();
}

void TDlgTextAusrichtung::Install()
{
    DialogRegistry::Register<TTextAlignRequest>(
        [](TTextAlignRequest &request) { return Execute(request, QApplication::activeWindow()); });
    RegisterLocalizedForm(QStringLiteral("TDlgTextAusrichtung"), [] { return new TDlgTextAusrichtung; });
}

QPushButton *TDlgTextAusrichtung::OkButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QPushButton *TDlgTextAusrichtung::CancelButton() const
{
    return m_buttons->button(QDialogButtonBox::Cancel);
}

void TDlgTextAusrichtung::SetData(const TTextAlignRequest &request)
{
    const TTextAlignRequest centred;
    // Out of range: a horizontal value of 7 with four buttons gives the default request's
    // horizontal value.
    const int h = request.horizontal >= 0 && request.horizontal < int(m_horizontal.size())
                      ? request.horizontal
                      : centred.horizontal;
    const int v = request.vertical >= 0 && request.vertical < int(m_vertical.size()) ? request.vertical
                                                                                     : centred.vertical;
    // Checking one button unchecks its siblings, so SetData may be called again on a shown dialog.
    m_horizontal[size_t(h)]->setChecked(true);
    m_vertical[size_t(v)]->setChecked(true);
}

TTextAlignRequest TDlgTextAusrichtung::Data() const
{
    const TTextAlignRequest centred;
    TTextAlignRequest r;
    r.horizontal = Checked(m_horizontal, centred.horizontal);
    r.vertical = Checked(m_vertical, centred.vertical);
    return r;
}

bool TDlgTextAusrichtung::Execute(TTextAlignRequest &request, QWidget *parent)
{
    TDlgTextAusrichtung dialog(parent);
    dialog.SetData(request);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The whole request is replaced with the two checked positions.
    request = dialog.Data();
    return true;
}
