#pragma once

#include <QWidget>

namespace tovicut {

/// Two small arrows, one above the other. A click on them leaves the focus where it is.
class UpDownArrows : public QWidget {
    Q_OBJECT

public:
    explicit UpDownArrows(QWidget* parent = nullptr);

signals:
    /// 1 for up, -1 for down.
    void stepped(int step);
};

} // namespace tovicut
