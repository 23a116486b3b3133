/*
 * Paints a button as one rounded patch of the colour last given to it, with a border that shows
 * whether it has the focus.
 */
#include "settingswindow/colour_well.h"

#include <QPainter>

namespace tovicut {

ColourWell::ColourWell(QWidget* parent) : QAbstractButton(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ColourWell::setColour(const QColor& colour)
{
    m_colour = colour;
    update();
}

void ColourWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(hasFocus() ? palette().color(QPalette::Highlight) : QColor(150, 150, 150));
    painter.setBrush(m_colour);
    // Moved in by half a pixel, the border's line falls on whole pixels and none of it is cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

} // namespace tovicut
