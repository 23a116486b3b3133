/*
 * Paints the tiled backdrop, the edge shadows and single lines of text with a painter that the
 * caller supplies. TextPen keeps a reference to that painter, so a pen must not outlive it. Each
 * draw sets the painter's font and pen and leaves them set.
 */
#include "mainwindow/painting.h"

#include "controls/pictures.h"
#include "controls/theme.h"

#include <QLinearGradient>
#include <QPainter>

namespace tovicut {
namespace {

constexpr QSize tileSize{256, 256};

// Fades from alpha 90 at `from` to nothing at `to`.
void paintShadow(QPainter& painter, const QRect& band, const QPoint& from, const QPoint& to)
{
    QColor colour = Colours::shadow;
    QLinearGradient gradient(from, to);
    colour.setAlpha(90);
    gradient.setColorAt(0, colour);
    colour.setAlpha(0);
    gradient.setColorAt(1, colour);
    painter.fillRect(band, gradient);
}

} // namespace

void paintBackdrop(QPainter& painter, const QRect& area)
{
    const qreal pixelRatio = painter.device()->devicePixelRatioF();
    painter.drawTiledPixmap(area, pixmapOf(Picture::LayoutBackgroundBlurred, tileSize, pixelRatio));
}

void paintEdgeShadows(QPainter& painter, const QRect& area)
{
    const QRect top(area.x(), area.y(), area.width(), 9);
    // QRect::right() is the last column inside the area, so 7 columns start 6 before it: in an
    // area from 0 to 99 they are 93 to 99.
    const QRect right(area.right() - 6, area.y(), 7, area.height());
    paintShadow(painter, top, top.topLeft(), top.bottomLeft());
    paintShadow(painter, right, right.topRight(), right.topLeft());
}

TextPen::TextPen(QPainter& painter, int pixelSize, const QColor& colour, QFont::Weight weight)
    : m_painter(painter), m_font(painter.font()), m_colour(colour)
{
    m_font.setPixelSize(pixelSize);
    m_font.setWeight(weight);
}

void TextPen::draw(int x, int baseline, const QString& text, int room, Qt::TextElideMode elision) const
{
    m_painter.setFont(m_font);
    m_painter.setPen(m_colour);
    m_painter.drawText(x, baseline, QFontMetrics(m_font).elidedText(text, elision, room));
}

void TextPen::drawCentred(int centre, int baseline, const QString& text) const
{
    draw(centre - widthOf(text) / 2, baseline, text);
}

int TextPen::widthOf(const QString& text) const
{
    return QFontMetrics(m_font).horizontalAdvance(text);
}

} // namespace tovicut
