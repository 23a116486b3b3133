#pragma once

#include <QString>

namespace tovicut {

/// The seconds that "01:02:03.45", "02:03" or "3.45" stands for. A text without a number, such as "N/A", is 0.
[[nodiscard]] double secondsOf(const QString& time);

/// The same without the fraction.
[[nodiscard]] int TimeToSeconds(const QString& time);

/// The fraction of a second that the digits after a point say, as a time entry has them after "00:00:07.": "5" is
/// half a second and "05" a twentieth. 0 for a text of anything but digits.
[[nodiscard]] double fractionOfSecond(const QString& digits);

/// "01:02:03". A negative time is "00:00:00".
[[nodiscard]] QString clockText(int seconds);

/// "02:03" below one hour, else "01:02:03".
[[nodiscard]] QString shortClockText(int seconds);

} // namespace tovicut
