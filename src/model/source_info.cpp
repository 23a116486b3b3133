/*
 * Takes a late FLAC start off the stated length, or returns that text untouched where nothing
 * would remain.
 */
#include "model/source_info.h"

#include "base/time_text.h"

#include <cmath>

namespace tovicut {

QString playedTimeOf(const SourceInfo& source)
{
    const double stated = secondsOf(source.PlayTime);
    const double begins = source.FlacGranulesBegin;
    if (begins <= 0 || stated <= begins)
        return source.PlayTime;
    // Rounding before the split carries 6.999 into 700, giving 7 and "00".
    const auto hundredths = static_cast<int>(std::lround((stated - begins) * 100));
    return clockText(hundredths / 100) + '.' + QString::number(hundredths % 100).rightJustified(2, '0');
}

} // namespace tovicut
