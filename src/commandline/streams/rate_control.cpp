#include "commandline/streams/rate_control.h"

#include "base/numbers.h"
#include "base/text.h"
#include "base/typed_values.h"
#include "catalog/bitrate_estimate.h"
#include "commandline/state/target_type.h"
#include "commandline/streams/audio_stream.h"
#include "commandline/streams/video_options.h"
#include "model/stored_text.h"
#include "model/typed_fields.h"

#include <algorithm>
#include <cmath>

namespace tovicut {
namespace {

constexpr int sameAsSource = 1; ///< The `bitratePreset` between manual and the steps of quality

/// The buffer's size has to fit in 31 bits. A rate that the user asks for beyond it is refused; one that the program
/// works out itself, as twice the bitrate for its limit, stays below it.
constexpr double highestKilobits = typed::kilobits.most;

double writtenKilobits(double kilobits)
{
    return std::min(kilobits, highestKilobits);
}

/// Nothing for a rate that is not known.
QStringList rateOption(const QString& option, double kilobits)
{
    return kilobits > 0 ? QStringList{option, kilobitText(writtenKilobits(kilobits)) + 'k'} : QStringList();
}

/// What the user typed, in kbit/s. Read otherwise, "1.5M" would be 1.5 kbit/s and a job at the encoder's floor.
double typedRate(BuildState& build, const QString& text, const QString& field)
{
    const std::optional<double> kilobits = typedKilobits(text);
    if (!kilobits)
        build.refuse(QString("The %1 \"%2\" is not a number of kbit/s.").arg(field, text), howToType(typed::kilobits));
    else if (*kilobits > highestKilobits)
        build.refuse(QString("The %1 of %2 kbit/s is more than the %3 kbit/s that FFmpeg's buffer can hold.")
                         .arg(field, numberText(*kilobits), numberText(highestKilobits)),
                     howToType(typed::kilobits));
    else
        return *kilobits;
    return 0;
}

/// The limit that the user has typed, or `automatic`.
double limitOf(BuildState& build, const QString& text, const QString& field, double automatic)
{
    return text.isEmpty() || sameText(text, Stored::Auto) ? automatic : typedRate(build, text, field);
}

/// The limit and its buffer. The encoders hold the rate to a maximum only with a buffer, and x264 ignores either alone:
/// a maximum gets a buffer of two seconds of it, and a buffer without a maximum is left out, and the status says so.
QStringList limitOptions(BuildState& build, double maxrate, double bufsize)
{
    if (maxrate > 0 && !(bufsize > 0)) {
        bufsize = writtenKilobits(2 * maxrate);
        build.plan.StatusVideoNotes << QString("A maximum rate of %1 kbit/s needs a buffer: it holds %2 kbit, two "
                                               "seconds of it.")
                                           .arg(kilobitText(writtenKilobits(maxrate)), kilobitText(bufsize));
    } else if (!(maxrate > 0) && bufsize > 0) {
        build.plan.StatusVideoNotes << QString("A buffer of %1 kbit holds the rate to nothing without a maximum rate: "
                                               "it is left out.")
                                           .arg(kilobitText(writtenKilobits(bufsize)));
        bufsize = 0;
    }
    return rateOption("-maxrate:v", maxrate) + rateOption("-bufsize:v", bufsize);
}

QStringList constantQualityOptions(BuildState& build)
{
    // A size that the page cannot read does not end constant quality, yet the user asked for one.
    if (const QString& size = build.job.EncodeGeneralObject.EncodeOption_TargetFileSize;
        !isAnyOf(size.trimmed(), {"", "0"}) && !typedMegabytes(size))
        build.refuse(QString("The target size \"%1\" is no size in megabytes.").arg(size),
                     howToType(TypedKind::Megabytes));
    const VideoObject& video = *build.video;
    const QString level = QString::number(video.CRF);
    build.plan.StatusVideoText += "  CRF " + level;
    return QStringList{"-crf", level}
           + limitOptions(build, limitOf(build, video.Maxrate, "maximum rate", 0),
                          limitOf(build, video.bufsize, "buffer size", 0));
}

int BitrateForTargetSize(double megabytes, double seconds, int audioBitrate)
{
    constexpr double lowest = 5;
    return truncatedInt(std::max(std::trunc(megabytes * 1024) * 8 / seconds - audioBitrate, lowest));
}

/// The sound that shares the size with the picture, as it is written: a source's PCM that becomes AAC at 128k leaves
/// the rest to the picture.
double writtenSoundKilobits(const BuildState& build)
{
    const std::vector<AudioObject>& records = build.job.EncodeAudioStreamsObjects;
    double kilobits = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i].EncodeAudioSaveSeperate)
            kilobits +=
                AudioStream(build, records[i], i == 0 ? AudioStream::Position::First : AudioStream::Position::Later)
                    .expectedBitrate();
    }
    return kilobits;
}

/// A size that is no number, or leaves the picture nothing beside the sound, would write the encoder's floor in place
/// of what the user asked for.
std::optional<int> targetBitrate(BuildState& build, const QString& targetSize)
{
    const double megabytes = typedMegabytes(targetSize).value_or(0);
    if (!(megabytes > 0)) {
        build.refuse(
            QString("The target size \"%1\" is no size in megabytes.").arg(targetSize),
            "Type the size of the file in megabytes, such as 700, or with its unit, such as 700 MB or 2 GB, or "
            "disable the target size.");
        return std::nullopt;
    }
    const auto sound = truncatedInt(std::round(writtenSoundKilobits(build)));
    constexpr double lowest = 5;
    if (std::trunc(megabytes * 1024) * 8 / build.clock.seconds - sound < lowest) {
        build.refuse(
            QString("A file of %1 MB cannot hold %2 s of this job.")
                .arg(numberText(megabytes), numberText(std::round(build.clock.seconds * 100) / 100)),
            QString("Its sound alone takes %1 kbit/s. Choose a larger size, or disable the target size.").arg(sound));
        return std::nullopt;
    }
    return BitrateForTargetSize(megabytes, build.clock.seconds, sound);
}

/// Whether the job asks for a size: a size of 0 is none, as the page's menu takes it, and one that is no size asks and
/// is refused.
bool asksForSize(const QString& targetSize)
{
    return typedMegabytes(targetSize) != 0.0;
}

/// A size over a short clip may ask for more than the encoder's buffer holds, and the file would then come out
/// smaller than asked without a word.
void refuseUnreachableTarget(BuildState& build, double bitrate)
{
    const QString& targetSize = build.job.EncodeGeneralObject.EncodeOption_TargetFileSize;
    if (!asksForSize(targetSize) || !(build.clock.seconds > 0) || bitrate <= highestKilobits)
        return;
    build.refuse(QString("A file of %1 MB over %2 s asks for %3 kbit/s, more than the %4 kbit/s that FFmpeg's buffer "
                         "can hold.")
                     .arg(numberText(typedMegabytes(targetSize).value_or(0)),
                          numberText(std::round(build.clock.seconds * 100) / 100), numberText(bitrate),
                          numberText(highestKilobits)),
                 "Choose a smaller size, or disable the target size.");
}

/// In kbit/s; not above 0 when it cannot be told.
double bitrateOf(BuildState& build)
{
    const batchObject& job = build.job;
    const VideoObject& video = *build.video;

    const QString& targetSize = job.EncodeGeneralObject.EncodeOption_TargetFileSize;
    // Only the trimmed part of the source is written, so only its length shares the size.
    if (asksForSize(targetSize) && build.clock.seconds > 0)
        return targetBitrate(build, targetSize).value_or(0);
    if (video.bitratePreset > sameAsSource) {
        const bool ownSize = !sameText(video.resolution, Stored::Original);
        return EstimateVideoBitrate(ownSize ? video.resolutionX + 'x' + video.resolutionY : job.VideoResolution,
                                    numberText(build.clock.averageFrameRate), video.bitratePreset);
    }
    if (video.bitratePreset == sameAsSource)
        return sourceVideoBitrate(job);
    return typedRate(build, video.bitrateManual, "bitrate");
}

QStringList bitrateOptions(BuildState& build)
{
    const VideoObject& video = *build.video;
    const double bitrate = bitrateOf(build);
    if (bitrate > 0)
        build.plan.StatusVideoText += "  " + kilobitText(writtenKilobits(bitrate)) + "kb/s";

    // The profile or the standard fixes the rate of ProRes and DV. DNxHD's bitrate only selects its profile.
    if (containsAnyOf(video.codec, {"PRORES", "DVVIDEO"}))
        return {};
    refuseUnreachableTarget(build, bitrate);
    QStringList options = containsText(build.job.EncodeContainer, "VOB") ? QStringList() : rateOption("-b:v", bitrate);
    if (containsText(video.codec, "DNxHD"))
        return options;

    if (video.CBRMode)
        return options + rateOption("-minrate:v", bitrate) + rateOption("-maxrate:v", bitrate)
               + rateOption("-bufsize:v", bitrate);
    return options
           + limitOptions(build, limitOf(build, video.Maxrate, "maximum rate", 2 * bitrate),
                          limitOf(build, video.bufsize, "buffer size", 2 * bitrate));
}

} // namespace

QStringList rateControlOptions(BuildState& build)
{
    build.VideoUsesCRF = usesConstantQuality(build.job);
    return build.VideoUsesCRF ? constantQualityOptions(build) : bitrateOptions(build);
}

bool hasConstantRateFactor(const JobSettings& job)
{
    return isAnyOf(videoEncoderOf(job), {"libx264", "libx265"});
}

bool usesConstantQuality(const JobSettings& job)
{
    return hasConstantRateFactor(job) && job.EncodeVideoStreamsObjects->CRF >= 0;
}

QString passesUnreachedBecause(const JobSettings& job)
{
    const QString encoder = videoEncoderOf(job);
    if (encoder.isEmpty())
        return "This job writes no video.";
    if (encoder == "copy")
        return "The video is copied, and not encoded again.";
    return ownTargetOf(job) ? "A target type encodes in one pass." : "";
}

QString passesRefuseConstantQuality(int passes)
{
    return QString("%1 pass encoding does not work when Constant Rate Factor is enabled.").arg(passes);
}

} // namespace tovicut
