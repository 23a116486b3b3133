#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// Appends the job's video filters to the video graph. Runs last, and only for an output that has video.
void BuildVideoFilters(BuildState& build);

} // namespace tovicut
