#include "editor/MasterIcons.h"
#include "editor/PaintedIconEngine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

const QString kPrefix = QStringLiteral(":/icons/");

// The fallback for a name without a picture: its first letter, painted at
// whatever size is asked for.
class TLetterIconEngine : public TPaintedIconEngine {
public:
    explicit TLetterIconEngine(const QString &letter) : m_letter(letter) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QFont font = painter->font();
        font.setPixelSize(std::max(1, rect.height() * 10 / 16));
        font.setBold(true);
        painter->save();
        painter->setFont(font);
        painter->setPen(Qt::black);
        painter->drawText(rect, Qt::AlignCenter, m_letter);
        painter->restore();
    }

    QIconEngine *clone() const override { return new TLetterIconEngine(m_letter); }

private:
    QString m_letter;
};

// Our OK and Abbrechen pictures for the buttons of QDialogButtonBox (and
// Qt's own dialogs); every other standard icon stays the style's.
class TDialogIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (which) {
        case SP_DialogOkButton:
            return MasterIcons::Icon(QStringLiteral("dlg_ok"));
        case SP_DialogCancelButton:
            return MasterIcons::Icon(QStringLiteral("dlg_abbrechen"));
        default:
            return QProxyStyle::standardIcon(which, option, widget);
        }
    }
};

} // namespace

namespace MasterIcons {

QString ResourcePath(const QString &name)
{
    return kPrefix + name + QStringLiteral(".svg");
}

QStringList Names()
{
    QStringList names;
    for (const QString &file : QDir(kPrefix).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
        names << file.chopped(4);
    return names;
}

QIcon Icon(const QString &name)
{
    const QString path = ResourcePath(name);
    if (QFile::exists(path))
        return QIcon(path);
    return QIcon(new TLetterIconEngine(name.left(1).toUpper()));
}

void InstallDialogButtonIcons()
{
    if (dynamic_cast<TDialogIconStyle *>(QApplication::style()))
        return;
    // A fresh copy of the style in use underneath; the application deletes
    // the old one.
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(base ? new TDialogIconStyle(base) : new TDialogIconStyle());
}

} // namespace MasterIcons
