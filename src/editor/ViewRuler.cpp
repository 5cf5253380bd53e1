/*
 * Paints a ruler along one edge of the document view from the view canvas's mapping. It draws a
 * light background and a border line on the side facing the view. It adds millimetre ticks at a
 * step chosen from the current scale and numbers every tenth tick. While the mouse is over the
 * viewport or a tracking drag runs, it also draws a red line at the mouse position.
 */
#include "editor/ViewRuler.h"

#include "editor/TMMWindow.h"
#include "geometry/TScaleCanvas.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

ViewRuler::ViewRuler(TMMWindow *view, Qt::Orientation orientation)
    : QWidget(view), m_view(view), m_orientation(orientation)
{
    // This is allowed because paintEvent fills the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Mouse events pass through to the widgets below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ViewRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    const int depth = horizontal ? height() : width();
    p.setPen(QColor(0x80, 0x80, 0x80));
    if (horizontal)
        p.drawLine(0, depth - 1, length, depth - 1);
    else
        p.drawLine(depth - 1, 0, depth - 1, length);

    const TScaleCanvas &c = m_view->Canvas();
    const double scale = horizontal ? c.ScaleX() : c.ScaleY();
    // A zero, negative, NaN or infinite scale draws no ticks, since the step loop and conversions
    // rely on it.
    if (!(scale > 0.0) || !std::isfinite(scale))
        return;
    // The smallest of 1, 5, 10, 50 ... millimetres whose ticks lie at least
    // 4 pixels apart; labels every ten ticks.
    double step = 1.0;
    // Powers of ten are multiplied by 5 and all other steps by 2, giving 1, 5, 10, 50, 100 and so
    // on. At 0.3 pixels per mm this runs 1 (0.3), 5 (1.5), 10 (3), 50 (15) and stops at 50. The
    // cap ends the loop for tiny scales.
    while (step * scale < 4.0 && step < 1.0e6)
        step *= (std::fmod(std::log10(step), 1.0) == 0.0) ? 5.0 : 2.0;
    const double first = horizontal ? c.PixelToMMX(0) : c.PixelToMMY(0);
    const double last = horizontal ? c.PixelToMMX(length) : c.PixelToMMY(length);
    if (!std::isfinite(first) || !std::isfinite(last))
        return;
    QFont font = p.font();
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(Qt::black);
    // Floor and ceiling include the partly visible ticks at both ends. The 100000 limit bounds the
    // loop.
    const long long i0 = static_cast<long long>(std::floor(first / step));
    const long long i1 = static_cast<long long>(std::ceil(last / step));
    for (long long i = i0; i <= i1 && i - i0 < 100000; ++i) {
        const double mm = double(i) * step;
        const int pos = horizontal ? c.MMToPixelX(float(mm)) : c.MMToPixelY(float(mm));
        // Every tenth tick is nearly full depth, every fifth is half and the rest are a quarter.
        // Negative indices divide the same way.
        const bool major = i % 10 == 0;
        const bool middle = i % 5 == 0;
        const int tick = major ? depth - 2 : (middle ? depth / 2 : depth / 4);
        if (horizontal)
            p.drawLine(pos, depth - 1 - tick, pos, depth - 1);
        else
            p.drawLine(depth - 1 - tick, pos, depth - 1, pos);
        if (major) {
            // Rounding hides floating-point error in the step multiple.
            const QString text = QString::number(std::lround(mm));
            if (horizontal) {
                p.drawText(pos + 2, 9, text);
            } else {
                p.save();
                p.translate(9, pos + 2);
                p.rotate(-90);
                // After the rotation, x points up the screen, so the label sits below the tick and
                // reads upwards.
                p.drawText(-p.fontMetrics().horizontalAdvance(text) - 4, 0, text);
                p.restore();
            }
        }
    }
    // The mouse position.
    if (m_view->viewport()->underMouse() || m_view->Tracking()) {
        const QPoint m = m_view->MousePos();
        const int pos = horizontal ? m.x() : m.y();
        p.setPen(Qt::red);
        if (horizontal)
            p.drawLine(pos, 0, pos, depth - 1);
        else
            p.drawLine(0, pos, depth - 1, pos);
    }
}
