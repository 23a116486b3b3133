#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// The switches of the general page. The probe size goes into `InputProbeArgs`. Runs when all streams are chosen.
[[nodiscard]] QStringList BuildGeneralOptions(BuildState& build);

/// The muxer, where the extension would not select the right one, and the video tag.
[[nodiscard]] QStringList BuildContainerOptions(const BuildState& build);

} // namespace tovicut
