#include "editor/MasterIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>
#include <functional>
#include <map>

namespace {

using Draw = std::function<void(QPainter &)>;

void Letters(QPainter &p, const QString &text, int pixelSize = 10, bool bold = true)
{
    QFont f = p.font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
}

void Lines(QPainter &p, const std::initializer_list<std::pair<int, int>> &spans)
{
    int y = 3;
    for (const auto &[x1, x2] : spans) {
        p.drawLine(x1, y, x2, y);
        y += 3;
    }
}

const std::map<QString, Draw> &Pictures()
{
    static const std::map<QString, Draw> pictures = {
        {QStringLiteral("neu"),
         [](QPainter &p) {
             p.setBrush(Qt::white);
             p.drawPolygon(
                 QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
         }},
        {QStringLiteral("oeffnen"),
         [](QPainter &p) {
             p.setBrush(QColor(240, 200, 80));
             p.drawRect(1, 5, 13, 9);
             p.drawRect(1, 3, 5, 2);
         }},
        {QStringLiteral("speichern"),
         [](QPainter &p) {
             p.setBrush(QColor(60, 90, 170));
             p.drawRect(1, 1, 13, 13);
             p.setBrush(Qt::white);
             p.drawRect(4, 1, 7, 5);
         }},
        {QStringLiteral("drucken"),
         [](QPainter &p) {
             p.setBrush(Qt::white);
             p.drawRect(4, 1, 7, 5);
             p.setBrush(QColor(160, 160, 160));
             p.drawRect(1, 6, 13, 6);
             p.setBrush(Qt::white);
             p.drawRect(4, 10, 7, 5);
         }},
        {QStringLiteral("undo"),
         [](QPainter &p) {
             p.drawArc(QRect(3, 4, 10, 9), 0, 180 * 16);
             p.drawLine(3, 8, 1, 5);
             p.drawLine(3, 8, 6, 6);
         }},
        {QStringLiteral("cut"),
         [](QPainter &p) {
             p.drawEllipse(2, 10, 4, 4);
             p.drawEllipse(10, 10, 4, 4);
             p.drawLine(5, 10, 11, 1);
             p.drawLine(11, 10, 5, 1);
         }},
        {QStringLiteral("copy"),
         [](QPainter &p) {
             p.setBrush(Qt::white);
             p.drawRect(1, 1, 8, 10);
             p.drawRect(6, 5, 8, 10);
         }},
        {QStringLiteral("paste"),
         [](QPainter &p) {
             p.setBrush(QColor(200, 160, 100));
             p.drawRect(1, 2, 10, 12);
             p.setBrush(Qt::white);
             p.drawRect(6, 6, 8, 9);
         }},
        {QStringLiteral("einsvor"),
         [](QPainter &p) {
             p.setBrush(Qt::gray);
             p.drawRect(5, 5, 9, 9);
             p.setBrush(Qt::blue);
             p.drawRect(1, 1, 9, 9);
         }},
        {QStringLiteral("vorne"),
         [](QPainter &p) {
             p.setBrush(Qt::gray);
             p.drawRect(6, 6, 9, 9);
             p.drawRect(3, 3, 9, 9);
             p.setBrush(Qt::blue);
             p.drawRect(0, 0, 9, 9);
         }},
        {QStringLiteral("einszurueck"),
         [](QPainter &p) {
             p.setBrush(Qt::blue);
             p.drawRect(5, 5, 9, 9);
             p.setBrush(Qt::gray);
             p.drawRect(1, 1, 9, 9);
         }},
        {QStringLiteral("hinten"),
         [](QPainter &p) {
             p.setBrush(Qt::blue);
             p.drawRect(6, 6, 9, 9);
             p.setBrush(Qt::gray);
             p.drawRect(3, 3, 9, 9);
             p.drawRect(0, 0, 9, 9);
         }},
        {QStringLiteral("zoomplus"),
         [](QPainter &p) {
             p.drawEllipse(1, 1, 10, 10);
             p.drawLine(10, 10, 15, 15);
             p.drawLine(4, 6, 8, 6);
             p.drawLine(6, 4, 6, 8);
         }},
        {QStringLiteral("zoomminus"),
         [](QPainter &p) {
             p.drawEllipse(1, 1, 10, 10);
             p.drawLine(10, 10, 15, 15);
             p.drawLine(4, 6, 8, 6);
         }},
        {QStringLiteral("raender"),
         [](QPainter &p) {
             p.setPen(QPen(Qt::red, 1, Qt::DashLine));
             p.drawRect(3, 3, 9, 9);
             p.setPen(Qt::black);
             p.drawRect(1, 1, 13, 13);
         }},
        {QStringLiteral("gitter"),
         [](QPainter &p) {
             for (int i = 1; i < 16; i += 4) {
                 p.drawLine(i, 1, i, 14);
                 p.drawLine(1, i, 14, i);
             }
         }},
        {QStringLiteral("abgrenzen"),
         [](QPainter &p) {
             p.drawEllipse(1, 1, 13, 13);
             p.drawEllipse(6, 6, 3, 3);
         }},
        {QStringLiteral("links"),
         [](QPainter &p) {
             Lines(p, {{1, 14}, {1, 9}, {1, 12}, {1, 7}});
         }},
        {QStringLiteral("zentriert"),
         [](QPainter &p) {
             Lines(p, {{1, 14}, {4, 11}, {2, 13}, {5, 10}});
         }},
        {QStringLiteral("rechts"),
         [](QPainter &p) {
             Lines(p, {{1, 14}, {6, 14}, {3, 14}, {8, 14}});
         }},
        {QStringLiteral("blocksatz"),
         [](QPainter &p) {
             Lines(p, {{1, 14}, {1, 14}, {1, 14}, {1, 14}});
         }},
        {QStringLiteral("oben"),
         [](QPainter &p) {
             p.drawLine(1, 1, 14, 1);
             p.fillRect(5, 3, 6, 5, Qt::black);
         }},
        {QStringLiteral("mitte"),
         [](QPainter &p) {
             p.drawLine(1, 7, 14, 7);
             p.fillRect(5, 5, 6, 5, Qt::black);
         }},
        {QStringLiteral("unten"),
         [](QPainter &p) {
             p.drawLine(1, 14, 14, 14);
             p.fillRect(5, 7, 6, 5, Qt::black);
         }},
        {QStringLiteral("stiftdicke"),
         [](QPainter &p) {
             p.fillRect(1, 2, 14, 1, Qt::black);
             p.fillRect(1, 6, 14, 2, Qt::black);
             p.fillRect(1, 11, 14, 4, Qt::black);
         }},
        {QStringLiteral("t_auswahl"),
         [](QPainter &p) {
             p.setBrush(Qt::black);
             p.drawPolygon(QPolygon({QPoint(4, 1), QPoint(4, 13), QPoint(7, 10), QPoint(10, 15),
                                     QPoint(11, 14), QPoint(9, 9), QPoint(13, 9)}));
         }},
        {QStringLiteral("t_linie"), [](QPainter &p) { p.drawLine(2, 13, 13, 2); }},
        {QStringLiteral("t_rechteck"), [](QPainter &p) { p.drawRect(2, 3, 11, 9); }},
        {QStringLiteral("t_ellipse"), [](QPainter &p) { p.drawEllipse(1, 3, 13, 9); }},
        {QStringLiteral("t_text"), [](QPainter &p) { Letters(p, QStringLiteral("T"), 13); }},
        {QStringLiteral("t_kreistext"),
         [](QPainter &p) {
             p.drawArc(1, 3, 13, 13, 20 * 16, 140 * 16);
             Letters(p, QStringLiteral("a"), 8);
         }},
        {QStringLiteral("t_feldtext"),
         [](QPainter &p) {
             p.drawRect(1, 3, 13, 9);
             Letters(p, QStringLiteral("F"), 8);
         }},
        {QStringLiteral("t_rtf"), [](QPainter &p) { Letters(p, QStringLiteral("Ab"), 10); }},
        {QStringLiteral("t_bild"),
         [](QPainter &p) {
             p.drawRect(1, 2, 13, 11);
             p.drawPolyline(
                 QPolygon({QPoint(2, 12), QPoint(6, 7), QPoint(9, 10), QPoint(11, 8), QPoint(13, 12)}));
         }},
        {QStringLiteral("t_autoform"),
         [](QPainter &p) {
             p.setBrush(QColor(120, 160, 220));
             p.drawPolygon(QPolygon({QPoint(1, 5), QPoint(9, 5), QPoint(9, 1), QPoint(15, 8), QPoint(9, 15),
                                     QPoint(9, 11), QPoint(1, 11)}));
         }},
        {QStringLiteral("t_verzeichnis"),
         [](QPainter &p) {
             p.drawRect(1, 1, 5, 3);
             p.drawRect(7, 6, 5, 3);
             p.drawRect(7, 11, 5, 3);
             p.drawLine(3, 4, 3, 12);
             p.drawLine(3, 7, 7, 7);
             p.drawLine(3, 12, 7, 12);
         }},
        {QStringLiteral("t_wordart"),
         [](QPainter &p) {
             p.setPen(QColor(30, 90, 200));
             Letters(p, QStringLiteral("W"), 13);
         }},
        {QStringLiteral("t_barcode"),
         [](QPainter &p) {
             for (int x : {1, 3, 4, 7, 9, 10, 12, 14})
                 p.drawLine(x, 2, x, 13);
         }},
        {QStringLiteral("t_symbol"), [](QPainter &p) { Letters(p, QStringLiteral("Ω"), 12, false); }},
        {QStringLiteral("t_titel"),
         [](QPainter &p) {
             Lines(p, {{1, 3}, {1, 3}, {1, 3}, {1, 3}});
             p.translate(4, 0);
             Lines(p, {{1, 10}, {1, 8}, {1, 10}, {1, 7}});
         }},
        {QStringLiteral("t_zoom"),
         [](QPainter &p) {
             p.drawEllipse(1, 1, 10, 10);
             p.drawLine(10, 10, 15, 15);
         }},
    };
    return pictures;
}

} // namespace

namespace MasterIcons {

QIcon Icon(const QString &name)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::black);
    const auto it = Pictures().find(name);
    if (it != Pictures().end())
        it->second(p);
    else
        Letters(p, name.left(1).toUpper());
    p.end();
    return QIcon(pm);
}

} // namespace MasterIcons
