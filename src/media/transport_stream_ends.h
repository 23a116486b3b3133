#pragma once

#include "media/byte_reader.h"

#include <optional>

namespace tovicut {

/// How much later the sound of a transport stream ends than its picture, as the packets at its end tell: less than 0
/// where the picture ends last. Both streams' clocks jump alike where recordings are joined with `cat`, so that this
/// holds where the length that the file claims counts the jumps. Empty where its end holds no picture with AAC beside
/// it, or its packets do not follow one another.
[[nodiscard]] std::optional<double> transportSoundPastPicture(ByteSource& source);

} // namespace tovicut
