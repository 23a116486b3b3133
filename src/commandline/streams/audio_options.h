#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// The options of the main output's audio streams. It also adds the inputs of external audio files and the outputs of
/// streams that are saved separately, and starts the audio chain.
[[nodiscard]] QStringList BuildAudioOptions(BuildState& build);

/// Refuses a sound of another file whose time offset lies past the end of the output, where the line would leave all
/// of it out or fill the time before it: `mayEndEarly` where the output may end with its shortest stream.
void refuseSoundAfterTheEnd(BuildState& build, bool mayEndEarly);

} // namespace tovicut
