#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

// The filters that change the size or the shape of the picture, and with it the size and aspect options.

/// Ends the picture once every filter has run: writes the page's size and shape where the filters have kept them, fits
/// the frame to what the encoder and the container take, and says in the status what the line writes.
void settleOutputFrame(BuildState& build);

/// Why the size of the video page does not reach the output; empty where it does.
[[nodiscard]] QString chosenSizeUnusedBecause(const batchObject& job);

void addPadding(BuildState& build, const FilterObject& filter);
void addCropping(BuildState& build, const FilterObject& filter);
void addScaling(BuildState& build, const FilterObject& filter);
void addRotation(BuildState& build, const FilterObject& filter);

} // namespace tovicut
