#pragma once

#include "model/source_info.h"

namespace tovicut {

/// What "ffmpeg -i FILE" has printed about a file. `Filesize` stays empty, since the report does not tell it.
[[nodiscard]] SourceInfo parseReport(const QString& report);

/// The parameters of the video's codec, from the list of checksums of its first packet: "47 0x424c0fd4".
[[nodiscard]] QString codecParametersIn(const QString& checksums);

/// Whether there is a video or an audio stream.
[[nodiscard]] bool isMedia(const SourceInfo& source);

} // namespace tovicut
