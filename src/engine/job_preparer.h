#pragma once

#include "commandline/state/build_request.h"
#include "engine/line_reviewer.h"
#include "model/batch_object.h"
#include "model/ffmpeg_capabilities.h"

#include <QObject>

#include <deque>

namespace tovicut {

class Batch;
class FFmpegInUse;
struct Preferences;

[[nodiscard]] RunKind runKindOf(const BuildRequest& request);

/// Builds the plans of jobs and has their lines reviewed, strictly one after another: each build has to know the
/// output names that the one before it took. The event loop runs between two builds.
class JobPreparer : public QObject {
    Q_OBJECT

public:
    JobPreparer(const Batch& batch, const Preferences& preferences, FFmpegInUse& ffmpeg, QObject* parent);

    void setLineReviewer(LineReviewer reviewer) { m_reviewer = std::move(reviewer); }

    /// Either `prepared` or `abandoned` follows, never from within this call.
    void add(const JobPtr& job, const BuildRequest& request);
    /// Abandons what is pending for the job: all of it, or the starts of one kind.
    void withdraw(const JobPtr& job, std::optional<RunKind> kind = std::nullopt);

    [[nodiscard]] bool isPreparing(const JobPtr& job) const;
    [[nodiscard]] bool isBusy() const { return !m_starts.empty(); }

signals:
    /// The job has its `plan`. The receiver must queue or start it at once, which reserves its output names.
    void prepared(const tovicut::JobPtr& job);
    void abandoned(const tovicut::JobPtr& job, tovicut::RunKind kind);
    void messageRaised(const tovicut::UserMessage& message);

private:
    struct Start {
        JobPtr job;
        BuildRequest request;
        bool isWithdrawn = false;
    };

    void beginNextSoon();
    void probeAgainIfWritten();
    void probeSoundsBeside(QStringList probed);
    void buildOnceKnown(const QStringList& encoders);
    void build(const FFmpegCapabilities& capabilities);
    void proceed(RunPlan plan);
    void review(const RunPlan& plan);
    void refuseStart(const UserMessage& refusal);
    enum class LineOrigin { OwnOptions, Edited };
    void checkThenConclude(RunPlan plan, LineOrigin origin);
    void conclude(std::optional<RunPlan> plan);
    [[nodiscard]] bool mayStart(const Start& start) const;

    const Batch& m_batch;
    const Preferences& m_preferences;
    FFmpegInUse& m_ffmpeg;
    LineReviewer m_reviewer;
    std::deque<Start> m_starts; ///< The first is being worked on
};

} // namespace tovicut
