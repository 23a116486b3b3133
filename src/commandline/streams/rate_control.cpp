#include "commandline/streams/rate_control.h"

#include "base/numbers.h"
#include "base/text.h"
#include "catalog/bitrate_estimate.h"
#include "commandline/streams/video_options.h"
#include "model/stored_text.h"

#include <algorithm>
#include <cmath>

namespace tovicut {
namespace {

constexpr int sameAsSource = 1; ///< The `bitratePreset` between manual and the steps of quality

/// A size for a disc over a short clip asks for rates that no encoder takes, and the buffer's size has to fit in 31
/// bits.
double writtenKilobits(double kilobits)
{
    constexpr double highest = 2'000'000;
    return std::min(kilobits, highest);
}

/// Nothing for a rate that is not known.
QStringList rateOption(const QString& option, double kilobits)
{
    return kilobits > 0 ? QStringList{option, kilobitText(writtenKilobits(kilobits)) + 'k'} : QStringList();
}

/// The limit that the user has typed, or `automatic`.
double limitOf(const QString& text, double automatic)
{
    return text.isEmpty() || sameText(text, Stored::Auto) ? automatic : leadingNumber(text);
}

QStringList constantQualityOptions(BuildState& build)
{
    const VideoObject& video = *build.video;
    const QString level = QString::number(video.CRF);
    build.plan.StatusVideoText += "  CRF " + level;
    return QStringList{"-crf", level} + rateOption("-maxrate:v", limitOf(video.Maxrate, 0))
           + rateOption("-bufsize:v", limitOf(video.bufsize, 0));
}

int BitrateForTargetSize(double megabytes, double seconds, int audioBitrate)
{
    constexpr double lowest = 5;
    return truncatedInt(std::max(std::trunc(megabytes * 1024) * 8 / seconds - audioBitrate, lowest));
}

/// In kbit/s; not above 0 when it cannot be told.
double bitrateOf(const BuildState& build)
{
    const batchObject& job = build.job;
    const VideoObject& video = *build.video;

    const QString& targetSize = job.EncodeGeneralObject.EncodeOption_TargetFileSize;
    // Only the trimmed part of the source is written, so only its length shares the size.
    if (!targetSize.isEmpty() && build.outputSeconds > 0) {
        return BitrateForTargetSize(leadingNumber(targetSize), build.outputSeconds,
                                    job.EncodeAudioStreamsObjects.empty() ? 0 : leadingInt(job.AudioBitrate));
    }
    if (video.bitratePreset > sameAsSource) {
        const bool ownSize = !sameText(video.resolution, Stored::Original);
        return EstimateVideoBitrate(ownSize ? video.resolutionX + 'x' + video.resolutionY : job.VideoResolution,
                                    numberText(chosenOrAverageFrameRate(build)), video.bitratePreset);
    }
    if (video.bitratePreset == sameAsSource)
        return sourceVideoBitrate(job);
    return leadingNumber(video.bitrateManual);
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
    QStringList options = containsText(build.job.EncodeContainer, "VOB") ? QStringList() : rateOption("-b:v", bitrate);
    if (containsText(video.codec, "DNxHD"))
        return options;

    if (video.CBRMode)
        return options + rateOption("-minrate:v", bitrate) + rateOption("-maxrate:v", bitrate)
               + rateOption("-bufsize:v", bitrate);
    return options + rateOption("-maxrate:v", limitOf(video.Maxrate, 2 * bitrate))
           + rateOption("-bufsize:v", limitOf(video.bufsize, 2 * bitrate));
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

QString passesRefuseConstantQuality(int passes)
{
    return QString("%1 pass encoding does not work when Constant Rate Factor is enabled.").arg(passes);
}

} // namespace tovicut
