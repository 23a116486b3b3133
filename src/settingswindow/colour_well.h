#pragma once

#include <QAbstractButton>

namespace tovicut {

/// A button that is a patch of colour.
class ColourWell : public QAbstractButton {
    Q_OBJECT

public:
    explicit ColourWell(QWidget* parent = nullptr);

    [[nodiscard]] QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

    [[nodiscard]] QSize sizeHint() const override { return {44, fontMetrics().height() + 8}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour = Qt::white;
};

} // namespace tovicut
