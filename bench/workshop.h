#pragma once

// A batch run by the scheduler, and the same lines run by a plain loop, for benchmarks that weigh the program's cost.

#include "commandline/command_line_builder.h"
#include "commandline/state/stored_line.h"
#include "engine/scheduler.h"
#include "media/ffmpeg_in_use.h"
#include "model/batch.h"
#include "support/conversion.h"

#include "processor_time.h"
#include "support/programs.h"
#include "support/recording_desktop.h"
#include "support/scratch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>

#include <functional>
#include <stdexcept>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace tovicut {

class Workshop {
public:
    explicit Workshop(const QString& ffmpeg = testFFmpeg()) { m_preferences.SelectedFFmpegBinary = ffmpeg; }

    JobPtr addJob(const QString& source, const QString& preset = "H264 Main Profile [.mp4]")
    {
        const JobPtr job = makeJob(source, preset);
        m_batch.add(job);
        return job;
    }

    /// Both return the seconds that the whole batch took. A batch whose jobs `mayFail` goes on past a failed one, as
    /// where ffmpeg's words tell of an error.
    double runScheduler(bool mayFail = false)
    {
        learnEverything();
        QEventLoop loop;
        int left = m_batch.size();
        QObject::connect(&m_scheduler, &Scheduler::runEnded, &loop, [&](const RunEnd& end) {
            const bool counts = end.outcome == Outcome::Ready || (mayFail && end.outcome == Outcome::Failed);
            if (!counts || --left == 0)
                loop.exit(left);
        });
        return secondsFor([&] {
            m_scheduler.convertOrStop();
            if (loop.exec() != 0)
                throw std::runtime_error("A job has failed.");
        });
    }

    double runPlainLoop()
    {
        std::vector<QStringList> lines;
        for (const JobPtr& job : m_batch.BatchList()) {
            const RunPlan plan = BuildCommandLine(*job, {m_preferences, m_ffmpeg.capabilities(), m_batch.BatchList()});
            lines.push_back(argumentsOf(plan.encode_FFmpegCommandLine, plan));
        }
        learnEverything();
        return secondsFor([&] {
            for (const QStringList& line : lines) {
                if (runAndWait(m_preferences.SelectedFFmpegBinary, line).exitCode != 0)
                    throw std::runtime_error("A line has failed.");
            }
        });
    }

    /// What a window of the program would be connected to.
    [[nodiscard]] const Batch& batch() const { return m_batch; }
    [[nodiscard]] Scheduler& scheduler() { return m_scheduler; }

    /// Takes away what both sides have written, so that a long benchmark does not fill the disk, and waits for the
    /// disk to take what is still on its way: a run that began while gigabytes of the last were being written back
    /// would be charged for them, on the clock and in its writer's processor time.
    void removeOutputs()
    {
        for (const QString& name : QDir(scratchPath("out")).entryList(QDir::Files))
            QFile::remove(scratchPath("out/" + name));
        ::sync();
    }

    /// The processor seconds that the programs took in the last run of either kind: ours and those it ran. Other
    /// programs on a busy machine slow a run down far more than they add to this.
    [[nodiscard]] double processorSeconds() const { return m_processorSeconds; }
    /// Of those, the seconds of this program alone, without the programs that it ran.
    [[nodiscard]] double ownProcessorSeconds() const { return m_ownProcessorSeconds; }

private:
    double secondsFor(const std::function<void()>& work)
    {
        const double ownBefore = processorSecondsOf(RUSAGE_SELF);
        const double childrenBefore = processorSecondsOf(RUSAGE_CHILDREN);
        QElapsedTimer timer;
        timer.start();
        work();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        m_ownProcessorSeconds = processorSecondsOf(RUSAGE_SELF) - ownBefore;
        m_processorSeconds = m_ownProcessorSeconds + processorSecondsOf(RUSAGE_CHILDREN) - childrenBefore;
        return seconds;
    }

    /// What the encoders take is asked for at a low priority whenever no run holds that back, so between the runs of a
    /// benchmark too, where it would be timed with either side. It is asked for once, before the first.
    void learnEverything()
    {
        if (std::exchange(m_hasLearnt, true))
            return;
        QEventLoop loop;
        bool known = false;
        m_ffmpeg.withCapabilities(&loop, [&](const FFmpegCapabilities&) {
            known = true;
            loop.quit();
        });
        if (!known)
            loop.exec();
    }

    Batch m_batch;
    Preferences m_preferences;
    RecordingDesktop m_desktop;
    FFmpegInUse m_ffmpeg{m_preferences};
    Scheduler m_scheduler{m_batch, m_preferences, m_ffmpeg, m_desktop};
    bool m_hasLearnt = false;
    double m_processorSeconds = 0;
    double m_ownProcessorSeconds = 0;
};

} // namespace tovicut
