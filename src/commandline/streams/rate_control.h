#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// The constant quality or the bitrate of encoded video, with its limits.
[[nodiscard]] QStringList rateControlOptions(BuildState& build);

/// Whether the job's video encoder has a constant rate factor: only x264 and x265 do. Every other encoder, and a
/// target, takes the bitrate whatever the slider holds.
[[nodiscard]] bool hasConstantRateFactor(const JobSettings& job);
/// Whether the job's video is encoded at a constant quality (CRF) in place of a bitrate.
[[nodiscard]] bool usesConstantQuality(const JobSettings& job);

/// Why the job's settings encode in one pass, whatever the number of passes says; empty where they take it.
[[nodiscard]] QString passesUnreachedBecause(const JobSettings& job);
/// Why `passes` passes cannot go with a constant rate factor: both encoders that have one refuse it at the second.
[[nodiscard]] QString passesRefuseConstantQuality(int passes);

} // namespace tovicut
