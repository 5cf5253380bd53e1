/*
 * Draws a fixed grid of colour fields and turns mouse presses on them into ColorChosen signals.
 * Colors holds one shared table built on first use. FieldRect maps an index to its square in a
 * two-column layout, and FieldAt, paintEvent and sizeHint all use that same geometry, so the drawn
 * fields, the hit test and the widget size agree. mousePressEvent finds the field under the cursor
 * and lets TargetOf turn the button and the Ctrl key into the selection colour the click stands
 * for.
 */
#include "editor/PaletteColumn.h"

#include <QMouseEvent>
#include <QPainter>

const std::vector<TColor> &TPaletteColumn::Colors()
{
    // A function-local static filled by an immediately run lambda. The 30 colours are built once,
    // on the first call, and every later call returns the same vector.
    static const std::vector<TColor> colors = [] {
        // The 16 base colours, then lighter and darker tones.
        const int rgb[][3] = {
            {0, 0, 0},       {255, 255, 255}, {128, 128, 128}, {192, 192, 192}, {128, 0, 0},
            {255, 0, 0},     {128, 128, 0},   {255, 255, 0},   {0, 128, 0},     {0, 255, 0},
            {0, 128, 128},   {0, 255, 255},   {0, 0, 128},     {0, 0, 255},     {128, 0, 128},
            {255, 0, 255},   {64, 64, 64},    {224, 224, 224}, {255, 128, 128}, {255, 192, 128},
            {255, 255, 128}, {128, 255, 128}, {128, 255, 255}, {128, 128, 255}, {255, 128, 255},
            {192, 96, 0},    {0, 96, 192},    {96, 0, 192},    {0, 64, 0},      {64, 0, 0},
        };
        std::vector<TColor> out;
        for (const auto &c : rgb)
            out.push_back(TColor::FromRgb(c[0], c[1], c[2]));
        return out;
    }();
    return colors;
}

TPaletteColumn::TPaletteColumn(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

// Row-major in kColumns columns. Index 5 gives col 1, row 2, so the square starts at x = 2 + 1*16
// = 18 and y = 2 + 2*16 = 34, and is 14 pixels on each side.
QRect TPaletteColumn::FieldRect(int index) const
{
    const int col = index % kColumns;
    const int row = index / kColumns;
    return QRect(kGap + col * (kField + kGap), kGap + row * (kField + kGap), kField, kField);
}

// Linear search over every field. It returns -1 for points in the gaps, in the margins or below
// the last row.
int TPaletteColumn::FieldAt(const QPoint &point) const
{
    for (int i = 0; i < ColorCount(); ++i)
        if (FieldRect(i).contains(point))
            return i;
    return -1;
}

// The right button wins over any modifier, so right with Ctrl still gives Pen. Any other button
// gives Font with Ctrl and Fill without it.
TPaletteColumn::Target TPaletteColumn::TargetOf(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (button == Qt::RightButton)
        return Target::Pen;
    return (modifiers & Qt::ControlModifier) ? Target::Font : Target::Fill;
}

QSize TPaletteColumn::sizeHint() const
{
    // Rows round up: 30 colours in 2 columns give 15 rows, so the hint is 2 + 2*16 = 34 wide and 2
    // + 15*16 = 242 high.
    const int rows = (ColorCount() + kColumns - 1) / kColumns;
    return QSize(kGap + kColumns * (kField + kGap), kGap + rows * (kField + kGap));
}

void TPaletteColumn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int i = 0; i < ColorCount(); ++i) {
        const QRect r = FieldRect(i);
        p.fillRect(r, Colors()[size_t(i)].ToQColor());
        p.setPen(palette().color(QPalette::Dark));
        // adjusted(0, 0, -1, -1) keeps the 1-pixel outline inside the 14-pixel square, because
        // drawRect reaches one pixel past the right and bottom edges.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TPaletteColumn::mousePressEvent(QMouseEvent *event)
{
    const int i = FieldAt(event->position().toPoint());
    // Presses outside a field, or with a button other than left or right, go on to QWidget's
    // default handling.
    if (i < 0 || (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT ColorChosen(Colors()[size_t(i)], TargetOf(event->button(), event->modifiers()));
}
