/*
 * Puts new streams, subtitles, filters, metadata and a trim range into a job. Apart from trimming,
 * each addition is checked against what the job already holds or can hold, and is written only
 * once nothing stands against it; std::nullopt then means that it was made. Stream defaults come
 * from the choices module, the rest from here or from newFilter.
 */
#include "catalog/additions.h"

#include "base/numbers.h"
#include "base/time_text.h"
#include "catalog/choices.h"
#include "model/stored_text.h"

#include <algorithm>

namespace tovicut {
namespace {

UserMessage alreadyAdded(const QString& name)
{
    return {name + " is already added."};
}

/// These filters work in RGB or grey, and left alone the encoder would follow them into a format that few players know.
bool changesPixelFormat(FilterKind kind)
{
    using enum FilterKind;
    return kind == ColorBalance || kind == ColorCurves || kind == HistogramEq || kind == EdgeDetect;
}

} // namespace

Refusal addVideo(batchObject& job)
{
    if (!addVideoStream(job))
        return alreadyAdded("Video");
    return std::nullopt;
}

Refusal addAudio(JobSettings& job)
{
    if (!addAudioStream(job))
        return UserMessage{"The " + job.EncodeContainer + " container cannot hold audio."};
    return std::nullopt;
}

Refusal addSubtitle(JobSettings& job, SubtitleKind kind)
{
    if (Refusal refusal = refusalToAddSubtitle(job.EncodeSubtitleObjects, kind))
        return refusal;

    // A soft subtitle keeps the defaults of its record; any other kind starts out reading an
    // external file.
    job.EncodeSubtitleObjects.push_back(
        kind == SubtitleKind::Soft
            ? SubtitleObject{.Type = kind}
            : SubtitleObject{.Type = kind, .HardburningUseExternalFile = true, .CharsetEncoding = Stored::Auto});
    return std::nullopt;
}

Refusal addFilter(JobSettings& job, FilterKind kind)
{
    // Compares kinds alone, so a second filter of one kind is refused whatever its settings.
    if (std::ranges::any_of(job.EncodeFilterObjects, [kind](const auto& filter) { return kindOf(filter) == kind; }))
        return alreadyAdded(filterTypeOf(kind).text);

    job.EncodeFilterObjects.push_back(newFilter(kind));
    if (job.EncodeVideoStreamsObjects && changesPixelFormat(kind))
        job.EncodeVideoStreamsObjects->PixelFormat = "YUV420P";
    return std::nullopt;
}

Refusal addMetadata(JobSettings& job)
{
    if (job.EncodeMetadataObjects)
        return alreadyAdded("Metadata");
    job.EncodeMetadataObjects.emplace();
    return std::nullopt;
}

void addTrimming(batchObject& job)
{
    const QString played = playedTimeOf(job);
    // What follows the first dot: "00:01:30.25" gives "25", and a time without a dot gives an
    // empty text, stored below as "0".
    const QString hundredths = played.section('.', 1);
    job.EncodeTrimming = true;
    job.EncodeTrimmingStart = clockText(0);
    job.EncodeTrimmingStartFrame = "0";
    job.EncodeTrimmingStop = clockText(TimeToSeconds(played));
    job.EncodeTrimmingStopFrame = leadingInt(hundredths) > 0 ? hundredths : "0";
    // The range starts at zero, so its length equals its stop.
    job.EncodeTrimmingLength = job.EncodeTrimmingStop;
}

} // namespace tovicut
