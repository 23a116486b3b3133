#pragma once

#include <QWidget>

#include <optional>

namespace tovicut {

/// A bar that fills from its left end to the value and shows the number on itself. Only a drag moves it.
class SliderHUD : public QWidget {
    Q_OBJECT

public:
    explicit SliderHUD(QWidget* parent = nullptr);

    [[nodiscard]] int Minimum() const { return m_minimum; }
    [[nodiscard]] int Maximum() const { return m_maximum; }
    void setRange(int minimum, int maximum);

    [[nodiscard]] int value() const { return m_value; }
    /// Limits the value to the range, and signals nothing.
    void setValue(int value);

    /// With 100, a value of 25 reads 0.25.
    void setDisplayDeler(int divisor);
    /// At this value the slider reads "Off" in place of a number.
    void setOffValue(std::optional<int> value);

    /// What the slider reads.
    [[nodiscard]] QString text() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    /// The user has dragged the slider to another value.
    void valueChanged(int value);

protected:
    /// The value at which the fill starts, and the one that reads 0.
    [[nodiscard]] virtual double fillOrigin() const { return m_minimum; }
    [[nodiscard]] virtual double zero() const { return 0; }
    [[nodiscard]] double xOf(double value) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawText(QPainter& painter, const QColor& colour) const;

    int m_minimum = 0;
    int m_maximum = 100;
    int m_value = 0;
    int m_divisor = 1;
    std::optional<int> m_offValue;
};

/// A slider for a balance: it fills and counts from the middle of its range.
class SliderHUDCenter : public SliderHUD {
    Q_OBJECT

public:
    using SliderHUD::SliderHUD;

protected:
    [[nodiscard]] double fillOrigin() const override { return zero(); }
    [[nodiscard]] double zero() const override { return (Minimum() + Maximum()) / 2.0; }

    void paintEvent(QPaintEvent* event) override;
};

} // namespace tovicut
