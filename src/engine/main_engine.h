#pragma once

#include "engine/ffmpeg_engine.h"
#include "engine/run_rules.h"

#include <QTimer>

namespace tovicut {

class Batch;

/// Supervises one run of one job: keeps the job's state and clock current, and leaves job and files in order at the
/// end.
class MainEngine : public QObject {
    Q_OBJECT

public:
    /// The job must have its `plan`.
    MainEngine(const JobPtr& job, Batch& batch, const Preferences& preferences, QObject* parent);

    /// The job is converting when this returns.
    void Initialize();
    void stop();

    [[nodiscard]] const JobPtr& job() const { return m_job; }
    [[nodiscard]] const RunPlan& plan() const { return m_ffmpeg.plan(); }
    [[nodiscard]] FFmpegEngine& ffmpeg() { return m_ffmpeg; }

signals:
    /// The job is idle again, which the receiver has to announce. It may `deleteLater` this object.
    void ended(const tovicut::RunEnd& end);

private:
    void ClockTimerAction();
    void finish(Outcome outcome);
    /// Removes or places what the run wrote. A file that cannot take its name fails the run.
    /// Places the run's files, and returns the outcome with what that found, and the output as it was placed.
    std::pair<Outcome, std::shared_ptr<const OpenedFile>> settleFiles(Outcome outcome);

    JobPtr m_job;
    Batch& m_batch;
    const Preferences& m_preferences;
    FFmpegEngine m_ffmpeg;
    RunRules m_rules;
    QTimer m_timer;
    QTimer m_clockTimer;
    int m_elapsedSeconds = 0;
};

} // namespace tovicut
