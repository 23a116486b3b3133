#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// The options of the main output's audio streams. It also adds the inputs of external audio files and the outputs of
/// streams that are saved separately, and starts the audio chain.
[[nodiscard]] QStringList BuildAudioOptions(BuildState& build);

} // namespace tovicut
