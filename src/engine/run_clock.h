#pragma once

#include <QString>

namespace tovicut {

/// "-04:30", if the run goes on as fast as so far. Empty until the first percent is done.
[[nodiscard]] QString remainingTimeText(int elapsedSeconds, double percent);

} // namespace tovicut
