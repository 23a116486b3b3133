#pragma once

namespace tovicut {

/// What an ffmpeg executable says of itself.
struct FFmpegCapabilities {
    bool TooOld = false; ///< Also set when it cannot be run
    int majorVersion = 0;

    bool LibXvid = false;
    bool LibVorbis = false;
    bool LibTheora = false;
    bool LibMp3Lame = false;
    bool LibVpx = false;
    bool LibFaac = false;
    bool LibVoAacEnc = false;
    bool LibFdkAac = false;
    bool LibAss = false;

    bool operator==(const FFmpegCapabilities&) const = default;
};

} // namespace tovicut
