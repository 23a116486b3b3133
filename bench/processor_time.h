#pragma once

#include <sys/resource.h>

namespace tovicut {

/// The processor seconds, user and system, of `who` as getrusage names it: this program alone (RUSAGE_SELF), or
/// the children that have ended and those that they waited for (RUSAGE_CHILDREN).
inline double processorSecondsOf(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    double seconds = 0;
    for (const timeval& time : {usage.ru_utime, usage.ru_stime})
        seconds += static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    return seconds;
}

} // namespace tovicut
