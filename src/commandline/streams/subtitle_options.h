#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// The codec and language options of the soft subtitles, whose streams it adds by `mapSoftSubtitle`. A burnt-in
/// subtitle goes into the video graph. Runs after the video, audio and advanced options.
[[nodiscard]] QStringList BuildSubtitleOptions(BuildState& build);

/// The codecs of the source's subtitle streams for an output that takes all streams: each is copied where the
/// container holds it, else converted to the container's own form of text or pictures. A stream that the container
/// cannot hold in any form refuses the job.
[[nodiscard]] QStringList allSubtitleStreamsOptions(BuildState& build);

} // namespace tovicut
