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
    /// The filter that puts channels that the file stores in an order of its own into ffmpeg's, where `channels` is
    /// that of ffmpeg: "channelmap=map=0|1|2|3|6|7|4|5:channel_layout=7.1". Empty where they are in it.
    QString reordering;
};

[[nodiscard]] AudioSource audioSourceOf(const batchObject& job, const AudioObject& record);

/// The source's layout in the names of ffmpeg's filters: "5.1(side)", "FL+FR+TFL+TFR" for speakers without a name, "6c"
/// for six channels without names; empty where it is not known.
[[nodiscard]] QString layoutOf(const AudioSource& source);

/// The input options that let the stream of that specifier within its file ("1", "a:0") be decoded, where
/// `source.namesLayout`.
[[nodiscard]] QStringList layoutNamingOptions(const AudioSource& source, const QString& stream);

} // namespace tovicut
