#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

// The filters that put something over the picture. A text is empty when there is nothing to draw.

[[nodiscard]] QString timecodeFilter(const FilterObject& filter);
[[nodiscard]] QString drawTextFilter(const FilterObject& filter);
void addWatermark(BuildState& build, const FilterObject& filter);
void addVideoFades(BuildState& build, const FilterObject& filter);

} // namespace tovicut
