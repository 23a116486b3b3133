#include "commandline/command_line_builder.h"

#include "base/command_words.h"
#include "base/numbers.h"
#include "base/time_text.h"
#include "commandline/advanced/advanced_options.h"
#include "commandline/advanced/custom_options.h"
#include "commandline/filters/audio_filters.h"
#include "commandline/filters/geometry_filters.h"
#include "commandline/filters/video_filters.h"
#include "commandline/jobs/images_job.h"
#include "commandline/jobs/merge_job.h"
#include "commandline/limits/ffmpeg_needs.h"
#include "commandline/limits/job_conflicts.h"
#include "commandline/line_assembly.h"
#include "commandline/output/general_options.h"
#include "commandline/output/metadata_options.h"
#include "commandline/scans.h"
#include "commandline/state/build_state.h"
#include "commandline/state/output_muxer.h"
#include "commandline/state/stored_line.h"
#include "commandline/state/target_type.h"
#include "commandline/state/trimming.h"
#include "commandline/streams/audio_options.h"
#include "commandline/streams/channel_outputs.h"
#include "commandline/streams/format_fit.h"
#include "commandline/streams/stream_map.h"
#include "commandline/streams/subtitle_options.h"
#include "commandline/streams/video_options.h"
#include "media/stream_line.h"
#include "model/filter_kind.h"
#include "platform/name_bytes.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <utility>

namespace tovicut {
namespace {

void planDvdFiles(BuildState& build, const DvdSettings& dvd)
{
    RunPlan& plan = build.plan;
    plan.dvd = dvd;
    plan.outputFile = dvd.ISOOutputFile;
    // In the order of the sources. The first job's trimming cuts its own source alone.
    const int version = build.context.capabilities.majorVersion;
    plan.VOBSeconds = {secondsWithin(build.clock.range, ownSecondsOf(build.job, version))};
    for (const JobPtr& other : build.context.BatchList) {
        if (other.get() != &build.job)
            plan.VOBSeconds.push_back(ownSecondsOf(*other, version));
    }
    // A title without sound leaves the disc's sound short of its picture, and silence in its place needs its length.
    for (const batchObject* source : build.sourcesInOrder()) {
        if (const QString unjoinable = unjoinableBecause(build.job, *source); !unjoinable.isEmpty())
            build.refuse("The DVD image cannot be made.", unjoinable);
    }
    for (qsizetype i = 0; i < plan.AllSourceFiles.size(); ++i) {
        const QString stem = "makeisotemp" + QString::number(i);
        plan.VOBFiles << (dvd.RemoveVOBFilesAfterISO
                              ? build.temporaryFile(stem + ".vob")
                              : build.names.claim(siblingOf(nameTextOf(build.job.sourcePath), stem), ".vob"));
    }
}

void planFiles(BuildState& build)
{
    RunPlan& plan = build.plan;
    plan.AllSourceFiles = {build.job.sourcePath};
    if (plan.kind == RunKind::Merge || plan.kind == RunKind::DvdImage) {
        for (const JobPtr& other : build.context.BatchList) {
            if (other.get() != &build.job)
                plan.AllSourceFiles << other->sourcePath;
        }
    }

    plan.jobOutputFile = MakeOutputFile(build.job, build.context.preferences, build.names);
    plan.outputFile = plan.jobOutputFile;
    if (build.is<PreviewRequest>())
        plan.outputFile = build.temporaryFile(QFileInfo(plan.jobOutputFile).fileName());
    else if (const auto* dvd = std::get_if<DvdRequest>(&build.request))
        planDvdFiles(build, *dvd);
}

/// A merge that copies seeks in the joined sources, and can only begin later. One that encodes, and a disc, cut the
/// first source alone, and take the others whole.
double expectedSeconds(const BuildState& build)
{
    if (build.is<ConcatMergeRequest>())
        return std::max(build.clock.sourceSeconds - build.clock.range.value_or(TimeRange()).start, 0.0);
    // A conversion lasts as long as the picture and sound that it writes, where that is known.
    if (build.is<ConversionRequest>() && build.clock.streamsSeconds > 0)
        return build.clock.streamsSeconds;
    if (!build.is<DvdRequest>())
        return build.clock.seconds;

    return std::accumulate(build.plan.VOBSeconds.begin(), build.plan.VOBSeconds.end(), 0.0);
}

void BuildTrimmingOptions(BuildState& build)
{
    // A trim that ends where it begins, or before, leaves nothing to convert; taken as no trim, it converted the whole
    // source and called that done. One of a source of unknown length that starts and ends at 0 could never be set,
    // and leaves the source whole.
    if (!build.clock.range && build.job.EncodeTrimming && !build.is<PreviewRequest>()) {
        if (const auto [start, stop] = trimmingEndsOf(build.job);
            start > 0 || stop > 0 || build.clock.sourceSeconds > 0)
            build.refuse(QString("The trimming starts at %1, and ends at %2: nothing of the source lies between.")
                             .arg(seekText(start), seekText(stop)),
                         "Choose a start before the end in the trimming window, or turn the trimming off.");
    }
    if (!build.clock.range)
        return;
    // A trim that begins where the source has ended leaves nothing of it: ffmpeg fails half-way, or writes a file
    // without a frame and calls it done. A new job takes the trim of the job selected before it, from a longer source.
    if (const OutputClock& clock = build.clock;
        !build.is<PreviewRequest>() && clock.sourceSeconds > 0 && clock.range->start >= clock.sourceSeconds)
        build.refuse(QString("The trimming starts at %1, past the end of the source, which lasts %2.")
                         .arg(seekText(clock.range->start), seekText(clock.sourceSeconds)),
                     "Choose a start within the source in the trimming window, or turn the trimming off.");
    // A copy of the first page of an Ogg from a later granule is read 10 s before the rest of its sound (its stamps
    // are mended as they are written), and ffmpeg drops what a copy holds before the output's seek: from 0.5 s such a
    // copy began 0.5 s late, and from 0.2 s to 1 s it held no sound. From 0 it is read whole, and from within the
    // page it cannot be begun.
    const double firstPage = granuleClockBegins(build.job) > 0 ? build.job.FlacFirstPageSeconds : 0;
    const bool copiesSound = std::ranges::any_of(build.job.EncodeAudioStreamsObjects, [&](const AudioObject& sound) {
        return sound.ExternalFile.isEmpty()
               && soundDestinationOf(build.job, sound, build.context.capabilities).encoder.copies();
    });
    if (build.is<ConversionRequest>() && copiesSound && build.clock.range->start < firstPage) {
        if (build.clock.range->start > 0)
            build.refuse(QString("The first page of the sound of %1 is stamped %2 s before the rest of it, and a copy "
                                 "of it cannot begin within it, before %3.")
                             .arg('"' + QFileInfo(build.job.sourcePath).fileName() + '"',
                                  numberText(std::round(granuleClockBegins(build.job))), seekText(firstPage)),
                         "Choose a start at 0 or past it in the trimming window, or convert the sound.");
        build.TrimDurationArgs = build.clock.rangeEnd();
        return;
    }
    build.TrimStartArgs = {"-ss", seekText(build.clock.range->start)};
    // The joining graph ends the first source, and a copy can only seek in the joined ones.
    if (build.is<ConcatMergeRequest>() || build.is<ComplexFilterMergeRequest>())
        return;
    build.TrimDurationArgs = build.clock.rangeEnd();
    // One line converts each source of a disc, and only the first is the job's own.
    if (build.is<DvdRequest>()) {
        build.plan.firstSourceStart = std::exchange(build.TrimStartArgs, {});
        build.plan.firstSourceEnd = std::exchange(build.TrimDurationArgs, {});
    }
}

/// Frames stamped anew from their count are stamped after the input has sought, which seeks by the source's own
/// times: where those stepped back, it began late on the new clock, and the sound, stamped from its samples, ended half
/// a second before the picture. The trim then seeks on the output's clock, from the frames and samples as they are
/// stamped anew. So does a trim of such a sound alone: sought on its own clock, which runs slower than its samples, it
/// began late in the recording and ended with a trim half a second short. A preview is such a trim too: sought on the
/// input, a camera's Ogg previewed from 2 s for 3 s played 0.6 s of its sound, and an Ogg from a later granule the
/// sound of its first seconds beside the picture from 2 s.
void seekOnTheNewClock(BuildState& build)
{
    if (!(build.is<ConversionRequest>() || build.is<PreviewRequest>()) || build.TrimStartArgs.isEmpty())
        return;
    const bool picturesStampedAnew = build.stampsPictureAnew();
    const bool soundStampedAnew =
        !build.video && build.job.SoundNeedsStamping && !build.job.EncodeAudioSplitChannels
        && std::ranges::any_of(build.job.EncodeAudioStreamsObjects, [&](const AudioObject& sound) {
               return sound.ExternalFile.isEmpty()
                      && !soundDestinationOf(build.job, sound, build.context.capabilities).encoder.copies();
           });
    if (picturesStampedAnew || soundStampedAnew) {
        build.TrimDurationArgs = std::exchange(build.TrimStartArgs, {}) + build.TrimDurationArgs;
        build.seeksOnTheOutputClock = true;
    }
}

/// Each source is read on the clock of its own picture and sound, where ffmpeg's is not that (`readOnOwnClock`): the
/// job's own, or the first of a join, where the line seeks in it or reads it from its start, and each title's of a
/// disc. A join's later sources are read so as they are added, and a copy of them joins each file's own timestamps.
void readSourcesOnOwnClocks(BuildState& build)
{
    if (build.is<ConcatMergeRequest>() || build.is<ImagesRequest>())
        return;
    const auto seekFrom = [&](const QStringList& seek) {
        return seek.isEmpty() || !build.clock.range ? std::nullopt : std::optional(build.clock.range->start);
    };
    if (!build.is<DvdRequest>()) {
        build.TrimStartArgs = readOnOwnClock(build.job, seekFrom(build.TrimStartArgs));
        return;
    }
    QStringList clocks;
    const std::vector<const batchObject*> sources = build.sourcesInOrder();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const bool cuts = i == 0 && !build.plan.firstSourceStart.isEmpty();
        // ffmpeg's seek in an Ogg from a later granule drops the first page of its sound and lands the rest up to a
        // page away from the moment, which its sound, stamped from its samples, then keeps: a title trimmed from 2 s
        // played its sound 0.9 s early, and one inside the first page had none. It is read from its start instead,
        // and its title cut on the output's clock.
        const bool seeksOnTheOutput = cuts && granuleClockBegins(*sources[i]) > 0 && build.clock.range;
        QStringList clock = readOnOwnClock(
            *sources[i], cuts && !seeksOnTheOutput ? seekFrom(build.plan.firstSourceStart) : std::nullopt);
        if (seeksOnTheOutput)
            build.plan.firstSourceEnd =
                QStringList{"-ss", seekText(build.clock.range->start)} + build.plan.firstSourceEnd;
        if (cuts)
            build.plan.firstSourceStart = std::exchange(clock, {});
        clocks << joinWords(clock);
    }
    if (std::ranges::any_of(clocks, [](const QString& clock) { return !clock.isEmpty(); }))
        build.plan.VOBSourceClocks = clocks;
}

/// A target chooses the codecs, their options and the container, and what the job chose of them would contradict it.
void giveWayToTarget(BuildState& build)
{
    build.AdvancedArgs.clear();
    for (const QString option : {"-f", "-vtag"})
        removeOption(build.ContainerArgs, option);
    for (const QString option : {"-bsf:v", "-movflags"})
        removeOption(build.GeneralArgs, option);
    // The discs' formats hold no soft subtitles of ours.
    if (!build.SubtitleArgs.isEmpty())
        build.SubtitleArgs = {"-sn"};
    std::erase_if(build.plan.ffmpegParts,
                  [](const FFmpegPart& part) { return part.kind == FFmpegPart::Kind::SubtitleEncoder; });
}

/// x264 keeps to a constant quantizer, and would leave a bitrate and its buffer unheeded with no more than a warning;
/// x265 does the opposite, and keeps to the bitrate without a word. Either way the quantizer asked for is the one
/// that the user typed, so the bitrate gives way.
void giveWayToConstantQuantizer(BuildState& build)
{
    const bool isX264 = build.videoEncoder == "libx264";
    if ((!isX264 && build.videoEncoder != "libx265") || !build.AdvancedArgs.contains("-qp"))
        return;
    for (const QString option : {"-b:v", "-minrate:v", "-maxrate:v", "-bufsize:v"})
        removeOption(build.VideoOptionArgs, option);
    build.plan.StatusVideoNotes << QString("A constant quantizer sets the quality: %1 keeps to it, and no bitrate is "
                                           "written.")
                                       .arg(isX264 ? "x264" : "x265");
}

/// The order matters: each builder may read what those before it have left in the state.
void runOptionBuilders(BuildState& build)
{
    const GeneralObject& general = build.job.EncodeGeneralObject;
    build.CustomDecodeArgs = customOptions(build, general.EncodeOption_Customdecodeoptions);
    build.CustomEncodeArgs = customOptions(build, general.EncodeOption_CustomEncodeoptions);
    build.InputArgs = {"-i", build.job.sourcePath};
    BuildTrimmingOptions(build);

    build.VideoOptionArgs = BuildVideoOptions(build);
    seekOnTheNewClock(build);
    build.AudioArgs = BuildAudioOptions(build);
    build.AdvancedArgs = BuildAdvancedOptions(build);
    giveWayToConstantQuantizer(build);
    if (build.is<PreviewRequest>())
        build.AdvancedArgs.removeOne("-copyts");
    build.MetadataArgs = BuildMetadataOptions(build.job);
    build.ContainerArgs = BuildContainerOptions(build);

    if (!build.is<ConcatMergeRequest>()) {
        build.SubtitleArgs = BuildSubtitleOptions(build);
        BuildAudioFilters(build);
    }
    // A copied subtitle asks for the source's tags, and that would win over discarding them.
    while (discardsSourceMetadata(build.job) && build.SubtitleArgs.contains("-map_metadata"))
        removeOption(build.SubtitleArgs, "-map_metadata");
    if (build.video && !build.is<ConcatMergeRequest>())
        BuildVideoFilters(build);
    if (build.video && !build.VideoIsCopied) {
        settleOutputFrame(build);
        keepH264LevelTrue(build);
    }

    build.GeneralArgs = BuildGeneralOptions(build);
    if (build.plan.kind != RunKind::Merge)
        build.StreamMapArgs = BuildStreamMapOptions(build);
    if (build.job.EncodeAudioSplitChannels && build.allowsExtraOutputs())
        addChannelOutputs(build);
    if (ownTargetOf(build.job))
        giveWayToTarget(build);
}

/// Whether an option of ffmpeg's may end an output before the part of the source that it reads.
bool limitsLength(const QString& option)
{
    static const QStringList limits{"-t",      "-to",      "-ss",      "-sseof",   "-fs",
                                    "-frames", "-vframes", "-aframes", "-shortest"};
    return limits.contains(option) || option.startsWith("-frames:") || option.startsWith("-t:");
}

/// Whether the output may rightly end before the part of the source that the job reads: the options of the user's
/// own that limit a length, and those of the job that end with the shortest stream or change the tempo.
bool mayEndEarly(const BuildState& build)
{
    return std::ranges::any_of(build.CustomDecodeArgs + build.CustomEncodeArgs, limitsLength)
           || build.job.EncodeGeneralObject.EncodeOption_FinishShortestStream || build.audioChain.changesTempo();
}

/// Whether an option of ffmpeg's only tags the file or tells ffmpeg how to speak, and changes nothing that it holds.
bool onlyTells(const QString& option)
{
    static const QStringList telling{"-y",        "-n", "-nostats", "-stats",        "-hide_banner", "-nostdin",
                                     "-loglevel", "-v", "-threads", "-map_metadata", "-map_chapters"};
    return telling.contains(option) || option == "-metadata" || option.startsWith("-metadata:");
}

/// The kinds of stream that the user's own options may loop, stretch or delay: an option named for the picture or the
/// sound may change that alone, one that only tags the file none, and any other any stream.
struct FreedKinds {
    bool video = false;
    bool audio = false;
};

FreedKinds freedByUsersOptions(const BuildState& build)
{
    static const QStringList ofPicture{"-vf", "-r", "-s", "-aspect", "-vcodec", "-vframes", "-vtag", "-pix_fmt", "-vn"};
    static const QStringList ofSound{"-af", "-ar", "-ac", "-aq", "-ab", "-acodec", "-aframes", "-atag", "-an"};
    FreedKinds freed;
    for (const QString& word : build.CustomDecodeArgs + build.CustomEncodeArgs) {
        // A value, as "title=x" or "-1", is no option of its own.
        if (!word.startsWith('-') || word.size() < 2 || word[1].isDigit() || onlyTells(word))
            continue;
        const QString name = word.section(':', 0, 0);
        const QString kind = word.section(':', 1, 1);
        const bool isPicture = ofPicture.contains(name) || kind.startsWith('v');
        const bool isSound = ofSound.contains(name) || kind.startsWith('a');
        freed.video = freed.video || !isSound;
        freed.audio = freed.audio || !isPicture;
    }
    return freed;
}

/// The packets at the end of an encoder's stream that ffmpeg counts as muxed, but that hold nothing but the stream's
/// header, which the muxer writes back into the file's: FLAC's last packet carries its header with the stream's
/// length and checksum. Every other encoder of the menus writes each packet that ffmpeg counts.
int headerPacketsOf(const QString& encoder)
{
    return encoder == "flac" ? 1 : 0;
}

/// The streams of the output in their order, as the builder described them.
std::vector<PromisedStream> promisedStreams(const BuildState& build)
{
    using enum PromisedStream::Kind;
    std::vector<PromisedStream> streams;
    const OutputClock& clock = build.clock;
    const double start = clock.copiesTimestamps ? clock.sourceStart : 0;
    if (build.video && !build.VideoIsCopied) {
        // Frames that keep their timing come at the rate that the filters give them; a rate in the graph gives each
        // frame a time of its own, and ffmpeg counts none that it repeats or drops for it.
        const bool rateInGraph = clock.ratesInGraph() || clock.resamplesByTime;
        const double averageRate = rateInGraph ? 0 : clock.averageFrameRate * clock.filterRateFactor;
        const bool countsRepeats = !rateInGraph && clock.decodingRate <= 0;
        streams.push_back({.kind = Video,
                           .rate = clock.frameRate,
                           .averageRate = averageRate,
                           .framesPerSourceFrame = countsRepeats ? clock.filterFrameFactor : 0,
                           .start = start,
                           .padded = build.videoGraph.pads(),
                           // A picture read at a forced rate lasts as many frames as the source has, at that rate.
                           .mayRunLonger = clock.decodingRate > 0});
    } else if (build.video) {
        streams.push_back({.kind = Video, .copied = true, .start = start});
    }
    const int soundBlock = soundBlockSamplesOf(outputMuxerOf(build));
    for (const OutputAudioStream& sound : build.audioStreams) {
        streams.push_back({.kind = Audio,
                           .copied = sound.copied,
                           .fromSource = sound.fromSource,
                           .rate = sound.copied ? 0 : static_cast<double>(sound.sampleRate),
                           .start = start,
                           .padded = !sound.copied && build.audioChain.pads(),
                           .endsWithPicture = build.writesDv(),
                           .samplesInPacket = soundBlock,
                           .headerPackets = headerPacketsOf(sound.encoder),
                           // A sound of another file may be longer and begin later; a slower tempo stretches it.
                           .mayRunLonger = !sound.fromSource || build.audioChain.changesTempo(),
                           .latestStart = sound.delay,
                           .playsInOrder = sound.playsInOrder});
    }
    const FreedKinds freed = freedByUsersOptions(build);
    for (PromisedStream& stream : streams) {
        if (stream.kind == Video ? freed.video : freed.audio) {
            stream.mayRunLonger = true;
            stream.mayBeginLate = true;
        }
    }
    return streams;
}

/// The length that a conversion asks for is that of the source's picture and sound by its own index, where that was
/// counted, or else the source's as its container claims it. A container's length is that of its longest stream, and
/// a subtitle's last cue may begin long after the picture has ended, so the claim holds for the streams that the job
/// writes only where the source holds no subtitles. A merge asks for the sum of its sources' lengths, so that one that
/// loses a source half-way is not done.
std::optional<OutputPromise> promiseOf(const BuildState& build)
{
    if (build.is<PreviewRequest>() || build.is<DvdRequest>())
        return std::nullopt;

    OutputPromise promise{.streams = promisedStreams(build)};
    if (build.plan.kind != RunKind::Conversion && build.plan.kind != RunKind::Merge)
        return promise;
    promise.sourceCounted = build.is<ConversionRequest>() && build.job.StreamsSeconds > 0;
    // Nor does the claim of a source whose frames are stamped anew: it is the time of its last frame, which may have
    // jumped ahead or stepped back.
    const bool claimHolds =
        build.plan.kind == RunKind::Merge
        || ((build.job.SubtitlesStreams.isEmpty() && !stampsFramesAnew(build.job)) || promise.sourceCounted);
    promise.seconds = claimHolds ? build.plan.expectedSeconds : 0;
    if (build.clock.range && build.is<ConversionRequest>()) {
        promise.trimSeconds = build.clock.range->length;
        if (build.seeksOnTheOutputClock)
            promise.trimStartInCount = build.clock.range->start;
    }
    // A merge's first job cuts its own source.
    if (build.clock.range)
        promise.beginsInSource = build.clock.range->start;
    promise.readsSourceWith =
        readOnOwnClock(build.job, promise.beginsInSource > 0 ? std::optional(promise.beginsInSource) : std::nullopt);
    promise.mayEndEarly = mayEndEarly(build);
    promise.readsWholeSource = build.plan.kind == RunKind::Conversion && !build.clock.range && !promise.mayEndEarly;
    promise.joinsSources = build.plan.kind == RunKind::Merge && !promise.mayEndEarly;
    // A join begins at 0, whatever clock its sources begin on, and the index's length counts from where the clock
    // begins already.
    promise.sourceStart =
        build.plan.kind == RunKind::Merge || promise.sourceCounted ? 0 : std::max(build.clock.sourceStart, 0.0);
    promise.sourceIsTimed = build.plan.kind != RunKind::Conversion || secondsOf(build.job.PlayTime) > 0;
    // A rate forced on the source is the one that ffmpeg reports of it.
    if (build.is<ConversionRequest>() && build.clock.decodingRate <= 0)
        promise.sourcePictureRate = build.job.VideoCountedFPS;
    const auto leavesOutOf = [&](const batchObject& source) {
        const bool hasPicture = !source.VideoStreams.isEmpty() && !isCoverPicture(source.VideoStreams);
        return (hasPicture && !promise.promises(PromisedStream::Kind::Video))
               || (!source.AudioStreams.isEmpty() && !promise.promises(PromisedStream::Kind::Audio));
    };
    // What a file that was cut short claims is the length of each of its streams that the job reads: none of them is
    // whole. A job that reads none, as the sound of another file alone, claims nothing of it.
    const bool readsCutSource = build.job.IsCutShort
                                && (promise.promises(PromisedStream::Kind::Video)
                                    || std::ranges::any_of(build.audioStreams, &OutputAudioStream::fromSource));
    // A sound of another file in place of all of the source's leaves the source's sound out too.
    const bool replacesSound = build.plan.kind == RunKind::Conversion && !build.job.AudioStreams.isEmpty()
                               && !build.audioStreams.empty()
                               && std::ranges::none_of(build.audioStreams, &OutputAudioStream::fromSource);
    promise.claimMayBeLeftOut = (leavesOutOf(build.job) || replacesSound) && !readsCutSource;
    promise.sourceStepsBack = build.job.SoundStepsBack;
    promise.sourceMayStepBack = build.job.SoundNeedsStamping;
    if (promise.readsWholeSource && readsCutSource)
        promise.cutSourceSeconds = ownSecondsOf(build.job, build.context.capabilities.majorVersion);
    if (promise.readsWholeSource && promise.sourceCounted)
        promise.sourceStreams = build.job.IndexedStreams;
    promise.sourceIndexTimesDecoding = build.job.InputFormat.split(',').contains("avi");
    const std::vector<const batchObject*> sources = build.sourcesInOrder();
    for (std::size_t i = 0; promise.joinsSources && i < build.mergeSegments.size() && i < sources.size(); ++i) {
        const MergeSegment& segment = build.mergeSegments[i];
        promise.parts.push_back({.name = QFileInfo(sources[i]->sourcePath).fileName(),
                                 .input = segment.input,
                                 .seconds = segment.seconds,
                                 .claimMayBeLeftOut = leavesOutOf(*sources[i])});
        // The sum of the sources' lengths is then a claim of the same kind; and a source whose length is not known, as
        // a raw stream, makes the join longer than that sum.
        promise.claimMayBeLeftOut = promise.claimMayBeLeftOut || promise.parts.back().claimMayBeLeftOut;
        // A source of unknown length, as a raw stream, may make each stream of the join longer than that sum.
        if (segment.seconds <= 0) {
            for (PromisedStream& stream : promise.streams)
                stream.mayRunLonger = true;
        }
    }
    return promise;
}

/// Each source of a disc is converted into a VOB file of its own by one line, which writes the standard's constant
/// rate: each file is held to its own source's length, counted at that rate.
std::vector<OutputPromise> titlePromisesOf(const BuildState& build)
{
    std::vector<PromisedStream> streams = promisedStreams(build);
    for (PromisedStream& stream : streams)
        stream.averageRate = 0;
    const std::vector<const batchObject*> sources = build.sourcesInOrder();
    std::vector<OutputPromise> promises;
    const bool endsEarly = mayEndEarly(build);
    for (std::size_t i = 0; i < build.plan.VOBSeconds.size() && i < sources.size(); ++i) {
        const double begins = i == 0 && build.clock.range ? build.clock.range->start : 0;
        promises.push_back(
            {.streams = streams,
             .seconds = build.plan.VOBSeconds[i],
             .mayEndEarly = endsEarly,
             .readsWholeSource = (i > 0 || !build.clock.range) && !endsEarly,
             .sourceIsTimed = secondsOf(sources[i]->PlayTime) > 0,
             .beginsInSource = begins,
             .readsSourceWith = readOnOwnClock(*sources[i], begins > 0 ? std::optional(begins) : std::nullopt)});
    }
    return promises;
}

/// The system hands a program no argument of 128 KiB or more ("Argument list too long"), and a text drawn on the
/// picture is one with its filter: such a line would not even start.
void refuseOverlongArguments(BuildState& build)
{
    constexpr qsizetype longestArgument = 128 * 1024 - 1;
    for (const QString* line : {&build.plan.encode_FFmpegCommandLinePass1, &build.plan.encode_FFmpegCommandLinePass3,
                                &build.plan.encode_FFmpegCommandLine}) {
        const QStringList words = splitWords(*line);
        const bool overlong =
            std::ranges::any_of(words, [](const QString& word) { return word.toUtf8().size() > longestArgument; });
        if (!overlong)
            continue;
        const auto drawn = std::ranges::find_if(build.job.EncodeFilterObjects, [](const FilterObject& filter) {
            return kindOf(filter) == FilterKind::DrawText && filter.DrawTextText.toUtf8().size() > longestArgument / 2;
        });
        if (drawn != build.job.EncodeFilterObjects.end())
            build.refuse(
                QString("The text of Draw Text holds %1 characters, too many for the system to hand to ffmpeg.")
                    .arg(drawn->DrawTextText.size()),
                "Shorten the text: the system takes no argument of 128 KiB or more.");
        else
            build.refuse("A word of the line is too long for the system to hand to ffmpeg.",
                         "Shorten the longest text of the job.");
        return;
    }
}

} // namespace

RunPlan BuildCommandLine(const batchObject& job, const BuildContext& context, const BuildRequest& request)
{
    BuildState build(job, context, request);
    planFiles(build);
    build.plan.expectedSeconds = expectedSeconds(build);
    if (!build.is<ConcatMergeRequest>())
        refuseUntakenValues(build);
    runOptionBuilders(build);
    if (!build.is<ConcatMergeRequest>()) {
        refuseSoundAfterTheEnd(build, mayEndEarly(build));
        refuseContradictions(build);
    }

    if (build.is<ConcatMergeRequest>())
        mergeByCopying(build);
    else if (build.is<ComplexFilterMergeRequest>())
        mergeByEncoding(build);
    else if (const auto* images = std::get_if<ImagesRequest>(&request))
        readImageSequence(build, *images);

    if (!build.plan.refusal) {
        readSourcesOnOwnClocks(build);
        planScans(build);
        storeLines(build);
        refuseOverlongArguments(build);
        refuseWhatFFmpegLacks(build);
        build.plan.promise = promiseOf(build);
        if (build.is<DvdRequest>())
            build.plan.VOBPromises = titlePromisesOf(build);
    }
    if (build.plan.refusal) {
        // The pages ask whether their size reaches the picture, and which bitrates the sound takes, of a job that is
        // refused for something else too.
        RunPlan refused{.kind = build.plan.kind, .refusal = build.plan.refusal};
        refused.chosenSizeUnused = build.plan.chosenSizeUnused;
        refused.writtenSounds = build.plan.writtenSounds;
        return refused;
    }
    return std::move(build.plan);
}

namespace {

/// The options of a line that decide what its output holds: not those that only tag the file or tell ffmpeg how to
/// speak.
std::vector<LineOption> decidingOptions(std::vector<LineOption> options)
{
    std::erase_if(options, [](const LineOption& option) { return onlyTells(option.name); });
    return options;
}

/// What the job's output is held to where the user has edited the options that write it. An edit that changes nothing
/// of what the file holds, as a title, keeps the built line's promise. One that adds or changes other options is held
/// as the builder holds options of the user's own: a limit of a length may end it early, and any of them may make it
/// longer. One that chooses other streams, inputs or codecs, or a format, promises nothing but a readable file that
/// holds what ffmpeg wrote, as only the line itself knows what it holds.
OutputPromise promiseOfEdit(OutputPromise promise, const std::vector<LineOption>& built,
                            const std::vector<LineOption>& edited)
{
    const std::vector<LineOption> before = decidingOptions(built);
    const std::vector<LineOption> after = decidingOptions(edited);
    std::vector<LineOption> changed;
    for (const auto& [from, to] : {std::pair{&before, &after}, std::pair{&after, &before}}) {
        std::vector<LineOption> left = *to;
        for (const LineOption& option : *from) {
            if (const auto same = std::ranges::find(left, option); same != left.end())
                left.erase(same);
            else
                changed.push_back(option);
        }
    }
    if (changed.empty())
        return promise;

    const auto nameOf = [](const LineOption& option) { return option.name.section(':', 0, 0); };
    static const QStringList choosingStreams =
        QString(
            "-i -map -an -vn -sn -dn -c -codec -acodec -vcodec -scodec -f -filter_complex -lavfi -stream_loop -target")
            .split(' ');
    if (std::ranges::any_of(changed,
                            [&](const LineOption& option) { return choosingStreams.contains(nameOf(option)); }))
        return OutputPromise{};
    if (std::ranges::any_of(changed, [](const LineOption& option) { return limitsLength(option.name); })) {
        promise.mayEndEarly = true;
        promise.readsWholeSource = false;
        promise.joinsSources = false;
    }
    promise.freeEveryStream();
    return promise;
}

} // namespace

QStringList encodersChosenBy(const JobSettings& job, const FFmpegCapabilities& capabilities)
{
    QStringList names{videoEncoderOf(job)};
    for (const AudioObject& audio : job.EncodeAudioStreamsObjects)
        names << soundDestinationOf(job, audio, capabilities).encoder.name;
    names.removeAll(QString());
    names.removeAll("copy");
    names.removeDuplicates();
    return names;
}

void takeEditedLine(RunPlan& plan, const QString& line)
{
    const std::vector<LineFile> built = filesOf(argumentsOf(plan.encode_FFmpegCommandLine, plan));
    const auto builtOutput = std::ranges::find(built, plan.outputFile, &LineFile::name);
    const std::vector<LineOption> builtOptions =
        builtOutput == built.end() ? std::vector<LineOption>() : builtOutput->options;
    const auto judgeEdit = [&](const QString& output) {
        const std::vector<LineFile> edited = filesOf(argumentsOf(line, plan));
        const auto editedOutput = std::ranges::find(edited, output, &LineFile::name);
        // ffmpeg tells its counts of the line's first file, which they are held to.
        const bool bothFirst =
            !edited.empty() && editedOutput == edited.begin() && !built.empty() && builtOutput == built.begin();
        if (plan.promise && bothFirst)
            plan.promise = promiseOfEdit(*plan.promise, builtOptions, editedOutput->options);
        else if (plan.promise)
            plan.promise = OutputPromise{};
    };
    plan.encode_FFmpegCommandLine = line;
    plan.VOBPromises.clear();
    // The line of a disc is run once for each source, and the run adds the file that each writes.
    if (plan.kind != RunKind::Conversion && plan.kind != RunKind::Merge && plan.kind != RunKind::ImagesToMovie) {
        if (plan.promise)
            plan.promise = OutputPromise{};
        return;
    }

    const QStringList outputs = outputsOf(argumentsOf(line, plan));
    // A file of the job's own that the line no longer names is not asked for.
    plan.extraOutputs.removeIf([&](const QString& file) { return !outputs.contains(file); });
    if (outputs.contains(plan.outputFile)) {
        judgeEdit(plan.outputFile);
        return;
    }
    // The built line names the main output first, so the first that the job does not know takes its place; without
    // such a one, the first of the job's own that is left.
    const auto users =
        std::ranges::find_if(outputs, [&](const QString& output) { return !plan.extraOutputs.contains(output); });
    if (users == outputs.end()) {
        if (plan.promise)
            plan.promise = OutputPromise{};
        if (!plan.extraOutputs.isEmpty())
            plan.jobOutputFile = plan.outputFile = plan.extraOutputs.takeFirst();
        return;
    }
    // Standard output, a pipe, a protocol's address or a device holds nothing that can be read back.
    static const QRegularExpression protocol("^[A-Za-z][A-Za-z0-9_+.-]*:");
    const QString path = users->startsWith("file:") ? users->sliced(5) : *users;
    const QFileInfo file(path);
    if (path == "-" || (path == *users && protocol.match(path).hasMatch()) || (file.exists() && !file.isFile())) {
        plan.promise.reset();
        return;
    }
    judgeEdit(*users);
    plan.jobOutputFile = plan.outputFile = file.absoluteFilePath();
    plan.outputIsUsers = true;
}

void adoptPlan(batchObject& job, RunPlan plan)
{
    job.outputFile = plan.jobOutputFile;
    if (plan.kind == RunKind::Preview)
        job.outputPreviewFile = plan.outputFile;
    job.StatusVideoText = plan.StatusVideoText;
    job.StatusVideoNotes = plan.StatusVideoNotes;
    job.StatusAudioText = plan.StatusAudioText;
    job.StatusAudioNotes = plan.StatusAudioNotes;
    job.StatusSubtitlesText = plan.StatusSubtitlesText;
    job.StatusFilterText = plan.StatusFilterText;
    job.StatusOutputFileText = plan.outputFile;
    job.plan = std::move(plan);
}

} // namespace tovicut
