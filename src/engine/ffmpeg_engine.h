#pragma once

#include "engine/ffmpeg_output.h"
#include "engine/output_check.h"
#include "engine/output_reading.h"
#include "engine/output_watch.h"
#include "engine/progress_meter.h"
#include "engine/run_end.h"
#include "engine/step.h"
#include "model/preferences.h"
#include "model/source_info.h"
#include "platform/child_process.h"
#include "platform/output_staging.h"

#include <QObject>

#include <functional>

namespace tovicut {

/// Runs the steps of one plan, one after another, and writes their progress and console text into the job.
class FFmpegEngine : public QObject {
    Q_OBJECT

public:
    FFmpegEngine(JobPtr job, RunPlan plan, const Preferences& preferences);

    /// `finished` follows exactly once, and never from within a call of this class.
    void start();
    /// Ends whichever child runs. No further step starts.
    void stop();
    /// Freezes the child, unless that is a player, and holds back the next step.
    void setPaused(bool paused);

    [[nodiscard]] const RunPlan& plan() const { return m_plan; }
    /// The outputs that this run has made or changed.
    /// As they are written, in the private folder of the run: `place` gives each its final name.
    [[nodiscard]] QStringList writtenFiles() const { return m_outputs.writtenFiles(); }
    /// A written file, opened where it was written, before it is placed.
    [[nodiscard]] OpenedFile openWritten(const QString& writtenFile) const { return m_staging.open(writtenFile); }
    /// Renames a written file into place, and returns its final path; empty when that failed.
    QString place(const QString& writtenFile) { return m_staging.place(writtenFile); }
    /// The final path of a written file, as a person knows it.
    [[nodiscard]] QString finalPathOf(const QString& writtenFile) const { return m_staging.finalPath(writtenFile); }
    /// Gives every other file that the run has written and that is still there its name, and removes the private
    /// folders with what else they hold.
    void placeRemaining()
    {
        m_staging.placeRemaining();
        m_staging = OutputStaging();
    }
    /// The run has finished a file that was not read back, since that failed or was stopped: whole or not, it is the
    /// user's to judge. One that the check judged is not.
    [[nodiscard]] bool keepsOutputs() const { return m_keepsOutputs; }
    /// The check found that nothing can read the output.
    [[nodiscard]] bool foundUnreadable() const { return m_foundUnreadable; }
    /// The run found what the job's line must do otherwise, and has told the job: its output is to be written again.
    [[nodiscard]] bool runsAgain() const { return m_runsAgain; }

signals:
    void consoleCleared();
    void consoleTextAdded(const QString& text);
    void messageRaised(const tovicut::UserMessage& message);
    /// The last step has ended well, and what it wrote is being read back: `finished` follows when the file has been
    /// read.
    void checkingOutput();
    /// The last child has exited. A receiver may `deleteLater` this object, but not delete it.
    void finished(tovicut::Outcome outcome);

private:
    /// What the step in progress has said so far.
    struct StepState {
        Step step;
        StepRules rules;
        ChildProcess* child = nullptr;
        ErrorWatch errors;
        /// The step writes the output, and ffmpeg tells the level of each line and what it read and wrote.
        bool tellsCounts = false;
        ConsoleLevels console;
        EndStatistics counts;
        qint64 sourceBytes = 0; ///< As the step began
        QString hiddenText;
        bool hasSpoken = false; ///< It has written a text of its own
        std::optional<double> peak;
    };

    void advanceSoon();
    void advance();
    void begin(const Step& step);
    void readText(const QString& text);
    void show(const QString& text);
    void readLine(QStringView whole);
    void endStep(const ProcessResult& result);
    void takeScanResult(const StepState& state, const ProcessResult& result);
    void checkOutput();
    void judgeOutput(const WrittenFile& written);
    void awaitSettledSource();
    void judgeGivenUpOutput(const WrittenFile& written);
    void fail(const QString& reason);
    void end(Outcome outcome);

    void print(const QString& text);
    void clearConsole();

    [[nodiscard]] QString obstacle() const;
    void judgeTitle(const StepState& state);
    void readTitleStarts(const QString& vob, const QString& source, const OutputPromise& promise,
                         std::function<void(const std::vector<PlayedStart>&, const std::vector<PlayedStart>&)> done);
    [[nodiscard]] qint64 sourceSize() const;
    [[nodiscard]] static bool pushesSoundForward(const StepState& state);
    [[nodiscard]] static bool playsEveryPacketInPlace(const OutputPromise& promise);
    [[nodiscard]] bool soundStandsStill(const WrittenFile& written) const;
    std::optional<QString> bunchedSound();
    [[nodiscard]] static QString failureOf(const StepState& state, const ProcessResult& result);
    [[nodiscard]] static bool hasFailed(const StepState& state, const ProcessResult& result);
    /// ffmpeg 5 ends so where most of what it decoded of a stream failed, although it went on and wrote all that it
    /// could decode: the output may still be whole, and is read back (`judgeGivenUpOutput`).
    [[nodiscard]] static bool gaveUpAfterDecodingErrors(const StepState& state, const ProcessResult& result);

    JobPtr m_job;
    RunPlan m_plan;
    QString m_ffmpegPath;
    std::vector<Step> m_steps;
    std::size_t m_nextStep = 0;
    std::optional<StepState> m_current;
    ScanResults m_scans;
    ProgressMeter m_meter;
    OutputStaging m_staging;
    OutputWatch m_outputs;
    WritingRun m_writing; ///< What ffmpeg said as it read the sources and wrote the output
    QString m_line;       ///< Room for a line whose level stood between its parts
    bool m_isPaused = false;
    bool m_isStopping = false;
    bool m_isChecking = false;
    bool m_isSettling = false; ///< The output is judged, and the source is given a moment to show that it still grows
    std::optional<OutputLook> m_look;
    bool m_hasChecked = false;
    /// Why ffmpeg failed, where it gave up after decoding errors and its output is read back to tell whether it is
    /// whole.
    std::optional<QString> m_gaveUp;
    bool m_keepsOutputs = false;
    bool m_foundUnreadable = false;
    bool m_runsAgain = false;
    bool m_pushedSoundForward = false; ///< As it wrote the output, ffmpeg moved a sound's timestamps forward
    bool m_hasEnded = false;
    int m_titlesWritten = 0; ///< Of a disc, the sources whose VOB files have been written
};

} // namespace tovicut
