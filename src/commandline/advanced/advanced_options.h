#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// The encoder and muxer options of the advanced record. Its decoder options go into `InputProbeArgs`, and those of
/// x265 into `x265Params`. Runs after the video and audio options.
[[nodiscard]] QStringList BuildAdvancedOptions(BuildState& build);

/// Leaves out the H.264 level where the picture that the job writes breaks it, and says so, since x264 would write it
/// into the header all the same and a player that trusts it may refuse the file; x264 then gives the level that the
/// picture needs. Runs once the output's frame is settled.
void keepH264LevelTrue(BuildState& build);

} // namespace tovicut
