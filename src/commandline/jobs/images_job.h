#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// Keeps ffmpeg from reading a piece of a path as the counter of an image sequence.
[[nodiscard]] QString literalInPattern(QString text);

/// Puts the sequence in the place of the job's source.
void readImageSequence(BuildState& build, const ImagesRequest& images);

} // namespace tovicut
