#pragma once

#include <QSize>
#include <QString>

#include <limits>
#include <optional>

// What people type into the fields of a job. Each kind of value is read here and nowhere else, so that the line, the
// status, the refusals and the pages all take a text for the same value. A comma is no decimal point in any of them:
// "1,5" may mean one and a half or fifteen hundred, so it is refused rather than guessed.

namespace tovicut {

/// A bitrate in kbit/s: a plain number counts in kbit/s, and "k" or "M", alone or before "bit/s", "b/s" or "bps", say
/// so ("1.5M", "800k", "145 Mbit/s"). Nothing for a text that is none of these, and 0 for an empty one or "-0".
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

/// A plain number, with a sign and a fraction if need be ("-1.5", ".5"), or a ratio of two ("3/2"). Nothing for any
/// other text, and 0 for an empty one.
[[nodiscard]] std::optional<double> typedDecimal(const QString& text);

/// One side of a picture as typed: a whole number of pixels. Nothing for any other text ("1,280", "1.5"), and 0 for an
/// empty one. The builder takes an odd side to the even one that encoders need, and says so.
[[nodiscard]] std::optional<int> typedSide(const QString& text);

/// A timecode as ffmpeg reads one, "hh:mm:ss:ff", with ";" or "." before the frames where they are dropped. Empty
/// counts as none.
[[nodiscard]] bool isTypedTimecode(const QString& text);

/// A timecode that its reader takes as ffmpeg writes it, each field of two digits: " 1:2:3:4" is "01:02:03:04".
[[nodiscard]] QString timecodeText(const QString& text);

/// Why a timecode that its reader takes does not fit a picture of `rate` frames a second: its frames make a second or
/// more, or it drops frames, which only 29.97 and 59.94 frames a second do. Empty where it fits, and where the rate is
/// not known.
[[nodiscard]] QString timecodeMisfit(const QString& text, double rate);

/// A picture's size typed as its two sides. Invalid unless both are positive: a width alone is no size at all.
[[nodiscard]] QSize typedFrameSize(const QString& width, const QString& height);

/// A level of H.264 as its menu writes it, "3.1", or as ffmpeg writes it, "31": one of those that the standard
/// defines. Nothing for any other text.
[[nodiscard]] std::optional<double> typedLevel(const QString& text);

/// A frame rate: a plain number or a fraction such as 30000/1001, with "fps" and words after it if need be ("25fps
/// PAL"). Nothing for any other text.
[[nodiscard]] std::optional<double> typedFrameRate(const QString& text);

/// A sample rate in Hz, with "Hz" after it if need be ("48000Hz"), or in kHz ("44.1 kHz", "48k"). Nothing for any other
/// text.
[[nodiscard]] std::optional<qint64> typedHertz(const QString& text);

/// A tag of four characters, such as a FOURCC: four printable ASCII characters, spaces among them.
[[nodiscard]] bool isTypedTag(const QString& text);

/// A count of slices as its menu writes it, "4 slices", or as a number alone. Nothing for any other text, and 0 for an
/// empty one.
[[nodiscard]] std::optional<qint64> typedSliceCount(const QString& text);

/// The macroblock partitions that x264 searches: "all", "none", or names such as "parti4x4" or "p8x8" joined by "+" or
/// ",". x264 takes a text without one of them as none at all.
[[nodiscard]] bool isTypedPartitions(const QString& text);

/// The kinds of value that people type, each read by its reader above.
enum class TypedKind {
    Count,
    Whole,
    Decimal,
    Kilobits,
    Megabytes,
    Seconds,
    Side,
    Timecode,
    Level,
    FrameRate,
    Hertz,
    Tag
};

/// The number that the reader of this kind reads in the text: nothing where it does not take it, for a timecode, which
/// is no number, its seconds without the frames, and for a tag 0.
[[nodiscard]] std::optional<double> typedNumberOf(TypedKind kind, const QString& text);

/// What a field takes: the reader of its kind, the range of the numbers that it holds, and a word that may stand in for
/// a number, such as "Auto". An empty text is no number, and a field that may be left empty says so.
struct TypedRule {
    TypedKind kind = TypedKind::Decimal;
    double least = std::numeric_limits<double>::lowest();
    double most = std::numeric_limits<double>::max();
    const char* standIn = nullptr;
    bool takesEmpty = false;
    /// Below this, a number in the range is a code for a choice, as -1 for a side that follows the other one, and not
    /// an amount: it has no neighbours.
    double leastAmount = std::numeric_limits<double>::lowest();
};

/// Whether the reader of this kind takes the text.
[[nodiscard]] bool isTyped(TypedKind kind, const QString& text);

/// Whether a field of this rule takes the text: its stand-in, an empty text where it takes one, or a number that its
/// reader takes within its range.
[[nodiscard]] bool isTyped(const TypedRule& rule, const QString& text);

/// The number of a text that the rule takes: nothing for its stand-in or an empty text, as for a text that it refuses.
[[nodiscard]] std::optional<double> typedNumberOf(const TypedRule& rule, const QString& text);

/// What to type in a field of this kind, for a text that its reader does not take. The field says it where the text is
/// typed, and a refusal before the run gives it as its explanation.
[[nodiscard]] QString howToType(TypedKind kind);

/// The same for a field of this rule, with its range and its stand-in.
[[nodiscard]] QString howToType(const TypedRule& rule);

} // namespace tovicut
