#pragma once

#include <QString>

namespace tovicut {

/// The options of a job's output as a whole.
struct GeneralObject {
    bool EncodeOption_AddRTP = false;
    bool EncodeOption_AllwayAllStream = false; ///< Every stream of the source goes into the output
    bool EncodeOption_CopyAllDataStreams = false;
    bool EncodeOption_FinishShortestStream = false;
    bool EncodeOption_ForceKeyFramesChapter = false;
    bool EncodeOption_NotCopyChapters = false;
    bool EncodeOption_WriteMoovAtom = false; ///< At the start of the file
    bool EncodeOption_WriteSeparateMoov = false;
    QString EncodeOption_FOURCC;
    QString EncodeOption_TargetFileSize;      ///< Megabytes; empty for none
    QString EncodeOption_TargetType;          ///< "PAL-DVD" and the like; a text without "-" is none
    QString EncodeOption_Customdecodeoptions; ///< The user's own ffmpeg options for the input
    QString EncodeOption_CustomEncodeoptions; ///< The user's own ffmpeg options for the output
    bool EncodeOption_H264Bitstream = false;  ///< Converts to start codes
    int EncodeOption_XPassEncoding = 0;       ///< The number of passes less one
    QString EncodeOption_ProbeSize;           ///< Megabytes, or "Auto"

    bool operator==(const GeneralObject&) const = default;
};

} // namespace tovicut
