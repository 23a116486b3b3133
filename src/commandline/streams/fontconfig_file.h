#pragma once

#include <QString>

namespace tovicut {

/// Makes sure of the configuration by which ffmpeg finds the fonts of subtitles, and returns the folder that holds it.
/// A file that is there is kept. Failures are silent, since fontconfig then falls back on the system's configuration.
QString WriteFontconfigFile();

} // namespace tovicut
