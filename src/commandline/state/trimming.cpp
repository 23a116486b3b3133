/*
 * Turns a job's trimming entries into seconds, and seconds into clock text for ffmpeg. The ends
 * are read first, and a range comes only from ends that leave something between them. That range
 * then limits how much of a source counts.
 */
#include "commandline/state/trimming.h"

#include "base/numbers.h"
#include "base/time_text.h"

#include <algorithm>
#include <cmath>

namespace tovicut {

double trimSeconds(const QString& clock, const QString& frames)
{
    return std::max(TimeToSeconds(clock), 0) + fractionOfSecond(frames);
}

TrimmingEnds trimmingEndsOf(const JobSettings& job)
{
    const double start = trimSeconds(job.EncodeTrimmingStart, job.EncodeTrimmingStartFrame);
    // A length counts from the start's whole second, as the frames entry is the stop's own
    // fraction: start 10.5, length 5 and frames "25" stop at 15.25.
    return {start, job.EncodeTrimmingStop.isEmpty()
                       ? std::floor(start) + trimSeconds(job.EncodeTrimmingLength, job.EncodeTrimmingStopFrame)
                       : trimSeconds(job.EncodeTrimmingStop, job.EncodeTrimmingStopFrame)};
}

std::optional<TimeRange> trimmingRangeOf(const JobSettings& job)
{
    if (!job.EncodeTrimming)
        return std::nullopt;
    const auto [start, stop] = trimmingEndsOf(job);
    if (stop <= start)
        return std::nullopt;
    return TimeRange{start, std::round((stop - start) * 100) / 100};
}

QString seekText(double seconds)
{
    // Rounded before it is split, so that 59.999 carries over to "00:01:00.00".
    const int hundredths = truncatedInt(std::round(std::max(seconds, 0.0) * 100));
    return clockText(hundredths / 100) + '.' + QString::number(hundredths % 100).rightJustified(2, '0');
}

double secondsWithin(const std::optional<TimeRange>& range, double sourceSeconds)
{
    if (!range)
        return sourceSeconds;
    return sourceSeconds > 0 ? std::clamp(sourceSeconds - range->start, 0.0, range->length) : range->length;
}

} // namespace tovicut
