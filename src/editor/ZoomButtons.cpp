/*
 * Turns a stock key into a row of zoom buttons, each jumping to a fixed sheet rectangle.
 * ButtonsFor holds the rectangles per stock, and Caption builds each button's localised text.
 * Build throws away the old stock buttons and keeps the new definitions in m_defs, in the same
 * order as m_buttons, because Localize pairs the two by index. The "Zoom:" label and the page
 * button are made once in the constructor, so they always come first in the layout. Captions and
 * Button go by the buttons' current texts, so after Localize they match the new language.
 */
#include "editor/ZoomButtons.h"

#include "services/TLocalizer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace ZoomButtons {

namespace {
constexpr const char *kRing = "IDS_CHILDZoom5";
constexpr const char *kLabel = "IDS_CHILDZoom6";
constexpr const char *kFront = "IDS_CHILDZoom3";
constexpr const char *kBack = "IDS_CHILDZoom4";
// The mini ring buttons of "QM-5104" have captions of their own.
constexpr const char *kMiniTop = "IDS_CHILDZoom7";
constexpr const char *kMiniMiddle = "IDS_CHILDZoom8";
constexpr const char *kMiniBottom = "IDS_CHILDZoom9";

// Short builder for the tables below: the rectangle is left, top, right, bottom in sheet
// millimetres, and the number is plain Latin-1 text.
TZoomButtonDef B(const char *key, const char *number, double l, double t, double r, double b)
{
    return {key, QString::fromLatin1(number), TMMRect{l, t, r, b}};
}
} // namespace

// Keys must match exactly. Only QM-5101 looks at rotated, and an unknown key gives an empty list,
// which leaves the row hidden after Build.
std::vector<TZoomButtonDef> ButtonsFor(const QString &key, bool rotated)
{
    if (key == QLatin1String("QM-5101")) {
        // The rotated set moves the rings across the sheet; for example, ring 1 spans 6…119
        // upright and 91…204 rotated, which is 210 minus the upright right and left edges.
        if (rotated)
            return {B(kRing, "1", 91, 10, 204, 122),    B(kRing, "2", 6, 92, 118, 205),
                    B(kRing, "3", 91, 173, 204, 287),   B(kLabel, "1", 6, 10, 76, 62),
                    B(kLabel, "2", 134, 136, 204, 161), B(kLabel, "3", 6, 234, 76, 287)};
        return {B(kRing, "1", 6, 10, 119, 122),  B(kRing, "2", 92, 92, 204, 205),
                B(kRing, "3", 6, 173, 122, 287), B(kLabel, "1", 134, 10, 204, 62),
                B(kLabel, "2", 6, 136, 76, 161), B(kLabel, "3", 134, 234, 204, 287)};
    }
    if (key == QLatin1String("PELLAGLOSSY"))
        return {B(kRing, "1", 46, 21, 164, 139), B(kRing, "2", 46, 158, 164, 276)};
    // The three mini buttons have an empty number, so Caption shows their word alone.
    if (key == QLatin1String("QM-5104"))
        return {B(kRing, "1", 4, 4, 121, 121),        B(kRing, "2", 89, 83, 206, 201),
                B(kRing, "3", 4, 163, 121, 280),      B(kMiniTop, "", 119, 4, 206, 91),
                B(kMiniMiddle, "", 41, 121, 83, 163), B(kMiniBottom, "", 119, 193, 206, 280)};
    if (key == QLatin1String("QM-5105"))
        return {B(kRing, "1", 46, 20, 164, 137),   B(kRing, "2", 46, 160, 164, 277),
                B(kLabel, "1-2", 6, 20, 43, 137),  B(kLabel, "3-4", 167, 20, 204, 137),
                B(kLabel, "5-6", 6, 160, 43, 277), B(kLabel, "7-8", 167, 160, 204, 277)};
    if (key == QLatin1String("QM-510X"))
        return {B(kFront, "", 29, 24, 181, 145), B(kBack, "", 29, 155, 181, 273)};
    if (key == QLatin1String("QM-5111"))
        return {B(kFront, "", 43, 25, 167, 151), B(kBack, "", 11, 150, 199, 277)};
    if (key == QLatin1String("VX-RING3"))
        return {B(kRing, "1", 8.5, 9.5, 122.5, 123.5), B(kRing, "2", 87, 94, 201, 208),
                B(kRing, "3", 8.5, 179, 122.5, 293)};
    if (key == QLatin1String("VX-6005"))
        return {B(kRing, "1", 87, 6, 201, 120), B(kRing, "2", 10, 93, 124, 207),
                B(kRing, "3", 87, 179, 201, 293)};
    return {};
}

// The number is added after one blank only when it is not empty; a kRing button with "2" reads as
// the word, a blank and "2".
QString Caption(const TZoomButtonDef &def)
{
    const QString word = Localizer().GetText(QString::fromLatin1(def.captionKey));
    return def.number.isEmpty() ? word : word + QLatin1Char(' ') + def.number;
}

} // namespace ZoomButtons

// The row starts hidden, and only Build shows it once a stock has buttons of its own.
ZoomButtonRow::ZoomButtonRow(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_caption = new QLabel(this);
    m_page = new QToolButton(this);
    m_page->setAutoRaise(true);
    // The page button only forwards its click; the row does not zoom anything itself.
    connect(m_page, &QToolButton::clicked, this, &ZoomButtonRow::fitLabelRequested);
    layout->addWidget(m_caption);
    layout->addWidget(m_page);
    Localize();
    hide();
}

void ZoomButtonRow::Build(const QString &stockKey, bool rotated)
{
    // Deleting each old button also takes it out of the layout, so repeated Builds do not pile up
    // widgets.
    for (QToolButton *b : m_buttons)
        delete b;
    m_buttons.clear();
    m_defs = ZoomButtons::ButtonsFor(stockKey, rotated);
    for (const TZoomButtonDef &def : m_defs) {
        auto *b = new QToolButton(this);
        b->setAutoRaise(true);
        const TMMRect rect = def.rect;
        // The rectangle is captured by value, so the lambda stays valid even after a later Build
        // replaces m_defs.
        connect(b, &QToolButton::clicked, this, [this, rect] { Q_EMIT zoomRectRequested(rect); });
        layout()->addWidget(b);
        m_buttons.push_back(b);
    }
    Localize();
    // With an empty definition list no stock buttons are made, so the row hides even though the
    // label and page button are still there.
    setVisible(!m_buttons.empty());
}

QStringList ZoomButtonRow::Captions() const
{
    // A hidden row reports no captions at all, not even "Zoom:" and "Seite".
    if (m_buttons.empty())
        return {};
    QStringList out{m_caption->text(), m_page->text()};
    for (const QToolButton *b : m_buttons)
        out << b->text();
    return out;
}

// The page button is checked first, and among the stock buttons the first with the same text wins;
// nullptr when none matches.
QToolButton *ZoomButtonRow::Button(const QString &caption) const
{
    if (m_page->text() == caption)
        return m_page;
    for (QToolButton *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

void ZoomButtonRow::Localize()
{
    m_caption->setText(Localizer().GetText(QStringLiteral("IDS_CHILDZoom1")));
    m_page->setText(Localizer().GetText(QStringLiteral("IDS_CHILDZoom2")));
    // Relies on Build keeping m_defs and m_buttons the same length and order.
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setText(ZoomButtons::Caption(m_defs[i]));
}
