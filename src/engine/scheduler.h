#pragma once

#include "base/user_message.h"
#include "commandline/state/build_request.h"
#include "engine/line_reviewer.h"
#include "engine/run_end.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace tovicut {

class AfterBatchAction;
class Batch;
class Desktop;
class FFmpegInUse;
class JobPreparer;
class MainEngine;
struct Preferences;

/// Queues, starts, pauses and stops the runs of a batch: all that windows see of the engine.
///
/// No call waits, and a start takes effect from the event loop. Every change of a job's status or progress is told by
/// `Batch::jobStateChanged`.
class Scheduler : public QObject {
    Q_OBJECT

public:
    Scheduler(Batch& batch, const Preferences& preferences, FFmpegInUse& ffmpeg, Desktop& desktop,
              QObject* parent = nullptr);

    /// Asked before every start but a preview's, while `PrefEditCommandLine` is set.
    void setLineReviewer(LineReviewer reviewer);

    /// Builds the job's lines and queues it. Does nothing for a job that runs.
    void PrepareJob(const JobPtr& job);

    // These pass the queue by, and each call is answered by one `runEnded`. All but the preview are carried by the
    // first job, whose progress fields stand for the whole run.
    void StartPreviewJob(const JobPtr& job, const PreviewRequest& request);
    void StartConcatMerge();
    void StartComplexFilterMerge();
    void StartMakeISO(const DvdRequest& request);
    void StartITMJob(const ImagesRequest& request);

    /// Takes a waiting job back, or stops its run of whatever kind.
    void stop(const JobPtr& job);
    /// Ends the job's preview and its player, and leaves any other run alone.
    void stopPreview(const JobPtr& job);
    /// The button of a row: stops a job that waits or runs, and queues an idle one.
    void startOrStop(const JobPtr& job);
    /// The Convert button: stops everything while a job converts, else does `startOrStop` for every job.
    void convertOrStop();

    /// Stops every run and takes back every job that waits, for the end of the program: no action after the batch
    /// follows. `runEnded` comes for each run, and `isRunning` is false after the last.
    void stopEverything();
    [[nodiscard]] bool isRunning() const { return !m_runs.empty(); }
    /// Nothing runs, waits or is being prepared.
    [[nodiscard]] bool isIdle() const { return !isRunning() && !hasWork(); }
    /// The queued jobs that hold one of the places that `PrefMaxBatchThreads` allows. One whose output is being read
    /// back holds none, though it is converting until the file has been found whole.
    [[nodiscard]] int RunningJobCount() const;

    /// Does nothing while nothing runs. The pause ends by itself with the last run.
    void togglePause();
    [[nodiscard]] bool isPaused() const { return m_isPaused; }

    /// Keeps the program from quitting, shutting down or sleeping after the batch for as long as `holder` exists.
    /// A receiver of `runEnded` is in time for the run that has just ended.
    void holdAfterBatchAction(QObject* holder);

signals:
    /// The settings window and the trimming window should close.
    void closeSettingsRequested();
    void messageRaised(const tovicut::UserMessage& message);

    /// `output` names the job's terminal window.
    void runStarted(const tovicut::JobPtr& job, tovicut::RunKind kind, const QString& output);
    /// No child and no temporary file of the run is left.
    void runEnded(const tovicut::RunEnd& end);
    void pausedChanged(bool paused);

    /// The job's `EncodeTerminalOutput` was emptied, or has grown by `text`.
    void consoleCleared(const tovicut::JobPtr& job);
    void consoleTextAdded(const tovicut::JobPtr& job, const QString& text);
    /// A run has failed, and `text` belongs in an error log window of its own.
    void errorLogRaised(const QString& text);

    /// Once a second, while jobs convert and `PrefShowDockIconProgress` is set.
    void iconProgressChanged(qint64 progressSum, int convertingCount);
    void iconProgressEnded();

    void attentionRequested();
    void beepRequested();
    /// The last chance to write the preferences. `quitRequested` follows.
    void aboutToShutDown();
    void quitRequested();

private:
    void prepare(const JobPtr& job, const BuildRequest& request);
    void queueOrStart(const JobPtr& job);
    void takeBack(const JobPtr& job);

    void BatchHandlerTimer_Action();
    void ProgressUpdateTimer_Action();
    void startNextJob();
    void start(const JobPtr& job);
    void readBack(MainEngine* run);
    void finish(MainEngine* run, const RunEnd& end);
    void report(const RunEnd& end);
    void addToMusicLibrary(const RunEnd& end);
    void setPaused(bool paused);
    void holdBackgroundWhileBusy();

    [[nodiscard]] MainEngine* runOf(const JobPtr& job) const;
    [[nodiscard]] bool hasWork() const;

    Batch& m_batch;
    const Preferences& m_preferences;
    Desktop& m_desktop;
    FFmpegInUse& m_ffmpeg;
    JobPreparer* m_preparer;
    AfterBatchAction* m_afterBatch;
    std::vector<MainEngine*> m_runs;
    std::vector<MainEngine*> m_readingBack; ///< Of `m_runs`, those whose output is being read back
    /// Of the runs that make a result, the one whose last step has ended the latest while it has not ended itself
    MainEngine* m_lastToWork = nullptr;
    /// Of the run that makes a result and whose last step ended the latest, once that has ended
    std::optional<Outcome> m_lastOutcome;
    QPointer<QObject> m_backgroundHold;
    QTimer m_batchHandlerTimer;
    QTimer m_progressUpdateTimer;
    bool m_isPaused = false;
    bool m_isEnding = false;
};

} // namespace tovicut
