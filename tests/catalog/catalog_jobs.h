#pragma once

#include "catalog/choices.h"

namespace tovicut {

/// A job for a 1280x720 source at 25 fps, with one audio stream, whose video codec has just been chosen.
inline batchObject jobWithCodec(const QString& container, const QString& codec)
{
    batchObject job;
    job.VideoResolution = "1280X720";
    job.VideoFPS = "25 FPS";
    job.EncodeContainer = container;
    job.EncodeVideoStreamsObjects.emplace();
    job.EncodeAudioStreamsObjects.emplace_back();
    chooseVideoCodec(job, codec);
    return job;
}

} // namespace tovicut
