#include "tools/merge/batch_summary.h"

#include "base/text.h"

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

} // namespace

BatchSummary CheckMergeCompatibility(std::span<const JobPtr> BatchList)
{
    const auto videoCodec = sharedValue(BatchList, &SourceInfo::VideoCodec, codecKey);
    const auto resolution = sharedValue(BatchList, &SourceInfo::VideoResolution);
    const auto aspect = sharedValue(BatchList, &SourceInfo::VideoSARDAR);
    const auto frameRate = sharedValue(BatchList, &SourceInfo::VideoFPS);
    const auto audioCodec = sharedValue(BatchList, &SourceInfo::AudioCodec, codecKey);

    return {
        .files = static_cast<int>(BatchList.size()),
        .videoCodec = videoCodec.value_or("Different Video Codecs Found."),
        .resolution = resolution ? *resolution + " (" + aspect.value_or("Different Aspect Ratios") + ')'
                                 : "Different Resolutions Found.",
        .frameRate = frameRate.value_or("Different Framerates Found."),
        .audioCodec = audioCodec.value_or("Different Audio Codecs Found."),
        .sourcesDiffer = !(videoCodec && resolution && aspect && frameRate && audioCodec),
    };
}

} // namespace tovicut
