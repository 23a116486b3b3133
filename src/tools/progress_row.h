#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace tovicut {

struct batchObject;

/// How far a panel's run has come: a bar between the elapsed and the remaining time, and the output's size under it.
/// It keeps its room in the layout while it is hidden.
class ProgressRow : public QWidget {
    Q_OBJECT

public:
    explicit ProgressRow(QWidget* parent = nullptr);

    void showProgressOf(const batchObject& job);
    void clear();

private:
    QLabel* m_timeElapsed;
    QProgressBar* m_bar;
    QLabel* m_timeLeft;
    QLabel* m_fileSize;
};

} // namespace tovicut
