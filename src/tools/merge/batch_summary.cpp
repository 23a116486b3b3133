#include "tools/merge/batch_summary.h"

#include "base/text.h"
#include "commandline/jobs/merge_job.h"
#include "commandline/state/output_muxer.h"
#include "commandline/state/trimming.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <optional>

namespace tovicut {
namespace {

/// "H264 (HIGH)" and "H264 (MAIN)" are one codec.
QString codecKey(const QString& codec)
{
    const QString name = codec.section('(', 0, 0).trimmed();
    return name.isEmpty() ? codec.trimmed() : name;
}

QString wholeText(const QString& text)
{
    return text;
}

/// Nothing when the sources differ. Those before the first one that has a value do not count.
std::optional<QString> sharedValue(std::span<const JobPtr> jobs, QString SourceInfo::*field,
                                   QString (*keyOf)(const QString&) = wholeText)
{
    std::optional<QString> shared;
    for (const JobPtr& job : jobs) {
        const QString value = keyOf((*job).*field);
        if (!shared || shared->isEmpty())
            shared = value;
        else if (!sameText(value, *shared))
            return std::nullopt;
    }
    return shared;
}

/// Whether every source has the same value, those without one included.
template <typename Value, typename ValueOf = Value (*)(const batchObject&)>
bool allAlike(std::span<const JobPtr> jobs, ValueOf valueOf)
{
    return std::ranges::all_of(jobs, [&](const JobPtr& job) { return valueOf(*job) == valueOf(*jobs.front()); });
}

/// The profile that the report names beside the codec, "HIGH" of "H264 (HIGH) (AVC1 / 0X31637661)"; not its tag.
QString profileOf(const QString& codec)
{
    static const QRegularExpression profile(R"(\(([^()/]*)\))");
    const QRegularExpressionMatch match = profile.match(codec);
    return match.hasMatch() ? match.captured(1).trimmed().toUpper() : QString();
}

/// "YUV420P" of " YUV420P(TV, BT709, PROGRESSIVE)": the colour's description does not keep a decoder from going on.
QString pixelFormatName(const QString& format)
{
    return format.section('(', 0, 0).trimmed().toUpper();
}

/// ffmpeg's copy of H.264 into these gives each key frame of a later file that file's own parameter sets, so that a
/// decoder goes on into another profile or other settings, also after a seek. A transport stream keeps the first
/// file's alone, and a picture of the later one decodes to errors.
bool carriesEachFilesSetup(std::span<const JobPtr> jobs)
{
    static const QStringList carrying{"mp4", "mov", "matroska", "flv"};
    return !jobs.empty() && carrying.contains(outputMuxerOf(*jobs.front()))
           && std::ranges::all_of(jobs, [](const JobPtr& job) {
                  return job->VideoStreams.isEmpty() || sameText(codecKey(job->VideoCodec), "H264");
              });
}

std::vector<JobPtr> withVideo(std::span<const JobPtr> jobs)
{
    std::vector<JobPtr> picturing;
    std::ranges::copy_if(jobs, std::back_inserter(picturing),
                         [](const JobPtr& job) { return !job->VideoStreams.isEmpty(); });
    return picturing;
}

std::vector<JobPtr> withSound(std::span<const JobPtr> jobs)
{
    std::vector<JobPtr> sounding;
    std::ranges::copy_if(jobs, std::back_inserter(sounding),
                         [](const JobPtr& job) { return !job->AudioStreams.isEmpty(); });
    return sounding;
}

} // namespace

BatchSummary CheckMergeCompatibility(std::span<const JobPtr> BatchList, int version)
{
    const auto videoCodec = sharedValue(BatchList, &SourceInfo::VideoCodec, codecKey);
    const auto resolution = sharedValue(BatchList, &SourceInfo::VideoResolution);
    const auto aspect = sharedValue(BatchList, &SourceInfo::VideoSARDAR);
    const auto frameRate = sharedValue(BatchList, &SourceInfo::VideoFPS);
    const auto audioCodec = sharedValue(BatchList, &SourceInfo::AudioCodec, codecKey);
    // A copy keeps each file's own turn in one stream that has only the first one's, and each file's own sound in one
    // stream that a player reads as the first one's.
    const bool turns = allAlike<int>(BatchList, [](const batchObject& job) { return job.VideoRotation; });
    const std::vector<JobPtr> sounding = withSound(BatchList);
    const auto soundCodec = sharedValue(sounding, &SourceInfo::AudioCodec, codecKey);
    const auto sampleRate = sharedValue(sounding, &SourceInfo::AudioSampleRate);
    const auto layout = sharedValue(sounding, &SourceInfo::AudioChannels);
    const bool sound = allAlike<bool>(BatchList, [](const batchObject& job) { return !job.AudioStreams.isEmpty(); });
    // What a decoder needs to go on from one file to the next. A copy keeps the first file's parameters for all.
    const std::vector<JobPtr> picturing = withVideo(BatchList);
    const auto decoderNeeds = [&](QString SourceInfo::*field, QString (*keyOf)(const QString&)) {
        return allAlike<QString>(picturing, [field, keyOf](const batchObject& job) { return keyOf(job.*field); })
               || !videoCodec;
    };

    QStringList unfit;
    const auto addUnless = [&](bool alike, const char* reason) {
        if (!alike)
            unfit << reason;
    };
    addUnless(videoCodec.has_value(), "Different Video Codecs Found.");
    const bool setupTravels = carriesEachFilesSetup(BatchList);
    addUnless(setupTravels || decoderNeeds(&SourceInfo::VideoCodec, profileOf), "Different Profiles Found.");
    addUnless(decoderNeeds(&SourceInfo::VideoPixelFormat, pixelFormatName), "Different Pixel Formats Found.");
    addUnless(resolution.has_value(), "Different Resolutions Found.");
    // They hold the size, the profile and the rest, and say more only where those are alike.
    addUnless(!unfit.isEmpty() || setupTravels || decoderNeeds(&SourceInfo::VideoCodecParameters, wholeText),
              "Different Codec Parameters Found.");
    addUnless(aspect.has_value() || !resolution, "Different Aspect Ratios Found.");
    addUnless(turns, "Different Rotations Found.");
    // Files that all lack sound have no sound to differ in.
    if (!sounding.empty()) {
        addUnless(soundCodec.has_value(), "Different Audio Codecs Found.");
        addUnless(sampleRate.has_value(), "Different Sample Rates Found.");
        addUnless(layout.has_value(), "Different Channel Layouts Found.");
    }
    addUnless(sound, "Some Files Have No Audio.");
    // A copy begins at a key frame, which may be the second file's: the first one's picture would be lost.
    addUnless(BatchList.empty() || !trimmingRangeOf(*BatchList.front()), "The First File Is Trimmed.");
    unfit << copyCannotJoinBecause(BatchList, version);

    BatchSummary summary{
        .files = static_cast<int>(BatchList.size()),
        .videoCodec = videoCodec.value_or("Different Video Codecs Found."),
        .resolution = resolution ? *resolution + " (" + aspect.value_or("Different Aspect Ratios") + ')'
                                 : "Different Resolutions Found.",
        .frameRate = frameRate.value_or("Different Framerates Found."),
        .audioCodec = sounding.empty() ? audioCodec.value_or("Different Audio Codecs Found.")
                                       : soundCodec.value_or("Different Audio Codecs Found."),
        .sourcesDiffer = !unfit.isEmpty() || !frameRate,
        .copyUnfitBecause = unfit.join(' '),
    };
    if (!BatchList.empty()) {
        const batchObject& first = *BatchList.front();
        for (const JobPtr& later : BatchList.subspan(1)) {
            if (summary.refusal.isEmpty())
                summary.refusal = unjoinableBecause(first, *later);
        }
        QStringList notes;
        if (first.VideoStreams.isEmpty() && !picturing.empty())
            notes << "The first file has no video, so the merged file has none.";
        if (first.AudioStreams.isEmpty() && !sounding.empty())
            notes << "The first file has no audio, so the merged file has none.";
        summary.note = notes.join(' ');
    }
    return summary;
}

} // namespace tovicut
