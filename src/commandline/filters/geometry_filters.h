#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

// The filters that change the size or the shape of the picture, and with it the size and aspect options.

/// Ends the picture once every filter has run: writes the page's size and shape where the filters have kept them, fits
/// the frame to what the encoder and the container take, and says in the status what the line writes, and in the plan
/// why the page's size does not reach it.
void settleOutputFrame(BuildState& build);

void addPadding(BuildState& build, const FilterObject& filter);
void addCropping(BuildState& build, const FilterObject& filter);
void addScaling(BuildState& build, const FilterObject& filter);
void addRotation(BuildState& build, const FilterObject& filter);
/// After a "tinterlace" that weaves two fields into one frame of twice the height.
void addWeave(BuildState& build);

} // namespace tovicut
