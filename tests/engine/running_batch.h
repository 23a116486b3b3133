#pragma once

#include "engine/scheduler.h"
#include "media/ffmpeg_in_use.h"
#include "model/batch.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/inspection.h"
#include "support/programs.h"
#include "support/recording_desktop.h"
#include "support/testing.h"

#include <QDir>

namespace tovicut {

/// A preset whose output ffmpeg reads back: the program counts what an MP4 or a Matroska file holds by itself.
inline const QString readByFFmpeg = "AVI Container [.avi]";

/// A batch with its scheduler, and a record of all that the scheduler tells.
struct RunningBatch : testing::Test {
    RunningBatch()
    {
        preferences.SelectedFFmpegBinary = testFFmpeg();
        QDir().mkpath(outputFolder);

        const auto on = [this](auto signal, auto slot) { QObject::connect(&scheduler, signal, slot); };
        on(&Scheduler::runStarted, [this] { mostAtOnce = std::max(mostAtOnce, scheduler.RunningJobCount()); });
        on(&Scheduler::runEnded, [this](const RunEnd& end) { outcomes.push_back(end.outcome); });
        on(&Scheduler::errorLogRaised, [this](const QString& text) { errorLogs << text; });
        on(&Scheduler::messageRaised, [this](const UserMessage& message) { messages << message.text; });
        on(&Scheduler::beepRequested, [this] { ++beeps; });
        on(&Scheduler::quitRequested, [this] { ++quits; });
    }

    JobPtr addJob(const QString& name, const Clip& clip = {}) { return addJobFor(makeClip(name, clip)); }

    JobPtr addJobFor(const QString& source, const QString& preset = "H264 Main Profile [.mp4]")
    {
        const JobPtr job = makeJob(source, preset);
        batch.add(job);
        return job;
    }

    /// A job that runs for minutes, since its source is read in real time.
    JobPtr addSlowJob(const QString& name)
    {
        const JobPtr job = addJob(name, {.seconds = 2});
        job->EncodeGeneralObject.EncodeOption_Customdecodeoptions = "-re -stream_loop 300";
        return job;
    }

    [[nodiscard]] bool waitForEnds(std::size_t count) const
    {
        return waitUntil([&] { return outcomes.size() >= count; });
    }

    [[nodiscard]] static bool waitForProgress(const JobPtr& job)
    {
        return waitUntil([&] { return job->Encoding_Progress > 0; });
    }

    /// Waits for the end of the one run that has been asked for.
    [[nodiscard]] Outcome nextOutcome() const
    {
        return waitForEnds(outcomes.size() + 1) ? outcomes.back() : Outcome::Abandoned;
    }

    /// Converts the job and waits for its run's end. A conversion whose line is refused as it is built never runs, and
    /// the scheduler tells of no end but the refusal, which the job keeps in `StatusRefusal`: it ends `Abandoned`.
    [[nodiscard]] Outcome convert(const JobPtr& job)
    {
        const std::size_t ended = outcomes.size() + 1;
        job->StatusRefusal.reset();
        scheduler.PrepareJob(job);
        const auto refused = [&] {
            return job->StatusRefusal.has_value() && !job->IsConverting && job->status == JobStatus::Idle;
        };
        const bool ends = waitUntil([&] { return outcomes.size() >= ended || refused(); });
        return ends && outcomes.size() >= ended ? outcomes.back() : Outcome::Abandoned;
    }

    [[nodiscard]] int convertingCount() const
    {
        return static_cast<int>(std::ranges::count_if(batch.BatchList(), &batchObject::IsConverting));
    }

    const QString outputFolder = scratchPath("out");
    Batch batch;
    Preferences preferences;
    RecordingDesktop desktop;
    FFmpegInUse ffmpeg{preferences};
    Scheduler scheduler{batch, preferences, ffmpeg, desktop};

    std::vector<Outcome> outcomes;
    QStringList errorLogs;
    QStringList messages;
    int mostAtOnce = 0;
    int beeps = 0;
    int quits = 0;
};

} // namespace tovicut
