/*
 * Stretches one picture over a widget whose size is fixed at construction, and fetches it again at
 * each paint.
 */
#include "controls/picture_view.h"

#include <QPainter>

namespace tovicut {

PictureView::PictureView(Picture picture, const QSize& size, QWidget* parent) : QWidget(parent), m_picture(picture)
{
    setFixedSize(size.isValid() ? size : naturalSizeOf(picture));
}

void PictureView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawPicture(painter, rect(), m_picture);
}

} // namespace tovicut
