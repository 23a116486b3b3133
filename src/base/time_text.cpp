/*
 * Turns clock texts into seconds by folding their fields from the left, and whole seconds back
 * into clock texts by division.
 */
#include "base/time_text.h"

#include "base/numbers.h"
#include "base/typed_values.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tovicut {

double fractionOfSecond(const QString& digits)
{
    const bool isFraction = !digits.isEmpty() && std::ranges::all_of(digits, [](QChar c) { return c.isDigit(); });
    return isFraction ? typedDecimal("0." + digits).value_or(0) : 0;
}

double secondsOf(const QString& time)
{
    double seconds = 0;
    // Each field moves the sum up by a factor of 60: "01:02:03.45" goes 1, 62, 3723.45. The fields
    // lose their own signs here, and the sign is applied once at the end.
    for (const QString& field : time.split(':'))
        seconds = seconds * 60 + std::abs(leadingNumber(field));
    // The sign belongs to the whole time: ffmpeg reports "-00:00:00.07" at the start of some runs.
    return time.trimmed().startsWith('-') ? -seconds : seconds;
}

int TimeToSeconds(const QString& time)
{
    return truncatedInt(secondsOf(time));
}

QString clockText(int seconds)
{
    seconds = std::max(seconds, 0);
    return QString::asprintf("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

QString shortClockText(int seconds)
{
    // Below an hour the clock text starts with "00:", the three characters cut here.
    return seconds < 3600 ? clockText(seconds).mid(3) : clockText(seconds);
}

} // namespace tovicut
