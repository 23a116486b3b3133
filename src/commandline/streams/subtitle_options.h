#pragma once

#include "commandline/build_state.h"

namespace tovicut {

/// The codec and language options of the soft subtitles, whose streams it adds by `mapSoftSubtitle`. A burnt-in
/// subtitle goes into the video graph. Runs after the video, audio and advanced options.
[[nodiscard]] QStringList BuildSubtitleOptions(BuildState& build);

} // namespace tovicut
