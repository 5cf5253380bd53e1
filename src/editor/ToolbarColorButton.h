#pragma once
// A colour button of the formatting tool bar (pen, fill, font colour): its
// icon shows a glyph over a bar of the button's colour (crossed out for "no
// colour"); a click applies the colour, the arrow opens the button's menu
// ("- ohne -", "andere Farbe...", ...), which the main window fills.
#include "core/TColor.h"

#include <QToolButton>

class TToolbarColorButton : public QToolButton {
    Q_OBJECT
public:
    // glyph: what the icon shows above the colour bar ("P", "F", "A").
    TToolbarColorButton(const QString &glyph, TColor color, QWidget *parent = nullptr);

    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    static QIcon MakeIcon(const QString &glyph, TColor color);

Q_SIGNALS:
    void ColorClicked(TColor color);

private:
    QString m_glyph;
    TColor m_color;
};
