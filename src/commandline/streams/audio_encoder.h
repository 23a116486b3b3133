#pragma once

#include "commandline/streams/audio_source.h"
#include "model/ffmpeg_capabilities.h"

#include <QStringList>

namespace tovicut {

/// The row of the AAC encoder menu that chooses libfdk_aac, which many an ffmpeg lacks.
constexpr int fdkAacRow = 4;

struct AudioEncoder {
    QString name;         ///< "libmp3lame", "copy"
    QString sampleFormat; ///< Where the encoder's name does not tell the depth that the user chose
    bool StrictNeeded = false;

    [[nodiscard]] bool copies() const { return name == "copy"; }
    /// Whether it writes every channel's samples whole, an LFE's as much as any other: PCM and the lossless codecs.
    /// The others cut an LFE to its lowest tones.
    [[nodiscard]] bool keepsEveryBand() const;
};

/// The encoder for a codec of the audio page. `container` is empty for a stream in a file of its own.
[[nodiscard]] AudioEncoder audioEncoderOf(const QString& codec, const QString& container,
                                          const AdvancedObject& advanced, const FFmpegCapabilities& capabilities);

/// Why a sound of that encoder in the container, which is empty for a file of its own, is written at no bitrate; empty
/// where it takes one. The encoders named here write the same packets at any bitrate.
[[nodiscard]] QString bitrateUnreachedBecause(const QString& container, const AudioEncoder& encoder);

/// How a file that holds only one audio stream is written.
struct SeparateFileFormat {
    QString extension;
    QString muxer; ///< Where the extension would choose another
};

[[nodiscard]] SeparateFileFormat separateFileFormat(const AudioEncoder& encoder, const AudioSource& source);

} // namespace tovicut
