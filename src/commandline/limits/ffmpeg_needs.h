#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// Why this ffmpeg cannot run a part that a job needs: an encoder, a muxer or a filter that it lacks, with the text
/// that the job is refused with. Nothing where it has it.
[[nodiscard]] std::optional<UserMessage> lackOf(const FFmpegCapabilities& ffmpeg, const FFmpegPart& part);

/// Refuses the job when one of its ffmpeg runs needs an encoder, a muxer or a filter that the ffmpeg in use lacks, so
/// that it fails before anything is written rather than half-way. It reads what the builder chose, in
/// `RunPlan::ffmpegParts`, and parses only the options that the user typed. Runs once the lines are stored.
void refuseWhatFFmpegLacks(BuildState& build);

} // namespace tovicut
