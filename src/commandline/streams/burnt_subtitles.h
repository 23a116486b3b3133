#pragma once

#include "commandline/build_state.h"

namespace tovicut {

/// Has the video graph draw a subtitle into the picture. A text stream of the source is first extracted into a file.
void burnSubtitle(BuildState& build, const SubtitleObject& subtitle);

} // namespace tovicut
