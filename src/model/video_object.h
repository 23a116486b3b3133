#pragma once

#include <QString>

namespace tovicut {

/// The settings of a job's video stream, in the terms of its page: texts are menu rows or what the user typed.
struct VideoObject {
    QString streamID;      ///< The source's stream as ffmpeg prints it, "0:0"; empty for an added stream
    QString codec;         ///< "H264", or "PassThru" to copy the stream
    QString resolution;    ///< "Original", "Custom" or a row such as "1920x1080 (HD1080)"
    int bitrate = 0;       ///< Kept for preset files; the next two decide the bitrate
    int bitratePreset = 0; ///< 0 manual, 1 same as source, from 2 on a step of quality
    QString bitrateManual; ///< kbit/s
    QString resolutionX;
    QString resolutionY;
    int aspectratio = 0; ///< Row of the aspect menu: 0 "Auto", 1 "Original", then the fixed ratios
    QString PixelFormat; ///< Empty or "Default" leaves it to ffmpeg
    int CRF = 0;         ///< Constant quality; -1 is off
    QString fps;         ///< "25fps PAL"; a text without a number keeps the source's rate
    int VSync = 0;       ///< 0 leaves it to ffmpeg, else ffmpeg's method plus one
    bool CBRMode = false;
    bool ForceFrameRate = false;
    bool DoNotScaleUpResolution = false;
    QString bufsize; ///< kbit, or "Auto"
    QString Maxrate; ///< kbit/s, or "Auto"

    bool operator==(const VideoObject&) const = default;
};

} // namespace tovicut
