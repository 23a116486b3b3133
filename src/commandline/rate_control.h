#pragma once

#include "commandline/build_state.h"

namespace tovicut {

/// The constant quality or the bitrate of encoded video, with its limits.
[[nodiscard]] QStringList rateControlOptions(BuildState& build);

} // namespace tovicut
