#pragma once
// Helpers for the drawing-surface tests: white images at a resolution,
// pixel queries and a text picture of a corner for failure messages.
#include <QImage>
#include <QRect>
#include <QString>

namespace surfacetest {

inline QImage WhiteImage(int w, int h, double dpi = 96.0)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    const int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

inline bool IsInk(const QImage &img, int x, int y)
{
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return false;
    return qGray(img.pixel(x, y)) < 128;
}

inline bool IsWhite(const QImage &img, int x, int y)
{
    return (img.pixel(x, y) & 0xffffff) == 0xffffff;
}

// The box around every pixel that is not white (empty when none is).
inline QRect InkBox(const QImage &img, int threshold = 255)
{
    int l = img.width(), t = img.height(), r = -1, b = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < threshold) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    if (r < 0)
        return {};
    return QRect(QPoint(l, t), QPoint(r, b));
}

inline int InkCount(const QImage &img, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsInk(img, x, y))
                ++n;
    return n;
}

// "#" for ink, "." for white, "+" for anything else, one line per row.
inline QString Picture(const QImage &img, const QRect &area)
{
    QString s;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        s += QLatin1Char('\n');
        for (int x = area.left(); x <= area.right(); ++x)
            s += IsInk(img, x, y)     ? QLatin1Char('#')
                 : IsWhite(img, x, y) ? QLatin1Char('.')
                                      : QLatin1Char('+');
    }
    return s;
}

} // namespace surfacetest
