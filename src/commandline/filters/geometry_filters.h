#pragma once

#include "commandline/build_state.h"

namespace tovicut {

// The filters that change the size or the shape of the picture, and with it the size and aspect options.

/// Ends the chain at the size that cropping or a turn has kept, once every filter has seen the source's pixels.
void scaleToFinalSize(BuildState& build);

/// Where the container cannot tell the picture's shape, writes that shape with square pixels into its frame.
void fitShapeIntoFrame(BuildState& build);

/// Why the size of the video page does not reach the output; empty where it does.
[[nodiscard]] QString chosenSizeUnusedBecause(const JobSettings& job);

void addPadding(BuildState& build, const FilterObject& filter);
void addCropping(BuildState& build, const FilterObject& filter);
void addScaling(BuildState& build, const FilterObject& filter);
void addRotation(BuildState& build, const FilterObject& filter);

} // namespace tovicut
