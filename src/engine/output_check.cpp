#include "engine/output_check.h"

#include "base/numbers.h"
#include "base/text.h"

#include <algorithm>
#include <map>
#include <ranges>

namespace tovicut {
namespace {

using Kind = PromisedStream::Kind;

/// How much longer than what it holds an output's clock may run before it is taken to play gaps.
constexpr double gapShare = 1.2;

QString secondsText(double seconds)
{
    return QString::number(seconds, 'f', 1) + " s";
}

/// An output that holds less than a length it was held to, where that much reached ffmpeg: `what` holds `holds` of the
/// `whole` that `measure` tells.
QString lostAsWritten(const QString& what, double holds, double whole, const QString& measure)
{
    return QString("%1 holds %2 of the %3 that %4: the rest was lost as the file was written.")
        .arg(what, secondsText(holds), secondsText(whole), measure);
}

Shortfall farTooLong(double holds, double asked)
{
    return {QString("The output holds %1 where the job asks for %2: FFmpeg has written it far too long.")
                .arg(secondsText(holds), secondsText(asked)),
            true};
}

/// A clock from the first to the last timestamp, as ffmpeg tells that of MPEG and Ogg, may lack the last few packets
/// of all that a file holds: such a clock is held to this share of the length that it is held to.
constexpr double timestampsShare = 0.9;

QString typeOf(Kind kind)
{
    return kind == Kind::Video ? "video" : "audio";
}

/// The output's streams of one kind, in their order.
std::vector<const StreamCount*> countsOf(const FileCount& file, Kind kind)
{
    std::vector<const StreamCount*> counts;
    for (const StreamCount& stream : file.streams) {
        if (stream.type == typeOf(kind))
            counts.push_back(&stream);
    }
    return counts;
}

QString missingStreams(const OutputPromise& promise, const WrittenFile& written, const FileCount* counts)
{
    const auto promisedSound = std::ranges::count(promise.streams, Kind::Audio, &PromisedStream::kind);
    auto sound = static_cast<qsizetype>(written.sounds);
    // A cover is a still that a player shows beside the sound, and no picture of the job's.
    bool hasVideo = written.video == WrittenFile::Video::Picture;
    // A stream into which ffmpeg wrote no packet is no stream, whatever its header says.
    if (counts) {
        const auto filled = [&](Kind kind) {
            return std::ranges::count_if(countsOf(*counts, kind),
                                         [](const StreamCount* count) { return count->packets > 0; });
        };
        sound = std::min<qsizetype>(sound, filled(Kind::Audio));
        hasVideo = hasVideo && filled(Kind::Video) > 0;
    }
    const bool lacksVideo = promise.promises(Kind::Video) && !hasVideo;
    if (lacksVideo && promisedSound > 0 && sound == 0)
        return "The output holds neither its video nor its sound.";
    if (lacksVideo)
        return "The output holds no video stream.";
    if (sound < promisedSound && sound == 0)
        return "The output holds no sound.";
    if (sound < promisedSound)
        return QString("The output holds %1 of its %2 sound streams.").arg(sound).arg(promisedSound);
    return {};
}

/// Whether the file on the disk holds all that ffmpeg wrote into it. Where ffmpeg never went back in the file, it holds
/// exactly the bytes written; where it did, to write an index or to move one to the front, it holds at least the
/// packets, less what a muxer strips of their headers.
QString cutShort(const EndStatistics& counts, const WrittenFile& written)
{
    // Each output of its own has its own count, and ffmpeg 7 may close them in any order.
    if (counts.outputCount() != 1 || counts.bytesWritten().size() != 1)
        return {};
    const qint64 wrote = counts.bytesWritten().front();
    const qint64 packets = counts.output(0)->bytes;
    constexpr double strippedShare = 0.9;
    const bool isCut = counts.seeks().front() == 0 ? written.bytes != wrote
                                                   : written.bytes < static_cast<qint64>(packets * strippedShare);
    if (!isCut)
        return {};
    return QString("FFmpeg wrote %1 into the output, but the file holds %2.")
        .arg(FormatByteSize(counts.seeks().front() == 0 ? wrote : packets), FormatByteSize(written.bytes));
}

QString kindOf(StreamKind kind)
{
    return kind == StreamKind::Video ? "video" : kind == StreamKind::Audio ? "audio" : "subtitle";
}

/// The promised stream that the output's stream `index` is: the promise lists the streams of each kind in the order of
/// the output.
const PromisedStream* promisedAs(const OutputPromise& promise, const FileCount& output, int index)
{
    const QString& type = output.streams[index].type;
    const auto ordinal = std::count_if(output.streams.begin(), output.streams.begin() + index,
                                       [&](const StreamCount& stream) { return stream.type == type; });
    auto ofKind =
        promise.streams | std::views::filter([&](const PromisedStream& stream) { return typeOf(stream.kind) == type; });
    const auto found = std::ranges::next(ofKind.begin(), ordinal, ofKind.end());
    return found == ofKind.end() ? nullptr : &*found;
}

/// Whether the file holds each packet that ffmpeg handed its muxer, by the program's own count of the file's headers
/// and index: each stream of a kind against ffmpeg's stream of that kind in the same place. Sound whose samples are all
/// of one size, as PCM in MOV, is counted by its samples, and held to ffmpeg's bytes. A count that disagrees either way
/// is no proof of anything the file holds: one that finds fewer packets finds a file that lost some, one that finds
/// more a file that something else has written.
QString unheldPackets(const OutputPromise& promise, const EndStatistics& counts, const WrittenFile& written)
{
    const FileCount* output = counts.output(0);
    if (!output || written.counted.empty())
        return {};
    std::map<QString, int> ordinals;
    for (const CountedStream& stream : written.counted) {
        if (stream.kind == StreamKind::Other)
            continue;
        const QString type = kindOf(stream.kind);
        const int ordinal = ordinals[type]++;
        const auto muxed = std::ranges::find_if(output->streams, [&, seen = 0](const StreamCount& each) mutable {
            return each.type == type && seen++ == ordinal;
        });
        if (muxed == output->streams.end())
            continue;
        const bool bySamples = stream.sampleBytes > 0 && stream.packets != muxed->packets;
        const qint64 held = bySamples ? stream.packets * stream.sampleBytes : stream.packets;
        const qint64 wrote = bySamples ? muxed->bytes : muxed->packets;
        // A source cut within its last sample hands the muxer a few bytes more, which it cannot store as a sample.
        const bool isPartOfASample = bySamples && wrote > held && wrote - held < stream.sampleBytes;
        // What ffmpeg counts as muxed may hold a packet that the muxer writes into the stream's header.
        const PromisedStream* promised =
            promisedAs(promise, *output, static_cast<int>(std::distance(output->streams.begin(), muxed)));
        const qint64 inHeader = promised && !bySamples ? promised->headerPackets : 0;
        if (held == wrote || held == wrote - inHeader || isPartOfASample)
            continue;
        const QString part = type == "video" ? "picture" : type == "audio" ? "sound" : "subtitles";
        const QString unit = bySamples ? "bytes" : "packets";
        return QString("FFmpeg wrote %1 %2 of the output's %3, but the file holds %4.")
            .arg(QString::number(wrote), unit, part, QString::number(held));
    }
    return {};
}

/// How long a written stream is by ffmpeg's count: the frames that reached the file at the rate at which they were
/// stamped, or the samples that went through the encoder at theirs. A constant rate repeats and drops frames; frames
/// that keep their timing have the source's average.
std::optional<double> writtenSeconds(const StreamCount& written, const PromisedStream& promised,
                                     const EndStatistics& counts)
{
    if (promised.copied)
        return std::nullopt;
    // ffmpeg's report of the output tells the rate that it chose; the builder's is what it asked for.
    if (promised.kind == Kind::Audio)
        return written.seconds(written.rate > 0 ? written.rate : promised.rate);
    const bool keepsTiming = counts.duplicatedFrames() == 0 && counts.droppedFrames() == 0;
    const double rate = keepsTiming && promised.averageRate > 0 ? promised.averageRate : promised.rate;
    if (!written.frames || rate <= 0)
        return std::nullopt;
    // A muxer may leave out frames that the encoder made, as DV does past the end of its sound.
    return static_cast<double>(std::min(*written.frames, written.packets)) / rate;
}

/// A copied stream of the output, held packet by packet: what ffmpeg muxed of it against what it read of the source's
/// stream, and that against what the source's own index holds of that stream, where the source was counted.
struct Copy {
    const StreamCount* muxed = nullptr;
    const StreamCount* read = nullptr;
    const IndexedStream* indexed = nullptr;

    /// How long the packets that ffmpeg read but did not mux last, each as long as the average: of the stream by the
    /// source's index, or else of the length that the job asks for. 0 where neither is known.
    [[nodiscard]] double unmuxedSeconds(const OutputPromise& promise) const
    {
        const double seconds = indexed ? indexed->seconds : std::max(promise.seconds, 0.0);
        const qint64 unmuxed = read->packets - muxed->packets;
        return unmuxed > 0 ? seconds * static_cast<double>(unmuxed) / static_cast<double>(read->packets) : 0;
    }
    /// How long the part of the stream that the index holds and ffmpeg did not read lasts. Sound whose samples are all
    /// of one size is held by its bytes, as ffmpeg reads it in bunches of samples.
    [[nodiscard]] double unreadSeconds() const
    {
        if (!indexed)
            return 0;
        const bool bySamples = indexed->sampleBytes > 0 && indexed->packets != read->packets;
        const double holds =
            static_cast<double>(bySamples ? indexed->packets * indexed->sampleBytes : indexed->packets);
        const double wasRead = static_cast<double>(bySamples ? read->bytes : read->packets);
        return holds > wasRead ? indexed->seconds * (holds - wasRead) / holds : 0;
    }
};

/// The output's stream `index` as a copy of a stream of the source, where it is one and ffmpeg said where from.
std::optional<Copy> copyOf(const OutputPromise& promise, const EndStatistics& counts, int index)
{
    const FileCount& file = *counts.output(0);
    const PromisedStream* promised = promisedAs(promise, file, index);
    const auto source = counts.sourceOf(0, index);
    const FileCount* input = source ? counts.input(source->first) : nullptr;
    if (!promised || !promised->copied || !input || source->second >= static_cast<int>(input->streams.size()))
        return std::nullopt;
    Copy copy{&file.streams[index], &input->streams[source->second]};
    // Only the one source was counted: a sound of another file is an input of its own.
    const auto stream = static_cast<std::size_t>(source->second);
    if (source->first == 0 && stream < promise.sourceStreams.size()
        && promise.sourceStreams[stream].type == copy.read->type)
        copy.indexed = &promise.sourceStreams[stream];
    return copy;
}

/// The first copied stream that lacks more than a few frames of what ffmpeg read of the source, as where a muxer
/// dropped packets, or of what the source's index holds, as where the source ended before its index does.
QString lostPackets(const OutputPromise& promise, const EndStatistics& counts, double leeway)
{
    const FileCount* output = counts.output(0);
    for (int index = 0; output && index < static_cast<int>(output->streams.size()); ++index) {
        const auto copy = copyOf(promise, counts, index);
        if (!copy)
            continue;
        const QString part = copy->read->type == "video" ? "picture" : "sound";
        if (copy->unmuxedSeconds(promise) > leeway) {
            return QString("FFmpeg read %1 packets of the source's %2, but wrote %3 of them into the output.")
                .arg(QString::number(copy->read->packets), part, QString::number(copy->muxed->packets));
        }
        if (const double unread = copy->unreadSeconds(); unread > leeway) {
            return QString(
                       "FFmpeg read %1 of the %2 of %3 that the source's index holds: it ended early or is damaged.")
                .arg(secondsText(copy->indexed->seconds - unread), secondsText(copy->indexed->seconds), part);
        }
    }
    return {};
}

/// How long the output's stream `index` is by ffmpeg's count (see `writtenSeconds`). A copied stream that holds every
/// packet that ffmpeg read of the source's stream, which are all that the source's index holds of it, is as long as
/// that stream is by its index. A sound that the muxer carries inside the frames of the picture ends with them, however
/// much of it ffmpeg handed over.
std::optional<double> countedSecondsOf(const OutputPromise& promise, const EndStatistics& counts, int index)
{
    const FileCount& file = *counts.output(0);
    const PromisedStream* promised = promisedAs(promise, file, index);
    auto seconds = promised ? writtenSeconds(file.streams[index], *promised, counts) : std::nullopt;
    if (const auto copy = copyOf(promise, counts, index); copy && copy->indexed)
        seconds = std::max(copy->indexed->seconds - copy->unreadSeconds() - copy->unmuxedSeconds(promise), 0.0);
    if (!seconds || !promised->endsWithPicture)
        return seconds;
    for (int other = 0; other < static_cast<int>(file.streams.size()); ++other) {
        const PromisedStream* picture = promisedAs(promise, file, other);
        const auto lasts = picture && picture->kind == Kind::Video
                               ? writtenSeconds(file.streams[other], *picture, counts)
                               : std::nullopt;
        if (lasts)
            seconds = std::min(*seconds, *lasts);
    }
    return seconds;
}

/// How long ffmpeg's count says that it decoded of the source's stream from which the output's stream `index` was made.
std::optional<double> decodedSecondsOf(const EndStatistics& counts, int index)
{
    const auto source = counts.sourceOf(0, index);
    const FileCount* input = source ? counts.input(source->first) : nullptr;
    if (!input || source->second >= static_cast<int>(input->streams.size()))
        return std::nullopt;
    const StreamCount& read = input->streams[source->second];
    return read.seconds(read.rate);
}

/// How long each promised stream is by ffmpeg's count of what it encoded: frames at their rate, samples at theirs, and
/// a copy by its packets against the source's index. A copy of a source that was not counted, and a stream of unknown
/// rate, have no such length. A stream that the line pads holds no more of the source than ffmpeg decoded of it, and a
/// picture also the copies of its first frame that fill the time before it, where it begins after the sound. With
/// `boundOnly`, only the streams that may not outlast the job are counted.
std::vector<double> countedSeconds(const OutputPromise& promise, const EndStatistics& counts, bool boundOnly = false)
{
    std::vector<double> seconds;
    const FileCount& file = *counts.output(0);
    for (int index = 0; index < static_cast<int>(file.streams.size()); ++index) {
        const PromisedStream* promised = promisedAs(promise, file, index);
        const auto counted = countedSecondsOf(promise, counts, index);
        if (!counted || (boundOnly && promised->mayRunLonger))
            continue;
        auto decoded = promised->padded ? decodedSecondsOf(counts, index) : std::nullopt;
        if (decoded && promised->kind == Kind::Video && promised->rate > 0)
            *decoded += static_cast<double>(counts.duplicatedFrames()) / promised->rate;
        seconds.push_back(decoded ? std::min(*counted, *decoded) : *counted);
    }
    return seconds;
}

/// Whether the file's clock tells nothing of how long all of it is: a guess from the bitrate, or one stream's length.
bool tellsNoLength(WrittenFile::Clock clock)
{
    return clock == WrittenFile::Clock::FromBitrate || clock == WrittenFile::Clock::OfPicture;
}

bool padsAny(const OutputPromise& promise)
{
    return std::ranges::any_of(promise.streams, &PromisedStream::padded);
}

/// A few frames of picture or packets of sound: where a muxer and an encoder end a stream, and how far a source's
/// streams end apart. A source that ends early, or a file cut short, loses far more.
double leewayFor(const OutputPromise& promise)
{
    double leeway = endingLeeway(0);
    for (const PromisedStream& stream : promise.streams) {
        if (stream.kind == Kind::Video)
            leeway = std::max(leeway, endingLeeway(stream.rate));
    }
    return leeway;
}

/// Whether the one source grew while ffmpeg read it, beyond what ffmpeg read: a recording still being written, or
/// copied, when ffmpeg reached what was then its end.
QString sourceGrew(const OutputPromise& promise, const WritingRun& run)
{
    // Without a count of what ffmpeg read, it read what there was as it began.
    const std::vector<qint64>& counted = run.counts.bytesRead();
    const qint64 read = counted.size() == 1 ? counted.front() : run.sourceBytesAtStart;
    if (!promise.readsWholeSource || run.sourceBytes <= run.sourceBytesAtStart || read >= run.sourceBytes)
        return {};
    return QString("The source grew from %1 to %2 while FFmpeg read %3 of it: it was still being written.")
        .arg(FormatByteSize(run.sourceBytesAtStart), FormatByteSize(run.sourceBytes), FormatByteSize(read));
}

/// The longest of the streams of an input that ffmpeg decoded, by its frames or samples at the rate that the input's
/// report tells. The frames of a source without times of its own are not counted.
std::optional<double> decodedSeconds(const EndStatistics& counts, int input, bool isTimed)
{
    const FileCount* source = counts.input(input);
    if (!source)
        return std::nullopt;
    std::optional<double> longest;
    for (const StreamCount& stream : source->streams) {
        if (isTimed || stream.type != typeOf(Kind::Video))
            longest = std::max(longest, stream.seconds(stream.rate));
    }
    return longest;
}

std::optional<double> decodedSeconds(const OutputPromise& promise, const EndStatistics& counts)
{
    return decodedSeconds(counts, 0, promise.sourceIsTimed);
}

/// The sum of what a join holds of each source by ffmpeg's count, each up to the length that the line takes it for;
/// none where a source's length or count is not known.
std::optional<double> joinedSum(const OutputPromise& promise, const EndStatistics& counts)
{
    double sum = 0;
    for (const PromisedPart& part : promise.parts) {
        const auto decoded = decodedSeconds(counts, part.input, part.seconds > 0);
        if (!decoded || part.seconds <= 0)
            return std::nullopt;
        sum += std::min(*decoded, part.seconds);
    }
    return promise.parts.empty() ? std::nullopt : std::optional(sum);
}

/// Each source of a join is an input of its own, counted as ffmpeg decoded it: one that holds clearly less than the
/// line takes it for ended early, and the output, which the line writes of each as much as it holds up to that
/// length, must hold their sum. A source of unknown length, or that was not counted, leaves the sum to the claim. The
/// length of a source whose clock ffmpeg spans from its first timestamp to its last counts every leap of that clock,
/// as where takes were joined with `cat`: such a source is held to what ffmpeg read of it alone.
QString lostFromJoin(const OutputPromise& promise, const WritingRun& run, double held, double leeway)
{
    const EndStatistics& counts = run.counts;
    for (const PromisedPart& part : promise.parts) {
        const auto decoded = decodedSeconds(counts, part.input, part.seconds > 0);
        const bool spansItsClock = std::ranges::find(run.timedInputs, part.input) != run.timedInputs.end();
        if (decoded && part.seconds > 0 && !part.claimMayBeLeftOut && !spansItsClock
            && *decoded < part.seconds - leeway) {
            return QString("The output holds %1 of the %2 of \"%3\": it ended early or is damaged.")
                .arg(secondsText(*decoded), secondsText(part.seconds), part.name);
        }
    }
    const auto sum = joinedSum(promise, counts);
    if (!sum || held >= *sum - leeway)
        return {};
    return lostAsWritten("The output", held, *sum, "FFmpeg read of the joined files");
}

/// The first stream that holds clearly less than ffmpeg decoded of the source's stream that it was made from.
QString lostPart(const OutputPromise& promise, const EndStatistics& counts, double leeway)
{
    const FileCount* output = counts.output(0);
    for (int index = 0; output && index < static_cast<int>(output->streams.size()); ++index) {
        const StreamCount& written = output->streams[index];
        if (!promise.sourceIsTimed && written.type == typeOf(Kind::Video))
            continue;
        const auto source = counts.sourceOf(0, index);
        const FileCount* input = source ? counts.input(source->first) : nullptr;
        if (!input || source->second >= static_cast<int>(input->streams.size()))
            continue;
        const StreamCount& read = input->streams[source->second];
        // Each stream at its own rate: a commentary of 44.1 kHz beside a film's 48 kHz is counted at 44.1 kHz.
        const PromisedStream* promised = promisedAs(promise, *output, index);
        if (!promised)
            continue;
        const auto wrote = countedSecondsOf(promise, counts, index);
        const auto decoded = read.seconds(read.rate);
        if (wrote && decoded && *wrote < *decoded - leeway) {
            return QString("The output's %1 holds %2 of the %3 that FFmpeg read of the source.")
                .arg(written.type == "video" ? "picture" : "sound", secondsText(*wrote), secondsText(*decoded));
        }
    }
    return {};
}

/// Each stream of a trim is held to the trim's length, or to what ffmpeg decoded of the source's stream past the trim's
/// start where the source ends first, whatever the source claims: so a sound sought on a clock that steps back, which
/// begins late and ends short of the trim, is not done, though the picture beside it is whole. `held` is what the
/// file's own clock holds.
QString shortOfTrim(const OutputPromise& promise, const EndStatistics& counts, double held, double leeway)
{
    const FileCount* output = counts.output(0);
    if (!output || promise.trimSeconds <= 0 || promise.mayEndEarly)
        return {};
    for (int index = 0; index < static_cast<int>(output->streams.size()); ++index) {
        const PromisedStream* promised = promisedAs(promise, *output, index);
        const auto source = counts.sourceOf(0, index);
        const FileCount* input = source && source->first == 0 ? counts.input(0) : nullptr;
        if (!promised || !promised->fromSource || promised->mayRunLonger || !input
            || source->second >= static_cast<int>(input->streams.size())
            || (promised->kind == Kind::Video && (!promise.sourceIsTimed || !promise.trimStartInCount)))
            continue;
        const StreamCount& read = input->streams[source->second];
        const auto wrote = countedSecondsOf(promise, counts, index);
        const auto decoded = read.seconds(read.rate);
        if (!wrote || !decoded)
            continue;
        const double asked = std::min(promise.trimSeconds, *decoded - promise.trimStartInCount.value_or(0));
        if (const double holds = std::min(*wrote, held); holds < asked - leeway) {
            return QString("The output's %1 holds %2 of the %3 that the trimming asks for.")
                .arg(promised->kind == Kind::Video ? "picture" : "sound", secondsText(holds), secondsText(asked));
        }
    }
    return {};
}

/// A muxer that writes its sound in blocks and fills the last with silence, as GXF does, runs the sound on past the end
/// of all that the source holds by what that block lacks: up to one block, which loses nothing. A sound that runs on
/// further holds more than the source.
QString soundPastItsLastBlock(const OutputPromise& promise, const EndStatistics& counts, double leeway)
{
    const FileCount* output = counts.output(0);
    const auto decoded = decodedSeconds(promise, counts);
    for (int index = 0; output && decoded && index < static_cast<int>(output->streams.size()); ++index) {
        const PromisedStream* promised = promisedAs(promise, *output, index);
        const auto samples = output->streams[index].samples;
        const double rate = output->streams[index].rate > 0 ? output->streams[index].rate
                            : promised                      ? promised->rate
                                                            : 0;
        if (!promised || promised->mayRunLonger || promised->samplesInPacket <= 0 || rate <= 0 || !samples)
            continue;
        const double block = promised->samplesInPacket / rate;
        const double lasts = std::ceil(static_cast<double>(*samples) / promised->samplesInPacket) * block;
        if (lasts > *decoded + block + leeway) {
            return QString("The output's sound runs for %1 where the source holds %2: more than the one block of "
                           "silence that ends it.")
                .arg(secondsText(lasts), secondsText(*decoded));
        }
    }
    return {};
}

/// Where the timestamps of a source jump, ffmpeg moves its picture on by each jump and fills the gap with repeats of
/// the frame before, and the picture's end then falls beyond the output's: a file of the right length holds far less of
/// the source's picture. Every frame of the output that is no repeat, and every one that ffmpeg left out to keep the
/// rate, is a frame of the source, at the source's rate times what the filters make of each: so honest repeats, as of a
/// lower rate made higher, are made up for by that rate. Repeats that stand for a picture that the source lacks, as at
/// the start of a recording cut at its head, lose none of the frames that ffmpeg decoded.
QString repeatedPart(const OutputPromise& promise, const EndStatistics& counts, double leeway)
{
    const FileCount* output = counts.output(0);
    const auto promised = std::ranges::find(promise.streams, Kind::Video, &PromisedStream::kind);
    if (!output || !promise.sourceIsTimed || promised == promise.streams.end() || promised->framesPerSourceFrame <= 0
        || promised->mayRunLonger || countsOf(*output, Kind::Video).size() != 1)
        return {};
    const auto index =
        std::ranges::find(output->streams, typeOf(Kind::Video), &StreamCount::type) - output->streams.begin();
    const StreamCount& written = output->streams[index];
    const auto source = counts.sourceOf(0, static_cast<int>(index));
    const FileCount* input = source ? counts.input(source->first) : nullptr;
    if (!input || source->second >= static_cast<int>(input->streams.size()) || !written.frames)
        return {};
    const StreamCount& read = input->streams[source->second];
    const double sourceRate = read.rate * promised->framesPerSourceFrame;
    const auto lasts = writtenSeconds(written, *promised, counts);
    if (!lasts || !read.frames || sourceRate <= 0)
        return {};

    const auto fromSource = static_cast<double>(*written.frames - counts.duplicatedFrames() + counts.droppedFrames());
    const double holds = fromSource / sourceRate;
    const double unwritten = static_cast<double>(*read.frames) * promised->framesPerSourceFrame - fromSource;
    if (holds >= *lasts - leeway || unwritten / sourceRate <= leeway)
        return {};
    return QString(
               "The output's picture lasts %1 but holds only %2 of the source's: FFmpeg repeated frames in place of "
               "the rest.")
        .arg(secondsText(*lasts), secondsText(holds));
}

/// The output's clock from where its timestamps begin: a muxer that counts it from 0 counts the start of copied
/// timestamps in, beside the `least` that the output holds.
double ownClock(const OutputPromise& promise, double clock, double least)
{
    double start = 0;
    for (const PromisedStream& stream : promise.streams)
        start = std::max(start, stream.start);
    return start > 0 && clock >= start + least ? clock - start : clock;
}

/// The least length that the source's claim may stand for, where it is to be trusted at all: a container may count its
/// length from 0 where the source's timestamps begin later, and a claim that may be that of a stream that the job
/// leaves out is held only where ffmpeg found the source damaged. 0 where nothing is claimed.
double leastClaimed(const OutputPromise& promise, const WritingRun& run)
{
    if (promise.seconds <= 0 || run.guessedLength || (promise.claimMayBeLeftOut && run.damage.isEmpty()))
        return 0;
    // An MP3 claims the length that its header's count of frames gives, which a header may count wrong. Where the file
    // holds as many bytes as the header counts, nothing was cut from it, and ffmpeg, which read every one of them, read
    // all the frames that there are.
    const std::vector<qint64>& read = run.counts.bytesRead();
    if (run.sourceIsWholeMp3 && read.size() == 1 && run.sourceBytes > 0 && read.front() >= run.sourceBytes)
        return 0;
    const double start = promise.sourceStart;
    return start > 0 && promise.seconds > start ? promise.seconds - start : promise.seconds;
}

/// An output that holds less than the source claims: the source ended early, where ffmpeg did not read all that it
/// claims, or what ffmpeg read was lost as it wrote the file, as a muxer does with sound that no picture carries.
Shortfall endsEarly(const OutputPromise& promise, double holds, double claimed, const EndStatistics& counts,
                    double leeway)
{
    if (const auto decoded = decodedSeconds(promise, counts); decoded && *decoded >= claimed - leeway) {
        return {lostAsWritten("The output", holds, *decoded, "FFmpeg read of the source"), true};
    }
    return {QString("The output holds %1 of %2: the source ended early or is damaged.")
                .arg(secondsText(holds), secondsText(claimed)),
            true};
}

/// A source cut short holds less than it claims in every stream that the line reads of it, whatever the job's own
/// length, as where a sound of another file runs on past the picture.
std::optional<Shortfall> cutSourceShortfall(const OutputPromise& promise, const EndStatistics& counts, double leeway)
{
    const auto decoded = decodedSeconds(promise, counts);
    if (!decoded || promise.cutSourceSeconds <= 0 || *decoded >= promise.cutSourceSeconds - leeway)
        return std::nullopt;
    return Shortfall{QString("FFmpeg read %1 of the %2 that the source claims: it ended early or is damaged.")
                         .arg(secondsText(*decoded), secondsText(promise.cutSourceSeconds)),
                     true};
}

/// Without ffmpeg's counts, the program's own count of the output's packets against its count of the source's: where
/// every stream of a kind is copied, the output holds as many packets of that kind as the source, in whatever order.
/// Sound whose samples are all of one size is counted by its samples in one container and its packets in another.
QString unheldSourcePackets(const OutputPromise& promise, const WrittenFile& written, double leeway)
{
    if (!promise.readsWholeSource || promise.sourceStreams.empty() || written.counted.empty())
        return {};
    for (const Kind kind : {Kind::Video, Kind::Audio}) {
        const QString type = typeOf(kind);
        const auto promised = std::ranges::count(promise.streams, kind, &PromisedStream::kind);
        const bool copiesAll = std::ranges::all_of(
            promise.streams, [kind](const PromisedStream& stream) { return stream.kind != kind || stream.copied; });
        qint64 held = 0;
        qint64 outputs = 0;
        bool byPackets = true;
        for (const CountedStream& stream : written.counted) {
            if (kindOf(stream.kind) != type)
                continue;
            held += stream.packets;
            ++outputs;
            byPackets = byPackets && stream.sampleBytes == 0;
        }
        qint64 holds = 0;
        qint64 sources = 0;
        double seconds = 0;
        for (const IndexedStream& stream : promise.sourceStreams) {
            if (stream.type != type)
                continue;
            holds += stream.packets;
            ++sources;
            seconds = std::max(seconds, stream.seconds);
            byPackets = byPackets && stream.sampleBytes == 0;
        }
        if (promised == 0 || !copiesAll || !byPackets || outputs != promised || sources != outputs || holds <= held)
            continue;
        if (seconds * static_cast<double>(holds - held) / static_cast<double>(holds) > leeway) {
            return QString("The output holds %1 of the %2 packets of the source's %3: the rest were lost as the file "
                           "was written.")
                .arg(QString::number(held), QString::number(holds), kind == Kind::Video ? "picture" : "sound");
        }
    }
    return {};
}

/// Whether nothing but the source's own packets tell how long it is, where ffmpeg counted nothing at all: ffmpeg took
/// its length from its timestamps or its bitrate, or found none, as a killed run or a build without counts leaves it.
bool lacksClaim(const OutputPromise& promise, const WritingRun& run)
{
    const bool uncounted = !run.counts.output(0) || countedSeconds(promise, run.counts).empty();
    return uncounted && (run.guessedLength || promise.seconds <= 0) && promise.readsWholeSource
           && !promise.claimMayBeLeftOut && !promise.sourceStepsBack && run.damage.isEmpty();
}

/// Whether ffmpeg told nothing of the output's streams, as a build without counts or a run killed part of the way
/// leaves it, of a line that reads the whole source: the output's own packets and the source's then tell.
bool toldNoStreams(const OutputPromise& promise, const WritingRun& run)
{
    const FileCount* counts = run.counts.output(0);
    return (!counts || counts->streams.empty()) && promise.readsWholeSource;
}

/// Where ffmpeg told nothing of the output's streams, its own packets are held to the source's, kind by kind and
/// counted the same way on both: a run killed part of the way, whose wrapper ends well, holds the start of the source
/// alone, whatever the source claims, and whether or not it claims anything. A kind counts where the line makes each
/// of its streams of the source: a sound of another file may rightly end first. A picture whose frames have no times of
/// their own is timed by ffmpeg's guess, and a sound that the muxer ends with the picture lasts no longer than the
/// source's picture.
QString lostBesideSourcePackets(const OutputPromise& promise, const WritingRun& run, const WrittenFile& written)
{
    if (!toldNoStreams(promise, run))
        return {};
    const PacketLengths& source = run.sourcePackets;
    const double leeway = leewayFor(promise);
    for (const Kind kind : {Kind::Video, Kind::Audio}) {
        const auto isOfKind = [kind](const PromisedStream& stream) { return stream.kind == kind; };
        auto streams = promise.streams | std::views::filter(isOfKind);
        if (streams.empty() || !std::ranges::all_of(streams, &PromisedStream::fromSource)
            || (kind == Kind::Video && !promise.sourceIsTimed))
            continue;
        const auto whole = kind == Kind::Video ? source.video : source.audio;
        const auto held = kind == Kind::Video ? written.packetLengths.video : written.packetLengths.audio;
        if (!whole || !held)
            continue;
        const bool endsWithPicture = std::ranges::any_of(streams, &PromisedStream::endsWithPicture);
        const double lasts = endsWithPicture && source.video ? std::min(*whole, *source.video) : *whole;
        if (*held < lasts - leeway) {
            return lostAsWritten(kind == Kind::Video ? "The output's picture" : "The output's sound", *held, lasts,
                                 "the source's packets of it last");
        }
    }
    return {};
}

/// Where ffmpeg told nothing of the output's streams and its last progress line shows nothing written, as ffmpeg 5
/// leaves a file that holds its header alone, only the file's own packets tell whether it holds any.
bool showsNothingWritten(const WritingRun& run)
{
    const FileCount* counts = run.counts.output(0);
    return run.progressShowsNothing && (!counts || counts->streams.empty());
}

bool holdsNoPacket(const WritingRun& run, const WrittenFile& written)
{
    return showsNothingWritten(run) && !written.packetLengths.video && !written.packetLengths.audio;
}

/// What the verdict reads of one run, each worked out once: the promise, what ffmpeg said as it wrote the file, what
/// the file holds, and the lengths that the rules hold each to the other.
struct Evidence {
    const OutputPromise& promise;
    const WritingRun& run;
    const WrittenFile& written;
    /// ffmpeg's count of the output, or null where it told none.
    const FileCount* counts = nullptr;
    /// How long each stream that ffmpeg counted is (`countedSeconds`); empty where it counted none of them, as of a
    /// copy, whose length the file's own clock then tells.
    std::vector<double> lengths;
    /// A few frames of the picture (`leewayFor`): how far streams and muxers rightly end apart.
    double leeway = 0;

    // Of a file whose streams ffmpeg counted:
    /// The longest counted stream.
    double longest = 0;
    /// The output's own clock from where its timestamps begin.
    double clock = 0;
    /// What the file holds: the longest stream, or the file's clock where it ends before every stream that was counted.
    double held = 0;
    /// What the streams that may not outlast the job hold, 0 where every stream may.
    double heldBound = 0;

    // Of a file whose streams ffmpeg did not count:
    /// The file's own clock, or its packets' span where the clock tells nothing, from where its timestamps begin; none
    /// where neither tells anything.
    std::optional<double> fileClock;

    [[nodiscard]] bool isCounted() const { return !lengths.empty(); }
    /// The source's claim is to be trusted: it claims a length, and ffmpeg did not guess it.
    [[nodiscard]] bool claimHolds() const { return promise.seconds > 0 && !run.guessedLength; }
    /// The uncounted file's own clock, where it tells a length to hold to the claim.
    [[nodiscard]] std::optional<double> clockBesideClaim() const
    {
        return !isCounted() && fileClock && *fileClock > 0 && claimHolds() ? fileClock : std::nullopt;
    }
};

Evidence evidenceOf(const OutputPromise& promise, const WritingRun& run, const WrittenFile& written)
{
    Evidence evidence{.promise = promise, .run = run, .written = written, .counts = run.counts.output(0)};
    evidence.leeway = leewayFor(promise);
    if (evidence.counts)
        evidence.lengths = countedSeconds(promise, run.counts);
    if (evidence.isCounted()) {
        const double leeway = evidence.leeway;
        evidence.longest = std::ranges::max(evidence.lengths);
        // Copied timestamps begin where the source's did, and some muxers count the clock from 0.
        evidence.clock = ownClock(promise, written.seconds, evidence.longest - leeway);
        // A muxer may leave out what ffmpeg handed it, as DV leaves out frames that have no sound to go with them: a
        // file whose clock ends before every stream that was counted holds no more than that. A clock that ends with
        // one of them may be that stream's alone, as GXF's and AVI's are the picture's.
        const double shortest = std::ranges::min(evidence.lengths);
        evidence.held = evidence.clock > 0 && evidence.clock < shortest - leeway ? evidence.clock : evidence.longest;
        // The streams that may outlast the job are free to, and never make the others so.
        const std::vector<double> bound = countedSeconds(promise, run.counts, true);
        evidence.heldBound = bound.empty() ? 0.0 : std::min(evidence.held, std::ranges::max(bound));
    } else if (const bool isGuessed = tellsNoLength(written.clock); !isGuessed || written.packetSeconds) {
        // A clock guessed from the bitrate, or one stream's alone, gives way to the file's own packets, once they have
        // been counted.
        evidence.fileClock = ownClock(promise, isGuessed ? *written.packetSeconds : written.seconds, 0);
    }
    return evidence;
}

using Verdict = std::optional<Shortfall>;

/// A shortfall whose reason a check found, of a file that the user may still want.
Verdict kept(const QString& reason)
{
    return reason.isEmpty() ? Verdict() : Shortfall{reason, true};
}

// The rules, each a fact that the verdict holds of the file. Each states where it applies, and holds one length to
// another with its own leeway.

Verdict holdsMedia(const Evidence& e)
{
    if (isMedia(e.written))
        return std::nullopt;
    return Shortfall{"The output cannot be read: it holds no video and no sound that FFmpeg can open."};
}

/// A muxer writes what tells a player how much the file holds once its last packet is in. Where ffmpeg told nothing
/// of the output's streams, as a writer killed part of the way leaves it, a file that lacks that mark is cut short,
/// however whole its packets look.
Verdict isFinished(const Evidence& e)
{
    if ((e.counts && !e.counts->streams.empty()) || e.written.unfinished.isEmpty())
        return std::nullopt;
    return Shortfall{"FFmpeg did not finish writing the output: " + e.written.unfinished, true};
}

Verdict holdsAPacket(const Evidence& e)
{
    if (!holdsNoPacket(e.run, e.written))
        return std::nullopt;
    return Shortfall{"FFmpeg wrote no packet into the output: it holds only its header."};
}

Verdict holdsWhatWasWritten(const Evidence& e)
{
    return kept(cutShort(e.run.counts, e.written));
}

Verdict holdsEveryMuxedPacket(const Evidence& e)
{
    return kept(unheldPackets(e.promise, e.run.counts, e.written));
}

Verdict copiesAllThatWasRead(const Evidence& e)
{
    return e.promise.readsWholeSource ? kept(lostPackets(e.promise, e.run.counts, e.leeway)) : std::nullopt;
}

Verdict holdsEveryStream(const Evidence& e)
{
    return kept(missingStreams(e.promise, e.written, e.counts));
}

/// A picture or sound of the file as its own index counts it, beside the stream that the job promised in its place.
struct CountedBesidePromised {
    const CountedStream& counted;
    Kind kind;
    const PromisedStream* promised; ///< Null where the job promised no stream of its kind in its place
};

/// The file's pictures and sounds, in their order, each beside the promised stream of its kind in the same place.
std::vector<CountedBesidePromised> countedBesidePromised(const Evidence& e)
{
    std::vector<CountedBesidePromised> streams;
    std::map<StreamKind, int> ordinals;
    for (const CountedStream& stream : e.written.counted) {
        if (stream.kind != StreamKind::Video && stream.kind != StreamKind::Audio)
            continue;
        const Kind kind = stream.kind == StreamKind::Video ? Kind::Video : Kind::Audio;
        const int ordinal = ordinals[stream.kind]++;
        auto ofKind = e.promise.streams
                      | std::views::filter([kind](const PromisedStream& promised) { return promised.kind == kind; });
        const auto promised = std::ranges::next(ofKind.begin(), ordinal, ofKind.end());
        streams.push_back({stream, kind, promised == ofKind.end() ? nullptr : &*promised});
    }
    return streams;
}

/// A player plays what the file's edits show, not all that the file holds: an edit that hides more than a few frames of
/// a stream's start, as an MP4's does of a sound stamped from before 0, loses that to the player, whatever ffmpeg
/// counted. A copy of part of a source begins at the key frame before the part, which its edit rightly hides.
Verdict playsWhatItHolds(const Evidence& e)
{
    const bool copiesPart = !e.promise.readsWholeSource && !e.promise.joinsSources;
    for (const auto& [stream, kind, promised] : countedBesidePromised(e)) {
        if ((promised && promised->copied && copiesPart) || stream.hiddenSeconds <= e.leeway)
            continue;
        const double holds = stream.ends - stream.begins;
        return Shortfall{
            QString("The output's %1 holds %2, but the file's edit list hides its first %3: a player plays "
                    "%4 of it.")
                .arg(kind == Kind::Video ? "picture" : "sound", secondsText(holds), secondsText(stream.hiddenSeconds),
                     secondsText(std::max(holds - stream.hiddenSeconds, 0.0))),
            true};
    }
    return std::nullopt;
}

/// A copied frame that its source leaves without a time at which it is shown, as a program stream may leave a few, is
/// shown by the muxers of the MP4 family at its decoding time: of a frame decoded ahead of its showing, that may be
/// another frame's time, and a player then shows one of the two and never the other. ffmpeg tells when it makes such
/// times up, and the file's own index which frames share one; a source whose own clock shows frames together, as a
/// camera's that steps back, is copied as it is.
Verdict showsEveryCopiedFrame(const Evidence& e)
{
    if (!e.run.madeUpShowingTimes)
        return std::nullopt;
    const auto sourcePicture = std::ranges::find(e.promise.sourceStreams, QString("video"), &IndexedStream::type);
    const qint64 sharedInSource = sourcePicture != e.promise.sourceStreams.end() ? sourcePicture->sharedTimes : 0;
    for (const auto& [stream, kind, promised] : countedBesidePromised(e)) {
        if (kind != Kind::Video || !promised || !promised->copied || stream.sharedTimes <= sharedInSource)
            continue;
        return Shortfall{
            QString("The output's picture shows %1 of its %2 frames at the time of another frame, so that a "
                    "player never shows them: the source gives them no time of their own, and FFmpeg "
                    "placed them where they are decoded. Choose a video codec to convert the picture.")
                .arg(stream.sharedTimes - sharedInSource)
                .arg(stream.packets),
            true};
    }
    return std::nullopt;
}

/// How much later than the others a stream may begin as it plays, beyond where it begins in the source: a frame of the
/// picture and a packet of sound, by which encoders and muxers place a stream's first packet. The packet is the
/// output's own, as ffmpeg counted what it encoded, where that is longer than most: a decoder of WMA gives out nothing
/// for the first packet that it reads, so that its sound is heard from its second, 2048 samples on, in step with the
/// picture. A copied picture is as its source wrote it, and one decoded ahead of its showing, copied into AVI, which
/// keeps no time of its own for each frame, is shown from the first frame that the decoder gives out, two frames late
/// for two frames ahead: a copy may begin up to a tenth of a second late, which no one hears or sees out of step.
double startLeeway(const OutputPromise& promise, const FileCount* counts)
{
    constexpr double fewSamplesOfPacket = 0.025;
    constexpr double frameWithoutPicture = 0.04;
    constexpr double copyUnnoticed = 0.1;
    double soundPacket = fewSamplesOfPacket;
    for (const StreamCount& stream : counts ? counts->streams : std::vector<StreamCount>()) {
        if (stream.type == "audio" && stream.samples && stream.packets > 0 && stream.rate > 0)
            soundPacket = std::max(soundPacket, static_cast<double>(*stream.samples) / stream.packets / stream.rate);
    }
    const auto picture = std::ranges::find(promise.streams, Kind::Video, &PromisedStream::kind);
    const bool hasPicture = picture != promise.streams.end();
    const double leeway = (hasPicture && picture->rate > 0 ? 1 / picture->rate : frameWithoutPicture) + soundPacket;
    return hasPicture && picture->copied ? std::max(leeway, copyUnnoticed) : leeway;
}

/// Whether the job's output is to hold its picture and its sound in step with the source's, or the first source's of a
/// join, from where it begins in that source: a conversion of the whole source or of a trim, or a join, of which at
/// least a picture and a sound are made of the source's own and put nowhere by the job. A stream that the job moves, as
/// a sound of another file at its offset or one that the user's own options may delay, begins where it is put; a copy
/// of part of a source begins at the key frame before the part.
bool holdsStreamsInStep(const OutputPromise& promise)
{
    const bool trims = promise.trimSeconds > 0 || promise.beginsInSource > 0;
    const bool copiesPicture = std::ranges::any_of(
        promise.streams, [](const PromisedStream& stream) { return stream.kind == Kind::Video && stream.copied; });
    if (trims && copiesPicture)
        return false;
    if (!promise.readsWholeSource && !promise.joinsSources && (!trims || promise.mayEndEarly))
        return false;
    const auto isHeld = [](Kind kind) {
        return [kind](const PromisedStream& stream) {
            return stream.kind == kind && stream.fromSource && !stream.mayBeginLate && stream.latestStart <= 0;
        };
    };
    return std::ranges::any_of(promise.streams, isHeld(Kind::Video))
           && std::ranges::any_of(promise.streams, isHeld(Kind::Audio));
}

/// Where the source's picture or sound begins as it plays, the earliest stream of the kind: by its own index where
/// the program counted that, or else as its first frames were decoded.
std::optional<double> sourceBegins(const OutputPromise& promise, const WritingRun& run, Kind kind)
{
    std::optional<double> begins;
    const bool byIndex = !promise.sourceStreams.empty() && !promise.sourceIndexTimesDecoding;
    for (const IndexedStream& stream : byIndex ? promise.sourceStreams : std::vector<IndexedStream>()) {
        if (stream.type == typeOf(kind) && stream.packets > 0)
            begins = std::min(begins.value_or(stream.begins), stream.begins);
    }
    const StreamKind wanted = kind == Kind::Video ? StreamKind::Video : StreamKind::Audio;
    for (const PlayedStart& start : byIndex ? std::vector<PlayedStart>() : run.sourceStarts) {
        if (start.kind == wanted)
            begins = std::min(begins.value_or(start.seconds), start.seconds);
    }
    return begins;
}

/// Where one of the output's pictures or sounds begins as it plays, beside the promised stream of its kind in the same
/// place.
struct OutputBegins {
    double plays = 0;
    /// How long its first picture stands before the next that differs, where its first frames were decoded.
    double stillSeconds = 0;
    const PromisedStream* promised = nullptr;
};

/// How much of the first packets of the source's earliest stream of the kind its edits hide, by its own index: the
/// delay of a sound's encoder, which a copy into a file that keeps no such edit plays ahead of the rest.
double sourceHides(const OutputPromise& promise, Kind kind)
{
    if (promise.sourceIndexTimesDecoding)
        return 0;
    const IndexedStream* earliest = nullptr;
    for (const IndexedStream& stream : promise.sourceStreams) {
        if (stream.type == typeOf(kind) && stream.packets > 0 && (!earliest || stream.begins < earliest->begins))
            earliest = &stream;
    }
    return earliest ? earliest->hiddenSeconds : 0;
}

/// The output's pictures and sounds, in their order, each beside the promised stream of its kind in the same place,
/// with where it begins as it plays: by the file's own index and edits where the program counted them, or else as its
/// first frames were decoded.
std::vector<OutputBegins> outputBegins(const Evidence& e, Kind kind)
{
    std::vector<OutputBegins> begins;
    auto ofKind =
        e.promise.streams | std::views::filter([kind](const PromisedStream& stream) { return stream.kind == kind; });
    auto promised = ofKind.begin();
    const auto next = [&]() -> const PromisedStream* { return promised == ofKind.end() ? nullptr : &*promised++; };
    if (!e.written.counted.empty()) {
        for (const auto& [stream, streamKind, each] : countedBesidePromised(e)) {
            if (streamKind == kind && stream.packets > 0)
                begins.push_back({stream.begins + stream.hiddenSeconds, 0, each});
        }
        return begins;
    }
    const StreamKind wanted = kind == Kind::Video ? StreamKind::Video : StreamKind::Audio;
    for (const PlayedStart& start : e.written.starts) {
        if (start.kind == wanted)
            begins.push_back({start.seconds, start.stillSeconds, next()});
    }
    return begins;
}

/// A picture and its sound play in step where each begins as it does in the source: one that begins later than the
/// others by more than a frame beyond that is heard or seen late, however much it holds. Two things may move where a
/// stream seems to begin, and the output is in step if it is either way: ffmpeg fills the time before an encoded
/// picture's first frame with copies of it where it writes a constant rate, as where a copied sound begins before the
/// picture and everything is moved on by that, and the picture begins to move where the copies end; and a copied
/// sound whose source's edit hid its encoder's delay plays that delay first where the output keeps no such edit.
Verdict beginsInStep(const Evidence& e)
{
    const OutputPromise& promise = e.promise;
    if (!holdsStreamsInStep(promise))
        return std::nullopt;
    struct Placed {
        Kind kind;
        double plays;             ///< Where it begins as the output plays
        double begins;            ///< Where its kind begins in the source
        double copiesOfFirst = 0; ///< How long ffmpeg may have filled its start with copies of its first frame
        double hiddenLead = 0;    ///< How long a copy may play of what the source's edit hid
    };
    const qint64 repeated = e.run.counts.duplicatedFrames();
    std::vector<Placed> placed;
    for (const Kind kind : {Kind::Video, Kind::Audio}) {
        const auto begins = sourceBegins(promise, e.run, kind);
        for (const auto& [plays, still, promised] : outputBegins(e, kind)) {
            if (!begins || !promised || !promised->fromSource || promised->mayBeginLate || promised->latestStart > 0)
                continue;
            const bool mayBeFilled = kind == Kind::Video && !promised->copied && promised->rate > 0 && repeated > 0;
            placed.push_back({kind, plays, *begins,
                              mayBeFilled ? std::min(still, static_cast<double>(repeated) / promised->rate) : 0,
                              kind == Kind::Audio && promised->copied ? sourceHides(promise, kind) : 0});
        }
    }
    if (std::ranges::none_of(placed, [](const Placed& each) { return each.kind == Kind::Video; })
        || std::ranges::none_of(placed, [](const Placed& each) { return each.kind == Kind::Audio; }))
        return std::nullopt;
    // The stream that begins latest against the others, beyond where it begins in the source, each where it seems to
    // begin or, with `moved`, where its copies of a first frame end and its source's hidden lead begins.
    const auto latestOf = [&](bool moved) {
        std::vector<Placed> each = placed;
        if (moved) {
            for (Placed& stream : each) {
                stream.plays += stream.copiesOfFirst;
                stream.begins -= stream.hiddenLead;
            }
        }
        const double firstPlays = std::ranges::min(each, {}, &Placed::plays).plays;
        const double firstBegins = std::ranges::min(each, {}, &Placed::begins).begins;
        const auto lateness = [&](const Placed& stream) {
            return (stream.plays - firstPlays) - (stream.begins - firstBegins);
        };
        const Placed latest = std::ranges::max(each, {}, lateness);
        return std::tuple(lateness(latest), latest, firstPlays, firstBegins);
    };
    const auto asItSeems = latestOf(false);
    const auto moved = latestOf(true);
    const auto& [late, latest, firstPlays, firstBegins] =
        std::get<0>(moved) < std::get<0>(asItSeems) ? moved : asItSeems;
    if (late <= startLeeway(promise, e.counts))
        return std::nullopt;
    const QString part = latest.kind == Kind::Video ? "picture" : "sound";
    return Shortfall{QString("The output's %1 begins %2 after the rest, where the source's begins %3 after it: a "
                             "player plays them out of step.")
                         .arg(part, secondsText(latest.plays - firstPlays), secondsText(latest.begins - firstBegins)),
                     true};
}

Verdict readsToItsEnd(const Evidence& e)
{
    return kept(e.written.damage.isEmpty() ? QString()
                                           : "FFmpeg cannot read the output to its end: " + e.written.damage);
}

Verdict sourceStoodStill(const Evidence& e)
{
    return kept(sourceGrew(e.promise, e.run));
}

Verdict holdsWhatTheSourcePacketsOfEachKindHold(const Evidence& e)
{
    return kept(lostBesideSourcePackets(e.promise, e.run, e.written));
}

/// Where nothing else tells how long the source is, the output is held to the source's own packets.
Verdict holdsWhatTheSourcePacketsHold(const Evidence& e)
{
    const WrittenFile& written = e.written;
    const bool clockTellsNothing = tellsNoLength(written.clock) && !written.packetSeconds;
    if (e.isCounted() || clockTellsNothing || !e.run.sourcePackets.whole || !lacksClaim(e.promise, e.run))
        return std::nullopt;
    const double clock = ownClock(e.promise, written.packetSeconds.value_or(written.seconds), 0);
    const double share =
        !written.packetSeconds && written.clock == WrittenFile::Clock::FromTimestamps ? timestampsShare : 1;
    if (clock >= *e.run.sourcePackets.whole * share - e.leeway)
        return std::nullopt;
    return kept(lostAsWritten("The output", clock, *e.run.sourcePackets.whole, "the source's packets last"));
}

/// The output's own clock, as its header tells it, runs as long as what it holds where every stream was counted; one
/// that runs far longer plays gaps where the timestamps of the source jumped. A stream that begins late, as a sound of
/// another file at its offset, makes the clock span its delay too. A subtitle's last cue may rightly outlast the
/// picture and the sound, and the clock then tells nothing of gaps; nor does that of padded streams, which runs to the
/// job's end whatever they hold, or one beside a stream that the user's own options may delay by any time.
Verdict playsWithoutGaps(const Evidence& e)
{
    const bool beginsLate = std::ranges::any_of(e.promise.streams, &PromisedStream::mayBeginLate);
    if (!e.isCounted() || e.lengths.size() != e.promise.streams.size() || beginsLate || e.written.holdsSubtitles
        || padsAny(e.promise))
        return std::nullopt;
    const FileCount& file = *e.counts;
    double spans = e.longest;
    for (int index = 0; index < static_cast<int>(file.streams.size()); ++index) {
        const PromisedStream* promised = promisedAs(e.promise, file, index);
        if (const auto counted = countedSecondsOf(e.promise, e.run.counts, index); promised && counted)
            spans = std::max(spans, promised->latestStart + *counted);
    }
    if (e.clock <= spans * gapShare + e.leeway)
        return std::nullopt;
    return Shortfall{QString("The output's timestamps run for %1, but it holds %2 of picture and sound: FFmpeg has "
                             "written it with gaps.")
                         .arg(secondsText(e.clock), secondsText(spans)),
                     true};
}

Verdict holdsEveryJoinedSource(const Evidence& e)
{
    if (!e.isCounted() || !e.promise.joinsSources)
        return std::nullopt;
    return kept(lostFromJoin(e.promise, e.run, e.held, e.leeway));
}

/// A join holds each source once, one after the other: one far longer than their sum holds time that none of them has,
/// as where a source's part began seconds late in it.
Verdict joinsNoLongerThanItsSources(const Evidence& e)
{
    const auto sum = e.isCounted() && e.promise.joinsSources ? joinedSum(e.promise, e.run.counts) : std::nullopt;
    if (!sum || e.heldBound <= *sum * gapShare + e.leeway)
        return std::nullopt;
    return farTooLong(e.heldBound, *sum);
}

/// What ffmpeg decoded of the source, counted as the output is: frames and samples at the source's own rates. A stream
/// that holds less lost some of it.
Verdict holdsAllThatWasDecoded(const Evidence& e)
{
    if (!e.isCounted() || !e.promise.readsWholeSource || e.promise.mayEndEarly)
        return std::nullopt;
    return kept(lostPart(e.promise, e.run.counts, e.leeway));
}

/// An output that holds more than all of the source repeated frames or filled the gaps of timestamps.
Verdict holdsNoRepeatsForTheSource(const Evidence& e)
{
    if (!e.isCounted() || !e.promise.readsWholeSource)
        return std::nullopt;
    return kept(repeatedPart(e.promise, e.run.counts, e.leeway));
}

Verdict endsWithinItsLastBlock(const Evidence& e)
{
    if (!e.isCounted() || !e.promise.readsWholeSource)
        return std::nullopt;
    return kept(soundPastItsLastBlock(e.promise, e.run.counts, e.leeway));
}

/// Streams that begin apart, as a camera's picture after its sound, span more than the longest of them: as much as the
/// source's header says, where ffmpeg did not guess that. ffmpeg counts the samples of a sound whose rate changes along
/// the way, as in chained Oggs, at its first rate: only an output far longer than that is too long.
Verdict noLongerThanWasDecoded(const Evidence& e)
{
    if (!e.isCounted() || !e.promise.readsWholeSource)
        return std::nullopt;
    const auto decoded = decodedSeconds(e.promise, e.run.counts);
    const double whole = std::max(decoded.value_or(0), e.run.guessedLength ? 0 : e.promise.seconds);
    if (!decoded || e.heldBound <= whole * gapShare + e.leeway)
        return std::nullopt;
    return farTooLong(e.heldBound, whole);
}

/// A clock read from timestamps may claim less than the source holds, as that of takes joined end to end, and a line
/// that pads to that claim ends there: ffmpeg then reads no further, and only the source's packets tell.
Verdict padsNoMoreThanTheSourcePacketsLack(const Evidence& e)
{
    const OutputPromise& promise = e.promise;
    const auto& whole = e.run.sourcePackets.whole;
    if (!e.isCounted() || !whole || !padsAny(promise) || !promise.readsWholeSource || promise.claimMayBeLeftOut
        || promise.sourceMayStepBack || e.held >= *whole - e.leeway)
        return std::nullopt;
    return kept(lostAsWritten("The output", e.held, *whole, "the source's packets last"));
}

Verdict holdsTheTrim(const Evidence& e)
{
    return e.isCounted() ? kept(shortOfTrim(e.promise, e.run.counts, e.held, e.leeway)) : std::nullopt;
}

/// Streams padded to the job's end are as long as it asks, whatever they hold: only ffmpeg's word that it could not
/// read all of the source, or the source's own packets, tell that the padding stands for what was lost.
Verdict padsNoDamage(const Evidence& e)
{
    if (!e.clockBesideClaim() || !padsAny(e.promise) || e.run.damage.isEmpty() || !e.promise.readsWholeSource)
        return std::nullopt;
    return Shortfall{
        QString("FFmpeg could not read all of the source, and the output's picture and sound are padded to "
                "%1, so that they may stand for what was lost: %2")
            .arg(secondsText(e.promise.seconds), e.run.damage),
        true};
}

Verdict padsNoLackOfTheSource(const Evidence& e)
{
    const auto& whole = e.run.sourcePackets.whole;
    const double claimed = leastClaimed(e.promise, e.run);
    if (!e.clockBesideClaim() || !padsAny(e.promise) || !whole || *whole >= claimed - e.leeway)
        return std::nullopt;
    return Shortfall{QString("The source's packets last %1 of the %2 that it claims, and the output's picture and "
                             "sound are padded to %2, so that they stand for what it lacks: the source ended early "
                             "or is damaged.")
                         .arg(secondsText(*whole), secondsText(claimed)),
                     true};
}

/// A sound in blocks runs on past what it holds by up to a block of silence, which may make the file's clock as long
/// as the source claims where less reached it: its source's own packets tell whether there was more.
Verdict fillsNoBlockForTheSource(const Evidence& e)
{
    const bool fillsBlocks = std::ranges::any_of(e.promise.streams, [](const PromisedStream& stream) {
        return stream.kind == Kind::Audio && stream.samplesInPacket > 0;
    });
    const auto& whole = e.run.sourcePackets.whole;
    const double claimed = leastClaimed(e.promise, e.run);
    if (!e.clockBesideClaim() || !fillsBlocks || !whole || *whole >= claimed - e.leeway)
        return std::nullopt;
    return Shortfall{
        QString("The source's packets last %1 of the %2 that it claims: the source ended early or is damaged.")
            .arg(secondsText(*whole), secondsText(claimed)),
        true};
}

Verdict holdsEverySourcePacket(const Evidence& e)
{
    return e.clockBesideClaim() ? kept(unheldSourcePackets(e.promise, e.written, e.leeway)) : std::nullopt;
}

/// The length that the source's header claims, where ffmpeg did not guess it: a source that holds less than it claims
/// ends early, although ffmpeg may not say so. Streams that begin apart, as a camera's picture after its sound, each
/// hold less than the claim; the clock that the output states, written from the packets that ffmpeg handed its muxer,
/// spans them all. Where ffmpeg counted nothing, the file's own clock is held to it, a clock from the first to the last
/// timestamp at a share of it, but never all that a source cut short claims; a join is held to the sum of its sources'
/// lengths, so that one that loses a source half-way is not done.
Verdict holdsWhatTheSourceClaims(const Evidence& e)
{
    const OutputPromise& promise = e.promise;
    const double claimed = leastClaimed(promise, e.run);
    if (e.isCounted()) {
        const double spans =
            e.written.clock == WrittenFile::Clock::Stated && !padsAny(promise) ? std::max(e.held, e.clock) : e.held;
        if (!e.claimHolds() || promise.mayEndEarly || spans >= claimed - e.leeway)
            return std::nullopt;
        return endsEarly(promise, spans, claimed, e.run.counts, e.leeway);
    }
    const auto clock = e.clockBesideClaim();
    const bool mayLackLast = e.written.clock == WrittenFile::Clock::FromTimestamps && promise.cutSourceSeconds <= 0;
    const double share = mayLackLast ? timestampsShare : 1;
    if (!clock || !(promise.readsWholeSource || promise.joinsSources) || *clock >= claimed * share - e.leeway)
        return std::nullopt;
    return endsEarly(promise, *clock, claimed, e.run.counts, e.leeway);
}

/// A file that holds what its source holds is never too long, whatever the header claims: only one that holds the
/// source more than once over is. Its packets then outweigh the whole source.
Verdict holdsTheSourceOnce(const Evidence& e)
{
    const FileCount* source = e.run.counts.input(0);
    const bool readTwice = source && e.run.sourceBytes > 0 && source->bytes > e.run.sourceBytes;
    if (!e.isCounted() || !e.claimHolds() || !readTwice || e.heldBound <= e.promise.seconds + e.leeway)
        return std::nullopt;
    return farTooLong(e.heldBound, e.promise.seconds);
}

/// Where ffmpeg counted nothing, the file's clock is held to the length that the job asks for: one that runs far longer
/// plays gaps, as where clips of other time bases were joined. A trim of a copy begins at the key frame before it,
/// which may be far before; a subtitle's last cue may outlast the rest. A source's own packets, where they were
/// counted, may last longer than its clock claims, as that of takes joined end to end.
Verdict clockRunsNoLongerThanAsked(const Evidence& e)
{
    const OutputPromise& promise = e.promise;
    const auto clock = e.clockBesideClaim();
    const double asked = std::max(promise.seconds, e.run.sourcePackets.whole.value_or(0));
    if (!clock || !(promise.readsWholeSource || promise.joinsSources) || promise.mayRunLonger()
        || e.written.holdsSubtitles || *clock <= asked * gapShare + e.leeway)
        return std::nullopt;
    return farTooLong(*clock, asked);
}

Verdict holdsWhatTheCutSourceClaims(const Evidence& e)
{
    return e.isCounted() ? cutSourceShortfall(e.promise, e.run.counts, e.leeway) : std::nullopt;
}

/// One fact that the verdict holds of a written file.
struct Rule {
    const char* fact;
    Verdict (*check)(const Evidence&);
};

/// Every fact that a file must show for its run to be done, in the order in which a failed one is told: the first that
/// fails is the reason. Each rule states itself where it applies: "counted" rules hold ffmpeg's count of each stream,
/// "uncounted" ones the file's own clock where ffmpeg counted none, as of a copy.
constexpr Rule verdictRules[] = {
    {"It holds a picture or a sound that FFmpeg can open.", holdsMedia},
    {"Where FFmpeg told nothing of its streams, the muxer marked it finished.", isFinished},
    {"It holds more than its header.", holdsAPacket},
    {"It holds every byte that FFmpeg wrote into it.", holdsWhatWasWritten},
    {"Its own index holds every packet that FFmpeg handed the muxer, stream by stream.", holdsEveryMuxedPacket},
    {"A copy holds every packet that FFmpeg read of the source, which read all that the source's index holds.",
     copiesAllThatWasRead},
    {"It holds each stream that the job writes.", holdsEveryStream},
    {"Its edits hide no more than a few frames of what each stream holds.", playsWhatItHolds},
    {"A copied picture shows each of its frames at a time of its own, where FFmpeg made their times up.",
     showsEveryCopiedFrame},
    {"No picture or sound begins later than the others as it plays by more than a frame beyond where it begins in the "
     "source.",
     beginsInStep},
    {"FFmpeg reads it to its end.", readsToItsEnd},
    {"The source did not grow while FFmpeg read it.", sourceStoodStill},
    {"Uncounted, each kind holds as long as the source's packets of it last.", holdsWhatTheSourcePacketsOfEachKindHold},
    {"Uncounted, it holds as long as the source's packets last, where nothing else tells the source's length.",
     holdsWhatTheSourcePacketsHold},
    {"Counted, its clock runs no longer than its streams hold.", playsWithoutGaps},
    {"Counted, a join holds each of its sources and their sum.", holdsEveryJoinedSource},
    {"Counted, a join is not far longer than the sum of its sources.", joinsNoLongerThanItsSources},
    {"Counted, each stream holds all that FFmpeg decoded of the source's.", holdsAllThatWasDecoded},
    {"Counted, the picture holds the source's frames, not repeats in their place.", holdsNoRepeatsForTheSource},
    {"Counted, a sound in blocks runs on by no more than its last block.", endsWithinItsLastBlock},
    {"Counted, it is not far longer than what FFmpeg decoded.", noLongerThanWasDecoded},
    {"Counted, padded streams hold all that the source's packets last.", padsNoMoreThanTheSourcePacketsLack},
    {"Counted, each stream of a trim holds the trim.", holdsTheTrim},
    {"Uncounted, padded streams stand for nothing that FFmpeg could not read.", padsNoDamage},
    {"Uncounted, padded streams stand for nothing that the source's packets lack.", padsNoLackOfTheSource},
    {"Uncounted, a sound in blocks fills nothing that the source's packets lack.", fillsNoBlockForTheSource},
    {"Uncounted, a copy holds as many packets of each kind as the source's index.", holdsEverySourcePacket},
    {"It holds as long as the source claims.", holdsWhatTheSourceClaims},
    {"Counted, it holds the source no more than once.", holdsTheSourceOnce},
    {"Uncounted, its clock runs not far longer than the job asks.", clockRunsNoLongerThanAsked},
    {"Counted, it holds all that a source cut short claims.", holdsWhatTheCutSourceClaims},
};

} // namespace

bool needsPacketCount(const OutputPromise& promise, const WritingRun& run, const WrittenFile& written)
{
    const FileCount* counts = run.counts.output(0);
    const bool isClaimed = promise.seconds > 0 && !run.guessedLength;
    const bool isGuessed = tellsNoLength(written.clock) && (isClaimed || lacksClaim(promise, run))
                           && (!counts || countedSeconds(promise, run.counts).empty());
    return isMedia(written) && !written.packetSeconds
           && (isGuessed || toldNoStreams(promise, run) || showsNothingWritten(run));
}

bool needsOutputStarts(const OutputPromise& promise, const WrittenFile& written)
{
    return holdsStreamsInStep(promise) && written.counted.empty() && isMedia(written);
}

bool needsSourceStarts(const OutputPromise& promise)
{
    return holdsStreamsInStep(promise) && (promise.sourceStreams.empty() || promise.sourceIndexTimesDecoding);
}

bool needsSourceCount(const OutputPromise& promise, const WritingRun& run)
{
    const FileCount* counts = run.counts.output(0);
    const bool padsToClaim = padsAny(promise) && promise.readsWholeSource && !promise.sourceCounted
                             && promise.seconds > 0 && run.damage.isEmpty()
                             && ((run.guessedLength && !promise.sourceMayStepBack) || !counts
                                 || countedSeconds(promise, run.counts).empty());
    return !run.sourcePackets.whole && (padsToClaim || lacksClaim(promise, run) || toldNoStreams(promise, run));
}

// A sound of another file, or one that is free to run on, says nothing of the trim by its samples.
bool soundOutrunsTheTrim(const OutputPromise& promise, const EndStatistics& counts)
{
    const FileCount* output = counts.output(0);
    if (!output || promise.trimSeconds <= 0)
        return false;
    const double leeway = leewayFor(promise);
    for (int index = 0; index < static_cast<int>(output->streams.size()); ++index) {
        const PromisedStream* promised = promisedAs(promise, *output, index);
        if (!promised || promised->kind != Kind::Audio || promised->copied || !promised->fromSource
            || promised->mayRunLonger)
            continue;
        if (const auto wrote = writtenSeconds(output->streams[index], *promised, counts);
            wrote && *wrote > promise.trimSeconds + leeway)
            return true;
    }
    return false;
}

std::optional<Shortfall> shortfallOf(const OutputPromise& promise, const WritingRun& run, const WrittenFile& written)
{
    // What ffmpeg decoded of the source's picture is counted at the rate that the probe found in its frames.
    WritingRun counted = run;
    counted.counts.countPicturesOfInputAt(0, promise.sourcePictureRate);
    const Evidence evidence = evidenceOf(promise, counted, written);
    for (const Rule& rule : verdictRules) {
        if (Verdict shortfall = rule.check(evidence))
            return shortfall;
    }
    return std::nullopt;
}

std::optional<Shortfall> countedShortfallOf(const OutputPromise& promise, const WritingRun& run,
                                            const std::vector<PlayedStart>& starts)
{
    const FileCount* counts = run.counts.output(0);
    if (!counts)
        return std::nullopt;
    // The file as ffmpeg says it wrote it: its bytes and streams, and no clock of its own.
    WrittenFile written{.bytes = run.counts.bytesWritten().size() == 1 ? run.counts.bytesWritten().front() : 0,
                        .sounds = static_cast<int>(countsOf(*counts, Kind::Audio).size())};
    written.video = countsOf(*counts, Kind::Video).empty() ? WrittenFile::Video::None : WrittenFile::Video::Picture;
    written.starts = starts;
    if (written.bytes == 0)
        written.bytes = counts->bytes;
    return shortfallOf(promise, run, written);
}

} // namespace tovicut
