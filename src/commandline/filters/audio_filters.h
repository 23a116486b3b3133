#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// Appends the job's audio filters to the audio chain.
void BuildAudioFilters(BuildState& build);

} // namespace tovicut
