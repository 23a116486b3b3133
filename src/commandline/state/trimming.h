#pragma once

#include "model/batch_object.h"

#include <optional>

namespace tovicut {

/// A part of a source, in seconds.
struct TimeRange {
    double start = 0;
    double length = 0;

    [[nodiscard]] double stop() const { return start + length; }
};

/// The seconds of a time entry: its clock text, and its frames text, the digits after the point.
[[nodiscard]] double trimSeconds(const QString& clock, const QString& frames);

/// Where the job's trimming begins and ends, in seconds, whether or not anything lies between.
struct TrimmingEnds {
    double start = 0;
    double stop = 0;
};
[[nodiscard]] TrimmingEnds trimmingEndsOf(const JobSettings& job);

/// The part of its source that the job converts; nothing when trimming is off or its range is empty.
[[nodiscard]] std::optional<TimeRange> trimmingRangeOf(const JobSettings& job);

/// A time as ffmpeg's "-ss" and "-t" take it: "00:01:30.50".
[[nodiscard]] QString seekText(double seconds);

/// How much of a source of `sourceSeconds` lies in the range. A source of unknown length counts as long enough.
[[nodiscard]] double secondsWithin(const std::optional<TimeRange>& range, double sourceSeconds);

} // namespace tovicut
