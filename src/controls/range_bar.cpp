/*
 * Shows a stretch of a playing time as a bar with handles that can be dragged. The ends are kept
 * in pixels, as fractions, and turned into times only when a drag is reported. A press picks the
 * handle, moves shift it and emit `dragged`, and the release lets go and emits `released`.
 * `setRange` places the handles without emitting a signal.
 */
#include "controls/range_bar.h"

#include "base/numbers.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace tovicut {
namespace {

constexpr int handleWidth = 5;
constexpr QSize trimSize(596, 60);
constexpr QSize previewSize(432, 60);

constexpr QColor barColour(70, 70, 70);
constexpr QColor keptColour(100, 100, 100);
constexpr QColor startColour(250, 250, 255);
constexpr QColor stopColour(250, 250, 250);
constexpr QColor gripColour(50, 50, 50);

void drawHandle(QPainter& painter, int left, int height, const QColor& colour)
{
    painter.fillRect(left, 0, handleWidth, height, colour);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gripColour);
    painter.drawEllipse(QRectF(left + 1, 28, 3, 3));
}

} // namespace

RangeBar::RangeBar(RangeMode mode, QWidget* parent) : QWidget(parent), m_mode(mode)
{
    setFixedSize(mode == RangeMode::Trim ? trimSize : previewSize);
    // Moves have to arrive with no button held too, so that the cursor can change over a handle.
    setMouseTracking(true);
}

// The pixel distance that stands for the whole playing time: 595 for a trim bar, 427 for a
// preview.
int RangeBar::span() const
{
    // A preview's start handle goes all the way, and has to stay in sight there.
    return width() - (m_mode == RangeMode::Trim ? 1 : handleWidth);
}

void RangeBar::setRange(int start, int stop, int playTime)
{
    m_playTime = playTime;
    // On a trim bar, 250 of 1000 lands at 148.75. The leading 1.0 makes this floating-point
    // arithmetic, and without a playing time the handles go to the two ends.
    m_startX = playTime > 0 ? 1.0 * start * span() / playTime : 0;
    m_stopX = playTime > 0 ? 1.0 * stop * span() / playTime : span();
    update();
}

std::optional<RangeEnd> RangeBar::handleAt(double x) const
{
    // `m_startX` is the left edge of its handle, but `m_stopX` is the right edge of its own. Where
    // the two overlap, the start is taken.
    if (x > m_startX && x < m_startX + handleWidth)
        return RangeEnd::Start;
    if (x > m_stopX - handleWidth && x < m_stopX)
        return RangeEnd::Stop;
    return std::nullopt;
}

void RangeBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragged = handleAt(event->position().x());
}

void RangeBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragged && m_playTime > 0)
        dragTo(event->position().x());
    showCursorAt(event->position().x());
}

void RangeBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Has to come before the cursor is chosen, which would otherwise still show a drag.
    m_dragged.reset();
    showCursorAt(event->position().x());
    emit released();
}

void RangeBar::dragTo(double x)
{
    // Room for both handles side by side. With the stop at 300, a start dragged to 295 is held at
    // 290.
    const int gap = m_mode == RangeMode::Trim ? 2 * handleWidth : 0;
    const bool isStart = m_dragged == RangeEnd::Start;
    const double clearOfOther = isStart ? std::min(x, m_stopX - gap) : std::max(x, m_startX + gap);
    double& handleX = isStart ? m_startX : m_stopX;
    // Comes last, so that the handle stays on the bar wherever the pointer goes.
    handleX = std::clamp<double>(clearOfOther, 0, span());
    update();
    emit dragged(*m_dragged, truncatedInt(handleX * m_playTime / span()));
}

void RangeBar::showCursorAt(double x)
{
    const std::optional<RangeEnd> handle = handleAt(x);
    const bool isOverHandle = m_mode == RangeMode::Trim ? handle.has_value() : handle == RangeEnd::Start;
    setCursor(m_dragged || isOverHandle ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void RangeBar::paintEvent(QPaintEvent*)
{
    const int start = truncatedInt(m_startX);
    const int stop = truncatedInt(m_stopX);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), barColour);
    if (m_mode == RangeMode::Trim) {
        painter.fillRect(start, 0, stop - start, height(), keptColour);
        drawHandle(painter, stop - handleWidth, height(), stopColour);
    }
    // Drawn last, so that it lies on top.
    drawHandle(painter, start, height(), startColour);
}

} // namespace tovicut
