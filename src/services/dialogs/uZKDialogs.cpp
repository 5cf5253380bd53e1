/*
 * Builds the localised message box and the one-line input box as QDialogs and runs them modally.
 * Each constructor lays out its controls, calls Loaded(), which leads to Localize() filling the
 * title and captions from the language keys, and only then centres the box, so its size reflects
 * the translated texts. Each message-box button closes the box through done() with its
 * TModalResult, which exec() returns and MessageDlg passes on. InputQuery copies the edited text
 * back only when OK accepted the box.
 */
#include "services/dialogs/uZKDialogs.h"

#include "services/TLocalizer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// One row per button flag: its result when clicked and the language key of its caption.
struct TButtonKind {
    TMsgDlgBtn id;
    TModalResult result;
    const char *key;
};

// The order of the buttons in the box.
constexpr TButtonKind ButtonKinds[] = {
    {mbYes, mrYes, "IDS_mbYes"},
    {mbNo, mrNo, "IDS_mbNo"},
    {mbOK, mrOk, "IDS_mbOK"},
    {mbCancel, mrCancel, "IDS_mbCancel"},
    {mbAbort, mrAbort, "IDS_mbAbort"},
    {mbRetry, mrRetry, "IDS_mbRetry"},
    {mbIgnore, mrIgnore, "IDS_mbIgnore"},
    {mbAll, mrAll, "IDS_mbAll"},
    {mbNoToAll, mrNoToAll, "IDS_mbNoToAll"},
    {mbYesToAll, mrYesToAll, "IDS_mbYesToAll"},
    {mbHelp, mrNone, "IDS_mbHelp"},
};

// Centres on the whole available area of the parent's screen, not over the parent. adjustSize
// comes first so width() and height() are the laid-out size; before it they may still be the
// default size and the box would sit off centre.
void CentreOnScreen(QWidget *w)
{
    w->adjustSize();
    QScreen *screen = w->parentWidget() ? w->parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

QStyle::StandardPixmap IconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::Warning:
        return QStyle::SP_MessageBoxWarning;
    case TMsgDlgType::Error:
        return QStyle::SP_MessageBoxCritical;
    case TMsgDlgType::Information:
        return QStyle::SP_MessageBoxInformation;
    case TMsgDlgType::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    case TMsgDlgType::Custom:
        break;
    }
    // SP_CustomBase serves as "no icon": the constructor checks for it and then adds no icon
    // label, which is what Custom boxes get.
    return QStyle::SP_CustomBase;
}

} // namespace

QString TMessageForm::HeadingKey(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::Warning:
        return QStringLiteral("IDS_mtWarning");
    case TMsgDlgType::Error:
        return QStringLiteral("IDS_mtError");
    case TMsgDlgType::Information:
        return QStringLiteral("IDS_mtInformation");
    case TMsgDlgType::Confirmation:
        // The key must match the row in the defaults table letter for letter, or the heading is
        // not found.
        return QStringLiteral("IDS_mtConfimation");
    case TMsgDlgType::Custom:
        break;
    }
    return {};
}

QString TMessageForm::CaptionKey(TMsgDlgBtn button)
{
    // Matches whole flags only: a value with several bits set, such as mbYes | mbNo, finds no row
    // and gives an empty key.
    for (const TButtonKind &k : ButtonKinds)
        if (k.id == button)
            return QString::fromLatin1(k.key);
    return {};
}

TMessageForm::TMessageForm(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, QWidget *parent)
    : QDialog(parent), m_type(type)
{
    // No object names: the texts come from keys, not from the window's
    // section, and must not be dumped.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    const QStyle::StandardPixmap icon = IconOf(type);
    if (icon != QStyle::SP_CustomBase) {
        auto *iconLabel = new QLabel(this);
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(size, size));
        iconLabel->setAlignment(Qt::AlignTop);
        top->addWidget(iconLabel);
    }
    m_message = new QLabel(message, this);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setMinimumWidth(240);
    top->addWidget(m_message, 1);
    layout->addLayout(top);

    auto *row = new QHBoxLayout;
    row->addStretch();
    // With no button requested the box still gets OK, so it can always be closed.
    if (buttons == 0)
        buttons = mbOK;
    // Walking the table, not the flags, fixes the button order: mbOK | mbYes shows Yes before OK.
    for (const TButtonKind &k : ButtonKinds) {
        if (!(buttons & k.id))
            continue;
        auto *b = new QPushButton(this);
        // With autoDefault off, only the button chosen below reacts to Enter, not whichever has
        // focus.
        b->setAutoDefault(false);
        row->addWidget(b);
        m_buttons.append({k.id, k.result, b});
        // mbHelp has mrNone, so its button gets no click handler and pressing it does not close
        // the box.
        if (k.result != mrNone) {
            const TModalResult result = k.result;
            connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        }
    }
    row->addStretch();
    layout->addLayout(row);

    // Default button: OK, else Yes; Escape: Cancel, else No, else OK.
    if (QPushButton *def = Button(mbOK) ? Button(mbOK) : Button(mbYes))
        def->setDefault(true);
    else if (!m_buttons.isEmpty())
        m_buttons.first().button->setDefault(true);
    // Example: mbYes | mbNo gives mrNo; mbAbort | mbRetry | mbIgnore gives mrNone, and then Escape
    // and the close button do nothing, see reject().
    m_escapeResult = (buttons & mbCancel) ? mrCancel
                     : (buttons & mbNo)   ? mrNo
                     : (buttons & mbOK)   ? mrOk
                                          : mrNone;

    // Loaded() must come after the buttons exist, since Localize() sets their captions, and before
    // CentreOnScreen, which measures them.
    Loaded();
    CentreOnScreen(this);
}

QPushButton *TMessageForm::Button(TMsgDlgBtn button) const
{
    for (const TButton &b : m_buttons)
        if (b.id == button)
            return b.button;
    return nullptr;
}

QString TMessageForm::Message() const
{
    return m_message->text();
}

void TMessageForm::Localize()
{
    const QString heading = HeadingKey(m_type);
    // Custom has no heading key, so its window title is left empty.
    setWindowTitle(heading.isEmpty() ? QString() : Localizer().GetText(heading));
    for (const TButton &b : m_buttons)
        b.button->setText(Localizer().GetText(CaptionKey(b.id)));
}

void TMessageForm::reject()
{
    // QDialog::reject is not called, so without an escape result the box simply stays open.
    if (m_escapeResult != mrNone)
        done(m_escapeResult);
}

int MessageDlg(const QString &message, TMsgDlgType type, TMsgDlgButtons buttons, QWidget *parent)
{
    // The form lives on the stack and is destroyed when exec() returns; the int is the
    // TModalResult passed to done(), or 0 (mrNone) if the box is closed some other way.
    TMessageForm form(message, type, buttons, parent);
    return form.exec();
}

TInputQueryForm::TInputQueryForm(const QString &caption, const QString &prompt, const QString &value,
                                 QWidget *parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(prompt, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    layout->addWidget(label);
    m_edit = new QLineEdit(value, this);
    m_edit->setMinimumWidth(280);
    // With the whole initial value selected, typing replaces it, while Enter keeps it.
    m_edit->selectAll();
    // The buddy lets a mnemonic in the prompt move focus to the edit.
    label->setBuddy(m_edit);
    layout->addWidget(m_edit);
    auto *row = new QHBoxLayout;
    row->addStretch();
    m_ok = new QPushButton(this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    layout->addLayout(row);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Same order as the message box: captions first, so centring measures the translated buttons.
    Loaded();
    CentreOnScreen(this);
}

QString TInputQueryForm::Value() const
{
    return m_edit->text();
}

void TInputQueryForm::Localize()
{
    m_ok->setText(Localizer().GetText(QStringLiteral("IDS_mbOK")));
    m_cancel->setText(Localizer().GetText(QStringLiteral("IDS_mbCancel")));
}

bool InputQuery(const QString &caption, const QString &prompt, QString &value, QWidget *parent)
{
    TInputQueryForm form(caption, prompt, value, parent);
    // On cancel, value is left as the caller passed it.
    if (form.exec() != QDialog::Accepted)
        return false;
    value = form.Value();
    return true;
}
