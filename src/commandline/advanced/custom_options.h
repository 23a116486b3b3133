#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// Splits the user's own options into words. Refuses the job when ffmpeg could take one for a file to overwrite.
[[nodiscard]] QStringList customOptions(BuildState& build, const QString& text);

} // namespace tovicut
