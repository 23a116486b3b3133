#pragma once

#include <QWidget>

namespace tovicut {

/// A horizontal separator for dark windows.
class HUDLine : public QWidget {
public:
    explicit HUDLine(QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {20, 8}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tovicut
