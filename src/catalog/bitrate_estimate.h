#pragma once

#include "model/source_info.h"

#include <QString>

#include <optional>

namespace tovicut {

/// The kbit/s that suit a frame size ("1280x720") and a frame rate ("25 FPS") at a `bitratePreset` from 2 to 7,
/// unrounded. Any other step gives 0, and so does a text without its numbers.
[[nodiscard]] double EstimateVideoBitrate(const QString& frameSize, const QString& frameRate, int qualityStep);

/// The kbit/s of a source's video, or else what its sound leaves of the whole. 0 when neither is known.
[[nodiscard]] double sourceVideoBitrate(const SourceInfo& source);

/// To the bit, and without the noise of binary fractions.
[[nodiscard]] QString kilobitText(double kilobits);

/// A bitrate as people type it, in kbit/s: a plain number counts in kbit/s, "k" and "M" say so ("1.5M", "800k",
/// "2000 kbit/s"). Nothing for a text that is none of these, and 0 for an empty one.
[[nodiscard]] std::optional<double> typedKilobits(const QString& text);

} // namespace tovicut
