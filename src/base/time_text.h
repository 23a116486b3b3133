#pragma once

#include <QString>

namespace tovicut {

/// The seconds that "01:02:03.45", "02:03" or "3.45" stands for. A text without a number, such as "N/A", is 0.
[[nodiscard]] double secondsOf(const QString& time);

/// The same without the fraction.
[[nodiscard]] int TimeToSeconds(const QString& time);

/// "01:02:03". A negative time is "00:00:00".
[[nodiscard]] QString clockText(int seconds);

/// "02:03" below one hour, else "01:02:03".
[[nodiscard]] QString shortClockText(int seconds);

} // namespace tovicut
