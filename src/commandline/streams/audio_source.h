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
    /// The source's channels come in an order of their own, which ffmpeg's resampler refuses, so the decoder has to be
    /// told to read them in `channels`, which is then the usual layout of that many channels.
    bool namesLayout = false;
};

[[nodiscard]] AudioSource audioSourceOf(const batchObject& job, const AudioObject& record);

/// The input options that let the stream of that specifier within its file ("1", "a:0") be decoded, where
/// `source.namesLayout`.
[[nodiscard]] QStringList layoutNamingOptions(const AudioSource& source, const QString& stream);

} // namespace tovicut
