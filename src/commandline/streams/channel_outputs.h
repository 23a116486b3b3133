#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// Adds a WAV file for each channel of the job's first audio stream, or refuses a job whose channels we cannot name.
void addChannelOutputs(BuildState& build);

} // namespace tovicut
