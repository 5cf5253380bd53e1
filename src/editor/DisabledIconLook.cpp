/*
 * Wraps an icon in an engine that passes every mode but Disabled straight through. Disabled is
 * drawn as the Normal picture at reduced opacity, both when painting and when producing pixmaps.
 */
#include "editor/DisabledIconLook.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace {

// Hands every mode but Disabled to the wrapped icon; Disabled is the normal
// picture painted at kOpacity.
class TFadedIconEngine : public QIconEngine {
public:
    explicit TFadedIconEngine(const QIcon &icon) : m_icon(icon) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Disabled) {
            m_icon.paint(painter, rect, Qt::AlignCenter, mode, state);
            return;
        }
        // Save and restore keep the caller's painter opacity intact after this draw.
        painter->save();
        // Multiplies rather than replaces, so a painter that is already translucent fades further.
        painter->setOpacity(painter->opacity() * DisabledIconLook::kOpacity);
        m_icon.paint(painter, rect, Qt::AlignCenter, QIcon::Normal, state);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Pixmaps are requested at a device pixel ratio of 1.0.
        if (mode != QIcon::Disabled)
            return m_icon.pixmap(size, 1.0, mode, state);
        const QPixmap normal = m_icon.pixmap(size, 1.0, QIcon::Normal, state);
        QPixmap faded(normal.size());
        // The transparent start means only the faded picture shows in the result.
        faded.fill(Qt::transparent);
        QPainter p(&faded);
        p.setOpacity(DisabledIconLook::kOpacity);
        p.drawPixmap(0, 0, normal);
        p.end();
        return faded;
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Disabled sizes come from Normal, because that is the picture drawn.
        return m_icon.actualSize(size, mode == QIcon::Disabled ? QIcon::Normal : mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_icon.availableSizes(mode == QIcon::Disabled ? QIcon::Normal : mode, state);
    }

    QIconEngine *clone() const override { return new TFadedIconEngine(m_icon); }

private:
    QIcon m_icon;
};

} // namespace

namespace DisabledIconLook {

QIcon Faded(const QIcon &icon)
{
    // A null icon is returned unchanged, without an engine.
    if (icon.isNull())
        return icon;
    return QIcon(new TFadedIconEngine(icon));
}

} // namespace DisabledIconLook
