#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// Refuses a job whose settings cannot go together, or that no ffmpeg writes, before anything runs. Runs once the
/// option builders have.
void refuseContradictions(BuildState& build);

/// Refuses a job that holds a text which one of its number fields does not take, as a preset may. The field keeps
/// another value, which the option builders may refuse in their turn: this runs before them, so that the job is refused
/// for the text that the user wrote, not for a number that it never held.
void refuseUntakenValues(BuildState& build);

} // namespace tovicut
