#include "tools/merge/batch_summary.h"

#include "base/text.h"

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
template <typename Value>
bool allAlike(std::span<const JobPtr> jobs, Value (*valueOf)(const batchObject&))
{
    return std::ranges::all_of(jobs, [&](const JobPtr& job) { return valueOf(*job) == valueOf(*jobs.front()); });
}

std::vector<JobPtr> withSound(std::span<const JobPtr> jobs)
{
    std::vector<JobPtr> sounding;
    std::ranges::copy_if(jobs, std::back_inserter(sounding),
                         [](const JobPtr& job) { return !job->AudioStreams.isEmpty(); });
    return sounding;
}

} // namespace

BatchSummary CheckMergeCompatibility(std::span<const JobPtr> BatchList)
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
    const auto sampleRate = sharedValue(sounding, &SourceInfo::AudioSampleRate);
    const auto layout = sharedValue(sounding, &SourceInfo::AudioChannels);
    const bool sound = allAlike<bool>(BatchList, [](const batchObject& job) { return !job.AudioStreams.isEmpty(); });

    QString shape = aspect.value_or("Different Aspect Ratios");
    if (aspect && !turns)
        shape = "Different Rotations";
    QString audio = audioCodec.value_or("Different Audio Codecs Found.");
    if (audioCodec && !sampleRate)
        audio += " (Different Sample Rates)";
    else if (audioCodec && !layout)
        audio += " (Different Channel Layouts)";

    QStringList unfit;
    const auto addUnless = [&](bool alike, const char* reason) {
        if (!alike)
            unfit << reason;
    };
    addUnless(videoCodec.has_value(), "Different Video Codecs Found.");
    addUnless(resolution.has_value(), "Different Resolutions Found.");
    addUnless(aspect.has_value() || !resolution, "Different Aspect Ratios Found.");
    addUnless(turns, "Different Rotations Found.");
    addUnless(sharedValue(sounding, &SourceInfo::AudioCodec, codecKey).has_value(), "Different Audio Codecs Found.");
    addUnless(sampleRate.has_value(), "Different Sample Rates Found.");
    addUnless(layout.has_value(), "Different Channel Layouts Found.");
    addUnless(sound, "Some Files Have No Audio.");

    return {
        .files = static_cast<int>(BatchList.size()),
        .videoCodec = videoCodec.value_or("Different Video Codecs Found."),
        .resolution = resolution ? *resolution + " (" + shape + ')' : "Different Resolutions Found.",
        .frameRate = frameRate.value_or("Different Framerates Found."),
        .audioCodec = audio,
        .sourcesDiffer = !unfit.isEmpty() || !frameRate,
        .copyUnfitBecause = unfit.join(' '),
    };
}

} // namespace tovicut
