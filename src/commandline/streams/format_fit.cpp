#include "commandline/streams/format_fit.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/time_text.h"
#include "base/typed_values.h"
#include "catalog/format_limits.h"
#include "commandline/state/output_frame.h"
#include "commandline/state/output_muxer.h"
#include "commandline/state/target_type.h"
#include "commandline/state/trimming.h"
#include "commandline/streams/audio_source.h"
#include "commandline/streams/channel_layouts.h"
#include "commandline/streams/video_options.h"
#include "media/ffmpeg_check.h"
#include "model/stored_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

namespace tovicut {
namespace {

using namespace catalog;

/// What is left of `values` after each of the lists that exist.
std::optional<QList<int>> joined(std::optional<QList<int>> values, const std::optional<QList<int>>& other)
{
    if (!other)
        return values;
    if (!values)
        return other;
    values->removeIf([&](int value) { return !other->contains(value); });
    return values;
}

std::optional<QList<int>> listed(const QList<int>& values)
{
    return values.isEmpty() ? std::nullopt : std::optional(values);
}

/// What a measured row allows of `known`, the values that stand before it. The row speaks of the values that were
/// `tried` alone, so those of `known` beyond them stand: DTS at 12 kHz, which ffmpeg lists, was not tried.
std::optional<QList<int>> fromMeasurement(const std::optional<QList<int>>& known, std::optional<QList<int>> measured,
                                          const QList<int>& tried)
{
    if (measured && known) {
        for (const int value : *known) {
            if (!tried.contains(value) && !measured->contains(value))
                measured->append(value);
        }
    }
    return joined(known, measured);
}

QString kilohertz(const QList<int>& rates)
{
    QList<int> sorted = rates;
    std::ranges::sort(sorted, std::greater());
    QStringList texts;
    for (const int rate : sorted)
        texts << numberText(rate / 1000.0);
    return orList(texts) + " kHz";
}

QString channelsText(const QList<int>& counts)
{
    QList<int> sorted = counts;
    std::ranges::sort(sorted);
    if (sorted == QList<int>{1})
        return "mono";
    if (sorted == QList<int>{2})
        return "stereo";
    const bool upwards = !sorted.isEmpty() && sorted.first() == 1 && sorted.last() == sorted.size();
    if (upwards && sorted.size() > 2)
        return QString("at most %1 channels").arg(sorted.last());
    QStringList names;
    for (const int count : sorted)
        names << channelsName(count).toLower();
    return orList(names);
}

/// Says who narrows the values: the muxer, where the encoder alone would take more.
Fit fitOf(const SoundDestination& destination, const std::optional<QList<int>>& ofEncoder,
          const std::optional<QList<int>>& ofMuxer, const std::function<QString(const QList<int>&)>& text)
{
    const std::optional<QList<int>> both = joined(ofEncoder, ofMuxer);
    if (!both)
        return {};
    const bool muxerNarrows = ofMuxer && (!ofEncoder || both->size() < ofEncoder->size());
    const QString who = muxerNarrows ? destination.container + " holds" : destination.codec + " takes";
    const QString what = text(*both);
    return {both, QString("%1 %2%3").arg(who, what, what.startsWith("at most") ? "" : " only")};
}

/// What the encoder and then the muxer take of one kind of value: what ffmpeg lists, narrowed by the rows measured of
/// the encoder alone and in the muxer.
Fit measuredFit(const SoundDestination& destination, const std::optional<QList<int>>& listedByFFmpeg,
                const std::function<std::optional<QList<int>>(const QString& muxer)>& measured, const QList<int>& tried,
                const std::function<QString(const QList<int>&)>& text)
{
    const auto ofEncoder = fromMeasurement(listedByFFmpeg, measured(anyMuxer), tried);
    const auto ofMuxer = fromMeasurement(ofEncoder, measured(destination.muxer), tried);
    return fitOf(destination, ofEncoder, ofMuxer, text);
}

struct MeasuredPictures {
    QStringList pictures; ///< "720x576@25"
    bool muxerNarrows = false;
};

std::optional<MeasuredPictures> measuredPicturesOf(const JobSettings& job, const FFmpegCapabilities& ffmpeg)
{
    const QString encoder = videoEncoderOf(job);
    const int version = ffmpeg.majorVersion;
    if (auto pictures = measuredPictures(outputMuxerOf(job), encoder, version))
        return MeasuredPictures{*pictures, true};
    if (auto pictures = measuredPictures(anyMuxer, encoder, version))
        return MeasuredPictures{*pictures, false};
    return std::nullopt;
}

/// Only the muxers of television take a few line counts alone, and write the frame rate that each implies. Elsewhere
/// a size that was not measured may well pass.
bool isFixed(const MeasuredPictures& measured)
{
    QSet<QString> heights;
    for (const QString& picture : measured.pictures)
        heights << picture.section('@', 0, 0).section('x', 1);
    constexpr int televisionStandards = 2;
    return measured.muxerNarrows && heights.size() <= televisionStandards;
}

/// The rate and the channels that a sound is written in, where the build has told them; else those chosen.
int writtenRate(const AudioObject& audio, const WrittenSound& written)
{
    return written.sampleRate > 0 ? written.sampleRate : chosenHertz(audio.sampelrate);
}

int writtenChannels(const AudioObject& audio, const WrittenSound& written)
{
    return written.channels > 0 ? written.channels : channelCountOf(audio.channels);
}

/// Where the user has chosen the bitrate, a rate or a number of channels that the encoder takes only at other bitrates
/// cannot work either. What is not chosen counts as a common recording's.
QString chosenBitrateUnfit(const SoundDestination& destination, const AudioObject& audio, int rate, int channels,
                           const FFmpegCapabilities& ffmpeg)
{
    constexpr int commonRate = 48000;
    constexpr int commonChannels = 2;
    const int bitrate = truncatedInt(typedKilobits(audio.bitrate).value_or(0));
    if (bitrate <= 0)
        return {};
    const Fit fit =
        bitratesFitting(destination, rate > 0 ? rate : commonRate, channels > 0 ? channels : commonChannels, ffmpeg);
    return fit.takes(bitrate) ? QString() : fit.reason + '.';
}

/// What tells the pixel formats of the menu apart, as their ffmpeg names say it.
struct PixelTraits {
    bool gray = false;
    bool rgb = false;
    bool alpha = false;
    int chromaShift = 0; ///< Halvings of the chroma across and down: 0 for 4:4:4, 1 for 4:2:2, 2 for 4:2:0
    int depth = 8;
};

PixelTraits traitsOf(const QString& format)
{
    static const QRegularExpression sampling(R"(4(\d)(\d))");
    static const QRegularExpression depth(R"(p(\d+)(le|be)$)");
    PixelTraits traits;
    traits.gray = format.startsWith("gray") || format.startsWith("mono");
    traits.rgb = format.contains("rgb") || format.contains("bgr") || format.startsWith("gbr");
    traits.alpha = format.startsWith("yuva") || format.startsWith("gbrap") || format.startsWith('a')
                   || (traits.rgb && format.endsWith('a'));
    if (const auto match = sampling.match(format); !traits.rgb && match.hasMatch()) {
        // 4:4:4, 4:2:2, 4:2:0, 4:1:1, 4:1:0 and 4:4:0 by the halvings across and down.
        const int across = match.captured(1).toInt();
        const int down = match.captured(2).toInt();
        traits.chromaShift = (across == 4 ? 0 : across == 2 ? 1 : 2) + (down == 0 ? 1 : 0);
    }
    if (const auto match = depth.match(format); match.hasMatch())
        traits.depth = match.captured(1).toInt();
    else if (format.contains("48") || format.contains("64"))
        traits.depth = 16;
    return traits;
}

/// The muxers of the MP4 family, which show a copied picture that comes without a showing time at its decoding time.
bool showsUntimedPictureAsDecoded(const QString& muxer)
{
    return isAnyOf(muxer, {"mp4", "mov", "3gp", "3g2", "ipod", "psp"});
}

/// The first name of the format that ffmpeg reads the job's source as: "matroska" of "matroska,webm".
QString sourceFormatOf(const batchObject& job)
{
    return job.InputFormat.section(',', 0, 0).trimmed();
}

/// Why the job's muxer cannot take a copy of the source's stream of `codec`, as ffmpeg names it, of the `kind`
/// ("audio", "video"): it takes nothing of it, or writes it so that it cannot be read back, as measured.
std::optional<UserMessage> copyRefused(const batchObject& job, const QString& muxer, const QString& codec,
                                       const QString& kind, const FFmpegCapabilities& ffmpeg)
{
    const std::optional<MuxerRefusal> refusal = copyRefusalOf(job, job, muxer, codec, kind, ffmpeg.majorVersion);
    if (!refusal)
        return std::nullopt;
    // A source of the muxer's own kind holds the sound, and the muxer takes the codec's copy from files of other kinds:
    // what fails is ffmpeg's copy of it, which stamps AVI's AAC with times that a player ends on long before the sound
    // does.
    const bool misStamped = kind == "audio" && sourceFormatOf(job) == muxer && copyMeasured(codec)
                            && !copyRefusal(soundCopyMuxerOf(job, muxer), codec, QString(), {}, ffmpeg.majorVersion);
    const QString text =
        misStamped ? QString("FFmpeg's %1 copy mis-stamps %2 audio").arg(job.EncodeContainer, codec.toUpper())
                   : QString("%1 files cannot hold the source's %2 %3").arg(job.EncodeContainer, codec.toUpper(), kind);
    const QString instead = QString("Choose %1 %2 codec to convert it to").arg(kind == "audio" ? "an" : "a", kind);
    if (refusal->heldFrom == 0)
        return UserMessage{text + '.', instead + ", or another container."};
    return UserMessage{text + " with this FFmpeg.",
                       QString("%1, another container, or FFmpeg %2.").arg(instead).arg(refusal->heldFrom)};
}

/// The channel counts of `fit` that an encoder takes, of those up to the most that any layout holds.
Fit narrowed(const Fit& fit, const std::function<bool(int)>& takes, const QString& codec)
{
    constexpr int mostChannels = 64;
    QList<int> counts;
    for (int count = 1; count <= mostChannels; ++count) {
        if (takes(count) && fit.takes(count))
            counts << count;
    }
    if (fit.only && fit.only->size() == counts.size())
        return fit;
    return {counts,
            fit.only && !fit.reason.isEmpty() ? fit.reason : QString("%1 takes %2").arg(codec, channelsText(counts))};
}

} // namespace

std::optional<catalog::MuxerRefusal> copyRefusalOf(const batchObject& job, const batchObject& source,
                                                   const QString& muxer, const QString& codec, const QString& kind,
                                                   int version)
{
    if (!copyMeasured(codec))
        return encodersTriedIn(muxer).contains(codec) ? muxerRefusal(muxer, codec, version) : std::nullopt;
    const bool sound = kind == "audio";
    // A copy into the MP4 family goes wrong only where a picture without a time of its own would take another's; where
    // the probe did not read the whole file, the verdict tells it.
    const bool timesOwn =
        source.PictureTimesOwn
        || (showsUntimedPictureAsDecoded(muxer) && sourceFormatOf(source) == "mpeg" && !source.PictureTimesTaken);
    return copyRefusal(sound ? soundCopyMuxerOf(job, muxer) : muxer, codec, sourceFormatOf(source),
                       sound ? CopiedPicture{}
                             : CopiedPicture{source.PictureShownAsDecoded, source.PictureLargerThanPacks, timesOwn},
                       version);
}

int Fit::nearest(int value) const
{
    if (takes(value) || only->isEmpty())
        return value;
    return *std::ranges::min_element(*only, [value](int a, int b) {
        const int byA = std::abs(a - value);
        const int byB = std::abs(b - value);
        return byA < byB || (byA == byB && a > b);
    });
}

SoundDestination soundDestinationOf(const JobSettings& job, const AudioObject& audio, const FFmpegCapabilities& ffmpeg)
{
    const QString container = audio.EncodeAudioSaveSeperate ? QString() : job.EncodeContainer;
    const AudioEncoder encoder = audioEncoderOf(audio.codec, container, job.EncodeAdvancedObject, ffmpeg);
    if (audio.EncodeAudioSaveSeperate) {
        const SeparateFileFormat format = separateFileFormat(encoder, {});
        const QString muxer = format.muxer.isEmpty() ? muxerForFile(format.extension) : format.muxer;
        return {muxer, format.extension.mid(1).toUpper(), encoder, audio.codec};
    }
    SoundDestination destination{outputMuxerOf(job), job.EncodeContainer, encoder, audio.codec};
    // A DV file holds 16-bit PCM in pairs alone, and its muxer ends the file where copied sound ends, which need not be
    // a DV recording's own. Written anew, the sound is fitted and padded to the picture's end.
    if (destination.muxer == "dv" && encoder.copies())
        destination = {destination.muxer, "DV", AudioEncoder{"pcm_s16le"}, audio.codec};
    return destination;
}

std::optional<UserMessage> unheldCopyOf(const batchObject& job, const AudioObject& audio,
                                        const FFmpegCapabilities& ffmpeg)
{
    const SoundDestination destination = soundDestinationOf(job, audio, ffmpeg);
    const QString instead = "Choose an audio codec to convert it to";
    if (destination.encoder.copies() && job.SoundChainsOtherKinds && audio.ExternalFile.isEmpty()) {
        return UserMessage{"The source's sound is several recordings one after another, each with headers of its own, "
                           "and a copy would play them all as the first one.",
                           instead + '.'};
    }
    // ASF keeps the headers that each later recording begins with as packets of the sound, which a player's decoder
    // stumbles over at each join.
    if (destination.encoder.copies() && job.SoundChains && destination.muxer == "asf" && audio.ExternalFile.isEmpty()) {
        return UserMessage{
            QString("The source's sound is several recordings one after another, and %1 files would keep "
                    "the headers with which each later one begins as sound that does not decode.")
                .arg(destination.container),
            instead + ", or Matroska."};
    }
    if (!destination.encoder.copies() || audio.EncodeAudioSaveSeperate)
        return std::nullopt;
    const AudioSource source = audioSourceOf(job, audio);
    const QString codec = source.codec.section(' ', 0, 0).toLower();
    const QString& muxer = destination.muxer;
    const int version = ffmpeg.majorVersion;
    if (auto refusal = copyRefused(job, muxer, codec, "audio", ffmpeg))
        return refusal;
    // A copy keeps the channels in the file's own order, which MOV and MP4 alone store: the others are written without
    // a layout, and a player takes them in the usual order of their count, a side in the place of a back.
    if ((!source.reordering.isEmpty() || source.namesLayout) && !isAnyOf(muxer, {"mov", "mp4"})) {
        return UserMessage{QString("%1 files cannot keep the order of the source's %2 channels in a copy.")
                               .arg(job.EncodeContainer)
                               .arg(channelsOfLayout(source.channels)),
                           instead + ", or MOV."};
    }
    // AVI begins every stream at the file's start and times FLAC by its samples. Beside a copied picture that is
    // decoded ahead of its showing, as B-frames are, ffmpeg moves every stream on by that lead but the sound's first
    // frame: it plays that much early, and a gap follows it, 80 ms of a camera's H.264.
    const std::optional<VideoObject>& picture = job.EncodeVideoStreamsObjects;
    if (muxer == "avi" && codec == "flac" && job.PictureDecodesAhead && picture
        && sameText(picture->codec, Stored::PassThru))
        return UserMessage{
            QString("%1 files would play the first frame of a copy of the source's FLAC audio apart from "
                    "the rest, beside its copied picture, whose frames are decoded ahead of their "
                    "showing.")
                .arg(job.EncodeContainer),
            instead + ", convert the picture, or choose another container."};
    const QString text =
        QString("%1 files cannot hold the source's %2 audio").arg(job.EncodeContainer, codec.toUpper());
    // What the muxer takes of the codec as the program writes it, it takes of a copy. A VOB's line writes every
    // encoded sound at the rate of its DVD target, so its muxer's rates are the target's, where a copy keeps the
    // source's own: the DVD's muxer writes MP2, AC3 and DTS whole at every rate that they come in.
    const std::optional<Target> target = targetOf(job);
    const bool targetSetsRate = target && !target->ownsCodecs;
    if (const int rate = leadingInt(source.sampleRate);
        rate > 0 && !targetSetsRate
        && !measuredSampleRates(muxer, codec, version).value_or(QList<int>{rate}).contains(rate))
        return UserMessage{text + QString(" at %1 Hz.").arg(rate), instead + ", or another container."};
    if (const int channels = channelsOfLayout(source.channels);
        channels > 0 && !measuredChannelCounts(muxer, codec, version).value_or(QList<int>{channels}).contains(channels))
        return UserMessage{text + QString(" in %1.").arg(channelsName(channels)), instead + ", or another container."};
    return std::nullopt;
}

namespace {

/// Why a copy of the picture cannot be sought through: ffmpeg's FLV reader finds nothing, of the picture or of the
/// sound beside it, after a seek past the end of an H.264 picture, in every FLV that ffmpeg writes, so that a copy of
/// a picture that ends long before its sound plays whole from its start, and a player that seeks into the rest shows
/// and plays nothing. A converted picture holds its last frame to the end of the sound. Within a second, as a
/// recording's sound stops a little after its picture, there is little to seek into.
std::optional<UserMessage> unseekablePictureCopyOf(const batchObject& job, const QString& muxer, const QString& codec)
{
    const bool writesOwnSound = std::ranges::any_of(
        job.EncodeAudioStreamsObjects, [](const AudioObject& audio) { return audio.ExternalFile.isEmpty(); });
    if (muxer != "flv" || codec != "h264" || !writesOwnSound || job.PictureSeconds <= 0)
        return std::nullopt;
    const std::optional<TimeRange> range = trimmingRangeOf(job);
    const double streams = job.StreamsSeconds > 0 ? job.StreamsSeconds : secondsOf(job.PlayTime);
    const double soundAfter = secondsWithin(range, streams) - secondsWithin(range, job.PictureSeconds);
    constexpr double unsought = 1;
    if (soundAfter <= unsought)
        return std::nullopt;
    return UserMessage{QString("A player cannot seek past the end of a copied H264 picture in FLV, and the source's "
                               "picture ends %1 s before its sound.")
                           .arg(numberText(std::round(soundAfter * 10) / 10)),
                       "Choose a video codec to convert it to, which holds its last picture to the end, or another "
                       "container."};
}

/// A copy keeps the stored picture as it is, and a player turns it as the file says: MOV and MP4 say it, and Matroska
/// as ffmpeg 7 writes it, while Matroska as ffmpeg 5 writes it, AVI, MPEG TS and FLV keep no turn, so that a phone's
/// clip held upright played on its side, as the plain copy does. Measured on ffmpeg 5.1 and 7.1.
std::optional<UserMessage> lostTurnOf(const batchObject& job, const QString& muxer, int version)
{
    constexpr int firstTurningMatroska = 7;
    const bool isMatroska = muxer == "matroska" || muxer == "webm";
    const bool losesTurn = (isMatroska && version < firstTurningMatroska) || isAnyOf(muxer, {"avi", "mpegts", "flv"});
    if (job.VideoRotation == 0 || !losesTurn)
        return std::nullopt;
    const QString text = QString("%1 files%2 keep no turn of a copied picture, and the source's is shown turned %3 "
                                 "degrees: the copy would play on its side.")
                             .arg(job.EncodeContainer, isMatroska ? " written by this FFmpeg" : "")
                             .arg(job.VideoRotation);
    return UserMessage{text, QString("Choose a video codec to convert it to, which turns it upright, another "
                                     "container%1.")
                                 .arg(isMatroska ? ", or FFmpeg 7" : "")};
}

/// A program stream may leave a picture without a time at which it is shown. Where the probe found one that belongs
/// elsewhere than at its decoding time, as a B-frame decoded ahead of its showing, Matroska and FLV stop at it part of
/// the way, for want of a time that the copy cannot work out. The MP4 family shows it at its decoding time: where that
/// is another frame's, a player shows one of the two and never the other; before the first frame's, an edit hides it
/// at the start, as the plain copy does.
std::optional<UserMessage> untimedPictureCopyOf(const batchObject& job, const QString& muxer)
{
    const QString text = "The source leaves some of its pictures without a time at which they are shown, where their "
                         "decoding time is another picture's, and ";
    const QString instead = "Choose a video codec to convert it to, or another container.";
    if (job.PictureTimesLost && isAnyOf(muxer, {"matroska", "webm", "flv"}))
        return UserMessage{
            text + QString("FFmpeg would stop at the first of them in a copy into %1 files.").arg(job.EncodeContainer),
            instead};
    if (job.PictureTimesTaken && showsUntimedPictureAsDecoded(muxer))
        return UserMessage{text
                               + QString("a copy into %1 files would show each of them at that time, so that a player "
                                         "never shows one of the two.")
                                     .arg(job.EncodeContainer),
                           instead};
    return std::nullopt;
}

} // namespace

std::optional<UserMessage> unheldPictureCopyOf(const batchObject& job, const FFmpegCapabilities& ffmpeg)
{
    if (!job.EncodeVideoStreamsObjects)
        return std::nullopt;
    const QString muxer = outputMuxerOf(job);
    const QString codec = job.VideoCodec.section(' ', 0, 0).toLower();
    auto untimed = untimedPictureCopyOf(job, muxer);
    if (auto refusal = copyRefused(job, muxer, codec, "video", ffmpeg)) {
        // Where the muxer takes the codec's copy of a program stream whose pictures each keep a time, what stops this
        // one is the pictures that the file leaves without one, not the container.
        const CopiedPicture timed{job.PictureShownAsDecoded, job.PictureLargerThanPacks, true};
        const bool refusedForItsTimes =
            untimed && !copyRefusal(muxer, codec, sourceFormatOf(job), timed, ffmpeg.majorVersion);
        return refusedForItsTimes ? std::move(untimed) : std::move(refusal);
    }
    if (auto refusal = lostTurnOf(job, muxer, ffmpeg.majorVersion))
        return refusal;
    if (untimed)
        return untimed;
    // What a muxer stores of raw pictures, it stores of a copy: MOV holds a few packed formats alone, and writes any
    // other so that no player can read it, as planar YUV from AVI.
    if (const QString format = sourcePixelFormatOf(job);
        codec == "rawvideo" && measuredPixelFormatCandidates().contains(format)) {
        if (const auto stored = measuredPixelFormats(muxer, codec, ffmpeg.majorVersion);
            stored && !stored->contains(format))
            return UserMessage{QString("%1 files cannot hold the source's raw %2 pictures.")
                                   .arg(job.EncodeContainer, format.toUpper()),
                               "Choose a video codec to convert it to, or another container."};
    }
    return unseekablePictureCopyOf(job, muxer, codec);
}

Fit sampleRatesFitting(const SoundDestination& destination, const FFmpegCapabilities& ffmpeg)
{
    const QString& encoder = destination.encoder.name;
    const auto measured = [&](const QString& muxer) {
        return measuredSampleRates(muxer, encoder, ffmpeg.majorVersion);
    };
    return measuredFit(destination, listed(ffmpeg.formatsOf(encoder).sampleRates), measured,
                       measuredSampleRateCandidates(), kilohertz);
}

std::optional<QStringList> layoutsNamedThroughout(const SoundDestination& destination)
{
    // Each frame names one of AAC's channel configurations; any other layout is described once, in the first frame,
    // and a decoder that starts after it fails on every frame. These read back whole after a seek on ffmpeg 5 and 7.
    if (!isAnyOf(destination.encoder.name, {"aac", "libfdk_aac"}) || !isAnyOf(destination.muxer, {"mpegts", "adts"}))
        return std::nullopt;
    return QStringList{"mono", "stereo", "3.0", "3.0(back)", "4.0", "5.0", "5.1", "7.1"};
}

Fit channelCountsFitting(const SoundDestination& destination, const FFmpegCapabilities& ffmpeg)
{
    const QString& encoder = destination.encoder.name;
    const auto measured = [&](const QString& muxer) {
        return measuredChannelCounts(muxer, encoder, ffmpeg.majorVersion);
    };
    Fit fit = measuredFit(destination, listed(ffmpeg.formatsOf(encoder).channelCounts), measured,
                          measuredChannelCountCandidates(), channelsText);
    // FLAC and libopus take up to eight channels, beyond the counts that were measured, and fail on more once the run
    // has begun: ten of 5.1.4 or twelve of 7.1.4 would stop FLAC at its first frame. Beyond eight, AAC takes the
    // sixteen of hexadecagonal alone, on both versions.
    constexpr int mostOfEncoder = 8;
    if (isAnyOf(encoder, {"flac", "libopus"}))
        fit = narrowed(
            fit, [](int count) { return count <= mostOfEncoder; }, destination.codec);
    if (isAnyOf(encoder, {"aac", "libfdk_aac"})) {
        constexpr int hexadecagonal = 16;
        fit = narrowed(
            fit, [](int count) { return count <= mostOfEncoder || count == hexadecagonal; }, destination.codec);
    }
    if (const std::optional<QStringList> named = layoutsNamedThroughout(destination)) {
        QList<int> counts;
        for (const QString& layout : *named) {
            if (const int count = channelCountOfLayout(layout); fit.takes(count) && !counts.contains(count))
                counts << count;
        }
        std::ranges::sort(counts);
        fit = {counts, QString("%1 holds %2 that a player can decode from any point in %3 only")
                           .arg(destination.container, destination.codec, orList([&] {
                                    QStringList names;
                                    for (const int count : counts)
                                        names << channelsName(count).toLower();
                                    return names;
                                }()))};
    }
    return fit;
}

Fit bitratesFitting(const SoundDestination& destination, int sampleRate, int channels, const FFmpegCapabilities& ffmpeg)
{
    if (destination.encoder.name == "libmp3lame" && destination.muxer == "avi" && sampleRate == 16000) {
        // ffmpeg's AVI reader times MP3 whose frames hold more bytes than samples by its bytes: at 16 kHz above
        // 128 kbit/s a sound of 3 s read back as 6.12 s, on ffmpeg 5.1 and 7.1, as the plain line writes it. At every
        // other rate the encoder's frames stay below that.
        constexpr int mostTimed = 128;
        QList<int> taken;
        for (int bitrate = 1; bitrate <= mostTimed; ++bitrate)
            taken << bitrate;
        return {taken, QString("%1 in AVI takes at most %2 kbit/s at 16 kHz").arg(destination.codec).arg(mostTimed)};
    }
    if (destination.encoder.name == "mp2" && sampleRate > 0) {
        // MPEG audio at half the rates has a table of bitrates of its own, which ends at 160 kbit/s, and ffmpeg fails
        // on any other once the run has begun.
        constexpr int lowestFullRate = 32000;
        const QList<int> taken = sampleRate < lowestFullRate
                                     ? QList<int>{8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}
                                     : QList<int>{32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
        QStringList texts;
        for (const int bitrate : taken)
            texts << QString::number(bitrate);
        return {
            taken,
            QString("%1 takes %2 kbit/s at %3 only").arg(destination.codec, orList(texts), kilohertz({sampleRate}))};
    }
    if (destination.encoder.name == "libopus" && channels > 0) {
        // libopus takes up to 256 kbit/s for each channel, and fails on more once the run has begun.
        constexpr int mostOfAChannel = 256;
        QList<int> taken;
        for (int bitrate = 1; bitrate <= mostOfAChannel * channels; ++bitrate)
            taken << bitrate;
        return {taken, QString("%1 takes at most %2 kbit/s in %3")
                           .arg(destination.codec)
                           .arg(mostOfAChannel * channels)
                           .arg(channelsName(channels).toLower())};
    }
    if (isAnyOf(destination.encoder.name, {"ac3", "eac3"}) && channels > 2) {
        // Below this the encoder runs out of bits for some frames and fails there, once the run has begun: how far
        // down it gets depends on the sound, and full-scale sweeps, clicks and square waves in every channel, as they
        // come of a thin lossy source, need about 16 kbit/s for each channel but the LFE, with 8 over, at every rate on
        // both versions. Mono and stereo fail so at AC3's lowest alone, and the plain line writes most sound whole
        // there.
        constexpr int ofAChannel = 16;
        constexpr int over = 8;
        constexpr int mostFullBand = 5;
        constexpr int highest = 6144;
        // AC3 writes the nearest of its own bitrates, and the floor is one of them.
        constexpr std::array ac3Bitrates{32, 40, 48, 56, 64, 80, 96, 112, 128};
        int lowest = ofAChannel * std::min(channels, mostFullBand) + over;
        if (destination.encoder.name == "ac3")
            lowest = *std::ranges::lower_bound(ac3Bitrates, lowest);
        QList<int> taken;
        for (int bitrate = lowest; bitrate <= highest; ++bitrate)
            taken << bitrate;
        return {taken, QString("%1 takes at least %2 kbit/s in %3")
                           .arg(destination.codec)
                           .arg(lowest)
                           .arg(channelsName(channels).toLower())};
    }
    if (destination.encoder.name != "libvorbis" || sampleRate <= 0 || channels <= 0)
        return {};
    const auto taken = vorbisBitratesTaken(sampleRate, channels, ffmpeg.majorVersion);
    if (!taken)
        return {};
    const QString where = QString("at %1 in %2").arg(kilohertz({sampleRate}), channelsName(channels).toLower());
    if (taken->isEmpty())
        return {taken, QString("%1 takes no bitrate %2").arg(destination.codec, where)};
    QStringList texts;
    for (const int bitrate : *taken)
        texts << QString::number(bitrate);
    return {taken, QString("%1 takes %2 kbit/s %3 only").arg(destination.codec, orList(texts), where)};
}

int channelCountOf(const QString& row)
{
    static const std::pair<const char*, int> rows[] = {
        {"Mono", 1},
        {"Stereo", 2},
        {"Dolby Surround", 2},
        {"Dolby Pro Logic II", 2},
        {"4.0", 4},
        {"5.0", 5},
        {"5.1", 6},
        {"7", 7},
        {"7.1", 8},
    };
    const auto* found = std::ranges::find_if(rows, [&](const auto& each) { return sameText(row, each.first); });
    return found == std::end(rows) ? 0 : found->second;
}

QString channelsName(int count)
{
    switch (count) {
    case 1: return "Mono";
    case 2: return "Stereo";
    case 6: return "5.1";
    case 8: return "7.1";
    default: return QString("%1 channels").arg(count);
    }
}

bool PictureFit::takes(QSize size) const
{
    return only.empty() || std::ranges::any_of(only, [&](const PictureFormat& format) { return format.size == size; });
}

const PictureFormat* PictureFit::nearest(double frameRate, const QStringList& offered) const
{
    if (only.empty())
        return nullptr;
    return &*std::ranges::min_element(only, {}, [&](const PictureFormat& format) {
        const QString size = QString("%1x%2").arg(format.size.width()).arg(format.size.height());
        const bool isOffered =
            std::ranges::any_of(offered, [&](const QString& row) { return row == size || row.startsWith(size + ' '); });
        return std::pair(std::abs(format.frameRate - frameRate), !isOffered);
    });
}

PictureFit picturesFitting(const JobSettings& job, const FFmpegCapabilities& ffmpeg)
{
    const auto measured = measuredPicturesOf(job, ffmpeg);
    if (!measured || !isFixed(*measured))
        return {};

    PictureFit fit;
    QStringList texts;
    for (const QString& picture : measured->pictures) {
        const QString size = picture.section('@', 0, 0);
        const double rate = picture.section('@', 1).toDouble();
        fit.only.push_back({sizeOf(size), rate});
        texts << QString("%1 at %2 fps").arg(size, picture.section('@', 1));
    }
    const QString who =
        measured->muxerNarrows ? job.EncodeContainer + " holds" : job.EncodeVideoStreamsObjects->codec + " takes";
    fit.reason = QString("%1 %2 only").arg(who, orList(texts));
    return fit;
}

QString PixelFit::nearest(const QString& format) const
{
    if (takes(format) || only->isEmpty())
        return format;
    const PixelTraits wanted = traitsOf(format);
    const auto distance = [&](const QString& candidate) {
        const PixelTraits traits = traitsOf(candidate);
        return std::tuple(traits.gray && !wanted.gray, wanted.alpha && !traits.alpha, wanted.rgb != traits.rgb,
                          std::abs(wanted.chromaShift - traits.chromaShift), traits.alpha && !wanted.alpha,
                          std::abs(wanted.depth - traits.depth), only->indexOf(candidate));
    };
    return *std::ranges::min_element(*only, {}, distance);
}

QString PixelFit::reasonFor(const QString& format) const
{
    return reason.isEmpty() ? QString("%1 writes no %2 pictures").arg(codec, format) : reason;
}

PixelFit pixelFormatsFitting(const JobSettings& job, const FFmpegCapabilities& ffmpeg)
{
    if (!job.EncodeVideoStreamsObjects)
        return {};
    const QString encoder = videoEncoderOf(job);
    const auto stored = measuredPixelFormats(outputMuxerOf(job), encoder, ffmpeg.majorVersion);
    if (!stored) {
        const auto written = measuredPixelFormats(anyMuxer, encoder, ffmpeg.majorVersion);
        return written ? PixelFit{written, {}, job.EncodeVideoStreamsObjects->codec} : PixelFit{};
    }
    const QString who = QString("%1 holds %2").arg(job.EncodeContainer, job.EncodeVideoStreamsObjects->codec);
    if (stored->isEmpty())
        return {stored, who + " pictures in no pixel format of the menu"};
    return {stored, QString("%1 pictures as %2 only").arg(who, orList(*stored))};
}

QSize SizeStep::nearest(QSize size) const
{
    const auto whole = [](int side, int step) { return std::max(step, (side + step / 2) / step * step); };
    return {whole(size.width(), step.width()), whole(size.height(), step.height())};
}

SizeStep sizeStepOf(const JobSettings& job, const FFmpegCapabilities& ffmpeg)
{
    if (!job.EncodeVideoStreamsObjects)
        return {};
    const std::optional<QSize> step = measuredSizeSteps(videoEncoderOf(job), ffmpeg.majorVersion);
    if (!step)
        return {};
    constexpr int evenStep = 2;
    const QString steps =
        step->width() == step->height() ? QString("sizes in steps of %1").arg(step->width())
        : step->height() == evenStep    ? QString("widths in steps of %1").arg(step->width())
        : step->width() == evenStep
            ? QString("heights in steps of %1").arg(step->height())
            : QString("widths in steps of %1 and heights in steps of %2").arg(step->width()).arg(step->height());
    return {*step, QString("%1 takes %2 pixels only").arg(job.EncodeVideoStreamsObjects->codec, steps)};
}

std::optional<LongestSides> longestSidesOf(const JobSettings& job, const FFmpegCapabilities& ffmpeg)
{
    if (!job.EncodeVideoStreamsObjects)
        return std::nullopt;
    const QString encoder = videoEncoderOf(job);
    const QString& codec = job.EncodeVideoStreamsObjects->codec;
    if (const auto sides = measuredLongestSides(outputMuxerOf(job), encoder, ffmpeg.majorVersion)) {
        return LongestSides{*sides, QString("%1 holds %2 pictures up to %3 pixels wide and %4 high")
                                        .arg(job.EncodeContainer, codec)
                                        .arg(sides->width())
                                        .arg(sides->height())};
    }
    if (const auto sides = measuredLongestSides(anyMuxer, encoder, ffmpeg.majorVersion)) {
        return LongestSides{*sides, QString("%1 takes pictures up to %2 pixels wide and %3 high")
                                        .arg(codec)
                                        .arg(sides->width())
                                        .arg(sides->height())};
    }
    return std::nullopt;
}

bool ffmpegMakesPicture(QSize size)
{
    constexpr qint64 border = 128;
    constexpr qint64 mostPixels = qint64{1} << 28;
    return (size.width() + border) * (size.height() + border) < mostPixels;
}

QString pixelFormatUnfit(const JobSettings& job, const QString& row, const FFmpegCapabilities& ffmpeg)
{
    const QString format = pixelFormatName(row);
    if (format.isEmpty() || !job.EncodeVideoStreamsObjects)
        return {};
    const QString encoder = videoEncoderOf(job);
    const QStringList taken = ffmpeg.formatsOf(encoder).pixelFormats;
    if (encoder == "copy" || taken.isEmpty() || taken.contains(format))
        return {};
    constexpr int longestList = 6;
    const QString& codec = job.EncodeVideoStreamsObjects->codec;
    if (taken.size() > longestList)
        return QString("%1 takes no %2 pictures.").arg(codec, format);
    return QString("%1 takes %2 pictures only.").arg(codec, orList(taken));
}

QString sampleRateRowUnfit(const JobSettings& job, const AudioObject& audio, const QString& row,
                           const FFmpegCapabilities& ffmpeg, const WrittenSound& written)
{
    const int rate = chosenHertz(row);
    if (rate <= 0 || sameText(audio.codec, Stored::PassThru))
        return {};
    const SoundDestination destination = soundDestinationOf(job, audio, ffmpeg);
    if (const Fit fit = sampleRatesFitting(destination, ffmpeg); !fit.takes(rate))
        return fit.reason + '.';
    return chosenBitrateUnfit(destination, audio, rate, writtenChannels(audio, written), ffmpeg);
}

QString channelsRowUnfit(const JobSettings& job, const AudioObject& audio, const QString& row,
                         const FFmpegCapabilities& ffmpeg, const WrittenSound& written)
{
    const int count = channelCountOf(row);
    if (count <= 0 || sameText(audio.codec, Stored::PassThru))
        return {};
    const SoundDestination destination = soundDestinationOf(job, audio, ffmpeg);
    if (const Fit fit = channelCountsFitting(destination, ffmpeg); !fit.takes(count))
        return fit.reason + '.';
    return chosenBitrateUnfit(destination, audio, writtenRate(audio, written), count, ffmpeg);
}

QString bitrateRowUnfit(const JobSettings& job, const AudioObject& audio, const QString& row,
                        const FFmpegCapabilities& ffmpeg, const WrittenSound& written)
{
    const int bitrate = leadingInt(row);
    if (bitrate <= 0 || sameText(audio.codec, Stored::PassThru))
        return {};
    AudioObject choosing = audio;
    choosing.bitrate = row;
    return chosenBitrateUnfit(soundDestinationOf(job, audio, ffmpeg), choosing, writtenRate(audio, written),
                              writtenChannels(audio, written), ffmpeg);
}

QString sizeRowUnfit(const JobSettings& job, const QString& row, const FFmpegCapabilities& ffmpeg)
{
    if (!job.EncodeVideoStreamsObjects || sameText(job.EncodeVideoStreamsObjects->codec, Stored::PassThru)
        || sameText(row, Stored::Original))
        return {};
    const QString size = row.section(' ', 0, 0);
    if (!sizeOf(size).isValid() && !sameText(row, Stored::Custom))
        return {};
    if (const SizeStep step = sizeStepOf(job, ffmpeg); sizeOf(size).isValid() && !step.takes(sizeOf(size)))
        return step.reason + '.';
    const PictureFit fit = picturesFitting(job, ffmpeg);
    if (!fit.only.empty()) {
        // A typed size would have to be one of the few.
        const bool fits = !sameText(row, Stored::Custom) && fit.takes(sizeOf(size));
        return fits ? QString() : fit.reason + '.';
    }
    // The rows of the menu were measured one by one.
    const auto measured = measuredPicturesOf(job, ffmpeg);
    if (!measured || sameText(row, Stored::Custom)
        || std::ranges::any_of(measured->pictures,
                               [&](const QString& picture) { return picture.startsWith(size + '@'); }))
        return {};
    const QString who =
        measured->muxerNarrows ? job.EncodeContainer + " holds" : job.EncodeVideoStreamsObjects->codec + " takes";
    return QString("%1 no pictures of %2.").arg(who, size);
}

QString pixelFormatRowUnfit(const JobSettings& job, const QString& row, const FFmpegCapabilities& ffmpeg)
{
    const QString format = pixelFormatName(row);
    if (format.isEmpty() || !job.EncodeVideoStreamsObjects
        || sameText(job.EncodeVideoStreamsObjects->codec, Stored::PassThru))
        return {};
    const PixelFit fit = pixelFormatsFitting(job, ffmpeg);
    return fit.takes(format) ? QString() : fit.reasonFor(format) + '.';
}

} // namespace tovicut
