#pragma once

#include "model/source_info.h"

#include <QString>

namespace tovicut {

/// The kbit/s that suit a frame size ("1280x720") and a frame rate ("25 FPS") at a `bitratePreset` from 2 to 7,
/// unrounded. Any other step gives 0, and so does a text without its numbers.
[[nodiscard]] double EstimateVideoBitrate(const QString& frameSize, const QString& frameRate, int qualityStep);

/// The kbit/s of a source's video, or else what its sound leaves of the whole. 0 when neither is known.
[[nodiscard]] double sourceVideoBitrate(const SourceInfo& source);

/// To the bit, and without the noise of binary fractions.
[[nodiscard]] QString kilobitText(double kilobits);

} // namespace tovicut
