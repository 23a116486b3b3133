#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// The encoder and muxer options of the advanced record. Its decoder options go into `InputProbeArgs`, and those of
/// x265 into `x265Params`. Runs after the video and audio options.
[[nodiscard]] QStringList BuildAdvancedOptions(BuildState& build);

} // namespace tovicut
