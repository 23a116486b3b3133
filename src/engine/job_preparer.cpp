/*
 * Takes requests to start jobs one at a time from a queue and turns each into a plan that its job
 * can run. The start at the front passes through a chain of steps: its source and its files of
 * sound are probed where needed, the line is built, and then the video tag, the user's edits and
 * the custom options are checked. Many steps end in a callback, and each step reads the front of
 * `m_starts` afresh, which `conclude` alone removes. So every path has to reach `conclude` once,
 * or the queue stands still. The outcome is told by `prepared` or `abandoned`, and refusals and
 * notes by `messageRaised`.
 */
#include "engine/job_preparer.h"

#include "base/command_words.h"
#include "base/time_text.h"
#include "commandline/command_line_builder.h"
#include "commandline/state/stored_line.h"
#include "engine/line_check.h"
#include "media/ffmpeg_in_use.h"
#include "media/probe.h"
#include "media/report_parser.h"
#include "model/batch.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tovicut {
namespace {

// `std::visit` needs an answer here for each kind of request, so a new one that has none fails to
// compile. Both ways to merge give the same `RunKind`, and `withdraw` cannot tell them apart.
struct KindOfRequest {
    RunKind operator()(const ConversionRequest&) const { return RunKind::Conversion; }
    RunKind operator()(const PreviewRequest&) const { return RunKind::Preview; }
    RunKind operator()(const ConcatMergeRequest&) const { return RunKind::Merge; }
    RunKind operator()(const ComplexFilterMergeRequest&) const { return RunKind::Merge; }
    RunKind operator()(const DvdRequest&) const { return RunKind::DvdImage; }
    RunKind operator()(const ImagesRequest&) const { return RunKind::ImagesToMovie; }
};

} // namespace

RunKind runKindOf(const BuildRequest& request)
{
    return std::visit(KindOfRequest{}, request);
}

namespace {

// Whatever is neither a muxer nor a filter counts as an encoder, so a new `FFmpegPart::Kind` is
// asked about as one unless it is excluded here.
QStringList encodersIn(const RunPlan& plan)
{
    QStringList names;
    for (const FFmpegPart& part : plan.ffmpegParts) {
        if (part.kind != FFmpegPart::Kind::Muxer && part.kind != FFmpegPart::Kind::Filter)
            names << part.name;
    }
    return names;
}

// Options of nothing but spaces count as none.
bool holdsOwnOptions(const batchObject& job)
{
    const GeneralObject& general = job.EncodeGeneralObject;
    return !general.EncodeOption_Customdecodeoptions.trimmed().isEmpty()
           || !general.EncodeOption_CustomEncodeoptions.trimmed().isEmpty();
}

} // namespace

JobPreparer::JobPreparer(const Batch& batch, const Preferences& preferences, FFmpegInUse& ffmpeg, QObject* parent)
    : QObject(parent), m_batch(batch), m_preferences(preferences), m_ffmpeg(ffmpeg)
{
}

void JobPreparer::add(const JobPtr& job, const BuildRequest& request)
{
    m_starts.push_back({job, request});
    // A size of 1 means that the queue was empty and nothing is under way. With a second start the
    // size is 2, and `conclude` gets to it once the first is done.
    if (m_starts.size() == 1)
        beginNextSoon();
}

// Starts are marked and not erased, because the one at the front may be waiting for a callback
// that will read `m_starts.front()`. A marked start still takes its turn and ends in `abandoned`.
// Without a `kind`, every start of the job is withdrawn.
void JobPreparer::withdraw(const JobPtr& job, std::optional<RunKind> kind)
{
    for (Start& start : m_starts) {
        if (start.job == job && (!kind || kind == runKindOf(start.request)))
            start.isWithdrawn = true;
    }
}

// True for a start that still waits its turn as well as for the one under way.
bool JobPreparer::isPreparing(const JobPtr& job) const
{
    return std::ranges::any_of(m_starts, [&](const Start& start) { return start.job == job && !start.isWithdrawn; });
}

// Asked again after each wait and once more in `conclude`, since the job may have been withdrawn,
// taken out of the batch or set converting in the meantime.
bool JobPreparer::mayStart(const Start& start) const
{
    if (start.isWithdrawn || m_batch.rowOf(start.job) < 0 || start.job->IsConverting)
        return false;
    // Only a preview is held back by a queued job; the other kinds start from that status too.
    return runKindOf(start.request) != RunKind::Preview || start.job->status != JobStatus::Queued;
}

void JobPreparer::beginNextSoon()
{
    // The step runs from the event loop, so `add` returns before any signal of this start is
    // emitted.
    QTimer::singleShot(0, this, [this] { probeAgainIfWritten(); });
}

/// A recording added while its recorder was still writing it has grown since: its conversion asks for the length that
/// it has now, and is judged against that.
void JobPreparer::probeAgainIfWritten()
{
    const Start& start = m_starts.front();
    const JobPtr& job = start.job;
    const QFileInfo source(job->sourcePath);
    // Negative `ProbedBytes` leave nothing to compare with, and a source that is no file cannot be
    // compared. Otherwise a change of either size or time is enough: 1000 bytes probed and 1500
    // found now means a new probe.
    const bool isAsProbed = job->ProbedBytes < 0 || !source.isFile()
                            || (source.size() == job->ProbedBytes && source.lastModified() == job->ProbedModified);
    // A start that may no longer run goes on as well, so that it reaches `conclude` by way of
    // `build`.
    if (isAsProbed || runKindOf(start.request) != RunKind::Conversion || !mayStart(start)) {
        probeSoundsBeside({});
        return;
    }
    ProbeMediaFile(m_preferences.SelectedFFmpegBinary, job->sourcePath, this, [this, job](const SourceInfo& now) {
        // A probe that finds no media leaves the earlier values standing, and the start goes on
        // with them.
        if (isMedia(now)) {
            job->PlayTime = now.PlayTime;
            job->Filesize = now.Filesize;
            job->ProbedBytes = now.ProbedBytes;
            job->ProbedModified = now.ProbedModified;
        }
        probeSoundsBeside({});
    });
}

/// A file of sound that a preset or a template names comes without what its probe tells, which the audio page reads
/// when the user adds one: the line would leave its channels to ffmpeg, which folds a 7.1 into 5.1(side) untold and
/// takes the centre of a file of its own order for an LFE. Each such file is probed once before the job is built.
void JobPreparer::probeSoundsBeside(QStringList probed)
{
    // Runs once for each unknown file and calls itself after each answer. `probed` grows by one
    // path a round, so a file whose probe finds no sound is not asked about forever.
    const Start& start = m_starts.front();
    const JobPtr& job = start.job;
    const auto unknown = std::ranges::find_if(job->EncodeAudioStreamsObjects, [&](const AudioObject& audio) {
        return !audio.ExternalFile.isEmpty() && audio.ExternalaudioStreams.isEmpty()
               && !probed.contains(audio.ExternalFile) && QFileInfo(audio.ExternalFile).isFile();
    });
    if (unknown == job->EncodeAudioStreamsObjects.end() || !mayStart(start)) {
        buildOnceKnown({});
        return;
    }
    const QString path = unknown->ExternalFile;
    probed << path;
    ProbeMediaFile(m_preferences.SelectedFFmpegBinary, path, this, [this, job, path, probed](const SourceInfo& found) {
        // One probe serves all entries that name the same file; entries that already know their
        // streams keep them.
        for (AudioObject& audio : job->EncodeAudioStreamsObjects) {
            if (audio.ExternalFile != path || !audio.ExternalaudioStreams.isEmpty())
                continue;
            audio.ExternalaudioStreams = found.AudioStreams;
            // A length that is already known stays. Otherwise that of the streams is preferred,
            // and the play time stands in where it is 0.
            if (audio.ExternalSeconds <= 0)
                audio.ExternalSeconds = found.StreamsSeconds > 0 ? found.StreamsSeconds : secondsOf(found.PlayTime);
        }
        probeSoundsBeside(probed);
    });
}

// Called first without names, and then with those that a built plan turned out to need.
void JobPreparer::buildOnceKnown(const QStringList& encoders)
{
    m_ffmpeg.withEncoders(this, encoders, [this](const FFmpegCapabilities& capabilities) { build(capabilities); });
}

void JobPreparer::build(const FFmpegCapabilities& capabilities)
{
    const Start& start = m_starts.front();
    if (!mayStart(start)) {
        conclude(std::nullopt);
        return;
    }

    RunPlan plan = BuildCommandLine(*start.job, {m_preferences, capabilities, m_batch.BatchList()}, start.request);
    // What an encoder takes may change the lines, and which encoders a job uses only the lines tell: so the job is
    // built again once those are known.
    if (const QStringList unknown = m_ffmpeg.unanswered(encodersIn(plan)); !unknown.isEmpty()) {
        // The plan just built is dropped. An encoder that turns up only in the rebuilt plan sends
        // it round once more, until `unanswered` returns nothing.
        buildOnceKnown(unknown);
        return;
    }
    // The job's row says why until its settings change.
    start.job->StatusRefusal = plan.refusal;
    if (plan.refusal) {
        emit messageRaised(*plan.refusal);
        conclude(std::nullopt);
        return;
    }

    // The tag is checked against the first video encoder and the first muxer of the plan. Without
    // a tag or one of these parts there is nothing to ask.
    const QString tag = start.job->EncodeGeneralObject.EncodeOption_FOURCC;
    const auto encoder = std::ranges::find(plan.ffmpegParts, FFmpegPart::Kind::VideoEncoder, &FFmpegPart::kind);
    const auto muxer = std::ranges::find(plan.ffmpegParts, FFmpegPart::Kind::Muxer, &FFmpegPart::kind);
    if (tag.isEmpty() || encoder == plan.ffmpegParts.end() || muxer == plan.ffmpegParts.end()
        || plan.kind == RunKind::DvdImage) {
        proceed(std::move(plan));
        return;
    }
    // The callback can move the plan out through the pointer although its lambda is not mutable,
    // and copies of the callback share one plan.
    const auto pending = std::make_shared<RunPlan>(std::move(plan));
    checkVideoTag(m_preferences.SelectedFFmpegBinary, encoder->name, muxer->name, tag, this,
                  [this, pending, tag, encoder = *encoder](const std::optional<QString>& answer) {
                      if (!answer) {
                          proceed(std::move(*pending));
                          return;
                      }
                      const QString codec = encoder.shown.isEmpty() ? encoder.name : encoder.shown;
                      const QString format = m_starts.front().job->EncodeContainer;
                      refuseStart({QString("The FOURCC \"%1\" does not fit %2 video in %3 files. ffmpeg says: %4")
                                       .arg(tag, codec, format, *answer),
                                   "Type another tag into FOURCC, or choose none."});
                  });
}

void JobPreparer::proceed(RunPlan plan)
{
    // The plan's messages are raised before any review or check, so the user sees them even if the
    // start is then refused or cancelled.
    const Start& start = m_starts.front();
    for (const UserMessage& message : plan.messages)
        emit messageRaised(message);
    if (m_reviewer && m_preferences.PrefEditCommandLine && plan.kind != RunKind::Preview) {
        review(plan);
        return;
    }
    if (holdsOwnOptions(*start.job))
        checkThenConclude(std::move(plan), LineOrigin::OwnOptions);
    else
        conclude(std::move(plan));
}

void JobPreparer::review(const RunPlan& plan)
{
    // The answer takes the plan out, so a window that keeps its callback keeps no temporary file alive.
    const auto pending = std::make_shared<std::optional<RunPlan>>(plan);
    m_reviewer(plan.encode_FFmpegCommandLine, [self = QPointer(this), pending](const std::optional<QString>& line) {
        // Only the first answer finds a plan; a second one, or one that comes after the preparer
        // is gone, does nothing.
        std::optional<RunPlan> reviewed = std::exchange(*pending, std::nullopt);
        if (!self || !reviewed)
            return;
        if (!line) {
            self->conclude(std::nullopt);
            return;
        }
        // A line left as it was is treated as if there had been no review: only custom options
        // still call for a check.
        if (*line == reviewed->encode_FFmpegCommandLine) {
            if (holdsOwnOptions(*self->m_starts.front().job))
                self->checkThenConclude(std::move(*reviewed), LineOrigin::OwnOptions);
            else
                self->conclude(std::move(reviewed));
            return;
        }
        // The edit goes into the plan first, because `checkThenConclude` reads the line from
        // there.
        takeEditedLine(*reviewed, *line);
        self->checkThenConclude(std::move(*reviewed), LineOrigin::Edited);
    });
}

/// What the user typed reaches ffmpeg as they typed it: an option that ffmpeg does not know would fail the run only
/// after its first steps, or half-way through a merge, so ffmpeg is asked first.
void JobPreparer::checkThenConclude(RunPlan plan, LineOrigin origin)
{
    const bool isEdited = origin == LineOrigin::Edited;
    if (isEdited && leavesQuoteOpen(plan.encode_FFmpegCommandLine)) {
        refuseStart({"The edited line leaves a quote open.",
                     "Close the quote, or put a backslash before a quote that is part of a word."});
        return;
    }
    // A disc's line is a pattern that its run fills for each source.
    if (plan.kind == RunKind::DvdImage) {
        conclude(std::move(plan));
        return;
    }
    // The arguments are taken before the next line moves the plan away.
    const QStringList arguments = argumentsOf(plan.encode_FFmpegCommandLine, plan);
    const auto pending = std::make_shared<RunPlan>(std::move(plan));
    checkLineOptions(m_preferences.SelectedFFmpegBinary, arguments, this,
                     [this, pending, isEdited](const std::optional<QString>& answer) {
                         if (!answer) {
                             conclude(std::move(*pending));
                             return;
                         }
                         refuseStart({QString("ffmpeg does not take the %1: %2")
                                          .arg(isEdited ? "edited line" : "custom FFmpeg options", *answer),
                                      isEdited ? "Mend the option in the line, and start the job again."
                                               : "Mend the custom FFmpeg options on the job's settings page."});
                     });
}

// Has to come before `conclude`, since it finds its job at the front of the queue.
void JobPreparer::refuseStart(const UserMessage& refusal)
{
    m_starts.front().job->StatusRefusal = refusal;
    emit messageRaised(refusal);
    conclude(std::nullopt);
}

void JobPreparer::conclude(std::optional<RunPlan> plan)
{
    // The start is taken out and the next one scheduled before any signal. A slot that calls `add`
    // on the emptied queue then sets the one timer itself; were the queue looked at after the
    // signal, a second timer would begin the same start twice.
    const Start start = std::move(m_starts.front());
    m_starts.pop_front();
    if (!m_starts.empty())
        beginNextSoon();

    // A finished plan is dropped too if the job was withdrawn or removed while the last check ran.
    if (plan && mayStart(start)) {
        adoptPlan(*start.job, std::move(*plan));
        emit prepared(start.job);
    } else {
        emit abandoned(start.job, runKindOf(start.request));
    }
}

} // namespace tovicut
