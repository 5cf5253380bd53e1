#pragma once
// Base of the icons the program paints itself (letters, colour bars): the
// subclass paints into any rectangle, this base makes the pixmap of the size
// asked for, so the icon stays sharp at every screen scale.
#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

class TPaintedIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        p.end();
        // Greyed out like any other icon of a disabled button.
        if (mode == QIcon::Disabled && QApplication::instance()) {
            QStyleOption option;
            return QApplication::style()->generatedIconPixmap(mode, pm, &option);
        }
        return pm;
    }
};
