/*
 * Shows two pictures side by side, either of which can give way to a red text. The grabber's
 * signals go straight to the views, so a picture appears whenever it is delivered. That is why
 * `clear` and `showStartReason` cancel the grabber before they touch a view.
 */
#include "tools/range_frames.h"

#include <QBoxLayout>
#include <QPainter>

namespace tovicut {

FrameView::FrameView(const QSize& size, QWidget* parent) : QWidget(parent)
{
    setFixedSize(size);
}

void FrameView::setFrame(const QImage& frame)
{
    m_frame = frame;
    // `paintEvent` looks at the reason first, so one left here would hide the new frame.
    m_reason.clear();
    update();
}

void FrameView::setReason(const QString& reason)
{
    m_frame = {};
    m_reason = reason;
    update();
}

void FrameView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_reason.isEmpty()) {
        // In a view 200 wide, a frame of 100 starts at 50, and one of 240 starts at -20 and loses
        // 20 at either side. A null image has no size and draws nothing.
        painter.drawImage((width() - m_frame.width()) / 2, (height() - m_frame.height()) / 2, m_frame);
        return;
    }
    painter.setPen(QColor(230, 70, 70));
    painter.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap, m_reason);
}

RangeFrames::RangeFrames(const QSize& viewSize, QWidget* parent)
    : QWidget(parent), m_start(new FrameView(viewSize)), m_end(new FrameView(viewSize))
{
    m_start->setObjectName("StartFrame");
    m_end->setObjectName("EndFrame");
    connect(&m_grabber, &FrameGrabber::startGrabbed, m_start, &FrameView::setFrame);
    connect(&m_grabber, &FrameGrabber::endGrabbed, m_end, &FrameView::setFrame);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_start);
    layout->addStretch();
    layout->addWidget(m_end);
}

void RangeFrames::showStartReason(const QString& reason)
{
    // The end view is left as it is, with whatever picture it had.
    m_grabber.cancel();
    m_start->setReason(reason);
}

void RangeFrames::clear()
{
    m_grabber.cancel();
    m_start->setFrame({});
    m_end->setFrame({});
}

} // namespace tovicut
