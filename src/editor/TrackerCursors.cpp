#include "editor/TrackerCursors.h"

#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <algorithm>

namespace TrackerCursors {

namespace {

constexpr int kSize = 32;
constexpr int kHot = 15;

// Strokes the path white and wide, then black and thin, so the cursor shows
// on light and dark ground.
void Outlined(QPainter &p, const QPainterPath &path, bool fill)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    p.drawPath(path);
}

// An arrow head at tip pointing along angle (degrees, y downwards).
QPainterPath Head(QPointF tip, double angle, double length = 5.0)
{
    const double a = qDegreesToRadians(angle);
    const QPointF back(-std::cos(a) * length, -std::sin(a) * length);
    const QPointF side(-std::sin(a) * length * 0.7, std::cos(a) * length * 0.7);
    QPainterPath path;
    path.addPolygon(QPolygonF({tip, tip + back + side, tip + back - side, tip}));
    return path;
}

// A double arrow through the hot spot along angle.
QPainterPath DoubleArrow(double angle)
{
    const double a = qDegreesToRadians(angle);
    const QPointF c(kHot + 0.5, kHot + 0.5);
    const QPointF d(std::cos(a) * 10.0, std::sin(a) * 10.0);
    QPainterPath path;
    path.moveTo(c - d);
    path.lineTo(c + d);
    path.addPath(Head(c + d, angle));
    path.addPath(Head(c - d, angle + 180.0));
    return path;
}

// Three quarters of a circle about the hot spot with an arrow head.
QPainterPath RotationArrow()
{
    const QRectF box(kHot - 8.5, kHot - 8.5, 18, 18);
    QPainterPath path;
    path.arcMoveTo(box, 90);
    path.arcTo(box, 90, 270);
    // The arc ends at the top (0 degrees counter-clockwise is 3 o'clock).
    path.addPath(Head(QPointF(kHot + 0.5, kHot - 8.5), 180.0));
    return path;
}

// The shapes are laid out on the 32 x 32 grid and painted scaled, so a
// doubled screen gets twice the pixels rather than an enlarged picture.
QPixmap Draw(int number, qreal dpr)
{
    const int side = qCeil(kSize * dpr);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (number == kRotate || (number >= kRotateStep15 && number <= kRotateStepFine)) {
        Outlined(p, RotationArrow(), false);
        if (number != kRotate) {
            static const char *const kLabels[5] = {"15", "10", "5", "1", ".1"};
            QFont font;
            font.setPixelSize(9);
            font.setBold(true);
            p.setFont(font);
            QPainterPath text;
            text.addText(QPointF(kHot + 4, kSize - 2), font,
                         QString::fromLatin1(kLabels[number - kRotateStep15]));
            Outlined(p, text, true);
        }
    } else if (number == kPoint) {
        QPainterPath path;
        path.moveTo(kHot + 0.5, kHot - 7.5);
        path.lineTo(kHot + 0.5, kHot + 8.5);
        path.moveTo(kHot - 7.5, kHot + 0.5);
        path.lineTo(kHot + 8.5, kHot + 0.5);
        path.addRect(QRectF(kHot - 2.5, kHot - 2.5, 6, 6));
        Outlined(p, path, false);
    } else if (number == kSizeVertical) {
        Outlined(p, DoubleArrow(90.0), false);
    } else if (number == kSizeDownRight) {
        Outlined(p, DoubleArrow(45.0), false);
    } else if (number == kSizeHorizontal) {
        Outlined(p, DoubleArrow(0.0), false);
    } else if (number == kSizeUpRight) {
        Outlined(p, DoubleArrow(-45.0), false);
    }
    p.end();
    return QPixmap::fromImage(image);
}

} // namespace

bool Known(int number)
{
    return (number >= kRotate && number <= kRotateStepFine) || (number >= kPoint && number <= kSizeUpRight);
}

QPixmap Pixmap(int number, qreal devicePixelRatio)
{
    if (!Known(number))
        return {};
    const qreal dpr = std::clamp(devicePixelRatio, 1.0, 8.0);
    static QHash<QPair<int, qreal>, QPixmap> cache;
    const QPair<int, qreal> key(number, dpr);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, Draw(number, dpr));
    return *it;
}

QCursor Cursor(int number, qreal devicePixelRatio)
{
    if (!Known(number))
        return QCursor(Qt::ArrowCursor);
    // The hot spot is given in device-independent pixels.
    return QCursor(Pixmap(number, devicePixelRatio), kHot, kHot);
}

QCursor Cursor(int number)
{
    return Cursor(number, qApp ? qApp->devicePixelRatio() : 1.0);
}

} // namespace TrackerCursors
