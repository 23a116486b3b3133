/*
 * Draws the frame as it is before its edges move as a filled rectangle, and as it is afterwards as
 * a dashed outline, with an arrowhead halfway along each side's way. The direction given at
 * construction only decides which of two nested rectangles is which.
 */
#include "settingswindow/frame_diagram.h"

#include <QPainter>

namespace tovicut {
namespace {

constexpr QSize diagramSize(96, 72);
constexpr double margin = 15;
constexpr double opacityInUse = 0.8;
constexpr double opacityUnused = 0.5;
constexpr QColor pictureColour(120, 120, 120);

/// In the middle of the way from one point to the other.
void drawArrowhead(QPainter& painter, QPointF from, QPointF to)
{
    const QLineF way(from, to);
    painter.save();
    painter.translate(way.center());
    // `QLineF` measures angles counter-clockwise and `QPainter` turns clockwise, hence the minus.
    // A way straight down has the angle 270, and turning by -270 points the tip, drawn facing
    // right, downwards.
    painter.rotate(-way.angle());
    painter.drawPolygon(QPolygonF({{3, 0}, {-3, -5}, {-3, 5}}));
    painter.restore();
}

} // namespace

FrameDiagram::FrameDiagram(Edges edges, QWidget* parent) : QWidget(parent), m_edges(edges)
{
    setFixedSize(diagramSize);
}

void FrameDiagram::setInUse(bool inUse)
{
    m_inUse = inUse;
    update();
}

void FrameDiagram::paintEvent(QPaintEvent*)
{
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // In a widget of 96 by 72 the outer rectangle is 95 by 71 and this one 65 by 41.
    const QRectF inner = outer.adjusted(margin, margin, -margin, -margin);
    const QRectF before = m_edges == Edges::MoveIn ? outer : inner;
    const QRectF after = m_edges == Edges::MoveIn ? inner : outer;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_inUse ? opacityInUse : opacityUnused);
    painter.fillRect(before, pictureColour);
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawRect(after);

    const QPointF middle = outer.center();
    // Otherwise the arrowheads would get the dashed outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    drawArrowhead(painter, {middle.x(), before.top()}, {middle.x(), after.top()});
    drawArrowhead(painter, {middle.x(), before.bottom()}, {middle.x(), after.bottom()});
    drawArrowhead(painter, {before.left(), middle.y()}, {after.left(), middle.y()});
    drawArrowhead(painter, {before.right(), middle.y()}, {after.right(), middle.y()});
}

} // namespace tovicut
