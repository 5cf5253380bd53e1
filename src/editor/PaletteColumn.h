#pragma once
// The colour palette column of the main window: a grid of colour fields.
// A left click on a field stands for the selection's fill colour, a right
// click for its pen colour, Ctrl with a left click for its font colour
// (hint "Linke Maustaste - Füllung", "Rechte Maustaste - Umriß", "Strg +
// linke Maustaste - Text").
#include "core/TColor.h"

#include <QWidget>
#include <vector>

class TPaletteColumn : public QWidget {
    Q_OBJECT
public:
    enum class Target { Fill, Pen, Font };

    explicit TPaletteColumn(QWidget *parent = nullptr);

    static const std::vector<TColor> &Colors();
    int ColorCount() const { return int(Colors().size()); }
    // The field of a colour in widget coordinates.
    QRect FieldRect(int index) const;
    int FieldAt(const QPoint &point) const;
    // What a click with these buttons and keys stands for.
    static Target TargetOf(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void ColorChosen(TColor color, TPaletteColumn::Target target);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    static constexpr int kColumns = 2;
    static constexpr int kField = 14;
    static constexpr int kGap = 2;
};
