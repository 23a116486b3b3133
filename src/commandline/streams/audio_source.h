#pragma once

#include "model/batch_object.h"

namespace tovicut {

/// What is known of the stream that an audio record takes. The texts are in upper case, like those of `SourceInfo`.
struct AudioSource {
    QString streamId; ///< In its own file: "0:1". Empty when the file has no such stream.
    QString codec;
    QString sampleRate; ///< "48000 HZ"
    QString channels;   ///< "STEREO", "5.1(SIDE)"
    double bitrate = 0; ///< kbit/s; 0 when it is not known
};

[[nodiscard]] AudioSource audioSourceOf(const batchObject& job, const AudioObject& record);

} // namespace tovicut
