#pragma once

#include <QString>

namespace tovicut {

/// An ffmpeg may print progress for hours. A console keeps its first lines, which hold the command and what ffmpeg
/// found in the source, and its last ones, which tell how the run ended.
void keepConsoleBounded(QString& console);

} // namespace tovicut
