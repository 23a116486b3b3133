#pragma once

#include "commandline/build_state.h"

namespace tovicut {

/// Refuses the job when one of its ffmpeg runs needs an encoder, a muxer or a filter that the ffmpeg in use lacks, so
/// that it fails before anything is written rather than half-way. Runs once the lines are stored.
void refuseWhatFFmpegLacks(BuildState& build);

} // namespace tovicut
