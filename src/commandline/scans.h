#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// Plans the scans whose placeholders stand in the build's filters.
void planScans(BuildState& build);

} // namespace tovicut
