#pragma once

#include "commandline/state/build_state.h"

namespace tovicut {

/// The specifier of the source's audio stream of that index; empty when there is no such stream.
[[nodiscard]] QString sourceAudioSpecifier(const BuildState& build, int index);

/// Adds the stream of a soft subtitle to the output, and its file to the inputs. Returns its index among the output's
/// subtitle streams, or nothing when the record names no file or no stream that exists. A `replacement` is a file that
/// holds the subtitle in place of its stream or file.
std::optional<int> mapSoftSubtitle(BuildState& build, const SubtitleObject& subtitle, const QString& replacement = {});

/// What the input of a subtitle takes to have the durations of its cues fixed, when the user asks for it.
[[nodiscard]] QStringList fixedDurationOption(const SubtitleObject& subtitle);

/// Maps the streams that the other builders have chosen, unless ffmpeg would choose the same.
[[nodiscard]] QStringList BuildStreamMapOptions(const BuildState& build);

/// What maps every stream of the source and then the external ones, in place of those options.
[[nodiscard]] QStringList allStreamsMap(const BuildState& build);

} // namespace tovicut
