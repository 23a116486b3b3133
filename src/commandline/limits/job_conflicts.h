#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// Refuses a job whose settings cannot go together, or that no ffmpeg writes, before anything runs. Runs once the
/// option builders have.
void refuseContradictions(BuildState& build);

} // namespace tovicut
