#include "commandline/streams/audio_options.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/time_text.h"
#include "base/typed_values.h"
#include "catalog/format_limits.h"
#include "catalog/menus.h"
#include "commandline/state/output_clock.h"
#include "commandline/state/output_muxer.h"
#include "commandline/state/stored_line.h"
#include "commandline/state/target_type.h"
#include "commandline/streams/audio_stream.h"
#include "commandline/streams/stream_map.h"
#include "model/job_settings.h"
#include "model/run_plan.h"
#include "model/typed_fields.h"
#include "platform/name_bytes.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>

namespace tovicut {
namespace {

enum class AudioSync { Off, OnStart, OnFirstTimestamp, EveryTimestamp };

struct MappedStream {
    QString specifier;
    AudioStream stream;
};

QStringList strictOption()
{
    return {"-strict:a", "-2"};
}

/// What the decoder of the stream needs to be told, for a stream in its file: "1", "a:0".
QStringList decodingOptions(const AudioStream& stream, const QString& streamInFile)
{
    if (stream.keepsChannelsWithoutNames())
        return {"-guess_layout_max:" + streamInFile, "0"};
    if (stream.encoder().copies())
        return {};
    QStringList options = layoutNamingOptions(stream.decodedSource(), streamInFile);
    if (const QString downmix = stream.downmixAskedOfDecoder(); !downmix.isEmpty())
        options << "-downmix:" + streamInFile << downmix;
    return options;
}

/// Where the stream comes from. An external file becomes an input.
QString specifierOf(BuildState& build, const AudioStream& stream)
{
    const AudioObject& record = stream.record();
    if (record.ExternalFile.isEmpty()) {
        const QString specifier = sourceAudioSpecifier(build, record.streamID);
        const QStringList decoding = decodingOptions(stream, specifier.section(':', 1, -1).remove('?'));
        if (!decoding.isEmpty() && !build.InputProbeArgs.contains(decoding.first()))
            build.InputProbeArgs << decoding;
        return specifier;
    }

    const std::optional<double> offset = typedSeconds(record.AudioItOffset);
    if (!offset)
        build.refuse(QString("The time offset \"%1\" is no time.").arg(record.AudioItOffset), howToType(typed::offset));
    else if (!isTyped(typed::offset, record.AudioItOffset))
        build.refuse(QString("The time offset %1 lies beyond what FFmpeg takes.").arg(record.AudioItOffset.trimmed()),
                     howToType(typed::offset));
    // A sound that would begin before the source, by as long as it lasts or longer, leaves nothing to hear.
    if (offset && record.ExternalSeconds > 0 && -*offset >= record.ExternalSeconds)
        build.refuse(QString("The sound of %1 lasts %2 s: a time offset of %3 s passes all of it before the source "
                             "begins.")
                         .arg(QFileInfo(record.ExternalFile).fileName(),
                              numberText(std::round(record.ExternalSeconds * 10) / 10), numberText(*offset)),
                     "Give it a time offset shorter than the sound, or none.");
    // MXF, AVI and RealMedia begin each of their streams at the file's start, as measured on both versions: a sound
    // given to begin later would play that much early beside the picture.
    static constexpr std::array<std::pair<const char*, const char*>, 3> startAtOnce{
        {{"mxf", "MXF"}, {"avi", "AVI"}, {"rm", "RealMedia"}}};
    const QString muxer = outputMuxerOf(build);
    const auto format =
        std::ranges::find_if(startAtOnce, [&](const auto& each) { return muxer.startsWith(each.first); });
    if (offset && *offset > 0 && format != startAtOnce.end() && build.video)
        build.refuse(QString("%1 begins every stream at once: the sound of %2, given to begin at %3 s, would play "
                             "from the start.")
                         .arg(format->second, QFileInfo(record.ExternalFile).fileName(), numberText(*offset)),
                     "Give it no time offset, or choose another container, such as MOV.");
    const QString number = stream.source().streamId.section(':', 1);
    // A preset names its external file, but not the streams in it.
    const QString streamInFile = number.isEmpty() ? "a:" + QString::number(record.streamID) : number;
    const int input = build.addInput(record.ExternalFile, build.clock.besideSource(record.AudioItOffset)
                                                              + decodingOptions(stream, streamInFile));
    return QString("%1:%2").arg(input).arg(streamInFile);
}

bool exists(const BuildState& build, const AudioStream& stream)
{
    const AudioObject& record = stream.record();
    if (record.ExternalFile.isEmpty())
        return !stream.source().streamId.isEmpty();
    // A merge that copies has the list of sources for its only input.
    return !build.is<ConcatMergeRequest>()
           && (record.ExternalaudioStreams.isEmpty() || !stream.source().streamId.isEmpty());
}

void usesEncoderOf(BuildState& build, const AudioStream& stream)
{
    if (!stream.encoder().copies())
        build.uses(
            {.kind = FFmpegPart::Kind::AudioEncoder, .name = stream.encoder().name, .shown = stream.record().codec});
}

/// The options that keep the muxer from skipping sound of a copy: see `copyLosesMp3Start`.
QStringList copiedMp3Options(const BuildState& build, const AudioStream& stream, const QString& muxer)
{
    const bool lost = stream.encoder().copies() && stream.record().ExternalFile.isEmpty()
                      && copyLosesMp3Start(muxer, stream.source().codec, build.job.InputFormat);
    return lost ? QStringList{"-write_xing", "0"} : QStringList();
}

void addSeparateOutput(BuildState& build, const MappedStream& mapped, std::size_t recordIndex)
{
    const AudioStream& stream = mapped.stream;
    const SeparateFileFormat format = separateFileFormat(stream.encoder(), stream.source());
    usesEncoderOf(build, stream);
    QStringList options = QStringList{"-map", mapped.specifier} + stream.options(0);
    if (const QString filter = stream.ownFilter(); !filter.isEmpty()) {
        options << "-af" << filter;
        build.usesFiltersOf(filter);
    }
    if (stream.encoder().StrictNeeded)
        options << strictOption();
    if (!format.muxer.isEmpty())
        options << "-f" << format.muxer;
    const QString muxer = format.muxer.isEmpty() ? muxerForFile("sound" + format.extension) : format.muxer;
    options << copiedMp3Options(build, stream, muxer);
    build.addOutput(options, stemOf(nameTextOf(build.plan.outputFile)) + QString::number(recordIndex),
                    format.extension);
    build.uses({.kind = FFmpegPart::Kind::Muxer,
                .name = format.muxer.isEmpty() ? muxerForFile(build.plan.extraOutputs.last()) : format.muxer,
                .shown = format.extension});
}

/// Goes through the records, and returns the streams of those that stay in the main output.
std::vector<MappedStream> placeRecords(BuildState& build)
{
    const std::vector<AudioObject>& records = build.job.EncodeAudioStreamsObjects;
    const std::optional<Target> target = ownTargetOf(build.job);
    std::vector<MappedStream> main;
    QStringList status;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const AudioStream stream(build, records[i],
                                 i == 0 ? AudioStream::Position::First : AudioStream::Position::Later);
        if (!exists(build, stream))
            continue;

        status << (target ? "Audio : " + target->sound : stream.status());
        if (!target) {
            // Of several tracks, each note names the one that it is about, as its page does.
            QStringList notes = stream.notes();
            if (records.size() > 1) {
                for (QString& note : notes)
                    note = soundTrackTitle(build.job, i) + ": " + note;
            }
            build.plan.StatusAudioNotes << notes;
        }
        const MappedStream mapped{specifierOf(build, stream), stream};
        if (!records[i].EncodeAudioSaveSeperate)
            main.push_back(mapped);
        else if (build.allowsExtraOutputs())
            addSeparateOutput(build, mapped, i);
    }
    build.plan.StatusAudioText = status.join('\n');
    return main;
}

/// The streams of an output that takes all of the source's, in their order, and then the external ones. A stream
/// without a record of its own is encoded like the first record.
std::vector<MappedStream> withAllSourceStreams(BuildState& build, const std::vector<MappedStream>& chosen)
{
    std::vector<MappedStream> all;
    const auto count = static_cast<int>(linesOf(build.job.AudioStreams).size());
    for (int index = 0; index < count; ++index) {
        const QString specifier = sourceAudioSpecifier(build, index);
        if (const auto own = std::ranges::find(chosen, specifier, &MappedStream::specifier); own != chosen.end()) {
            all.push_back(*own);
            continue;
        }
        AudioObject record = chosen.front().stream.record();
        record.streamID = index;
        record.ExternalFile.clear();
        record.language.clear();
        const AudioStream stream(build, record, AudioStream::Position::Later);
        all.push_back({specifierOf(build, stream), stream});
    }
    for (const MappedStream& mapped : chosen) {
        if (!mapped.stream.record().ExternalFile.isEmpty())
            all.push_back(mapped);
    }
    return all;
}

/// The rate of a DV picture: the chosen one, or the standard's that a target writes.
double dvFrameRate(const BuildState& build)
{
    if (build.clock.frameRate > 0)
        return build.clock.frameRate;
    const auto target = ownTargetOf(build.job);
    return target && target->name.startsWith("ntsc") ? 30000 / 1001.0 : 25;
}

/// Whether the output's muxer ends its picture and its sound together, so that a stream that outlasts the other is cut
/// with it: DV carries its sound inside the frames of its picture and ends with them, and MXF ends both with the
/// shorter one and begins the sound with the picture. A recording's sound often outlasts its picture; a sound of
/// another file given to begin later would play early in MXF, which is refused. Where MXF's length is not known before
/// the run, as of frames stamped anew, or it runs on copied timestamps, its sound is padded to the picture's end.
bool endsStreamsTogether(const BuildState& build, bool soundIsTheSources)
{
    if (build.writesDv())
        return true;
    const OutputClock& clock = build.clock;
    return outputMuxerOf(build).startsWith("mxf") && soundIsTheSources && build.video && !build.VideoIsCopied
           && (clock.streamsSeconds > 0
               || ((clock.copiesTimestamps || stampsFramesAnew(build.job)) && clock.seconds > 0));
}

/// Whether the output is held to end with its picture, the sound padded to it, where the streams' length is not what
/// the line can cut at: frames stamped anew end where their count does, which only the run finds, and copied
/// timestamps put the output's end where the source's clock does.
bool endsWithPicture(const BuildState& build)
{
    const OutputClock& clock = build.clock;
    return build.video && !build.VideoIsCopied
           && ((clock.streamsSeconds <= 0 && stampsFramesAnew(build.job))
               || (clock.copiesTimestamps && !build.writesDv()));
}

/// MXF ends both streams with the shorter one, and a sound that outlasts the picture was cut with it: a camera's Ogg
/// cut short held 2.83 s of its 3.05 s of sound. So the last picture is held, for as long as the job claims to last and
/// a second more, which outlasts any of its streams, and the sound, padded to `bound`, ends the output. A hold without
/// end never let ffmpeg 7 finish such a run.
void holdPictureForTheSound(BuildState& build, double bound)
{
    if (build.video && !build.VideoIsCopied && bound > 0)
        build.videoGraph.padAhead("tpad=stop_mode=clone:stop_duration=" + numberText(std::ceil(bound) + 1));
}

/// How much longer than its picture the source's sound goes on, less than 0 where the picture does, where the file's
/// last pages or packets tell and the line writes that part of it: a camera's Ogg whose sound outlasts its picture by
/// 0.17 s. Empty elsewhere.
std::optional<double> soundPastPicture(const BuildState& build, bool soundIsTheSources)
{
    constexpr double milliseconds = 1000;
    const std::optional<double> past = build.job.SoundPastPicture;
    if (!past || !soundIsTheSources || !build.is<ConversionRequest>() || build.clock.range)
        return std::nullopt;
    return std::round(*past * milliseconds) / milliseconds;
}

/// Holds a DV picture that ends its output for `past` seconds more. Where that reaches only where the sound's last page
/// claims that it ends, as an Ogg's does, and a camera's 50 ms past its last sample, ffmpeg 5, which ends such an
/// output with the frame in which the picture ends where 7 ends it with the last whole one, held it past all the sound:
/// the camera's Ogg ended 8.32 s on 5 beside 8.24 s of sound, and 8.28 on 7. So on 5 that hold is a frame shorter. A
/// transport stream's sound ends where its frames do, which a shorter hold would cut.
void holdDvPictureBy(BuildState& build, double past, bool soundEndIsClaimed)
{
    constexpr int lastEndingOnAPartFrame = 5;
    const double rate = dvFrameRate(build);
    const bool shorter =
        soundEndIsClaimed && build.context.capabilities.majorVersion <= lastEndingOnAPartFrame && rate > 0;
    const double hold = shorter ? past - 1 / rate : past;
    constexpr double milliseconds = 1000;
    if (hold > 0)
        build.videoGraph.padAhead("tpad=stop_mode=clone:stop_duration="
                                  + numberText(std::round(hold * milliseconds) / milliseconds));
}

/// Whether the streams' length is only what a transport or program stream claims. ffmpeg takes that from where the
/// last packet of each stream begins, and one packet of sound holds several of its frames: the AAC of a transport
/// stream ran on 0.1 s past its claim of 9.92 s, and MXF was cut at the claim.
bool soundMayOutlastTheClaim(const BuildState& build)
{
    const QStringList formats = build.job.InputFormat.split(',');
    return build.is<ConversionRequest>() && build.job.StreamsSeconds <= 0 && !build.clock.range
           && (formats.contains("mpegts") || formats.contains("mpeg"));
}

/// A change of rate can give the picture one frame more than the source's length holds, and sound padded only that far
/// leaves that frame without the sound that the muxer needs. So the sound is padded without end, the last picture is
/// held for as long as the sound outlasts it, and the output ends at the last whole frame of the streams' length,
/// rounded down to the microsecond that "-t" counts in. That length is the streams' own, not the source's: a subtitle's
/// last cue may come long after them, and a source whose clock begins late may count that start into its length.
/// Where it is not known before the run, DV ends with its picture, and its sound is padded to a second past the length
/// that the source claims and no further: the claim may fall short of the picture or the sound, as that of takes joined
/// end to end, whose clock begins again with each, and ffmpeg then reads both to their end, so that its counts tell
/// what DV left out. The second covers the frame or two that a change of rate adds to the picture (a 4 s clip at 30 fps
/// gives 102 frames at 25): DV's muxer fails at its end where the sound stops before the picture, and drops what sound
/// is left past the last picture, as the verdict counts it.
void padToStreamsEnd(BuildState& build, bool soundIsTheSources)
{
    const OutputClock& clock = build.clock;
    // The sound is padded, and the output ends with the picture: the sound of a camera's Ogg cut short ended before
    // its picture, and MXF cut that picture with it. ffmpeg 7 ends the sound some time after the picture has ended, and
    // a pad without end then filled DV's store of sound beyond its pictures, a hundred seconds of it, which fails the
    // run now and then. Half a minute covers a picture that outlasts its sound, and never fills it. MXF leaves out
    // what sound it is handed past the picture, seconds of it on ffmpeg 7, which a file then lacks of what ffmpeg says
    // it wrote: its sound is padded to the streams' length, or the length that the source claims, and no further.
    if (endsWithPicture(build)) {
        const double bound = clock.streamsSeconds > 0 ? clock.streamsSeconds : clock.seconds;
        const double past = std::max(soundPastPicture(build, soundIsTheSources).value_or(0), 0.0);
        if (build.writesDv()) {
            // DV ends its sound with its picture, so the last picture is held for as long as the sound goes on, and
            // the sound, padded past it, is all in the frames: the picture still ends the output, as DV needs sound
            // for each of its frames. The hold comes before the frames are stamped from their count, after which
            // ffmpeg 7 cloned none.
            build.audioChain.pad("apad=pad_dur=30");
            holdDvPictureBy(build, past, true);
        } else {
            // Where the sound outlasts the picture, the length that the source claims is where the sound's last page
            // says that it ends, which a camera's claims 50 ms past its last sample: padded to that, the output held
            // its last picture past all that it holds. The sound is padded to the picture's end alone, and the
            // output ends with the sound.
            constexpr double milliseconds = 1000;
            build.audioChain.pad("apad=whole_dur="
                                 + numberText(std::round((bound - past) * milliseconds) / milliseconds));
            holdPictureForTheSound(build, bound);
        }
        build.TrimDurationArgs << "-shortest";
        return;
    }
    if (clock.streamsSeconds <= 0) {
        if (clock.seconds > 0)
            build.audioChain.pad("apad=whole_dur=" + numberText(clock.seconds + 1));
        return;
    }
    const double seconds = clock.streamsSeconds;
    // The length that a transport stream claims counts the jumps of its clock, which ffmpeg mends as it reads: takes
    // joined with `cat` at 11 s and 40 s claimed 33 s for their 8, and the picture was held for 25 s to fill it. Where
    // the packets at its end tell how much later one stream ends than the other, that one is held or padded by as
    // much, and the output ends where the streams do.
    if (const auto past = soundPastPicture(build, soundIsTheSources); past && soundMayOutlastTheClaim(build)) {
        if (build.writesDv()) {
            build.audioChain.pad("apad=pad_dur=30");
            holdDvPictureBy(build, *past, false);
        } else {
            if (*past < 0)
                build.audioChain.pad("apad=pad_dur=" + numberText(-*past));
            if (build.video && !build.VideoIsCopied)
                build.videoGraph.padAhead("tpad=stop_mode=clone:stop_duration=" + numberText(std::max(*past, 0.0) + 1));
        }
        build.TrimDurationArgs << "-shortest";
        return;
    }
    if (!build.writesDv() && soundMayOutlastTheClaim(build)) {
        build.audioChain.pad("apad=whole_dur=" + numberText(seconds));
        holdPictureForTheSound(build, seconds);
        build.TrimDurationArgs << "-shortest";
        return;
    }
    const double rate = build.writesDv() ? dvFrameRate(build) : clock.frameRate;
    build.audioChain.pad("apad");
    if (build.video && !build.VideoIsCopied)
        build.videoGraph.pad("tpad=stop_mode=clone:stop=-1");
    // Every frame whose time falls within the source's own picture is one of its pictures, also where its last frame
    // plays for less than a frame of the output: a phone's clip looped by a copy plays 8.038 s, and its picture of
    // 8.00 s had no frame at 25 fps. A hundredth of a frame is what the rounding of the clocks leaves.
    const double picture = build.video && build.is<ConversionRequest>() && build.job.PictureSeconds > 0
                               ? secondsWithin(clock.range, build.job.PictureSeconds)
                               : 0;
    constexpr double rounding = 0.01;
    const double frames = std::max(std::floor(seconds * rate + 1e-6), std::ceil(picture * rate - rounding));
    build.TrimDurationArgs = {"-t", numberText(rate > 0 ? std::floor(frames / rate * 1e6) / 1e6 : seconds)};
}

/// Whether the muxer writes a sound's packets one after another without times of their own. MOV times each sample of
/// its PCM, and a copy into it of a sound whose clock stood still lost the packets that ffmpeg pushed.
bool timesNoPacket(const QString& muxer)
{
    static const QStringList untimed{"ac3", "flac", "wav", "mp3", "avi", "ogg", "ogv", "rm"};
    return untimed.contains(muxer);
}

/// Whether the muxer writes the sound's samples one after another without their times, as a raw stream or a WAV file
/// does. So do AVI, Ogg and RealMedia, and MOV its PCM, read back from each: the looped phone's sound of 8.02 s with
/// its gaps played 6.9 s there (Ogg 7.75), and whole in MP4, Matroska, ASF and FLV, which keep the gaps in their times.
bool holdsNoTimestamps(const QString& muxer, const QString& encoder)
{
    return timesNoPacket(muxer) || (muxer == "mov" && encoder.startsWith("pcm_"));
}

/// The sample at which a sound synchronised on its start begins, at the rate of its source, at which ffmpeg runs the
/// filters ahead of the resampler that the output's rate asks for: the output's start, 0 but where timestamps are
/// copied. The output then begins where the part of the source that is read begins, and so does its picture, copied or
/// encoded, unless ffmpeg fills the time from 0 to the first frame: the sound begins at 0 beside it then. A sound begun
/// at 0 beside a copied picture that keeps a programme stream's 0.5 s played half a second of silence first. A sound of
/// another file keeps its own clock, and sounds of several rates have no one sample to begin at: both begin at 0, as
/// before.
qint64 startingSample(const BuildState& build, const std::vector<MappedStream>& streams, bool soundIsTheSources)
{
    const OutputClock& clock = build.clock;
    const auto rateOf = [](const MappedStream& mapped) { return leadingInt(mapped.stream.source().sampleRate); };
    const int rate = rateOf(streams.front());
    const bool oneRate =
        std::ranges::all_of(streams, [&](const MappedStream& mapped) { return rateOf(mapped) == rate; });
    if (!clock.copiesTimestamps || build.pictureBeginsAtZero || !soundIsTheSources || build.allStreams || rate <= 0
        || !oneRate)
        return 0;
    const double start = clock.sourceStart + (clock.range ? clock.range->start : 0);
    return std::max<qint64>(std::llround(start * rate), 0);
}

void startChain(BuildState& build, const AudioStream& first, bool isAllCopied, bool soundIsTheSources,
                qint64 startingSample)
{
    const auto sync = static_cast<AudioSync>(build.job.EncodeAudioSyncType);
    if (sync == AudioSync::OnStart)
        build.audioChain.synchronise("aresample=async=1:min_hard_comp=0.1:first_pts="
                                     + QString::number(startingSample));
    else if (sync == AudioSync::EveryTimestamp && first.sampleRate() > 0)
        build.audioChain.synchronise(QString("aresample=async=%1:min_hard_comp=0.1").arg(first.sampleRate()));
    // These files hold no timestamps, and play their samples one after another: the gaps of a source's sound, as
    // between the takes of a phone's looped clip, closed up, and what followed came early, a second short of eight.
    // They are filled with silence, which leaves a sound without gaps as it is, and its start where it was; keeping
    // the first timestamp is the same as no synchronising. The resampler that fills them may be the one that brings
    // the sound into the written layout, and it mixes an LFE in and keeps the levels where the output's own resampler
    // would.
    else if ((sync == AudioSync::Off || sync == AudioSync::OnFirstTimestamp) && !isAllCopied
             && holdsNoTimestamps(outputMuxerOf(build), first.encoder().name))
        build.audioChain.synchronise("aresample=async=1" + first.resamplerFold());

    // Where the source's sound steps back in time or begins its clock again, ffmpeg pushes each packet forward past the
    // one before, and the sound plays bunched up and short, or is cut where the picture is held to it, as in DV.
    // Each title of a disc is its own source's, written by the one line.
    if (build.is<DvdRequest>() && !isAllCopied) {
        const std::vector<const batchObject*> sources = build.sourcesInOrder();
        if (std::ranges::any_of(sources, &batchObject::SoundNeedsStamping)) {
            for (const batchObject* source : sources)
                build.plan.VOBSoundStamps
                    << (source->SoundNeedsStamping ? soundStampedFromSamples(build.clock.firstStamp()) : "anull");
            build.audioChain.restampWith(dvdSoundStamp());
        }
    } else if (build.job.SoundNeedsStamping && !isAllCopied) {
        build.audioChain.restamp(build.clock.firstStamp());
    }

    // The audio page greys normalisation out for copied sound, so there it has no say.
    if (build.job.EncodeAudioNormalisation && !isAllCopied)
        build.audioChain.normalise();

    // The DV muxer gives up on a picture that has no sound, which recordings often lack at their start and end.
    // ffmpeg 5 even reports success then. A DV file's sound is never copied, so it can always be padded.
    if (endsStreamsTogether(build, soundIsTheSources) && !isAllCopied) {
        // Copied timestamps keep the sound's start where the source has it, which may be past 0.
        const bool keepsStart = build.clock.copiesTimestamps && !build.writesDv();
        if (sync != AudioSync::OnStart && sync != AudioSync::EveryTimestamp && !keepsStart)
            build.audioChain.synchronise("aresample=async=1:first_pts=0");
        padToStreamsEnd(build, soundIsTheSources);
    }
}

/// A copy of a sound whose timestamps step back, stamped anew packet by packet: each packet goes on from the one before
/// by its own step where that step is its length, within the tick by which a clock of milliseconds rounds it, and by
/// its length where it steps back or leaps ahead, as its samples follow one another. ffmpeg 5 stamps a line that only
/// copies on the clock of the container that it writes, and Matroska and ASF count milliseconds: stamped by their
/// lengths alone, each packet of Vorbis of 23.2 ms began 23 ms after the one before, and the sound of a camera's Ogg of
/// 8.3 s lasted 8.22 s; by its own steps alone, it lasted 8.49 s, as ffmpeg 5's Ogg reader, reading a picture beside,
/// times some packets 0.2 s after the one before. A packet that tells no length keeps its own timestamp, and ffmpeg's
/// word that it moved it forward then fails the copy after the run.
/// The first packet keeps its time, but never before the output's clock begins (`OutputClock::firstPacketStamp`).
QString copyStampedAnew(const OutputClock& clock)
{
    return R"(setts=ts=if(N*PREV_OUTDURATION\,PREV_OUTPTS+if(lte(abs(PTS-PREV_INPTS-PREV_OUTDURATION)\,1)\,PTS-PREV_INPTS\,)"
           R"(PREV_OUTDURATION)\,)"
           + clock.firstPacketStamp() + ')';
}

/// The same for a sound whose clock begins again, as two takes of a transport stream joined end to end: once it has
/// begun again every packet would begin before the one before ended, and stamped by their lengths cut to the
/// millisecond, each packet of AAC of 21.33 ms began 21 ms after the one before on ffmpeg 5, so that the second take's
/// sound ended 44 ms early. Each packet that does not step back keeps its own step from the one before, which adds up
/// to its own times on any clock; a step one tick short of a length that the clock rounded up is no step back. Not in
/// an Ogg, whose reader times the packets of a page by a count of its own: keeping those steps put gaps of 0.16 and
/// 0.22 s into a camera's sound beside its encoded picture on ffmpeg 5. A clock whose tick is a packet's whole length,
/// as an AVI's sound of MP3 counts its chunks, rounds nothing: ffmpeg 7 stamps there, and two frames of one chunk, both
/// stamped alike, were taken for a length rounded up.
QString copyKeepingItsSteps(const OutputClock& clock)
{
    return R"(setts=ts=if(N*PREV_OUTDURATION\,PREV_OUTPTS+if(gte(PTS-PREV_INPTS\,PREV_OUTDURATION-gt(PREV_OUTDURATION\,1))\,)"
           R"(PTS-PREV_INPTS\,PREV_OUTDURATION)\,)"
           + clock.firstPacketStamp() + ')';
}

/// Whether a copied stream is of the job's own source, whose sound steps back in time or begins its clock again: ffmpeg
/// would push each packet forward past the one before, and the sound would play bunched up. A merge copies many
/// sources, each on a clock of its own.
bool stepsBackInCopy(const BuildState& build, const AudioStream& stream)
{
    return build.job.SoundNeedsStamping && stream.record().ExternalFile.isEmpty() && build.is<ConversionRequest>();
}

/// ffmpeg 5's MP4 muxer takes FLAC only where the output allows what is experimental, and failed before the first
/// frame without it; ffmpeg 7's takes it as it is. An encoder's own strictness ("-strict:a") does not reach the muxer.
bool muxerTakesFlacOnlyAsExperimental(const BuildState& build, const std::vector<MappedStream>& streams)
{
    constexpr int lastExperimental = 5;
    const auto isFlac = [](const MappedStream& mapped) {
        const AudioStream& stream = mapped.stream;
        return stream.encoder().copies()
                   ? stream.source().codec.section(' ', 0, 0).compare("flac", Qt::CaseInsensitive) == 0
                   : stream.encoder().name == "flac";
    };
    return build.context.capabilities.majorVersion <= lastExperimental && outputMuxerOf(build) == "mp4"
           && std::ranges::any_of(streams, isFlac);
}

/// A bitrate or a sample rate that is no number would leave the stream at the source's without a word.
void refuseUntypedSound(BuildState& build, const AudioStream& stream)
{
    if (stream.encoder().copies())
        return;
    const AudioObject& record = stream.record();
    if (!isTyped(typed::soundKilobits, record.bitrate))
        build.refuse(QString("The audio bitrate \"%1\" is not taken.").arg(record.bitrate),
                     howToType(typed::soundKilobits));
    if (!isTyped(typed::sampleRate, record.sampelrate))
        build.refuse(QString("The sample rate \"%1\" is not taken.").arg(record.sampelrate),
                     howToType(typed::sampleRate));
}

/// ffmpeg's AAC encoder codes at most 6144 bits of a channel in each frame of 1024 samples, and cuts a higher bitrate
/// down to that with no more than a warning: the job says so. The menus offer bitrates beyond it at low sample rates.
void noteUncodedAacBitrate(BuildState& build, const AudioStream& stream)
{
    constexpr double mostBitsOfAFrame = 6144;
    constexpr double samplesOfAFrame = 1024;
    const double kilobits = stream.expectedBitrate();
    if (stream.encoder().name != "aac" || kilobits <= 0 || stream.channels() <= 0 || stream.sampleRate() <= 0)
        return;
    const double most = std::floor(mostBitsOfAFrame * stream.sampleRate() / samplesOfAFrame * stream.channels() / 1000);
    if (kilobits > most)
        build.plan.StatusAudioNotes << QString("AAC codes at most %1 kbit/s of %2 channels at %3 Hz: it writes that "
                                               "in place of %4 kbit/s.")
                                           .arg(numberText(most))
                                           .arg(stream.channels())
                                           .arg(stream.sampleRate())
                                           .arg(numberText(kilobits));
}

/// A copy keeps the source's codec, which the muxer may take nothing of, as it takes nothing of PCM in MP4 on ffmpeg 5:
/// it would fail half-way, or write a file without readable sound, as a chosen codec is refused for.
void refuseUnheldCopy(BuildState& build, const AudioStream& stream)
{
    if (const auto refusal = unheldCopyOf(build.job, stream.record(), build.context.capabilities))
        build.refuse(refusal->text, refusal->explanation);
}

/// A copy of a sound that is silent between some of its packets, into a muxer that writes the packets one after another
/// without their times: the silence is closed up, and all that follows plays early. A phone's clip looped by a copy,
/// 8.02 s of sound with its gaps, played 6.89 s in AVI, a tenth of a second apart from its picture at the first join
/// and more at each. The source's own index tells the gaps; a picture is seen apart from its sound within a frame.
void refuseClosedGaps(BuildState& build, const QString& specifier, const AudioStream& stream)
{
    constexpr double mostClosedUp = 0.04;
    const std::vector<IndexedStream>& indexed = build.job.IndexedStreams;
    const auto index = static_cast<std::size_t>(specifier.section(':', 1).toInt());
    if (!build.is<ConversionRequest>() || !specifier.startsWith("0:") || !stream.record().ExternalFile.isEmpty()
        || index >= indexed.size() || indexed[index].type != "audio" || indexed[index].gapSeconds <= mostClosedUp
        || !holdsNoTimestamps(outputMuxerOf(build), stream.encoder().name))
        return;
    build.refuse(QString("%1 files play their sound's packets one after another, and the source's sound is silent for "
                         "%2 s between some of them: a copy would close that up, and what follows would play early.")
                     .arg(build.job.EncodeContainer, numberText(std::round(indexed[index].gapSeconds * 100) / 100)),
                 "Convert the sound, which keeps its silence, or choose a container that keeps its timestamps.");
}

/// Channels without names that the muxer would have to name, and ffmpeg has no names for, fail at the end of the run.
void refuseUnnamedChannels(BuildState& build, const AudioStream& stream)
{
    if (const auto refusal = stream.unnamedChannelsRefused())
        build.refuse(refusal->text, refusal->explanation);
}

/// A cell of a DVD without sound leaves the disc's sound short of its picture from there on, so a source without sound
/// gets silence of its own length in the disc's sound format, in place of the sound that the line maps.
void fillSilentDvdCells(BuildState& build)
{
    if (!build.is<DvdRequest>() || build.audioStreams.empty() || !build.ExtraInputArgs.isEmpty())
        return;
    OutputAudioStream& sound = build.audioStreams.front();
    QStringList streams;
    QStringList silence;
    for (const batchObject* source : build.sourcesInOrder()) {
        // The first job's trimming cuts its own source alone.
        const double whole = ownSecondsOf(*source, build.context.capabilities.majorVersion);
        const double seconds = source == &build.job ? secondsWithin(build.clock.range, whole) : whole;
        const bool silent = linesOf(source->AudioStreams).isEmpty() && seconds > 0;
        streams << (silent ? QString("1:a:0") : sound.specifier);
        silence << (silent ? QString("anullsrc=r=%1:cl=%2:d=%3")
                                 .arg(sound.sampleRate > 0 ? sound.sampleRate : 48000)
                                 .arg(sound.layout.isEmpty() ? QString("stereo") : sound.layout, numberText(seconds))
                           : QString());
    }
    if (std::ranges::all_of(silence, &QString::isEmpty))
        return;
    build.plan.VOBSoundStreams = streams;
    build.plan.VOBSilence = silence;
    sound.specifier = dvdSoundStream();
    build.StreamMapRequired = true;
    build.uses({.kind = FFmpegPart::Kind::Filter, .name = "anullsrc"});
}

/// Each title of a disc is its own source's sound, written in the layout that the disc's format takes nearest to its
/// own, as the first title's is: the line of the first would leave a later one to ffmpeg's resampler, which drops an
/// LFE and folds wides into the fronts, or to an encoder that takes none of its layout. The bitrate is the most that a
/// title needs. Returns that bitrate, in kbit/s.
double shapeDvdTitles(BuildState& build, const AudioStream& first)
{
    OutputAudioStream& sound = build.audioStreams.front();
    double bitrate = first.expectedBitrate();
    if (!build.is<DvdRequest>() || sound.copied)
        return bitrate;
    QStringList shapes;
    bool shaped = !sound.ownFilter.isEmpty();
    for (const batchObject* source : build.sourcesInOrder()) {
        if (source == &build.job || linesOf(source->AudioStreams).isEmpty()) {
            shapes << (source == &build.job ? sound.ownFilter : QString());
            continue;
        }
        AudioObject record = first.record();
        record.streamID =
            source->EncodeAudioStreamsObjects.empty() ? 0 : source->EncodeAudioStreamsObjects.front().streamID;
        const AudioStream own(build, record, AudioStream::Position::Later, source);
        shapes << own.titleFilter();
        shaped = shaped || !shapes.back().isEmpty();
        bitrate = std::max(bitrate, own.expectedBitrate());
        if (const QStringList notes = own.notes(); !notes.isEmpty())
            build.plan.StatusAudioNotes
                << QString("The title of \"%1\": %2").arg(QFileInfo(source->sourcePath).fileName(), notes.join(' '));
        if (!shapes.back().isEmpty())
            build.usesFiltersOf(shapes.back());
    }
    if (!shaped)
        return bitrate;
    for (QString& shape : shapes) {
        if (shape.isEmpty())
            shape = "anull";
    }
    build.plan.VOBSoundShapes = shapes;
    sound.ownFilter = dvdSoundShape();
    return bitrate;
}

bool isMuted(const BuildState& build)
{
    const auto* preview = std::get_if<PreviewRequest>(&build.request);
    return preview && preview->muteAudio;
}

} // namespace

void refuseSoundAfterTheEnd(BuildState& build, bool mayEndEarly)
{
    // The offset counts in the source's time. A sound that begins after the part of the source that the job reads is
    // written where it begins, and plays after the last picture, unless the line ends the output with that part or
    // with its shortest stream, which leaves all of it out, or fills the sound from its first sample on, which would
    // write hours of silence before it. Beside a picture, only MP4 and its kin, Matroska, FLV and ASF play it there,
    // read back on both versions at 99999 s: MPEG's clock wraps round after 26.5 hours, and played it at 4556 s, Ogg
    // played it as the picture ended and GXF at the start.
    static const QStringList placingLate{"mp4", "mov", "3gp", "3g2", "ipod", "psp", "matroska", "webm", "flv", "asf"};
    const OutputClock& clock = build.clock;
    const bool isBounded =
        clock.range || !build.TrimDurationArgs.isEmpty() || mayEndEarly || build.audioChain.fillsBeforeItsStart();
    const bool playsItElsewhere = build.video && !placingLate.contains(outputMuxerOf(build));
    if ((!isBounded && !playsItElsewhere) || clock.seconds <= 0)
        return;
    const double ends = clock.range.value_or(TimeRange()).start + clock.seconds;
    for (const AudioObject& record : build.job.EncodeAudioStreamsObjects) {
        const std::optional<double> offset = typedSeconds(record.AudioItOffset);
        if (record.ExternalFile.isEmpty() || !offset || *offset < ends)
            continue;
        build.refuse(QString("The sound of %1 would begin at %2 s, after the job's %3 s have ended.")
                         .arg(QFileInfo(record.ExternalFile).fileName(), numberText(*offset),
                              numberText(std::round(ends * 10) / 10)),
                     "Give it a time offset within the length of the source, or none.");
    }
}

QStringList BuildAudioOptions(BuildState& build)
{
    const batchObject& job = build.job;
    if (job.EncodeAudioSplitChannels)
        return {"-an"};

    std::vector<MappedStream> streams = placeRecords(build);
    // Left to itself, ffmpeg takes the best stream of all inputs, which need not be the chosen one.
    if (job.EncodeAudioStreamsObjects.size() > 1 || linesOf(job.AudioStreams).size() > 1
        || !build.ExtraInputArgs.isEmpty())
        build.StreamMapRequired = true;
    if (streams.empty() || isMuted(build))
        return {"-an"};
    // The muxer of a picture's stream alone would leave the sound out without a word.
    if (const QString extension = '.' + QFileInfo(build.plan.outputFile).suffix(); !extensionHoldsSound(extension)) {
        build.plan.StatusAudioText = QString("Audio : none, a %1 file holds the picture alone").arg(extension);
        return {"-an"};
    }

    const bool isAllCopied = !ownTargetOf(job) && std::ranges::all_of(streams, [](const MappedStream& mapped) {
        return mapped.stream.encoder().copies();
    });
    const bool soundIsTheSources = std::ranges::all_of(
        streams, [](const MappedStream& mapped) { return mapped.stream.record().ExternalFile.isEmpty(); });
    startChain(build, streams.front().stream, isAllCopied, soundIsTheSources,
               startingSample(build, streams, soundIsTheSources));
    if (build.allStreams)
        streams = withAllSourceStreams(build, streams);

    // A target chooses the codec of the sound and its options.
    QStringList options;
    const auto target = ownTargetOf(job);
    const bool targetDecides = target.has_value();
    if (target)
        build.uses({.kind = FFmpegPart::Kind::AudioEncoder, .name = target->audioEncoder});
    for (const auto& [specifier, stream] : streams) {
        if (!targetDecides) {
            refuseUnheldCopy(build, stream);
            refuseUnnamedChannels(build, stream);
            refuseUntypedSound(build, stream);
            noteUncodedAacBitrate(build, stream);
        }
        if (!targetDecides) {
            options << stream.options(build.audioStreams.size());
            usesEncoderOf(build, stream);
        }
        const bool copied = !targetDecides && stream.encoder().copies();
        if (copied) {
            refuseClosedGaps(build, specifier, stream);
            options << copiedMp3Options(build, stream, outputMuxerOf(build));
        }
        // ffmpeg ends a copy of part of the source by the source's own timestamps, which fall behind its samples where
        // its sound is bunched: stamped anew, the copy held all of the sound where the job asked for 4 s of it. An
        // Ogg's reader times its packets by its pages, which keep up with its samples. An MP4's samples last as long as
        // their steps, so that one stamped a tick after the one before stays bunched up however it is stamped; a
        // transport stream's reader and a container without timestamps play its frames one after another.
        if (copied && stepsBackInCopy(build, stream)) {
            const QStringList source = build.job.InputFormat.split(',');
            const bool isOgg = source.contains("ogg");
            const QString muxer = outputMuxerOf(build);
            const bool lastsItsSteps = source.contains("mov") && muxer != "mpegts" && muxer != "m2ts"
                                       && !holdsNoTimestamps(muxer, stream.encoder().name);
            const QString instead = "Choose a codec for the sound, so that it is stamped anew from its samples.";
            if (build.clock.range && !isOgg)
                build.refuse("The source's sound steps back in time, and FFmpeg would bunch up a copy of part of it.",
                             instead);
            else if (lastsItsSteps)
                build.refuse("The source's sound steps back in time, and FFmpeg would bunch up a copy of it.", instead);
            else
                options << "-bsf:a:" + QString::number(build.audioStreams.size())
                        << (isOgg ? copyStampedAnew(build.clock) : copyKeepingItsSteps(build.clock));
        }
        build.audioStreams.push_back(
            {.specifier = specifier,
             .fromSource = stream.record().ExternalFile.isEmpty(),
             .delay = stream.record().ExternalFile.isEmpty()
                          ? 0
                          : std::max(typedSeconds(stream.record().AudioItOffset).value_or(0), 0.0),
             .copied = copied,
             .encoder = copied          ? QString()
                        : targetDecides ? target->audioEncoder
                                        : stream.encoder().name,
             .codec = copied          ? stream.source().codec.section(' ', 0, 0).toLower()
                      : targetDecides ? target->audioEncoder
                                      : stream.encoder().name,
             .ownFilter = targetDecides ? QString() : stream.ownFilter(),
             .sampleRate = stream.sampleRate(),
             .channels = targetDecides ? 0 : stream.channels(),
             .layout = targetDecides ? stream.sourceLayout() : stream.layout(),
             .clipFilter = targetDecides ? QString() : stream.clipFilter(),
             .wholeLfe = !targetDecides && stream.encoder().keepsEveryBand(),
             .toStereo = stream.stereoFold(),
             .playsInOrder = timesNoPacket(outputMuxerOf(build))});
        for (const QString& filter : {build.audioStreams.back().ownFilter, build.audioStreams.back().toStereo}) {
            if (!filter.isEmpty())
                build.usesFiltersOf(filter);
        }
    }
    const auto isStrict = [](const MappedStream& mapped) { return mapped.stream.encoder().StrictNeeded; };
    if (!targetDecides && std::ranges::any_of(streams, isStrict))
        options << strictOption();
    if (!targetDecides && muxerTakesFlacOnlyAsExperimental(build, streams))
        options << "-strict"
                << "-2";
    if (!targetDecides && build.is<DvdRequest>() && !build.audioStreams.empty()) {
        const AudioStream& first = streams.front().stream;
        if (const double most = shapeDvdTitles(build, first); most > first.expectedBitrate()) {
            const qsizetype at = options.indexOf("-b:a:0");
            if (at >= 0 && at + 1 < options.size())
                options[at + 1] = numberText(most) + 'k';
        }
    }
    fillSilentDvdCells(build);
    return options;
}

} // namespace tovicut
