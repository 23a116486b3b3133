#include "commandline/limits/job_conflicts.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/translations.h"
#include "base/typed_values.h"
#include "catalog/bitrate_estimate.h"
#include "catalog/fixed_formats.h"
#include "catalog/menus.h"
#include "commandline/limits/choice_refusals.h"
#include "commandline/state/output_muxer.h"
#include "commandline/state/target_type.h"
#include "commandline/streams/audio_source.h"
#include "commandline/streams/audio_stream.h"
#include "commandline/streams/channel_layouts.h"
#include "commandline/streams/format_fit.h"
#include "commandline/streams/rate_control.h"
#include "commandline/streams/video_options.h"
#include "media/ffmpeg_check.h"
#include "media/stream_line.h"
#include "model/filter_kind.h"
#include "model/stored_text.h"
#include "model/typed_fields.h"
#include "presets/preset_keys.h"
#include "presets/untaken_values.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tovicut {
namespace {

/// The tags of the FOURCC menu that each muxer takes for an encoder, as both versions of ffmpeg have them. Every other
/// tag of that menu is refused there.
struct FittingTags {
    const char* container;
    const char* encoder;
    QStringList tags;
};

const FittingTags fittingTags[] = {
    {"MP4", "mpeg4", {"MP4V"}},
    {"MP4", "mpeg2video", {"MP4V"}},
    {"MP4", "mjpeg", {"MP4V"}},
    {"MKV", "mpeg4", {"XVID", "DIVX", "DX50", "FMP4", "MP4V"}},
    {"MKV", "mpeg2video", {"MPEG"}},
    {"MKV", "dvvideo", {"DV25", "DV50"}},
    {"MOV", "mpeg4", {"XVID", "DIVX", "MP4V"}},
    {"MOV", "mpeg2video", {"MP2V", "MX5N", "MX5P", "XDV9"}},
    {"MOV", "mpeg1video", {"MPEG"}},
    {"AVI", "mpeg4", {"XVID", "DIVX", "DX50", "FMP4", "MP4V"}},
    {"AVI", "mpeg2video", {"MPEG"}},
    {"AVI", "dvvideo", {"DV25", "DV50"}},
};

/// The rows of the catalog's menus that no ffmpeg, or not this one, writes here; the pages grey them out.
void refuseHeldChoices(BuildState& build)
{
    const bool hasAudio = !build.audioStreams.empty() || !build.plan.extraOutputs.isEmpty();
    for (const Choice& choice : heldChoices(build.job, build.video != nullptr, hasAudio)) {
        if (const auto refusal = refusalOf(build.job, build.context.capabilities, choice))
            build.refuse(refusal->text, refusal->explanation);
    }
}

void refuseMuxerWithoutPicture(BuildState& build)
{
    // A cover is one still, of which such a file holds a single frame.
    const bool hasPicture = !build.job.VideoStreams.isEmpty() && !isCoverPicture(build.job.VideoStreams);
    if (build.video && hasPicture)
        return;
    if (const auto refusal = refusalWithoutPicture(build.job, hasPicture))
        build.refuse(refusal->text, refusal->explanation);
}

/// A line without a stream makes ffmpeg fail before it writes anything, as a format for sound does for a source of
/// picture alone.
void refuseWritingNothing(BuildState& build)
{
    const bool writesSubtitles = !build.SubtitleArgs.isEmpty() && build.SubtitleArgs != QStringList{"-sn"};
    if (build.video || !build.audioStreams.empty() || !build.plan.extraOutputs.isEmpty() || writesSubtitles)
        return;
    if (build.job.AudioStreams.isEmpty()) {
        build.refuse(QString("A %1 file holds sound, and the source has none.").arg(build.job.EncodeFileExtension),
                     "Choose a format for video, such as MP4.");
        return;
    }
    build.refuse("The job writes neither a picture nor a sound.", "Choose a sound stream, or a video codec.");
}

void refuseMisfittingTag(BuildState& build)
{
    const QString tag = build.job.EncodeGeneralObject.EncodeOption_FOURCC.toUpper();
    // ffmpeg takes the first four characters of a longer one without a word, and the muxer then refuses another tag.
    if (!isTyped(typed::tag, tag))
        build.refuse(QString("The FOURCC \"%1\" is no tag of four characters.").arg(tag), howToType(typed::tag));
    // A tag that the user typed is theirs to try.
    if (!build.video || build.VideoIsCopied || !fourccTags().contains(tag))
        return;
    const bool known =
        std::ranges::any_of(fittingTags, [&](const FittingTags& row) { return build.containerIs(row.container); });
    const bool fits = std::ranges::any_of(fittingTags, [&](const FittingTags& row) {
        return build.containerIs(row.container) && build.videoEncoder == row.encoder && row.tags.contains(tag);
    });
    if (known && !fits) {
        build.refuse(QString("The tag %1 does not fit %2 video in %3 files.")
                         .arg(tag, build.video->codec, build.job.EncodeContainer),
                     "Choose another tag, or none.");
    }
}

/// What libx264 makes of a pixel format of the menu, in the order in which its profiles take more.
enum class H264Sampling { Plain, Gray, DeepPlain, FourTwoTwo, FourFourFour };

H264Sampling h264SamplingOf(const QString& format)
{
    static const QStringList gray{"gray", "monow", "monob"};
    static const QRegularExpression deep(R"(^yuva?420p(9|10|16)(le|be)$)");
    static const QRegularExpression fourTwoTwo(R"(^(yuv411p|yuvj422p|uyvy422|yuva?422p(\d+(le|be))?)$)");
    if (isAnyOf(format, {"yuv410p", "yuv420p", "yuvj420p", "yuva420p"}))
        return H264Sampling::Plain;
    if (gray.contains(format))
        return H264Sampling::Gray;
    if (deep.match(format).hasMatch())
        return H264Sampling::DeepPlain;
    return fourTwoTwo.match(format).hasMatch() ? H264Sampling::FourTwoTwo : H264Sampling::FourFourFour;
}

/// libx264 refuses a picture that its profile does not take, and ffmpeg converts only to what the profile may hold.
void refuseH264ProfileAgainstPixels(BuildState& build)
{
    // The rows of the profile menu, with the most that each takes.
    static const std::pair<const char*, H264Sampling> profiles[] = {
        {"baseline", H264Sampling::Plain},     {"main", H264Sampling::Plain},
        {"high", H264Sampling::Gray},          {"high10", H264Sampling::DeepPlain},
        {"high422", H264Sampling::FourTwoTwo}, {"high444", H264Sampling::FourFourFour},
    };
    const int row = build.job.EncodeAdvancedObject.EncodeOption_264Profile;
    const QString format = pixelFormatName(build.job.EncodeVideoStreamsObjects->PixelFormat);
    if (build.videoEncoder != "libx264" || row < 1 || row > std::ssize(profiles))
        return;
    // A Constant Rate Factor of 0 codes without loss, which x264 refuses at its start in any profile but High 4:4:4.
    if (const auto& [profile, most] = profiles[row - 1];
        most != H264Sampling::FourFourFour && usesConstantQuality(build.job) && build.video->CRF == 0)
        build.refuse(QString("A Constant Rate Factor of 0 codes without loss, which the H.264 profile %1 cannot hold.")
                         .arg(profile),
                     "Choose a Constant Rate Factor above 0, or the profile High444.");
    if (format.isEmpty())
        return;
    const auto& [profile, most] = profiles[row - 1];
    if (h264SamplingOf(format) > most) {
        build.refuse(QString("The H.264 profile %1 cannot hold the pixel format %2.").arg(profile, format),
                     "Choose another pixel format, or another profile.");
    }
}

/// The muxer that such an extension as ".dv" or ".h264" chooses takes its own codec alone.
void refuseCodecThatTheExtensionRefuses(BuildState& build)
{
    const QString extension = '.' + QFileInfo(build.plan.outputFile).suffix();
    const std::optional<QString> codec = codecOfExtension(extension);
    if (!codec || !build.video || targetOf(build.job))
        return;
    const QString text = QString("A %1 file holds %2 video alone.").arg(extension, *codec);
    // A copied picture is the source's own, which has to be of that codec already.
    if (build.VideoIsCopied) {
        if (!sameText(streamFieldsOf(build.job.VideoStreams).value(0).section(' ', 0, 0), *codec))
            build.refuse(text, QString("The copied video is no %1: choose another extension.").arg(*codec));
    } else if (!extensionHoldsCodec(extension, build.video->codec)) {
        build.refuse(text, QString("Choose the codec %1, or another extension.").arg(*codec));
    }
    // DV carries its sound inside the frames of its picture, as 16-bit PCM alone: ffmpeg's muxer refuses any other
    // as it starts.
    const bool encodesOtherSound = std::ranges::any_of(build.audioStreams, [](const OutputAudioStream& sound) {
        return !sound.copied && sound.encoder != "pcm_s16le";
    });
    if (extensionHoldsSound(extension) && encodesOtherSound) {
        build.refuse(QString("A %1 file holds %2 sound alone.").arg(extension, streamExtensionSound),
                     QString("Choose the codec %1, or another extension.").arg(streamExtensionSound));
    }
}

/// A copy keeps the source's picture, which the muxer may take nothing of, as MP4 takes no Theora: it would fail
/// half-way, or write a file that plays no picture, as MPEG-PS does of H.264.
void refuseUnheldPictureCopy(BuildState& build)
{
    if (!build.video || !build.VideoIsCopied)
        return;
    if (const auto refusal = unheldPictureCopyOf(build.job, build.context.capabilities))
        build.refuse(refusal->text, refusal->explanation);
}

void refuseCollidingPids(BuildState& build)
{
    if (!build.containerIs("MPEG TS") && !build.containerIs("AVCHD"))
        return;
    const AdvancedObject& advanced = build.job.EncodeAdvancedObject;
    const auto pmt = static_cast<int>(typedCount(advanced.EncodeOption_MpegTSPMTStart).value_or(0));
    if (pmt <= 0)
        return;

    // The streams take the numbers from the first one on, 256 unless it is chosen.
    constexpr int defaultFirstPid = 256;
    const auto chosenFirst = static_cast<int>(typedCount(advanced.EncodeOption_MpegTSStart_pid).value_or(0));
    const int first = chosenFirst > 0 ? chosenFirst : defaultFirstPid;
    const int streams = (build.video ? 1 : 0) + static_cast<int>(build.audioStreams.size())
                        + static_cast<int>(build.subtitleStreams.size());
    const int last = first + std::max(streams, 1) - 1;
    if (pmt >= first && pmt <= last) {
        const QString taken =
            last > first ? QString("outside %1 to %2").arg(first).arg(last) : QString("other than %1").arg(first);
        build.refuse(QString("The PMT cannot take the pid %1, which a stream has.").arg(pmt),
                     QString("Choose a PMT pid from 32 to 8186, %1.").arg(taken));
    }
}

/// A copied stream reaches the output as it is, so nothing can change it on the way.
void refuseFiltersOfCopies(BuildState& build)
{
    const bool allAudioCopied =
        !build.audioStreams.empty() && std::ranges::all_of(build.audioStreams, &OutputAudioStream::copied);
    for (const FilterObject& filter : build.job.EncodeFilterObjects) {
        const auto kind = kindOf(filter);
        if (!kind)
            continue;
        // A record whose settings add no filter, as a watermark without a picture, leaves the copy as it is.
        const bool video = filterTypeOf(*kind).medium == FilterMedium::Video;
        const bool acts =
            !video || std::ranges::find(build.actingVideoFilters, &filter) != build.actingVideoFilters.end();
        if (acts && (video ? build.video && build.VideoIsCopied : allAudioCopied)) {
            const QString stream = video ? "video" : "audio";
            build.refuse(QString("The %1 filter cannot change the %2, which is copied.").arg(filter.filterType, stream),
                         QString("Choose an %1 codec in place of PassThru, or remove the filter.")
                             .arg(video ? "video" : "audio"));
        }
    }
    const bool burns = std::ranges::any_of(build.job.EncodeSubtitleObjects, [](const SubtitleObject& subtitle) {
        return subtitle.Type == SubtitleKind::Hard;
    });
    if (burns && build.video && build.VideoIsCopied) {
        build.refuse("The subtitles cannot be burnt into the video, which is copied.",
                     "Choose a video codec in place of PassThru, or make the subtitles soft.");
    }
}

/// What the user chose, where the muxer or an encoder cannot take it. What was left at "Original" adapts instead. The
/// first line is the reason for which the page greys the row out.
void refuseUnfitChoices(BuildState& build)
{
    const JobSettings& job = build.job;
    const FFmpegCapabilities& ffmpeg = build.context.capabilities;
    if (ownTargetOf(job))
        return;
    for (std::size_t i = 0; i < job.EncodeAudioStreamsObjects.size(); ++i) {
        const AudioObject& audio = job.EncodeAudioStreamsObjects[i];
        // The bitrate is the user's, but the rate and the channels may be what "Original" makes of the source's.
        const AudioStream stream(build, audio, i == 0 ? AudioStream::Position::First : AudioStream::Position::Later);
        const WrittenSound written{stream.sampleRate(), stream.channels()};
        build.plan.writtenSounds.push_back(written);
        const Fit bitrates =
            bitratesFitting(soundDestinationOf(job, audio, ffmpeg), written.sampleRate, written.channels, ffmpeg);
        // Where "Original" writes a count of channels other than the source's, that count is the cause: six channels
        // without names go into Vorbis as seven, so that none is cut as an LFE.
        const int own = channelCountOfLayout(stream.sourceLayout());
        const QString cause =
            own > 0 && written.channels > 0 && own != written.channels && channelCountOf(audio.channels) <= 0
                ? QString("The source's %1 channels are written as %2, and ").arg(own).arg(written.channels)
                : QString();
        // A chosen rate is refused for the bitrate that the encoder takes at it in the channels written, whose count
        // is then as much the cause.
        if (const QString reason = sampleRateRowUnfit(job, audio, audio.sampelrate, ffmpeg, written); !reason.isEmpty())
            build.refuse(reason == bitrates.reason + '.' ? cause + reason : reason,
                         "Choose another sample rate, or Original, which adapts.");
        // A text that names no layout would convert as the source's without a word.
        if (!audio.channels.isEmpty() && !isChannelsRow(audio.channels))
            build.refuse(QString("The channels \"%1\" of audio stream %2 are no row of the menu.")
                             .arg(audio.channels)
                             .arg(i + 1),
                         "Choose a row of the Channels menu, or Original, which adapts.");
        if (const QString reason = channelsRowUnfit(job, audio, audio.channels, ffmpeg, written); !reason.isEmpty())
            build.refuse(reason, "Choose other channels, or Original, which adapts.");
        if (const int bitrate = truncatedInt(typedKilobits(audio.bitrate).value_or(0));
            bitrate > 0 && !bitrates.takes(bitrate))
            build.refuse(cause.isEmpty() ? bitrates.reason + '.' : cause + bitrates.reason + '.',
                         "Choose another bitrate, or Original.");
    }
    if (!build.video || build.VideoIsCopied)
        return;
    const VideoObject& video = *build.video;
    if (const auto dnxhd = catalog::dnxhdFormatOf(video, build.job.VideoPixelFormat);
        dnxhd && !dnxhd->bitrates.rows.contains(kilobitText(typedKilobits(video.bitrateManual).value_or(0))))
        build.refuse(QString("DNxHD has no profile of %1 kbit/s for this size, frame rate and pixel format.")
                         .arg(video.bitrateManual),
                     QString("Choose %1 kbit/s as its bitrate.").arg(orList(dnxhd->bitrates.rows)));
    if (const QString reason = sizeRowUnfit(job, video.resolution, ffmpeg);
        !reason.isEmpty() && !sameText(video.resolution, Stored::Custom))
        build.refuse(reason, "Choose another size, or Original, which adapts.");
    if (const QString reason = pixelFormatRowUnfit(job, video.PixelFormat, ffmpeg); !reason.isEmpty())
        build.refuse(reason, "Choose another pixel format, or Default, which adapts.");
    // The builder has fitted every size but the one typed on the page, where that is the size written.
    const QSize written = build.frame.isKnown() ? build.frame.size() : build.outputSize;
    if (const SizeStep step = sizeStepOf(job, ffmpeg);
        written.isValid() && !step.reason.isEmpty() && !step.takes(written))
        build.refuse(step.reason + '.', "Choose a size of whole steps, or Original, which adapts.");
    // Beyond these, ffmpeg fails once the job has begun, though nothing smaller in either side bounds the size.
    if (const auto longest = longestSidesOf(job, ffmpeg); written.isValid() && longest && !longest->takes(written))
        build.refuse(QString("A picture of %1 is larger than %2 takes.").arg(sizeText(written), video.codec),
                     QString("Choose a smaller size: %1.").arg(longest->reason));
    else if (written.isValid() && !ffmpegMakesPicture(written))
        build.refuse(QString("A picture of %1 is larger than FFmpeg makes.").arg(sizeText(written)),
                     "Choose a smaller size: FFmpeg makes no picture whose sides, each with 128 pixels more, span 2^28 "
                     "pixels or more.");
    const PictureFit pictures = picturesFitting(job, ffmpeg);
    if (pictures.only.empty())
        return;
    if (written.isValid() && !pictures.takes(written))
        build.refuse(pictures.reason + '.', "Choose one of these sizes, or Original, which adapts.");
    for (const FilterObject& filter : job.EncodeFilterObjects) {
        const QSize scaled(filter.ScaleWidth, filter.ScaleHeight);
        const bool scales = filter.ScaleWidth > 0 || filter.ScaleHeight > 0;
        if (kindOf(filter) == FilterKind::Scale && scales && !pictures.takes(scaled))
            build.refuse(pictures.reason + '.', "Scale to one of these sizes, or remove the Scale filter.");
    }
}

/// A stored job or preset may hold both, though the page never lets them meet.
void refusePassesUnderConstantQuality(BuildState& build)
{
    const int passes = std::clamp(build.job.EncodeGeneralObject.EncodeOption_XPassEncoding, 0, 2) + 1;
    if (build.VideoUsesCRF && passes > 1 && passesUnreachedBecause(build.job).isEmpty())
        build.refuse(passesRefuseConstantQuality(passes),
                     "Turn the Constant Rate Factor off, or choose 1 Pass Encoding.");
}

/// Copied timestamps keep the source's start, which AVI and DV, whose clock is their count of frames, can only reach
/// from 0: AVI with empty frames, and DV not at all. The output would open with a stretch that the source does not
/// have. A target's muxer keeps a copied picture's start, and the sound that the line makes beside it begins there.
void refuseCopiedStartFromZero(BuildState& build)
{
    const OutputClock& clock = build.clock;
    const bool countsFromZero = build.containerIs("AVI") || build.writesDv();
    if (!build.job.EncodeAdvancedObject.EncodeOption_CopyTimestamp || !clock.copiesTimestamps || !countsFromZero
        || clock.sourceStart <= endingLeeway(clock.frameRate))
        return;
    build.refuse(QString("%1 counts its picture from 0, and the source's timestamps begin at %2 s: with copied "
                         "timestamps, the output would open with %2 s that the source does not have.")
                     .arg(build.writesDv() ? QString("DV") : build.job.EncodeContainer,
                          numberText(std::round(clock.sourceStart * 10) / 10)),
                 QString("Turn \"%1\" off for this container.").arg(Translations::OptionCopyTimeStamps.text()));
}

/// FLV and the files of sound alone hold one sound: ffmpeg fails on a second before it writes anything, and ADTS
/// interleaves the two into one stream that plays as neither.
void refuseSecondSound(BuildState& build)
{
    static const QStringList oneSound{"flv", "mp3", "mp2", "ac3", "eac3", "flac", "wav", "adts"};
    if (build.audioStreams.size() <= 1 || !oneSound.contains(outputMuxerOf(build)))
        return;
    build.refuse(QString("%1 files hold one audio stream.").arg(build.job.EncodeContainer),
                 "Remove the other audio streams, save them as files of their own, or choose another container.");
}

/// ffmpeg opens no file of more than 1000 streams (its max_streams), on both versions: it fails before it writes.
void refuseTooManyStreams(BuildState& build)
{
    constexpr std::size_t mostStreams = 1000;
    const std::size_t streams =
        (build.video ? 1 : 0) + build.audioStreams.size() + build.job.EncodeSubtitleObjects.size();
    if (streams > mostStreams)
        build.refuse(QString("The job writes %1 streams into one file, and ffmpeg writes at most %2.")
                         .arg(streams)
                         .arg(mostStreams),
                     "Remove audio or subtitle streams.");
}

} // namespace

// A preset that holds a text which a number key does not take leaves its field as it was, which is not what the preset
// asked for: the job is refused until the field is set again.
void refuseUntakenValues(BuildState& build)
{
    if (const std::optional<UserMessage> refusal = untakenRefusalOf(build.job))
        build.refuse(refusal->text, refusal->explanation);
}

void refuseContradictions(BuildState& build)
{
    refuseHeldChoices(build);
    refuseMuxerWithoutPicture(build);
    refuseWritingNothing(build);
    refuseMisfittingTag(build);
    if (build.video && !build.VideoIsCopied)
        refuseH264ProfileAgainstPixels(build);
    refuseCodecThatTheExtensionRefuses(build);
    refuseUnheldPictureCopy(build);
    refuseCollidingPids(build);
    refuseFiltersOfCopies(build);
    refuseUnfitChoices(build);
    refusePassesUnderConstantQuality(build);
    refuseCopiedStartFromZero(build);
    refuseSecondSound(build);
    refuseTooManyStreams(build);
}

} // namespace tovicut
