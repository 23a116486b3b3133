#pragma once

#include <QString>

namespace tovicut {

/// The kbit/s that suit a frame size ("1280x720") and a frame rate ("25 FPS") at a `bitratePreset` from 2 to 7,
/// unrounded. Any other step gives 0, and so does a text without its numbers.
[[nodiscard]] double EstimateVideoBitrate(const QString& frameSize, const QString& frameRate, int qualityStep);

} // namespace tovicut
