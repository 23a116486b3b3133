#pragma once

#include "model/batch.h"

#include <QTimer>

#include <map>

namespace tovicut {

/// Slides the progress boxes of the rows in and out. It is only a look: nothing waits for it.
class ProgressSlides : public QObject {
    Q_OBJECT

public:
    explicit ProgressSlides(const Batch& batch, QObject* parent = nullptr);

    /// The box slides out by itself when the job no longer converts.
    void slideIn(const JobPtr& job);

    /// From 0 to `progressBoxShown`.
    [[nodiscard]] int AnimationProgressPos(const JobPtr& job) const;

signals:
    void moved(const tovicut::JobPtr& job);

private:
    void step();

    std::map<JobPtr, int> m_positions;
    QTimer m_timer;
};

} // namespace tovicut
