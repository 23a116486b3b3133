/*
 * Makes a label that hands its address to the desktop on a mouse press, or stays plain text if the
 * address is empty.
 */
#include "controls/link_label.h"

#include "platform/desktop.h"

#include <QMouseEvent>

namespace tovicut {

LinkLabel::LinkLabel(const QString& text, QUrl address, Desktop& desktop, QWidget* parent)
    : QLabel(text, parent), m_address(std::move(address)), m_desktop(desktop)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    if (!m_address.isEmpty()) {
        setForegroundRole(QPalette::Link);
        setCursor(Qt::PointingHandCursor);
    }
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Qt passes a double click on to this handler, which would open the page twice.
    if (m_address.isEmpty())
        QLabel::mousePressEvent(event);
    else if (event->type() != QEvent::MouseButtonDblClick)
        m_desktop.open(m_address);
}

} // namespace tovicut
