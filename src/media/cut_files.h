#pragma once

#include "media/byte_reader.h"

#include <optional>

namespace tovicut {

/// Whether a file is shorter than its own structure says, as a copy that stopped: a RIFF list of an AVI, a box
/// of the MP4 family or a Matroska segment runs past its end. A file of another kind, or whose last piece tells no
/// size, is not known to be cut.
[[nodiscard]] bool endsBeforeItsStructure(ByteSource& source);

/// How long an AVI file's picture lasts by the count of frames in its stream header, where the file is cut: ffmpeg then
/// takes the length from what is left, and a conversion of what is left would pass for all of it. Nothing for a file
/// that holds all of its chunks, or that is no AVI.
[[nodiscard]] std::optional<double> claimedSecondsOfCutAvi(ByteSource& source);

} // namespace tovicut
