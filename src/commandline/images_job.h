#pragma once

#include "commandline/build_state.h"

namespace tovicut {

/// The length of the movie; 0 for a loop without an end.
[[nodiscard]] double movieSeconds(const ImagesRequest& images);

/// Puts the sequence in the place of the job's source.
void readImageSequence(BuildState& build, const ImagesRequest& images);

} // namespace tovicut
