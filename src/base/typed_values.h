#pragma once

#include <QSize>
#include <QString>

#include <optional>

// What people type into the fields of a job. Each kind of value is read here and nowhere else, so that the line, the
// status, the refusals and the pages all take a text for the same value. A comma is no decimal point in any of them:
// "1,5" may mean one and a half or fifteen hundred, so it is refused rather than guessed.

namespace tovicut {

/// A bitrate in kbit/s: a plain number counts in kbit/s, and "k" or "M", alone or before "bit/s", "b/s" or "bps", say
/// so ("1.5M", "800k", "145 Mbit/s"). Nothing for a text that is none of these, and 0 for an empty one.
[[nodiscard]] std::optional<double> typedKilobits(const QString& text);

/// The size of a file in megabytes of 1024 kilobytes: a plain number counts in megabytes, and "K", "M", "G" or "T",
/// alone or before "B" or "iB", say so ("700", "700 MB", "2 GB", "1.5G"). Nothing for a text that is none of these, and
/// 0 for an empty one.
[[nodiscard]] std::optional<double> typedMegabytes(const QString& text);

/// A length of time in seconds, as ffmpeg reads one: "[-][[hh:]mm:]ss[.fraction]", or "[-]seconds[.fraction]" with "s",
/// "ms" or "us" after it ("1.5", "-0.5", "00:00:01.5", "1500ms"). Nothing for a text that is none of these, and 0 for
/// an empty one.
[[nodiscard]] std::optional<double> typedSeconds(const QString& text);

/// One side of a picture as typed: its number rounded to the nearest even one, which encoders need; 0 for none.
[[nodiscard]] int typedSide(const QString& text);

/// A picture's size typed as its two sides. Invalid unless both are positive: a width alone is no size at all.
[[nodiscard]] QSize typedFrameSize(const QString& width, const QString& height);

} // namespace tovicut
