#include "editor/DisabledIconLook.h"

#include <QPainter>
#include <QPixmap>

namespace DisabledIconLook {

QIcon Faded(const QIcon &icon)
{
    if (icon.isNull())
        return icon;
    const QSize size(16, 16);
    const QPixmap normal = icon.pixmap(size, QIcon::Normal, QIcon::Off);
    QPixmap faded(normal.size());
    faded.fill(Qt::transparent);
    {
        QPainter p(&faded);
        p.setOpacity(kOpacity);
        p.drawPixmap(0, 0, normal);
    }
    QIcon out;
    out.addPixmap(normal, QIcon::Normal, QIcon::Off);
    for (QIcon::State state : {QIcon::On, QIcon::Off}) {
        if (state == QIcon::On)
            out.addPixmap(icon.pixmap(size, QIcon::Normal, QIcon::On), QIcon::Normal, QIcon::On);
        out.addPixmap(faded, QIcon::Disabled, state);
    }
    return out;
}

} // namespace DisabledIconLook
