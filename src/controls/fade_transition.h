#pragma once

#include <QPixmap>
#include <QWidget>

namespace tovicut {

/// Makes a change of page look like a short cross-fade: a still of the old page lies over the new one and fades away.
/// Clicks go through it, and it deletes itself.
class FadeTransition : public QWidget {
    Q_OBJECT

public:
    /// Call this just before changing what `area` shows. Nothing happens when `area` is not on screen.
    static void Perform(QWidget* area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FadeTransition(QPixmap still, QWidget* area);

    QPixmap m_still;
    double m_opacity;
};

} // namespace tovicut
