#pragma once

#include "commandline/build_state.h"

namespace tovicut {

/// The switches of the general page. The probe size goes into `InputProbeArgs`. Runs when all streams are chosen.
[[nodiscard]] QStringList BuildGeneralOptions(BuildState& build);

/// The muxer, where the extension would not select the right one, and the video tag.
[[nodiscard]] QStringList BuildContainerOptions(const BuildState& build);

/// The muxer that ffmpeg picks for a file's extension when no "-f" names one; both versions pick the same. Empty for an
/// extension that it is not known for.
[[nodiscard]] QString muxerForFile(const QString& file);
/// The muxer of the main output: a target's, the container's own, or the one that its extension chooses.
[[nodiscard]] QString outputMuxerOf(const BuildState& build);
/// The same for a job that has not been built, whose output has its extension.
[[nodiscard]] QString outputMuxerOf(const JobSettings& job);

} // namespace tovicut
