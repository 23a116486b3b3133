#pragma once

#include "engine/ffmpeg_output.h"
#include "model/batch_object.h"

#include <QObject>
#include <QSize>

#include <memory>
#include <optional>

namespace tovicut {

class Batch;
class ChildProcess;
class OutputStaging;
struct Preferences;
struct ProcessResult;

/// In the order of its menu's rows.
enum class FrameChoice { EveryFrame, FirstFrames, EverySeconds };

struct ExtractionRequest {
    QString imageFormat = "PNG";
    std::optional<QSize> size; ///< Nothing keeps the movie's
    FrameChoice frames = FrameChoice::EveryFrame;
    double amount = 1; ///< The number of first frames, or the seconds between two images; at least 1
};

/// Turns the whole movie of a job into numbered images, one job at a time and outside the queue.
///
/// A run that is stopped or fails keeps the images that it has written. No run writes over those of another.
class MTIMainEngine : public QObject {
    Q_OBJECT

public:
    MTIMainEngine(Batch& batch, const Preferences& preferences, QObject* parent = nullptr);

    /// Does nothing without a job, for one that waits or runs, or during another run. Else `ended` follows once.
    void StartMTIEngine(const JobPtr& job, const ExtractionRequest& request);
    void stop();

    [[nodiscard]] bool isRunning() const { return m_run.has_value(); }

signals:
    void started();
    void progressChanged(int percent);
    void ended();
    /// Follows `ended` when the run has failed.
    void errorLogRaised(const QString& text);

private:
    struct Run {
        JobPtr job;
        ExtractionRequest request;
        ChildProcess* ffmpeg = nullptr;
        QString console;
        ErrorWatch errors;
        std::shared_ptr<OutputStaging> staging; ///< Where the pictures are written
    };

    void readLine(QStringView line);
    void finish(const ProcessResult& result);

    Batch& m_batch;
    const Preferences& m_preferences;
    std::optional<Run> m_run;
};

} // namespace tovicut
