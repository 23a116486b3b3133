#pragma once

#include <QScrollBar>
#include <QTimer>

namespace tovicut {

/// A knob that lies over its list and shows only under the pointer and for a moment after scrolling or resizing.
/// Hand it to `QAbstractScrollArea::setVerticalScrollBar`.
class FadingScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit FadingScrollBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void reveal();

    QTimer m_shown;
};

} // namespace tovicut
