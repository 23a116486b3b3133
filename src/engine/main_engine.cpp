#include "engine/main_engine.h"

#include "base/time_text.h"
#include "engine/run_clock.h"
#include "model/batch.h"
#include "platform/name_bytes.h"

#include <QFileInfo>

#include <sys/stat.h>

#include <tuple>

namespace tovicut {
namespace {

/// Set through the file's descriptor before it takes its name, where no one else can put anything in its place.
void copyModificationDate(const QString& source, const OpenedFile& output)
{
    const QDateTime date = QFileInfo(source).lastModified();
    if (!date.isValid() || !output.isValid())
        return;
    const qint64 milliseconds = date.toMSecsSinceEpoch();
    const struct timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT},
                                      {.tv_sec = milliseconds / 1000, .tv_nsec = milliseconds % 1000 * 1'000'000}};
    ::futimens(output.descriptor(), times);
}

} // namespace

MainEngine::MainEngine(const JobPtr& job, Batch& batch, const Preferences& preferences, QObject* parent)
    : QObject(parent),
      m_job(job),
      m_batch(batch),
      m_preferences(preferences),
      m_ffmpeg(job, job->plan.value(), preferences),
      m_rules(rulesOf(plan().kind))
{
    connect(&m_ffmpeg, &FFmpegEngine::finished, this, &MainEngine::finish);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_batch.announceState(m_job); });
    connect(&m_clockTimer, &QTimer::timeout, this, &MainEngine::ClockTimerAction);
    m_clockTimer.setTimerType(Qt::PreciseTimer);
}

void MainEngine::Initialize()
{
    m_job->status = JobStatus::Encoding;
    m_job->IsConverting = true;
    m_job->IsConverted = false;
    m_job->Encoding_Progress = 0;
    m_job->qValue = 0;
    m_job->StatusText.clear();
    m_job->EncodedFileSize.clear();
    m_job->EncodeElapsedTime.clear();
    m_job->EncodeRemainingTime.clear();

    m_timer.start(m_rules.tick);
    if (m_rules.hasClock)
        m_clockTimer.start(std::chrono::seconds(1));
    m_ffmpeg.start();
    m_batch.announceState(m_job);
}

void MainEngine::stop()
{
    m_job->status = JobStatus::StopRequested;
    m_ffmpeg.stop();
    m_batch.announceState(m_job);
}

void MainEngine::ClockTimerAction()
{
    // The progress of a movie from images is a count of frames, which says nothing of what is left.
    const double percent = plan().kind == RunKind::ImagesToMovie ? 0 : m_job->Encoding_Progress;
    m_job->EncodeElapsedTime = shortClockText(++m_elapsedSeconds);
    m_job->EncodeRemainingTime = remainingTimeText(m_elapsedSeconds, percent);
    m_batch.announceState(m_job);
}

void MainEngine::finish(Outcome outcome)
{
    m_timer.stop();
    m_clockTimer.stop();
    std::shared_ptr<const OpenedFile> placed;
    std::tie(outcome, placed) = settleFiles(outcome);

    m_job->plan.reset();
    m_job->outputPreviewFile.clear();
    m_job->status = JobStatus::Idle;
    m_job->IsConverting = false;
    m_job->IsConverted = outcome == Outcome::Ready && m_rules.convertsJob;
    emit ended({m_job, plan().kind, outcome, plan().outputFile, std::move(placed), m_ffmpeg.runsAgain()});
}

std::pair<Outcome, std::shared_ptr<const OpenedFile>> MainEngine::settleFiles(Outcome outcome)
{
    // A failed output goes as the preferences say: one that the check found short or long is no more the job's output
    // under its name than one that ffmpeg broke off, and one that nothing can read goes in any case. A finished file
    // that could not be read back, or whose reading was stopped, is kept.
    const bool deletes = m_ffmpeg.foundUnreadable() || m_ffmpeg.runsAgain()
                         || (!m_ffmpeg.keepsOutputs()
                             && ((outcome == Outcome::Failed && m_preferences.PrefDeleteTargetFileafterError)
                                 || (outcome == Outcome::Canceled && m_preferences.PrefDeleteTargetFile)));
    const bool keepsDate = outcome == Outcome::Ready && m_rules.convertsJob && m_preferences.PrefKeepDate;

    std::shared_ptr<const OpenedFile> output;
    for (const QString& file : m_ffmpeg.writtenFiles()) {
        if (deletes) {
            removeFile(file);
            continue;
        }
        // Opened where it was written: once placed, whoever may write its folder may put anything at its name.
        auto opened = std::make_shared<OpenedFile>(m_ffmpeg.openWritten(file));
        if (keepsDate)
            copyModificationDate(m_job->sourcePath, *opened);
        const QString placed = m_ffmpeg.place(file);
        if (placed.isEmpty()) {
            m_job->EncodeTerminalOutput +=
                QString("\n%1 could not be renamed into its folder from the private folder that it was written in.\n")
                    .arg(readablePath(m_ffmpeg.finalPathOf(file)));
            outcome = Outcome::Failed;
        } else if (placed == plan().outputFile && opened->isValid()) {
            output = std::move(opened);
        }
    }
    // Such as the parts of a disc that are kept.
    m_ffmpeg.placeRemaining();
    return {outcome, output};
}

} // namespace tovicut
