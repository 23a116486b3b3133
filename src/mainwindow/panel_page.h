#pragma once

#include <QWidget>

namespace tovicut {

/// What a tool's panel stands on when it takes the job list's place: the backdrop, and an emblem with the title.
class PanelPage : public QWidget {
    Q_OBJECT

public:
    /// Takes `panel` as its child and gives it the dark look. In the smallest window it has 430 x 390 points.
    PanelPage(QString title, QWidget* panel, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QWidget* m_emblemRoom;
};

} // namespace tovicut
