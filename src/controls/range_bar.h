#pragma once

#include <QWidget>

#include <optional>

namespace tovicut {

enum class RangeMode {
    Trim,    ///< The user chooses a start and a stop
    Preview, ///< The user chooses a start and a length; the stop only limits the start, and is not shown
};

enum class RangeEnd { Start, Stop };

/// A bar that stands for a whole play time, with a handle for each end of a range. Times are whole seconds.
class RangeBar : public QWidget {
    Q_OBJECT

public:
    explicit RangeBar(RangeMode mode, QWidget* parent = nullptr);

    void setRange(int start, int stop, int playTime);

signals:
    void dragged(tovicut::RangeEnd end, int time);
    /// After every press, whether it caught a handle or not.
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] int span() const;
    [[nodiscard]] std::optional<RangeEnd> handleAt(double x) const;
    void dragTo(double x);
    void showCursorAt(double x);

    RangeMode m_mode;
    int m_playTime = 0;
    double m_startX = 0; ///< The left edge of the start handle
    double m_stopX = 0;  ///< The right edge of the stop handle
    std::optional<RangeEnd> m_dragged;
};

} // namespace tovicut
