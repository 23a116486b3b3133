#include "media/new_job.h"

#include "media/stream_line.h"

namespace tovicut {

JobPtr newJob(const QString& sourcePath, const SourceInfo& source, const NewJobDefaults& defaults)
{
    constexpr int standardPresetItem = 20;

    auto job = std::make_shared<batchObject>();
    static_cast<SourceInfo&>(*job) = source;
    job->sourcePath = sourcePath;

    job->EncodeContainer = defaults.CurrentEncodeContainer;
    job->EncodePreset = defaults.CurrentEncodePreset;
    job->EncodePresetName = defaults.CurrentEncodePresetName;
    job->EncodePresetLoadMethode = defaults.CurrentEncodeLoadMethod;
    job->EncodePresetSubCheckedNumber2 = standardPresetItem;

    if (!source.VideoStreams.isEmpty())
        job->EncodeVideoStreamsObjects = VideoObject{.streamID = ParseStreamId(source.VideoStreams)};
    if (!source.AudioStreams.isEmpty())
        job->EncodeAudioStreamsObjects.emplace_back();
    return job;
}

} // namespace tovicut
