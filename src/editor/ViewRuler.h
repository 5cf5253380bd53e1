#pragma once
// A ruler beside the view: millimetre ticks of the view's mapping and a mark
// at the mouse position.
#include <QWidget>

class TMMWindow;

class ViewRuler : public QWidget {
public:
    ViewRuler(TMMWindow *view, Qt::Orientation orientation);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TMMWindow *m_view;
    Qt::Orientation m_orientation;
};
