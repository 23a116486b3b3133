#pragma once

#include <QLabel>

namespace tovicut {

/// One line of plain text that gives way to its layout. When it has to be shortened, the tooltip shows all of it.
class ElidingLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidingLabel(const QString& text = {}, QWidget* parent = nullptr);

    /// Where the ellipsis goes: at the end, unless this says otherwise.
    void setElideMode(Qt::TextElideMode mode);

    [[nodiscard]] QString shownText() const;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode m_mode = Qt::ElideRight;
};

} // namespace tovicut
