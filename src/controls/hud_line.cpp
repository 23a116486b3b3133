/*
 * Paints a black line with a grey one right below it, across the full width at about half the
 * height.
 */
#include "controls/hud_line.h"

#include <QPainter>

namespace tovicut {

HUDLine::HUDLine(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HUDLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(0, height() / 2 - 1, width(), 1, Qt::black);
    painter.fillRect(0, height() / 2, width(), 1, QColor(90, 90, 90));
}

} // namespace tovicut
