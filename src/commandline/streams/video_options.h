#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// The encoder that the job's video codec stands for, as ffmpeg names it: "libx264", "copy". Empty without video.
[[nodiscard]] QString videoEncoderOf(const JobSettings& job);

/// The codec, rate control, frame rate, size, aspect and pixel format of the video.
[[nodiscard]] QStringList BuildVideoOptions(BuildState& build);

/// Whether the page gives the picture a display shape of its own, "16:9", rather than the source's or its pixels'.
[[nodiscard]] bool hasFixedAspect(const VideoObject& video);

/// For a filter that changes the size of the picture, which "-s" and the source's aspect ratio would undo.
void DropSizeAndAspectOptions(BuildState& build);

/// A frame rate as "-r" takes it: the NTSC rates are fractions, "30000/1001".
[[nodiscard]] QString frameRateText(double rate);

/// The ffmpeg name of a row of the pixel format menu, "yuv420p"; empty for "Default".
[[nodiscard]] QString pixelFormatName(const QString& row);

} // namespace tovicut
