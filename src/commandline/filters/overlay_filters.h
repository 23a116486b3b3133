#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

// The filters that put something over the picture. A text is empty when there is nothing to draw.

[[nodiscard]] QString timecodeFilter(const FilterObject& filter);
[[nodiscard]] QString drawTextFilter(const FilterObject& filter);
/// The farthest place, either way, at which drawtext draws a text as typed: far beyond any picture, and far enough
/// below 2^31 that the text's size and border added to it still fit in 32 bits.
inline constexpr double farthestTextPosition = 1e9;
/// Whether drawtext takes the text as a position: a number within `farthestTextPosition` either way, or an expression
/// of numbers and its own names of the picture's and the text's sizes, such as "(w-text_w)/2". A word of any other name
/// stops it at its start.
[[nodiscard]] bool isTextPosition(const QString& text);
void addWatermark(BuildState& build, const FilterObject& filter);
void addVideoFades(BuildState& build, const FilterObject& filter);

} // namespace tovicut
