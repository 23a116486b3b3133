#include "commandline/jobs/merge_job.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/time_text.h"
#include "catalog/format_limits.h"
#include "commandline/state/output_clock.h"
#include "commandline/state/output_muxer.h"
#include "commandline/streams/audio_source.h"
#include "commandline/streams/channel_layouts.h"
#include "commandline/streams/format_fit.h"
#include "commandline/streams/video_options.h"
#include "media/ffmpeg_check.h"
#include "media/stream_line.h"
#include "platform/files.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

#include <utility>

namespace tovicut {
namespace {

void refuseMerge(BuildState& build, const QString& explanation)
{
    build.refuse("The files cannot be merged.", explanation);
}

QString nameOf(const QString& path)
{
    return '"' + QFileInfo(path).fileName() + '"';
}

/// The length of a file of the MOV family as its own index counts it, where that only refines what its header states:
/// the header states it in whole milliseconds, rounded up, and ffmpeg begins the next file of a join there. At 29.97
/// frames a second each later file of a copy would begin up to a millisecond late, a hole in the picture. A file whose
/// clock begins late, or whose header tells another length, is left to ffmpeg.
std::optional<double> countedLengthOf(const batchObject& job)
{
    constexpr double statedPrecision = 0.011;
    const bool statesMilliseconds = job.InputFormat.split(',').contains("mov");
    const bool beginsAtZero = std::abs(leadingNumber(job.StartTime)) < 1e-6;
    if (!statesMilliseconds || !beginsAtZero || job.StreamsSeconds <= 0
        || std::abs(job.StreamsSeconds - secondsOf(job.PlayTime)) > statedPrecision)
        return std::nullopt;
    return job.StreamsSeconds;
}

QByteArray concatList(BuildState& build)
{
    std::vector<const batchObject*> jobs{&build.job};
    for (const JobPtr& other : build.context.BatchList) {
        if (other.get() != &build.job)
            jobs.push_back(other.get());
    }
    QByteArray list;
    for (const batchObject* job : jobs) {
        const QString& path = job->sourcePath;
        // The list has no way to escape a line break: what follows one would be read as a directive.
        if (path.contains('\n') || path.contains('\r'))
            refuseMerge(build, "The path of " + nameOf(path) + " holds a line break. Rename it and try again.");
        // ffmpeg would stop at a missing file and still report success.
        if (!QFileInfo(path).isFile())
            refuseMerge(build, nameOf(path) + " could not be found.");
        list += "file '" + QFile::encodeName(path).replace("'", R"('\'')") + "'\r\n";
        if (const std::optional<double> length = countedLengthOf(*job))
            list += "duration " + QByteArray::number(*length, 'f', 6) + "\r\n";
    }
    return list;
}

QString lacksVideo(const batchObject& job)
{
    return nameOf(job.sourcePath) + " has no video stream, but the first file has one.";
}

QString lacksSound(const batchObject& job)
{
    return nameOf(job.sourcePath) + " has no audio stream, and its length is not known.";
}

/// The stream with that id in its own file, once the file is input number `input`.
QString inInput(int input, const QString& streamId)
{
    return QString::number(input) + ':' + streamId.section(':', 1);
}

/// The sound that a later source gives the join, as the first job's record takes it: its stream, and what its decoder
/// needs to be told of its layout.
AudioSource laterSound(const batchObject& job)
{
    const std::vector<AudioObject>& records = job.EncodeAudioStreamsObjects;
    return audioSourceOf(job, {.streamID = records.empty() ? 0 : records.front().streamID});
}

/// "6c" as the usual layout of six channels, whose names the notes can tell.
QString namedLayout(const QString& layout)
{
    const int count = channelCountOfLayout(layout);
    return layout.endsWith('c') && count > 0 && count <= 8 ? usualLayoutOf(count) : layout;
}

/// The first file's layout governs the join. Each later clip is brought into it on its own, by our own downmix where
/// the resampler would lose a channel or put two into the same speakers; the notes say where each of its channels went.
QString fitLaterSound(BuildState& build, const batchObject& job, const AudioSource& sound)
{
    const OutputAudioStream& output = build.audioStreams.front();
    const QString own = layoutOf(sound);
    if (output.copied || output.layout.isEmpty() || own.isEmpty())
        return sound.reordering;
    const QString target = namedLayout(output.layout);
    const Downmix mix = downmixOf(own, target, channelCountOfLayout(target), output.wholeLfe);
    if (own != target && channelCountOfLayout(own) > 0) {
        const auto shown = [](const QString& layout) {
            const int count = channelCountOfLayout(layout);
            return speakersOf(layout).isEmpty() && count > 2 ? QString("%1 channels").arg(count) : layout;
        };
        QString note = QString("%1 of %2 becomes %3, the first file's layout")
                           .arg(shown(own), nameOf(job.sourcePath), shown(target));
        if (!mix.moves.isEmpty())
            note += ": " + mix.moves.join(", ");
        build.plan.StatusAudioNotes << note + '.';
        if (const QString lowered = loweringOf(mix); !lowered.isEmpty())
            build.plan.StatusAudioNotes << lowered + '.';
    }
    QStringList filters{sound.reordering, mix.filter};
    filters.removeAll(QString());
    return filters.join(',');
}

/// "dvvideo" of "DVVIDEO (...)": the codec's own name, which is its encoder's too.
QString codecNameOf(const QString& codec)
{
    return codec.section(' ', 0, 0).section('(', 0, 0).trimmed().toLower();
}

/// ffmpeg reads the AAC of an AVI file with several packets to one timestamp, so that a join that goes by its
/// timestamps sets the next file's sound in late: its samples tell where each lies, as of a sound that steps back.
bool joinsSoundBySamples(const batchObject& job)
{
    return job.SoundNeedsStamping
           || (job.InputFormat.split(',').contains("avi") && codecNameOf(job.AudioCodec) == "aac"
               && !job.AudioStreams.isEmpty());
}

/// An AVI file holds no timestamps: each picture has its place in the file's order, from its start. ffmpeg stamps the
/// pictures of one with B-frames by their order of decoding, two or more frames late, and a join by those timestamps
/// would show each file's picture late beside its sound.
bool picturesBeginWithFile(const batchObject& job)
{
    return job.InputFormat.split(',').contains("avi");
}

MergeSegment addLaterSegment(BuildState& build, const batchObject& job, const MergeSegment& first)
{
    const AudioSource sound = first.audio.isEmpty() ? AudioSource() : laterSound(job);
    const int input = build.addInput(job.sourcePath, readOnOwnClock(job, std::nullopt)
                                                         + layoutNamingOptions(sound, sound.streamId.section(':', 1)));
    MergeSegment segment{.seconds = ownSecondsOf(job, build.context.capabilities.majorVersion),
                         .input = input,
                         .restampsSound = joinsSoundBySamples(job),
                         .picturesFromStart = picturesBeginWithFile(job)};
    if (const QString unjoinable = unjoinableBecause(build.job, job); !unjoinable.isEmpty())
        refuseMerge(build, unjoinable);
    if (!first.video.isEmpty()) {
        const QString streamId = ParseStreamId(job.VideoStreams);
        if (streamId.isEmpty())
            refuseMerge(build, lacksVideo(job));
        segment.video = inInput(input, streamId);
    }
    if (!first.audio.isEmpty()) {
        const QString& streamId = sound.streamId;
        // A clip without sound is joined with silence, which needs to know how long the clip is.
        if (streamId.isEmpty() && segment.seconds <= 0)
            refuseMerge(build, lacksSound(job));
        if (!streamId.isEmpty()) {
            segment.audio = inInput(input, streamId);
            segment.soundFilter = fitLaterSound(build, job, sound);
        }
    }
    return segment;
}

QString label(const QString& name)
{
    return name.isEmpty() ? QString() : '[' + name + ']';
}

/// Brings each source's picture into one frame, in its own shape, at one rate and in the written pixel format. Where
/// the job has filters, that is the first source's frame, in which the user set them, at the rate that they take;
/// the joined picture then runs through them. Otherwise it is the output's frame, so that each picture is scaled once.
QString frameFitting(const BuildState& build)
{
    const bool filtersJoined = !build.actingVideoFilters.empty();
    const OutputFrame frame = filtersJoined ? sourceFrameOf(build.job) : build.frame;
    if (!frame.isKnown())
        return {};
    QString filters = fitEachPictureInto(frame.size(), frame.sar());
    if (const double rate = build.clock.frameRate / build.clock.filterRateFactor; rate > 0)
        filters += ",fps=" + frameRateText(rate);
    return filters + ",format=" + (build.pixelFormat.isEmpty() ? QString("yuv420p") : build.pixelFormat);
}

/// "trim=duration=1.95,": the first job's trimming ends its own source. The source is read from the trimming's start,
/// or, where the graph cuts it, is cut here from that start on and begins at 0: "trim=start=2:duration=4,setpts=...".
QString firstSourceEnd(const BuildState& build, const MergeSegment& segment, std::size_t index, const char* filter)
{
    if (index != 0 || !build.clock.range)
        return {};
    const QString length = numberText(build.clock.range->length);
    if (!segment.cutInGraph)
        return QString("%1=duration=%2,").arg(filter, length);
    const bool isSound = QString(filter) == "atrim";
    return QString("%1=start=%2:duration=%3,%4=PTS-STARTPTS,")
        .arg(filter, numberText(build.clock.range->start), length, isSound ? "asetpts" : "setpts");
}

/// The seek that begins the first source's trim cuts between two of its frames, and the first frame that it keeps
/// begins up to a frame after the cut: the output's constant rate filled the slot before it with a copy, so that a clip
/// trimmed from 0.5 to 2.0 s at 25 fps was 39 frames, 1.56 s. That frame is moved to the cut; a picture that begins
/// later than a frame after it keeps its place.
QString firstFrameAtTheCut(const BuildState& build, const MergeSegment& segment, std::size_t index)
{
    if (index != 0 || !build.clock.range || build.clock.range->start <= 0 || segment.cutInGraph)
        return {};
    return R"(setpts=PTS-if(lt(STARTPTS*TB*FRAME_RATE\,1)\,STARTPTS\,0),)";
}

/// The output's sample rate and channel layout: the job's, or else those of the first source's sound. What is not
/// known, as of a sound from a file of its own, is left to ffmpeg, which gives all sources the same.
struct SoundFormat {
    QString rate;   ///< "48000"
    QString layout; ///< "stereo", or "6c" for six channels in their usual order
};

SoundFormat soundFormatOf(const BuildState& build)
{
    const OutputAudioStream& stream = build.audioStreams.front();
    return {.rate = stream.sampleRate > 0 ? QString::number(stream.sampleRate) : QString(), .layout = stream.layout};
}

/// "aresample=48000:first_pts=0:lfe_mix_level=1:rematrix_maxval=1000,aformat=sample_rates=48000:channel_layouts=stereo"
QString soundFitting(const SoundFormat& sound)
{
    QStringList format;
    if (!sound.rate.isEmpty())
        format << "sample_rates=" + sound.rate;
    if (!sound.layout.isEmpty())
        format << "channel_layouts=" + sound.layout;
    // The resampler brings each clip into the output's layout, and would drop an LFE that the layout has no place
    // for, and lower every channel that it folds into whole numbers: "-lfe_mix_level" is the encoder's, and does not
    // reach the resamplers of a filter graph.
    const QString resampling = "aresample=" + (sound.rate.isEmpty() ? QString() : sound.rate + ':')
                               + "first_pts=0:lfe_mix_level=1:" + keptLevels;
    return format.isEmpty() ? resampling : resampling + ",aformat=" + format.join(':');
}

/// "anullsrc=r=48000:cl=stereo,atrim=duration=2"
QString silence(const SoundFormat& sound, double seconds)
{
    QStringList options;
    if (!sound.rate.isEmpty())
        options << "r=" + sound.rate;
    if (!sound.layout.isEmpty())
        options << "cl=" + sound.layout;
    return "anullsrc" + (options.isEmpty() ? QString() : '=' + options.join(':'))
           + ",atrim=duration=" + numberText(seconds);
}

/// "90k" of "..., 25 fps, 25 tbr, 90k tbn": what the stream's timestamps count in.
QString timeBaseOf(const batchObject& job)
{
    static const QRegularExpression timeBase(R"((\S+) tbn\b)");
    return timeBase.match(linesOf(job.VideoStreams).value(0)).captured(1);
}

/// The concat demuxer takes each file's packets as its container stores them: the families of ISO files store the
/// same, others each their own.
QString containerFamilyOf(const batchObject& job)
{
    const QString extension = QFileInfo(job.sourcePath).suffix().toLower();
    static const QStringList isoFiles{"mp4", "m4v", "mov", "3gp", "m4a"};
    return isoFiles.contains(extension) ? QString("mp4") : extension;
}

/// A photograph or a picture of a file of its own, which ffmpeg reads through an image demuxer, without a clock.
bool isStillPicture(const batchObject& source)
{
    const QString format = source.InputFormat.section(',', 0, 0).trimmed();
    return source.AudioStreams.isEmpty() && !source.VideoStreams.isEmpty()
           && (format == "image2" || format.endsWith("_pipe"));
}

/// A stream of a source as a copy takes it: its codec as ffmpeg names it, and for a sound its rate and channels.
struct CopiedStream {
    QString codec; ///< "h264", "pcm_s16le"
    const char* kind;
    int sampleRate = 0;
    int channels = 0;
};

std::vector<CopiedStream> copiedStreamsOf(const batchObject& job)
{
    std::vector<CopiedStream> streams;
    if (!job.VideoStreams.isEmpty())
        streams.push_back({codecNameOf(job.VideoCodec), "video"});
    for (const QString& line : linesOf(job.AudioStreams)) {
        const QStringList fields = streamFieldsOf(line);
        const QString rate = fields.filter(QRegularExpression(R"(^\d+ Hz$)")).value(0);
        streams.push_back({codecNameOf(fields.value(0)), "audio", leadingInt(rate),
                           channelsOfLayout(fields.value(rate.isEmpty() ? 1 : 2))});
    }
    return streams;
}

/// Why the muxer does not take a copy of the stream of that source, as measured of each codec and, for a picture, of
/// the kind of file that holds it: it takes nothing of it, writes what does not read back, or takes the codec at other
/// rates or numbers of channels alone. A codec whose copies were not measured is held to its encoder's rows.
std::optional<QString> copyRefusedBecause(const batchObject& first, const batchObject& source, const QString& muxer,
                                          const CopiedStream& stream, int version)
{
    if (stream.codec.isEmpty())
        return std::nullopt;
    const std::optional<catalog::MuxerRefusal> refusal =
        copyRefusalOf(first, source, muxer, stream.codec, QString(stream.kind), version);
    const QString text =
        QString("%1 files cannot hold %2 %3").arg(first.EncodeContainer, stream.codec.toUpper(), QString(stream.kind));
    const QString suffix = refusal && refusal->heldFrom > 0 ? " with this FFmpeg." : ".";
    const QString sourceFormat = source.InputFormat.section(',', 0, 0).trimmed();
    // The sources are files of that kind that hold the sound: what fails is ffmpeg's copy of it, which stamps AVI's AAC
    // with times that a player ends on long before the sound does.
    if (refusal && sourceFormat == muxer && QString(stream.kind) == "audio")
        return QString("FFmpeg's %1 copy mis-stamps %2 audio").arg(first.EncodeContainer, stream.codec.toUpper())
               + suffix;
    // A raw stream carries no times of its own, which some containers need, though they hold its codec from a file.
    const bool rawStream = sourceFormat == stream.codec;
    if (refusal && rawStream && !catalog::copyRefusal(muxer, stream.codec, QString(), {}, version))
        return QString("%1 files cannot hold a copy of a raw %2 stream")
                   .arg(first.EncodeContainer, stream.codec.toUpper())
               + suffix;
    if (refusal)
        return text + suffix;
    if (QString(stream.kind) != "audio")
        return std::nullopt;
    if (const auto rates = catalog::measuredSampleRates(muxer, stream.codec, version);
        rates && stream.sampleRate > 0 && !rates->contains(stream.sampleRate))
        return text + QString(" at %1 Hz.").arg(stream.sampleRate);
    if (const auto counts = catalog::measuredChannelCounts(muxer, stream.codec, version);
        counts && stream.channels > 0 && !counts->contains(stream.channels))
        return text + QString(" of %1 channels.").arg(stream.channels);
    return std::nullopt;
}

} // namespace

QStringList copyCannotJoinBecause(std::span<const JobPtr> sources, int version)
{
    if (sources.empty())
        return {};
    const batchObject& first = *sources.front();
    QStringList reasons;
    const auto alike = [&](QString (*valueOf)(const batchObject&), bool picturesOnly) {
        return std::ranges::all_of(sources, [&](const JobPtr& job) {
            return (picturesOnly && job->VideoStreams.isEmpty()) || valueOf(*job) == valueOf(first);
        });
    };
    // A later file whose timestamps count in other units plays at the speed of the first one's.
    if (!alike(timeBaseOf, true))
        reasons << "Different Time Bases Found.";
    if (!alike(containerFamilyOf, false))
        reasons << "Different Containers Found.";
    // A copy keeps each file's timestamps, and ffmpeg pushes those of a sound that steps back on past the one before:
    // the join runs far too long, as two camera Oggs joined for 27 hours.
    for (const JobPtr& job : sources) {
        const QString stepsBack = "The sound of " + nameOf(job->sourcePath) + " steps back in time.";
        if (job->SoundStepsBack && !reasons.contains(stepsBack))
            reasons << stepsBack;
        // Its first page of sound is stamped from 0, and the rest from where its granules begin.
        const QString firstPage = QString("The first page of the sound of %1 is stamped %2 s before the rest of it.")
                                      .arg(nameOf(job->sourcePath), numberText(std::round(granuleClockBegins(*job))));
        if (granuleClockBegins(*job) > 0 && !reasons.contains(firstPage))
            reasons << firstPage;
    }

    // ffmpeg 5 takes the late start of an MP4's edit list into the join's clock, and leaves a hole that long before the
    // file after it: two clips of 1.5 s that begin at 1.5 s were joined into 4.5 s. The last file is followed by none.
    constexpr double lateStart = 0.1;
    if (version > 0 && version < 7) {
        for (const JobPtr& job : sources.first(sources.size() - 1)) {
            const QString late =
                QString("The clock of %1 begins at %2 s, which this FFmpeg joins with a gap.")
                    .arg(nameOf(job->sourcePath), numberText(std::round(leadingNumber(job->StartTime) * 100) / 100));
            if (containerFamilyOf(*job) == "mp4" && leadingNumber(job->StartTime) > lateStart
                && !reasons.contains(late))
                reasons << late;
        }
    }

    // A copy keeps every sound track of the first file, and joins each with the track of its number in the next.
    const auto tracksOf = [](const JobPtr& job) {
        QStringList tracks;
        for (const CopiedStream& stream : copiedStreamsOf(*job)) {
            if (QString(stream.kind) == "audio")
                tracks << QString("%1 %2 %3").arg(stream.codec).arg(stream.sampleRate).arg(stream.channels);
        }
        return tracks;
    };
    std::vector<QStringList> tracks;
    for (const JobPtr& job : sources) {
        if (!job->AudioStreams.isEmpty())
            tracks.push_back(tracksOf(job));
    }
    const auto allLike = [&](auto valueOf) {
        return std::ranges::all_of(tracks,
                                   [&](const QStringList& own) { return valueOf(own) == valueOf(tracks.front()); });
    };
    if (!allLike([](const QStringList& own) { return own.size(); }))
        reasons << "Different Numbers of Audio Tracks Found.";
    else if (!allLike([](const QStringList& own) { return own.mid(1); }))
        reasons << "Different Audio Tracks Found.";
    const QString muxer = outputMuxerOf(first);
    // Each FLAC frame tells its own place from the start of its file, which a copy keeps. Where the frames alone tell
    // the time, as in a FLAC file, the join's second file begins again at 0, and its length is read as the first one's.
    const bool framesTellTime = std::ranges::any_of(sources, [&](const JobPtr& job) {
        return muxer == "flac" || job->InputFormat.section(',', 0, 0).trimmed() == "flac";
    });
    if (framesTellTime && std::ranges::any_of(tracks, [](const QStringList& own) {
            return std::ranges::any_of(own, [](const QString& track) { return track.startsWith("flac "); });
        }))
        reasons << "FLAC audio cannot be joined by copying: each file numbers its frames from its own start.";

    QStringList unheld;
    const auto add = [&](const QString& reason) {
        if (!unheld.contains(reason))
            unheld << reason;
    };
    for (const JobPtr& job : sources) {
        for (const CopiedStream& stream : copiedStreamsOf(*job)) {
            if (const std::optional<QString> refusal = copyRefusedBecause(first, *job, muxer, stream, version))
                add(*refusal);
        }
    }
    return reasons + unheld;
}

QString unjoinableBecause(const batchObject& first, const batchObject& later)
{
    // ffmpeg reads a photograph as one frame, which a join shows for a twenty-fifth of a second.
    for (const batchObject* source : {&first, &later}) {
        if (isStillPicture(*source)) {
            return nameOf(source->sourcePath)
                   + " is a still picture, which would last a single frame. Make a movie of it with Images to Movie "
                     "first.";
        }
    }
    const bool joinsVideo = first.EncodeVideoStreamsObjects && !ParseStreamId(first.VideoStreams).isEmpty();
    if (joinsVideo && ParseStreamId(later.VideoStreams).isEmpty())
        return lacksVideo(later);
    // A file without sound is joined with silence as long as it is.
    const bool joinsSound = !first.EncodeAudioStreamsObjects.empty() && !first.AudioStreams.isEmpty();
    if (joinsSound && later.AudioStreams.isEmpty() && secondsOf(later.PlayTime) <= 0)
        return lacksSound(later);
    return {};
}

void mergeByCopying(BuildState& build)
{
    if (const QStringList unfit =
            copyCannotJoinBecause(build.context.BatchList, build.context.capabilities.majorVersion);
        !unfit.isEmpty())
        refuseMerge(build, unfit.join(' ') + " Choose Re-encode.");
    const QString listFile = build.temporaryFile("concatfile.txt");
    const QByteArray list = concatList(build);
    if (!build.plan.refusal && !writeFileSafely(listFile, list))
        refuseMerge(build, "The list of the files could not be written to " + listFile + '.');

    build.InputArgs = {"-f", "concat", "-safe", "0", "-i", listFile};
    // Every sound track, as the sources all have them: ffmpeg would keep one.
    build.VideoOptionArgs = {"-map", "0:v:0?", "-map", "0:a?", "-c", "copy"};
    const QString muxer = outputMuxerOf(build);
    if (std::ranges::any_of(build.context.BatchList, [&](const JobPtr& source) {
            return copyLosesMp3Start(muxer, source->AudioCodec, source->InputFormat);
        }))
        build.VideoOptionArgs << "-write_xing"
                              << "0";
    // DV runs at its standard's one rate, which ffmpeg 7 reads through a clock of 60000 ticks a second: the join's
    // picture would be stamped by that, an AVI written at 600 frames a second with empty ones between.
    if (const double rate = nominalFrameRateOf(build.job);
        !build.job.VideoStreams.isEmpty() && codecNameOf(build.job.VideoCodec) == "dvvideo" && rate > 0)
        build.VideoOptionArgs << "-r" << frameRateText(rate);
    for (QStringList* piece : {&build.TargetArgs, &build.AudioArgs, &build.GeneralArgs, &build.AdvancedArgs,
                               &build.CustomEncodeArgs, &build.x265Params})
        piece->clear();
    build.videoGraph = {};
    build.audioChain = {};
    build.VideoIsCopied = true;
    build.videoEncoder = "copy";
}

void mergeByEncoding(BuildState& build)
{
    MergeSegment first{
        .video = build.video ? ParseStreamId(build.job.VideoStreams) : QString(),
        .audio = build.audioStreams.empty() ? QString() : build.audioStreams.front().specifier,
        .seconds = secondsWithin(build.clock.range, ownSecondsOf(build.job, build.context.capabilities.majorVersion)),
        .restampsSound = joinsSoundBySamples(build.job),
        .soundFilter = build.audioStreams.empty() ? QString() : build.audioStreams.front().clipFilter,
        .picturesFromStart = picturesBeginWithFile(build.job)};
    if (first.video.isEmpty() && first.audio.isEmpty())
        refuseMerge(build, "The first job has neither a video nor an audio stream.");
    // A seek goes by the source's timestamps, which a sound that steps back puts seconds off its samples: a camera's
    // Ogg trimmed from 2 s began 2.2 s late in its picture and its sound. The graph cuts it from the clock on which
    // its samples and frames are stamped anew, as a conversion of it does.
    if (build.job.SoundNeedsStamping && build.clock.range && build.clock.range->start > 0) {
        first.cutInGraph = true;
        build.TrimStartArgs.clear();
    }
    // The joined sound comes out of the filters, which ffmpeg cannot copy: it would stop before the first frame.
    if (!build.audioStreams.empty() && build.audioStreams.front().copied)
        refuseMerge(build, "Re-encode joins the sound anew, and cannot copy it. Choose an audio codec for the first "
                           "job, or No re-encode.");

    build.mergeSegments = {first};
    for (const JobPtr& job : build.context.BatchList) {
        if (job.get() != &build.job)
            build.mergeSegments.push_back(addLaterSegment(build, *job, first));
    }

    if (build.containerIs("MP4") && endsWithText(build.job.sourcePath, ".vob"))
        build.CustomDecodeArgs = {"-fflags", "+genpts"};
}

QStringList mergeGraph(const BuildState& build, MergedAudio audio)
{
    std::vector<MergeSegment> segments = build.mergeSegments;
    const bool hasVideo = !segments.front().video.isEmpty();
    const bool hasAudio = !segments.front().audio.isEmpty();

    QString graph;
    if (hasVideo && build.videoGraph.burnsPictures())
        graph = build.videoGraph.pictureOverlay(std::exchange(segments.front().video, "first")) + "[first];";
    const QString fitting = hasVideo ? frameFitting(build) : QString();
    const SoundFormat sound = hasAudio ? soundFormatOf(build) : SoundFormat();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        MergeSegment& segment = segments[i];
        const QString number = QString::number(i);
        const QString videoEnd = firstFrameAtTheCut(build, segment, i) + firstSourceEnd(build, segment, i, "trim");
        const QString fromStart = segment.picturesFromStart ? QString("setpts=PTS-STARTPTS,") : QString();
        if (hasVideo && (!fitting.isEmpty() || !videoEnd.isEmpty() || !fromStart.isEmpty())) {
            const QString fitted = "picture" + number;
            graph += label(segment.video) + fromStart + videoEnd + (fitting.isEmpty() ? QString("null") : fitting)
                     + label(fitted) + ';';
            segment.video = fitted;
        }
        if (!hasAudio)
            continue;
        // The join begins each source's sound where the source begins, whenever its first sample comes. Silence
        // before a sound that begins late keeps it where its picture has it. A decoder gives the whole of a sound's
        // last frame, which at 8 kHz lasts 128 ms: the next source would begin that much after its picture.
        const QString ownEnd = firstSourceEnd(build, segment, i, "atrim");
        // A sound stamped anew lasts as long as its samples, which the length that its timestamps tell falls short of.
        const QString wholeLength = ownEnd.isEmpty() && segment.seconds > 0 && !segment.restampsSound
                                        ? ",atrim=duration=" + numberText(segment.seconds)
                                        : QString();
        // A sound whose timestamps step back would be cut short by its own length: each clip's is stamped anew.
        const QString stamping =
            segment.restampsSound ? soundStampedFromSamples(build.clock.firstStamp()) + ',' : QString();
        const QString own = segment.soundFilter.isEmpty() ? QString() : segment.soundFilter + ',';
        graph += segment.audio.isEmpty()
                     ? silence(sound, segment.seconds)
                     : label(segment.audio) + own + stamping + ownEnd + soundFitting(sound) + wholeLength;
        segment.audio = "sound" + number;
        graph += label(segment.audio) + ';';
    }
    for (const MergeSegment& segment : segments)
        graph += label(segment.video) + label(segment.audio);
    graph += QString("concat=n=%1:v=%2:a=%3:unsafe=1").arg(segments.size()).arg(int{hasVideo}).arg(int{hasAudio});

    // ffmpeg takes no other filters for a stream that comes out of a graph, so they have to be part of it.
    QString chains;
    QStringList maps;
    const auto addOutput = [&](const QString& name, const QString& filters) {
        graph += label(filters.isEmpty() ? name : name + "joined");
        if (!filters.isEmpty())
            chains += ';' + label(name + "joined") + filters + label(name);
        maps << "-map" << label(name);
    };
    if (hasVideo)
        addOutput("v", build.videoGraph.chain());
    if (hasAudio && audio == MergedAudio::Mapped) {
        const OutputAudioStream& stream = build.audioStreams.front();
        QStringList filters{build.audioChain.text()};
        if (!stream.copied)
            filters << stream.ownFilter;
        filters.removeAll(QString());
        addOutput("a", filters.join(','));
    } else if (hasAudio)
        graph += mergedAudioLabel;
    return QStringList{"-filter_complex", graph + chains} + maps;
}

} // namespace tovicut
