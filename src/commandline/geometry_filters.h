#pragma once

#include "commandline/build_state.h"

namespace tovicut {

// The filters that change the size or the shape of the picture, and with it the size and aspect options.

void addPadding(BuildState& build, const FilterObject& filter);
void addCropping(BuildState& build, const FilterObject& filter);
void addScaling(BuildState& build, const FilterObject& filter);
void addRotation(BuildState& build, const FilterObject& filter);

} // namespace tovicut
