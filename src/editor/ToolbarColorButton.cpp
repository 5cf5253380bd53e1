/*
 * Builds the formatting tool bar's colour button and its icon. The constructor and SetColor both
 * rebuild the icon through MakeIcon, which wraps a TColorIconEngine holding the glyph and colour
 * in the faded disabled look. A click emits ColorClicked with the colour held at the moment of the
 * click, because the lambda reads m_color when it runs, after any SetColor calls.
 */
#include "editor/ToolbarColorButton.h"
#include "editor/PaintedIconEngine.h"

#include "editor/DisabledIconLook.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

TToolbarColorButton::TToolbarColorButton(const QString &glyph, TColor color, QWidget *parent)
    : QToolButton(parent), m_glyph(glyph), m_color(color)
{
    // The split popup mode makes the main part emit clicked while the arrow part opens the menu.
    setPopupMode(QToolButton::MenuButtonPopup);
    setIcon(MakeIcon(m_glyph, m_color));
    connect(this, &QToolButton::clicked, this, [this] { Q_EMIT ColorClicked(m_color); });
}

void TToolbarColorButton::SetColor(TColor color)
{
    m_color = color;
    setIcon(MakeIcon(m_glyph, m_color));
}

namespace {

// Paints the glyph and the colour bar on the 16 x 16 layout of the tool bar,
// scaled to the size asked for, so the button stays sharp on scaled screens.
class TColorIconEngine : public TPaintedIconEngine {
public:
    TColorIconEngine(const QString &glyph, TColor color) : m_glyph(glyph), m_color(color) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        painter->save();
        painter->translate(rect.topLeft());
        // Maps the 16 x 16 layout onto the requested rectangle. For example, a 32 x 32 rectangle
        // gives a factor of 2, so the 14 x 4 bar covers 28 x 8 pixels.
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        painter->setRenderHint(QPainter::Antialiasing, true);
        QFont f = painter->font();
        f.setPixelSize(10);
        f.setBold(true);
        painter->setFont(f);
        painter->setPen(Qt::black);
        painter->drawText(QRectF(0, 0, 16, 11), Qt::AlignCenter, m_glyph);
        const QRectF bar(1, 12, 14, 4);
        // No colour is shown as a white bar crossed by a red diagonal, so it can be told apart
        // from a real white.
        if (m_color.IsNone()) {
            painter->fillRect(bar, Qt::white);
            painter->setPen(QPen(Qt::red, 1));
            painter->drawLine(bar.topLeft(), bar.bottomRight());
        } else {
            painter->fillRect(bar, m_color.ToQColor());
        }
        painter->setPen(QPen(Qt::gray, 1));
        painter->setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the 1-unit grey border inside the bar's area.
        painter->drawRect(bar.adjusted(0.5, 0.5, -0.5, -0.5));
        painter->restore();
    }

    // The copy carries the glyph and colour, so a copied icon paints the same.
    QIconEngine *clone() const override { return new TColorIconEngine(m_glyph, m_color); }

private:
    QString m_glyph;
    TColor m_color;
};

} // namespace

QIcon TToolbarColorButton::MakeIcon(const QString &glyph, TColor color)
{
    return DisabledIconLook::Faded(QIcon(new TColorIconEngine(glyph, color)));
}
