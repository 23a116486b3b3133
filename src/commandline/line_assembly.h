#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// Joins the pieces into the plan's lines: one, one for each pass, or the template of a DVD image.
void storeLines(BuildState& build);

} // namespace tovicut
