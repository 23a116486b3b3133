#pragma once

#include <QString>

namespace tovicut {

/// The start that suits a timecode type: 0 is 25 fps without dropped frames, any other is 30 fps with them. ffmpeg
/// tells the two apart by the semicolon alone.
[[nodiscard]] inline QString defaultTimecodeStart(int type)
{
    return type == 0 ? "09:57:00:00" : "09:57:00;00";
}

} // namespace tovicut
