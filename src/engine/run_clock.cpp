/*
 * Extrapolates from the whole percents done: 60 seconds at 25 percent make 240 in all, so 180
 * remain.
 */
#include "engine/run_clock.h"

#include "base/numbers.h"
#include "base/time_text.h"

namespace tovicut {

QString remainingTimeText(int elapsedSeconds, double percent)
{
    const int done = truncatedInt(percent);
    if (done < 1 || done > 100)
        return {};
    return '-' + shortClockText(truncatedInt(elapsedSeconds * 100.0 / done) - elapsedSeconds);
}

} // namespace tovicut
