#pragma once

#include "commandline/build_state.h"

namespace tovicut {

/// Joins the pieces into the plan's lines: one, one for each pass, or the template of a DVD image.
void storeLines(BuildState& build);

/// Why the job's settings encode in one pass, whatever the number of passes says; empty where they take it.
[[nodiscard]] QString passesUnreachedBecause(const JobSettings& job);

} // namespace tovicut
