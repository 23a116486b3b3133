#include "engine/scheduler.h"

#include "base/text.h"
#include "engine/after_batch_action.h"
#include "engine/job_preparer.h"
#include "engine/main_engine.h"
#include "media/ffmpeg_in_use.h"
#include "model/batch.h"
#include "platform/desktop.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace tovicut {
namespace {

using namespace std::chrono_literals;

// A queued job starts at the next turn of the event loop: a wait would be the program's own cost on every short job.
constexpr auto firstTick = 0ms;
constexpr auto regularTick = 1000ms;

/// Nothing for an outcome that the user does not want to hear of.
std::optional<QString> notificationText(Outcome outcome, NotifyWhen when)
{
    if (outcome == Outcome::Ready)
        return "Ready";
    if (outcome == Outcome::Canceled && when != NotifyWhen::Finished)
        return "Canceled";
    if (outcome == Outcome::Failed && when == NotifyWhen::FinishedCanceledOrFailed)
        return "Error";
    return std::nullopt;
}

bool suitsMusicLibrary(const QString& file)
{
    return isAnyOf(QFileInfo(file).suffix(), {"mov", "mp4", "mp3", "m4a", "ac3", "wav"});
}

} // namespace

Scheduler::Scheduler(Batch& batch, const Preferences& preferences, FFmpegInUse& ffmpeg, Desktop& desktop,
                     QObject* parent)
    : QObject(parent),
      m_batch(batch),
      m_preferences(preferences),
      m_desktop(desktop),
      m_ffmpeg(ffmpeg),
      m_preparer(new JobPreparer(batch, preferences, ffmpeg, this)),
      m_afterBatch(new AfterBatchAction(preferences, desktop, this))
{
    connect(m_preparer, &JobPreparer::prepared, this, &Scheduler::queueOrStart);
    connect(m_preparer, &JobPreparer::messageRaised, this, &Scheduler::messageRaised);
    connect(m_preparer, &JobPreparer::abandoned, this, [this](const JobPtr& job, RunKind kind) {
        holdBackgroundWhileBusy();
        if (kind != RunKind::Conversion)
            emit runEnded({job, kind, Outcome::Abandoned});
    });
    connect(m_afterBatch, &AfterBatchAction::aboutToShutDown, this, &Scheduler::aboutToShutDown);
    connect(m_afterBatch, &AfterBatchAction::quitRequested, this, &Scheduler::quitRequested);
    connect(&m_batchHandlerTimer, &QTimer::timeout, this, &Scheduler::BatchHandlerTimer_Action);
    connect(&m_progressUpdateTimer, &QTimer::timeout, this, &Scheduler::ProgressUpdateTimer_Action);
}

void Scheduler::setLineReviewer(LineReviewer reviewer)
{
    m_preparer->setLineReviewer(std::move(reviewer));
}

void Scheduler::holdAfterBatchAction(QObject* holder)
{
    m_afterBatch->holdFor(holder);
}

// Asking for a run

void Scheduler::PrepareJob(const JobPtr& job)
{
    if (job && !job->IsConverting && !m_preparer->isPreparing(job))
        prepare(job, ConversionRequest{});
}

void Scheduler::StartPreviewJob(const JobPtr& job, const PreviewRequest& request)
{
    m_afterBatch->withdraw();
    m_preparer->add(job, request);
}

void Scheduler::StartConcatMerge()
{
    prepare(m_batch.jobAt(0), ConcatMergeRequest{});
}

void Scheduler::StartComplexFilterMerge()
{
    prepare(m_batch.jobAt(0), ComplexFilterMergeRequest{});
}

void Scheduler::StartMakeISO(const DvdRequest& request)
{
    prepare(m_batch.jobAt(0), request);
}

void Scheduler::StartITMJob(const ImagesRequest& request)
{
    prepare(m_batch.jobAt(0), request);
}

void Scheduler::prepare(const JobPtr& job, const BuildRequest& request)
{
    m_afterBatch->withdraw();
    if (m_preferences.PrefSCloseSettingsWindowWhenConverting)
        emit closeSettingsRequested();
    m_preparer->add(job, request);
    holdBackgroundWhileBusy();
}

void Scheduler::queueOrStart(const JobPtr& job)
{
    if (m_isEnding) {
        const RunKind kind = job->plan->kind;
        takeBack(job);
        if (kind != RunKind::Conversion)
            emit runEnded({job, kind, Outcome::Abandoned});
        return;
    }
    if (job->plan->kind != RunKind::Conversion) {
        start(job);
        return;
    }

    job->status = JobStatus::Queued;
    job->EncodeTerminalOutput.clear();
    holdBackgroundWhileBusy();
    if (!m_batchHandlerTimer.isActive() || m_batchHandlerTimer.intervalAsDuration() != firstTick)
        m_batchHandlerTimer.start(firstTick);
    emit consoleCleared(job);
    m_batch.announceState(job);
}

// Stopping and pausing

void Scheduler::stop(const JobPtr& job)
{
    m_preparer->withdraw(job);
    if (MainEngine* run = runOf(job))
        run->stop();
    else if (job && job->status == JobStatus::Queued)
        takeBack(job);
}

void Scheduler::takeBack(const JobPtr& job)
{
    job->status = JobStatus::Idle;
    job->plan.reset();
    holdBackgroundWhileBusy();
    m_batch.announceState(job);
}

void Scheduler::stopPreview(const JobPtr& job)
{
    m_preparer->withdraw(job, RunKind::Preview);
    if (MainEngine* run = runOf(job); run && run->plan().kind == RunKind::Preview)
        run->stop();
}

void Scheduler::startOrStop(const JobPtr& job)
{
    if (job->IsConverting || job->status == JobStatus::Queued || m_preparer->isPreparing(job))
        stop(job);
    else
        PrepareJob(job);
}

void Scheduler::convertOrStop()
{
    const bool stopsAll = m_batch.IsAnyBatchItemConverting();
    const std::vector<JobPtr> jobs = m_batch.BatchList();
    for (const JobPtr& job : jobs) {
        if (stopsAll)
            stop(job);
        else
            startOrStop(job);
    }
}

void Scheduler::stopEverything()
{
    m_isEnding = true;
    m_afterBatch->withdraw();
    for (const JobPtr& job : m_batch.BatchList())
        m_preparer->withdraw(job);
    for (const JobPtr& job : m_batch.BatchList()) {
        if (job->status == JobStatus::Queued)
            takeBack(job);
    }
    // A run may belong to a job that has left the list, such as a merge's.
    const std::vector<MainEngine*> runs = m_runs;
    for (MainEngine* run : runs)
        run->stop();
}

void Scheduler::togglePause()
{
    setPaused(!m_isPaused && !m_runs.empty());
}

void Scheduler::setPaused(bool paused)
{
    if (std::exchange(m_isPaused, paused) == paused)
        return;
    for (MainEngine* run : m_runs)
        run->ffmpeg().setPaused(paused);
    emit pausedChanged(paused);
}

// Running

void Scheduler::BatchHandlerTimer_Action()
{
    if (!m_batch.IsAnyBatchItemQueued()) {
        m_batchHandlerTimer.stop();
        holdBackgroundWhileBusy(); // The last queued job may have left the list.
    } else if (m_batchHandlerTimer.intervalAsDuration() != regularTick)
        m_batchHandlerTimer.start(regularTick);
    startNextJob();
}

void Scheduler::startNextJob()
{
    if (m_isPaused || m_isEnding || RunningJobCount() > m_preferences.PrefMaxBatchThreads)
        return;

    const auto& jobs = m_batch.BatchList();
    if (const auto next = std::ranges::find(jobs, JobStatus::Queued, &batchObject::status); next != jobs.end())
        start(JobPtr(*next));
}

void Scheduler::start(const JobPtr& job)
{
    auto* run = new MainEngine(job, m_batch, m_preferences, this);
    m_runs.push_back(run);

    FFmpegEngine* ffmpeg = &run->ffmpeg();
    connect(ffmpeg, &FFmpegEngine::consoleCleared, this, [this, job] { emit consoleCleared(job); });
    connect(ffmpeg, &FFmpegEngine::consoleTextAdded, this,
            [this, job](const QString& text) { emit consoleTextAdded(job, text); });
    connect(ffmpeg, &FFmpegEngine::messageRaised, this, &Scheduler::messageRaised);
    // Reading a written file back takes a fraction of a second that the next job need not wait for. The job stays
    // converting until the file has been found whole.
    connect(ffmpeg, &FFmpegEngine::checkingOutput, this, [this, run] { readBack(run); });
    connect(run, &MainEngine::ended, this, [this, run](const RunEnd& end) { finish(run, end); });

    if (!m_progressUpdateTimer.isActive())
        m_progressUpdateTimer.start(regularTick);
    ffmpeg->setPaused(m_isPaused);
    holdBackgroundWhileBusy();
    run->Initialize();
    const RunPlan& plan = run->plan();
    emit runStarted(job, plan.kind, plan.kind == RunKind::Preview ? plan.jobOutputFile : plan.outputFile);
}

void Scheduler::readBack(MainEngine* run)
{
    m_readingBack.push_back(run);
    if (rulesOf(run->plan().kind).makesResult)
        m_lastToWork = run;
    startNextJob();
}

void Scheduler::ProgressUpdateTimer_Action()
{
    if (!m_preferences.PrefShowDockIconProgress)
        return;

    qint64 sum = 0;
    int count = 0;
    for (const JobPtr& job : m_batch.BatchList()) {
        if (job->IsConverting) {
            sum += static_cast<qint64>(job->Encoding_Progress);
            ++count;
        }
    }
    if (count > 0)
        emit iconProgressChanged(sum, count);
}

// The end of a run

void Scheduler::finish(MainEngine* run, const RunEnd& end)
{
    std::erase(m_runs, run);
    run->deleteLater();
    const bool makesResult = rulesOf(end.kind).makesResult;
    // The action after the batch follows the run whose work ended last, as it would if no run waited for a check.
    const bool wasReadBack = std::erase(m_readingBack, run) > 0;
    if (end.runsAgain && !m_isEnding) {
        // Nothing of the run is the user's: it is as if the job had only now been asked for.
        if (m_lastToWork == run)
            m_lastToWork = nullptr;
        prepare(end.job, ConversionRequest{});
        return;
    }
    if (makesResult && (!wasReadBack || m_lastToWork == run)) {
        m_lastToWork = nullptr;
        m_lastOutcome = end.outcome;
    }
    if (m_runs.empty())
        setPaused(false);

    m_batch.announceState(end.job);
    if (end.outcome == Outcome::Failed)
        emit errorLogRaised(QString(end.job->EncodeTerminalOutput));
    if (makesResult)
        report(end);
    emit runEnded(end);

    startNextJob();
    if (m_runs.empty()) {
        m_progressUpdateTimer.stop();
        emit iconProgressEnded();
    }
    // The action first, so that a batch whose end ends the program starts nothing for a window that will not be.
    if (makesResult && m_lastOutcome == Outcome::Ready && !hasWork() && !m_isEnding)
        m_afterBatch->request();
    holdBackgroundWhileBusy();
}

void Scheduler::report(const RunEnd& end)
{
    const RunRules rules = rulesOf(end.kind);
    const bool isReady = end.outcome == Outcome::Ready;

    if (isReady)
        emit attentionRequested();
    if (const auto text = notificationText(end.outcome, m_preferences.PrefNotifications))
        m_desktop.notify({*text, end.output});
    if (isReady && m_preferences.PrefAfterFinished == AfterFinished::ShowFile)
        m_desktop.reveal(end.output);
    if (isReady && rules.convertsJob && m_preferences.PrefAddToiTunes && suitsMusicLibrary(end.output))
        addToMusicLibrary(end);
    if (m_preferences.PrefPlayNotification && (isReady || (end.outcome == Outcome::Failed && rules.beepsOnFailure)))
        emit beepRequested();
}

void Scheduler::addToMusicLibrary(const RunEnd& end)
{
    const QPointer copying = new QObject(this);
    m_afterBatch->holdFor(copying);
    m_desktop.addToMusicLibrary(end.output, end.placed, [copying] { delete copying.data(); });
}

void Scheduler::holdBackgroundWhileBusy()
{
    // What the other encoders take is for the settings pages. It is asked when no conversion is left to slow down, and
    // none is about to start: a job that is being prepared asks for its own encoders first. A program that quits after
    // its batch would only start those runs to end them.
    const auto makesResult = [](const MainEngine* run) { return rulesOf(run->plan().kind).makesResult; };
    const bool isBusy = m_preparer->isBusy() || m_batch.IsAnyBatchItemQueued()
                        || std::ranges::any_of(m_runs, makesResult) || m_afterBatch->endsTheProgram();
    if (isBusy && !m_backgroundHold) {
        m_backgroundHold = new QObject(this);
        m_ffmpeg.holdBackgroundFor(m_backgroundHold);
    } else if (!isBusy) {
        delete m_backgroundHold;
    }
}

MainEngine* Scheduler::runOf(const JobPtr& job) const
{
    const auto found = std::ranges::find(m_runs, job, &MainEngine::job);
    return found == m_runs.end() ? nullptr : *found;
}

int Scheduler::RunningJobCount() const
{
    const auto holdsSlot = [this](const MainEngine* run) {
        return run->plan().kind == RunKind::Conversion && std::ranges::find(m_readingBack, run) == m_readingBack.end();
    };
    return static_cast<int>(std::ranges::count_if(m_runs, holdsSlot));
}

bool Scheduler::hasWork() const
{
    return m_batch.IsAnyBatchItemConverting() || m_batch.IsAnyBatchItemQueued() || m_preparer->isBusy();
}

} // namespace tovicut
