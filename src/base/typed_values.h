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

/// A count, such as of frames or of bytes, or a packet identifier: digits alone. Nothing for any other text, a sign or
/// a fraction included, and 0 for an empty one.
[[nodiscard]] std::optional<qint64> typedCount(const QString& text);

/// A whole number, with a sign if need be, such as a side of "-1" that follows from the other. Nothing for a fraction
/// or any other text, and 0 for an empty one.
[[nodiscard]] std::optional<qint64> typedWholeNumber(const QString& text);

/// A plain number, with a sign and a fraction if need be ("-1.5", ".5"). Nothing for any other text, and 0 for an empty
/// one.
[[nodiscard]] std::optional<double> typedDecimal(const QString& text);

/// One side of a picture as typed: a number of pixels, rounded to the nearest even one, which encoders need. Nothing
/// for any other text ("1,280"), and 0 for an empty one.
[[nodiscard]] std::optional<int> typedSide(const QString& text);

/// A timecode as ffmpeg reads one, "hh:mm:ss:ff", with ";" or "." before the frames where they are dropped. Empty
/// counts as none.
[[nodiscard]] bool isTypedTimecode(const QString& text);

/// A picture's size typed as its two sides. Invalid unless both are positive: a width alone is no size at all.
[[nodiscard]] QSize typedFrameSize(const QString& width, const QString& height);

/// The kinds of value that people type, each read by its reader above.
enum class TypedKind { Count, Whole, Decimal, Kilobits, Megabytes, Seconds, Side, Timecode };

/// The number that the reader of this kind reads in the text: nothing where it does not take it, and for a timecode,
/// which is no number, its seconds without the frames.
[[nodiscard]] std::optional<double> typedNumberOf(TypedKind kind, const QString& text);

/// Whether the reader of this kind takes the text.
[[nodiscard]] bool isTyped(TypedKind kind, const QString& text);

/// What to type in a field of this kind, for a text that its reader does not take. The field says it where the text is
/// typed, and a refusal before the run gives it as its explanation.
[[nodiscard]] QString howToType(TypedKind kind);

} // namespace tovicut
