/*
 * Builds a job by copying the source's description into it, then adding stream records according
 * to which stream lists are filled.
 */
#include "media/new_job.h"

#include "media/stream_line.h"

namespace tovicut {

JobPtr newJob(const QString& sourcePath, const SourceInfo& source)
{
    auto job = std::make_shared<batchObject>();
    // Assigns only the job's SourceInfo part; its other fields keep their defaults.
    static_cast<SourceInfo&>(*job) = source;
    job->sourcePath = sourcePath;

    if (!source.VideoStreams.isEmpty())
        job->EncodeVideoStreamsObjects = VideoObject{.streamID = ParseStreamId(source.VideoStreams)};
    // One default-built record, however many audio streams are listed.
    if (!source.AudioStreams.isEmpty())
        job->EncodeAudioStreamsObjects.emplace_back();
    return job;
}

} // namespace tovicut
