/*
 * Paints a value as a partly filled bar with its text on top, and turns drags with the left button
 * into new values. Painting and dragging use the same linear scale in opposite directions: xOf
 * goes from value to pixel, mouseMoveEvent from pixel to value. setValue limits and repaints in
 * silence, and the drag handler emits the signal itself, so a value set by the program is not
 * reported back. The centred slider changes the origin of the fill and of the count by overriding
 * two functions.
 */
#include "controls/slider_hud.h"

#include "base/numbers.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace tovicut {
namespace {

constexpr QColor trackColour(80, 80, 80);
constexpr QColor fillColour(196, 196, 196);
constexpr QColor middleColour(130, 130, 130);
constexpr QColor textOnFillColour(30, 30, 30);
constexpr int textMargin = 12;
constexpr double disabledOpacity = 0.4;

} // namespace

SliderHUD::SliderHUD(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SliderHUD::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    // A maximum below the minimum collapses the range to one value, as std::clamp needs its bounds
    // in order.
    m_maximum = std::max(minimum, maximum);
    setValue(m_value);
}

void SliderHUD::setValue(int value)
{
    m_value = std::clamp(value, m_minimum, m_maximum);
    update();
}

void SliderHUD::setDisplayDeler(int divisor)
{
    // text() divides by this, so it must not be zero.
    m_divisor = std::max(divisor, 1);
    update();
}

void SliderHUD::setOffValue(std::optional<int> value)
{
    m_offValue = value;
    update();
}

QString SliderHUD::text() const
{
    // zero() is a double, which keeps the division from dropping the fraction: on a centred slider
    // from 0 to 200 with a divisor of 100, 150 gives (150 - 100) / 100 = 0.5. An unset off value
    // equals no number.
    return m_value == m_offValue ? "Off" : numberText((m_value - zero()) / m_divisor);
}

QSize SliderHUD::sizeHint() const
{
    return {148, std::max(19, fontMetrics().height() + 4)};
}

double SliderHUD::xOf(double value) const
{
    // A range of one value has no scale to divide by.
    return m_maximum == m_minimum ? 0 : (value - m_minimum) * width() / (m_maximum - m_minimum);
}

void SliderHUD::mousePressEvent(QMouseEvent* event)
{
    // An accepted press makes Qt send the moves that follow to this widget, even from outside it.
    // The press itself leaves the value alone.
    event->accept();
}

void SliderHUD::mouseMoveEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton) || width() == 0)
        return;

    const double x = std::clamp<double>(event->position().x(), 0, width());
    // With a range of 0 to 100 on 148 pixels, x = 37 gives 25.
    const int dragged = truncatedInt(x * (m_maximum - m_minimum) / width() + m_minimum);
    if (dragged == m_value)
        return;
    setValue(dragged);
    emit valueChanged(dragged);
}

void SliderHUD::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1 : disabledOpacity);

    QPainterPath track;
    track.addRoundedRect(rect(), height() / 4.0, height() / 4.0);
    // Left of the origin the corners come in reverse order, so they are normalized: on a centred
    // slider from 0 to 200, 148 pixels wide, a value of 50 fills from 74 back to 37.
    const QRect filled = QRectF(QPointF(xOf(fillOrigin()), 0), QPointF(xOf(m_value), height())).normalized().toRect();

    // The text changes colour where the fill passes under it.
    painter.setClipRegion(QRegion(rect()).subtracted(filled));
    painter.fillPath(track, trackColour);
    drawText(painter, Qt::white);
    painter.setClipRect(filled);
    painter.fillPath(track, fillColour);
    drawText(painter, textOnFillColour);
}

void SliderHUD::drawText(QPainter& painter, const QColor& colour) const
{
    const Qt::Alignment side = m_value == m_offValue ? Qt::AlignLeft : Qt::AlignRight;
    painter.setPen(colour);
    painter.drawText(rect().adjusted(textMargin, 0, -textMargin, 0), side | Qt::AlignVCenter, text());
}

void SliderHUDCenter::paintEvent(QPaintEvent* event)
{
    SliderHUD::paintEvent(event);
    // Drawn after the base has finished with its own painter, so the mark lies over both track and
    // fill.
    QPainter(this).fillRect(width() / 2, 0, 1, height(), middleColour);
}

} // namespace tovicut
