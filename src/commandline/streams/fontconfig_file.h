#pragma once

#include <QString>

namespace tovicut {

/// The folder of the configuration by which ffmpeg finds the fonts of subtitles.
[[nodiscard]] QString fontconfigFolder();

/// Makes sure of that configuration, and returns its folder. A file that is there is kept. Failures are silent, since
/// fontconfig then falls back on the system's configuration.
QString WriteFontconfigFile();

} // namespace tovicut
