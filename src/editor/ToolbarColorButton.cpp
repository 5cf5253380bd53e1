#include "editor/ToolbarColorButton.h"

#include "editor/DisabledIconLook.h"

#include <QPainter>
#include <QPixmap>

TToolbarColorButton::TToolbarColorButton(const QString &glyph, TColor color, QWidget *parent)
    : QToolButton(parent), m_glyph(glyph), m_color(color)
{
    setPopupMode(QToolButton::MenuButtonPopup);
    setIcon(MakeIcon(m_glyph, m_color));
    connect(this, &QToolButton::clicked, this, [this] { Q_EMIT ColorClicked(m_color); });
}

void TToolbarColorButton::SetColor(TColor color)
{
    m_color = color;
    setIcon(MakeIcon(m_glyph, m_color));
}

QIcon TToolbarColorButton::MakeIcon(const QString &glyph, TColor color)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 16, 11), Qt::AlignCenter, glyph);
    const QRect bar(1, 12, 14, 4);
    if (color.IsNone()) {
        p.fillRect(bar, Qt::white);
        p.setPen(Qt::red);
        p.drawLine(bar.topLeft(), bar.bottomRight());
    } else {
        p.fillRect(bar, color.ToQColor());
    }
    p.setPen(Qt::gray);
    p.drawRect(bar.adjusted(0, 0, -1, -1));
    p.end();
    return DisabledIconLook::Faded(QIcon(pm));
}
