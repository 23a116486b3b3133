#pragma once

#include <QString>

namespace tovicut {

/// The settings of one audio stream of a job, in the terms of its page: texts are menu rows or what the user typed.
struct AudioObject {
    int streamID = 0;                     ///< Counts the audio streams of the source, or of `ExternalFile`, from 0
    QString codec;                        ///< "AAC", or "PassThru" to copy the stream
    QString bitrate;                      ///< Begins with the kbit/s; without a number it follows the source
    QString channels;                     ///< "Stereo", "5.1", "Original"
    QString sampelrate;                   ///< Begins with the rate in Hz; without a number it follows the source
    QString language;                     ///< "German [deu]"
    QString ExternalFile;                 ///< Supplies the stream in place of the source; empty for none
    QString AudioExternalFileDisplay;     ///< That file's name
    QString ExternalaudioStreams;         ///< That file's audio stream lines
    double ExternalSeconds = 0;           ///< How long that file lasts, as its probe told; 0 where it is not known
    bool EncodeAudioSaveSeperate = false; ///< The stream goes into a file of its own
    QString AudioItOffset;                ///< Delay of the external file, in ffmpeg's time syntax

    bool operator==(const AudioObject&) const = default;
};

} // namespace tovicut
