/*
 * Paints a picture over a rounded background that shows only under the pointer or while pressed.
 * Qt's button base class handles clicks and state, and the painting reads that state afresh each
 * time.
 */
#include "controls/picture_button.h"

#include <QPainter>
#include <QStyle>

namespace tovicut {

PictureButton::PictureButton(Picture picture, const QString& name, QWidget* parent)
    : QAbstractButton(parent), m_picture(picture)
{
    setToolTip(name);
    setAccessibleName(name);
    setIconSize({20, 20});
    // Has Qt repaint the button when the pointer enters or leaves, which the glow depends on.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PictureButton::setPicture(Picture picture)
{
    m_picture = picture;
    update();
}

QSize PictureButton::sizeHint() const
{
    // Leaves 5 points on each side: a picture of 20 makes a button of 30.
    return iconSize().grownBy({5, 5, 5, 5});
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The active colours are used even when disabled, as the opacity below does the fading.
    const QColor ink = palette().color(QPalette::Active, QPalette::WindowText);
    const bool lit = isEnabled() && (underMouse() || isDown());

    QColor glow = ink;
    glow.setAlphaF(isDown() ? 0.28F : 0.15F);
    painter.setBrush(lit ? glow : Qt::transparent);
    // The outline shows only once the user has moved the focus by keyboard.
    const bool tabbedTo = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    painter.setPen(tabbedTo ? palette().color(QPalette::Highlight) : Qt::transparent);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 5, 5);

    const double restingOpacity = isEnabled() ? 0.88 : 0.35;
    painter.setOpacity(lit ? 1 : restingOpacity);
    painter.setPen(ink);
    drawPicture(painter, QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, iconSize(), rect()), m_picture);
}

} // namespace tovicut
