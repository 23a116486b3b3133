#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// Has the video graph draw a subtitle into the picture. A text stream of the source is first extracted into a file.
void burnSubtitle(BuildState& build, const SubtitleObject& subtitle);

/// Why "Scale dvd_ and dvb_subtitles" changes nothing in the job: only a stream of pictures has a size of its own to
/// scale. Empty where the burnt stream is of pictures.
[[nodiscard]] QString subtitleScalingUnusedBecause(const batchObject& job, const SubtitleObject& subtitle);

} // namespace tovicut
