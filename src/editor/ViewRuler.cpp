#include "editor/ViewRuler.h"

#include "editor/TMMWindow.h"

ViewRuler::ViewRuler(TMMWindow *view, Qt::Orientation orientation)
    : QWidget(view), m_view(view), m_orientation(orientation)
{
}

void ViewRuler::paintEvent(QPaintEvent *) {}
