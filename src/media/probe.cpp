#include "media/probe.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/time_text.h"
#include "media/cut_files.h"
#include "media/ogg_links.h"
#include "media/packet_count.h"
#include "media/report_parser.h"
#include "media/stream_line.h"
#include "media/thumbnail.h"
#include "media/transport_stream_ends.h"
#include "platform/child_process.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tovicut {
namespace {

/// The number of a stream line's stream in its file: 3 for "0:3".
int numberOf(const QString& line)
{
    return ParseStreamId(line).section(':', 1).toInt();
}

/// Whether the video stream that the report names first is the file's first by number, which `-map 0:v:0` takes. In a
/// transport stream of several programs the report lists the streams by program.
bool isFirstVideo(const QString& report, const QString& video)
{
    return std::ranges::none_of(linesOf(report), [&](const QString& line) {
        return streamKindOf(line) == StreamKind::Video && numberOf(line) < numberOf(video);
    });
}

/// The first seconds of a file's first video and sound streams, copied into checksums. The video's codec parameters,
/// which decide whether a copy can join files, are in their head; where the sound steps back in time, ffmpeg says so as
/// it copies it.
constexpr int checkedSeconds = 2;

/// Each stream of a file, and the length of its picture and sound, from its own index, where it can be counted here:
/// from where ffmpeg begins its clock, at its earliest stream, to the end of the last picture or sound.
void countStreamsOf(const QString& path, SourceInfo& source)
{
    // An FLV tells its sound's order in the times of its tags, which are walked as cheaply as an index.
    if (source.InputFormat.split(',').contains("flv")) {
        FileBytes bytes(path);
        const auto sound = bytes.isOpen() ? flvSoundInOrder(bytes) : std::nullopt;
        source.SoundNeedsStamping |= sound && isBunched(sound->sound.stepsBack, sound->sound.packets);
        source.SoundOrderUnread = sound && !sound->isWhole && !source.SoundNeedsStamping;
        return;
    }
    if (!mayCountPackets(path))
        return;
    FileBytes bytes(path);
    const auto counted = bytes.isOpen() ? countPackets(bytes) : std::nullopt;
    // Where the first sound's packets step back or stand still all through the file, ffmpeg moves them forward and the
    // sound plays bunched up: its line stamps it anew from the first run, rather than after a run that found it out.
    const auto bunches = [](const CountedStream& sound) { return isBunched(sound.stepsBack, sound.packets); };
    if (!counted) {
        // An AVI without the index that a count reads tells it in its chunks, which ffmpeg then reads in their order.
        // A walk of them holds up the window: the 105,000 chunks of a camera's 680 MB took 43 ms from memory and 0.8 s
        // from disk. Beyond the chunks that a count walks, ffmpeg reads the sound in a process of its own
        // (`wholeReadArguments`).
        const auto sound = bytes.isOpen() ? aviSoundInOrder(bytes) : std::nullopt;
        source.SoundNeedsStamping |= sound && bunches(sound->sound);
        source.SoundOrderUnread = sound && !sound->isWhole && !source.SoundNeedsStamping;
        return;
    }
    const auto sound = std::ranges::find(counted->streams, StreamKind::Audio, &CountedStream::kind);
    if (sound != counted->streams.end() && bunches(*sound))
        source.SoundNeedsStamping = true;
    std::optional<double> begins;
    double ends = 0;
    double pictureEnds = 0;
    for (const CountedStream& stream : counted->streams) {
        const bool isTimed = stream.kind == StreamKind::Video || stream.kind == StreamKind::Audio;
        source.IndexedStreams.push_back({.type = stream.kind == StreamKind::Video      ? "video"
                                                 : stream.kind == StreamKind::Audio    ? "audio"
                                                 : stream.kind == StreamKind::Subtitle ? "subtitle"
                                                                                       : QString(),
                                         .packets = stream.packets,
                                         .sampleBytes = stream.sampleBytes,
                                         .seconds = std::max(stream.ends - stream.begins, 0.0),
                                         .gapSeconds = stream.gapSeconds,
                                         .begins = stream.begins + stream.hiddenSeconds,
                                         .hiddenSeconds = stream.hiddenSeconds,
                                         .sharedTimes = stream.sharedTimes});
        if (stream.packets == 0)
            continue;
        begins = std::min(begins.value_or(stream.begins), stream.begins);
        if (isTimed)
            ends = std::max(ends, stream.ends);
        if (stream.kind == StreamKind::Video)
            pictureEnds = std::max(pictureEnds, stream.ends);
    }
    const double start = source.StartTime.isEmpty() ? begins.value_or(0) : leadingNumber(source.StartTime);
    source.StreamsSeconds = std::max(ends - start, 0.0);
    source.PictureSeconds = pictureEnds > 0 ? std::max(pictureEnds - start, 0.0) : 0;
}

/// Whether the file is cut short. ffmpeg takes the length of an AVI so cut from what is left of it, and a conversion of
/// that would pass for all of it: such a file claims what its header counts, as a cut MP4 or Matroska file does.
void claimWhatACutFileCounts(const QString& path, SourceInfo& source)
{
    FileBytes bytes(path);
    source.IsCutShort = bytes.isOpen() && endsBeforeItsStructure(bytes);
    if (!source.IsCutShort || !source.InputFormat.split(',').contains("avi"))
        return;
    const auto claimed = claimedSecondsOfCutAvi(bytes);
    if (!claimed || *claimed <= secondsOf(source.PlayTime))
        return;
    // As ffmpeg writes a length: "00:00:04.00".
    const auto hundredths = static_cast<long long>(std::round(*claimed * 100));
    constexpr long long perSecond = 100;
    source.PlayTime = clockText(static_cast<int>(hundredths / perSecond)) + '.'
                      + QString::number(hundredths % perSecond).rightJustified(2, '0');
}

/// How much of the file a second probe reads, where the first found none of its picture: all of it, by the length
/// that the report gives, so that ffmpeg stops as soon as it knows every stream. 0 where no second probe helps.
double secondsToAnalyse(const QString& text, const SourceInfo& source, double analysedSeconds)
{
    // "Could not find codec parameters for stream 0 (Video: h264, none(progressive), 320x240): unspecified pixel
    // format", on every version.
    static const QRegularExpression pictureUnknown(R"(Could not find codec parameters for stream \d+ \(Video:)");
    const double length = secondsOf(source.PlayTime);
    if (!pictureUnknown.match(text).hasMatch() || length <= 0)
        return analysedSeconds;
    return std::max(analysedSeconds, std::ceil(length) + 1);
}

} // namespace

QStringList analysisOptions(double seconds)
{
    if (seconds <= 0)
        return {};
    constexpr double microseconds = 1e6;
    return {"-analyzeduration", QString::number(static_cast<qint64>(seconds * microseconds))};
}

QStringList probeArguments(const QString& path, double analysedSeconds)
{
    return analysisOptions(analysedSeconds)
           + QStringList{"-i", QFileInfo(path).absoluteFilePath(), "-map", "0:v:0?",   "-map", "0:a:0?", "-c", "copy",
                         "-t", QString::number(checkedSeconds),    "-f",   "framecrc", "-"};
}

SourceInfo probedSource(const QString& path, QString text, const QByteArray& checksums, double analysedSeconds)
{
    const QFileInfo file(path);
    // The report repeats the file's name, and a line break in that would start a line of its own.
    text.remove(file.absoluteFilePath());
    const QString report = reportOfInput(text, 0);
    SourceInfo source = parseReport(report);
    source.AnalysedSeconds = secondsToAnalyse(text, source, analysedSeconds);
    source.Filesize = FormatByteSize(file.size());
    source.ProbedBytes = file.size();
    source.ProbedModified = file.lastModified();
    const QString copied = QString::fromUtf8(checksums);
    // RealMedia keeps a whole number of frames a second, so that 29.97 reads as 29; its packets' times tell the rest.
    if (source.InputFormat.split(',').contains("rm")) {
        const double whole = leadingNumber(source.VideoFPS);
        const double ntsc = (whole + 1) * 1000 / 1001;
        if (whole > 0 && std::abs(pictureRateIn(copied) - ntsc) < ntsc / 500)
            source.VideoFPS = numberText(std::round(ntsc * 100) / 100) + " FPS";
    }
    source.VideoCountedFPS = countedFrameRateOf(source.VideoStreams, copied);
    source.SoundNeedsStamping = soundNeedsStampingIn(text, copied);
    countStreamsOf(path, source);
    // A transport or program stream tells the times of its sound's packets nowhere but in them, all through the file;
    // so do the containers whose index the program does not count. An Ogg's reader times its packets by a count of its
    // own.
    const QString format = source.InputFormat.section(',', 0, 0).trimmed();
    const QStringList readInPackets{"mpegts", "mpeg", "nut", "asf", "mxf", "rm"};
    if (readInPackets.contains(format) && !source.AudioStreams.isEmpty() && !source.SoundNeedsStamping)
        source.SoundOrderUnread = true;
    // A file whose index cannot be counted here, as a transport stream, still tells of a picture that ends within the
    // seconds that were copied. A cover is one picture beside the whole sound.
    if (source.PictureSeconds <= 0 && !source.VideoStreams.isEmpty() && !isCoverPicture(source.VideoStreams)
        && isFirstVideo(report, source.VideoStreams))
        source.PictureSeconds = shortPictureIn(copied, checkedSeconds).value_or(0);
    source.SoundStepsBack = soundStepsBackIn(text, copied);
    if (source.InputFormat.split(',').contains("ogg")) {
        FileBytes bytes(path);
        const SoundChain chain = bytes.isOpen() ? soundChainOf(bytes) : SoundChain::None;
        source.SoundChains = chain != SoundChain::None;
        source.SoundChainsOtherKinds = chain == SoundChain::OfOtherKinds;
        source.SoundPastPicture = bytes.isOpen() ? oggSoundPastPicture(bytes) : std::nullopt;
        const std::optional<OggFlacStart> flac = bytes.isOpen() ? oggFlacBegins(bytes) : std::nullopt;
        source.FlacGranulesBegin = flac ? flac->begins : 0;
        source.FlacFirstPageSeconds = flac ? flac->firstPage : 0;
    } else if (source.InputFormat.split(',').contains("mpegts")) {
        FileBytes bytes(path);
        source.SoundPastPicture = bytes.isOpen() ? transportSoundPastPicture(bytes) : std::nullopt;
        if (source.SoundNeedsStamping)
            stampSoundAnew(source);
    }
    claimWhatACutFileCounts(path, source);
    // The video, where there is one, is the first stream of the checksums.
    if (!source.VideoStreams.isEmpty() && isFirstVideo(report, source.VideoStreams)) {
        source.VideoCodecParameters = codecParametersIn(copied);
        source.PictureDecodesAhead = pictureDecodesAheadIn(copied);
        source.KeyPictureSeconds = keyPictureSecondsIn(copied).value_or(0);
        source.PictureShownAsDecoded = pictureShownAsDecodedIn(copied);
        source.PictureLargerThanPacks = pictureLargerThanPacksIn(copied);
    }
    return source;
}

std::optional<QStringList> wholeReadArguments(const QString& path, const SourceInfo& source)
{
    // A program stream may leave a picture without a time anywhere in it, and only the whole file tells whether a copy
    // of it keeps each picture in its place; a transport or program stream tells how its sound's packets follow one
    // another only all through it. ffmpeg reads the sound of such a file at some 5 GB a second from memory and 0.6 GB
    // a second from disk, beside the probe's own tenth of a second: a file of more than a few minutes of a camera's
    // recording would hold up the probe, and is held to what was measured of program streams in general, and its
    // sound to what its run finds. Of an AVI, ffmpeg skips over the chunks of the picture: 680 MB of a camera's took
    // it 0.4 s from disk.
    constexpr qint64 mostBytes = 256LL * 1024 * 1024;
    const QFileInfo file(path);
    const QString format = source.InputFormat.section(',', 0, 0).trimmed();
    const bool isSmall = file.size() <= mostBytes;
    const bool readsPicture = !source.VideoStreams.isEmpty() && format == "mpeg" && isSmall;
    const bool readsSound = source.SoundOrderUnread && (isSmall || format == "avi");
    if (!readsPicture && !readsSound)
        return std::nullopt;
    // Read as a copy reads it, with the times that ffmpeg can work out of the others.
    QStringList arguments = QStringList{"-v", "error", "-fflags", "+genpts"} + analysisOptions(source.AnalysedSeconds)
                            + QStringList{"-i", file.absoluteFilePath()};
    if (readsPicture)
        arguments << "-map" << ParseStreamId(source.VideoStreams);
    if (readsSound)
        arguments << "-map"
                  << "0:a:0";
    return arguments + QStringList{"-c", "copy", "-f", "framecrc", "-"};
}

void stampSoundAnew(SourceInfo& source)
{
    source.SoundNeedsStamping = true;
    source.SoundOrderUnread = false;
    // Stamped at half its pace, the sound of 6 s ended 1.5 s before its picture by those times, and the line padded
    // all of it by as much.
    if (source.InputFormat.split(',').contains("mpegts"))
        source.SoundPastPicture.reset();
}

QStringList soundOrderArguments(const QString& path, const SourceInfo& source)
{
    return QStringList{"-v", "error"} + analysisOptions(source.AnalysedSeconds)
           + QStringList{"-i", QFileInfo(path).absoluteFilePath(), "-map", "0:a:0", "-c", "copy", "-f", "framecrc",
                         "-"};
}

void takeWholeRead(SourceInfo& source, const QByteArray& checksums, bool succeeded)
{
    // A read that stopped part of the way told of part of the file alone.
    if (!succeeded)
        return;
    const QString read = QString::fromUtf8(checksums);
    source.PictureTimesOwn = pictureTimesOwnIn(read);
    source.PictureTimesLost = pictureTimesLostIn(read);
    source.PictureTimesTaken = pictureTimesTakenIn(read);
    if (const std::optional<bool> bunched = source.SoundOrderUnread ? soundBunchedIn(read) : std::nullopt) {
        source.SoundOrderUnread = false;
        if (*bunched)
            stampSoundAnew(source);
    }
}

namespace {

/// The seek of a row's picture that a file's headers promise, where its probe can make it: a file of one picture, whose
/// report names no other for ffmpeg to choose in its place.
std::optional<ThumbnailSeek> promisedThumbnail(const QString& path)
{
    FileBytes bytes(path);
    const std::optional<PictureHead> head = bytes.isOpen() ? pictureHeadOf(bytes) : std::nullopt;
    if (!head || head->pictures != 1)
        return std::nullopt;
    return expectedThumbnailSeek(*head);
}

/// The probe's line, with the row's picture made by the same ffmpeg from a second opening of the file: its PNG goes
/// to a pipe of its own.
QStringList probeAndThumbnailArguments(const QString& path, ThumbnailSeek seek)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList probe = probeArguments(path);
    probe.remove(0, 2); // "-i PATH", which comes before the picture's input.
    // ffmpeg 5 reads and decodes the picture's input on to its end for as long as the probe's output runs: a second
    // of it holds the frame that a seek finds.
    return QStringList{"-i", absolute} + thumbnailInputOptions(seek, InputAnalysis::None)
           + QStringList{"-t", "1", "-i", absolute} + probe + QStringList{"-map", "1:v:0"}
           + thumbnailOutputOptions(secondDataOutput);
}

void probe(const QString& ffmpeg, const QString& path, QObject* owner,
           std::function<void(const SourceInfo&, const QImage&)> done, bool yieldsToOthers, bool withThumbnail);

} // namespace

void ProbeMediaFile(const QString& ffmpeg, const QString& path, QObject* owner,
                    std::function<void(const SourceInfo&)> done, bool yieldsToOthers)
{
    probe(
        ffmpeg, path, owner, [done = std::move(done)](const SourceInfo& source, const QImage&) { done(source); },
        yieldsToOthers, false);
}

void ProbeMediaFileAndThumbnail(const QString& ffmpeg, const QString& path, QObject* owner,
                                std::function<void(const SourceInfo&, const QImage&)> done, bool yieldsToOthers)
{
    probe(ffmpeg, path, owner, std::move(done), yieldsToOthers, true);
}

namespace {

void probe(const QString& ffmpeg, const QString& path, QObject* owner,
           std::function<void(const SourceInfo&, const QImage&)> done, bool yieldsToOthers, bool withThumbnail)
{
    const QFileInfo file(path);
    // On a pipe or a device ffmpeg could wait for ever.
    if (!file.isFile()) {
        QTimer::singleShot(0, owner, [done = std::move(done)] { done({}, {}); });
        return;
    }

    const auto run = [=](const QStringList& arguments, auto then) {
        runProgram({.program = ffmpeg,
                    .arguments = arguments,
                    .outputIsData = true,
                    .yieldsToOthers = yieldsToOthers,
                    .inputs = ffmpegInputsOf(arguments),
                    .hasSecondData = arguments.contains(secondDataOutput)},
                   owner, std::move(then));
    };
    // The picture of the first run is the row's where what ffmpeg found promises the seek that made it.
    struct Thumbnail {
        std::optional<ThumbnailSeek> promised = std::nullopt;
        QImage picture;
    };
    const auto thumbnail = std::make_shared<Thumbnail>();
    if (withThumbnail)
        thumbnail->promised = promisedThumbnail(path);
    auto found = [thumbnail, done = std::move(done)](const SourceInfo& source) {
        const bool keeps = thumbnail->promised && !source.VideoStreams.isEmpty()
                           && thumbnailSeekOf(source) == *thumbnail->promised
                           && (!thumbnail->promised->toKeyPicture || seeksAlikeWithoutAnalysis(source));
        done(source, keeps ? thumbnail->picture : QImage());
    };
    const auto readTimesOf = [=, done = std::move(found)](SourceInfo source) mutable {
        const std::optional<QStringList> arguments = wholeReadArguments(path, source);
        if (!arguments) {
            done(source);
            return;
        }
        run(*arguments, [source, done = std::move(done)](const ProcessResult& read, const QString&) mutable {
            takeWholeRead(source, read.data, read.succeeded());
            done(source);
        });
    };
    const auto readSetupOf = [=, done = std::move(readTimesOf)](SourceInfo source, const QString& text) mutable {
        if (source.VideoStreams.isEmpty()
            || isFirstVideo(reportOfInput(QString(text).remove(file.absoluteFilePath()), 0), source.VideoStreams)) {
            done(source);
            return;
        }
        run(QStringList{"-v", "error"} + analysisOptions(source.AnalysedSeconds)
                + QStringList{"-i", file.absoluteFilePath(), "-map", ParseStreamId(source.VideoStreams), "-c", "copy",
                              "-frames:v", "1", "-f", "framecrc", "-"},
            [source, done = std::move(done)](const ProcessResult& checked, const QString&) mutable {
                source.VideoCodecParameters = codecParametersIn(QString::fromUtf8(checked.data));
                done(source);
            });
    };
    // One ffmpeg both tells what the file holds and copies its first seconds, in all but a few files: a file without
    // picture or sound only ends that run with an error, and the exit status tells nothing anyway.
    auto probed = [=, readSetupOf = std::move(readSetupOf)](const ProcessResult& result, const QString& text) mutable {
        SourceInfo source = probedSource(path, text, result.data);
        if (source.AnalysedSeconds <= 0) {
            readSetupOf(source, text);
            return;
        }
        const double analysed = source.AnalysedSeconds;
        run(probeArguments(path, analysed),
            [=, readSetupOf = std::move(readSetupOf)](const ProcessResult& again, const QString& told) mutable {
                readSetupOf(probedSource(path, told, again.data, analysed), told);
            });
    };
    if (!thumbnail->promised) {
        run(probeArguments(path), probed);
        return;
    }
    run(probeAndThumbnailArguments(path, *thumbnail->promised), [=](const ProcessResult& result,
                                                                    const QString& text) mutable {
        // Without its picture, the run may have ended before it probed anything, on an input that it could not
        // take: the probe alone tells what it would.
        const QImage picture = thumbnailFrom(result.secondData);
        if (picture.isNull()) {
            thumbnail->promised.reset();
            run(probeArguments(path), probed);
            return;
        }
        // ffmpeg chooses the picture of a film of several by its own rules.
        const QStringList lines = linesOf(reportOfInput(text, 0));
        if (std::ranges::count_if(lines, [](const QString& line) { return streamKindOf(line) == StreamKind::Video; })
            == 1)
            thumbnail->picture = picture;
        probed(result, text);
    });
}

} // namespace

} // namespace tovicut
