#include "commandline/state/build_request.h"

#include "base/numbers.h"

#include <algorithm>

namespace tovicut {

qint64 imageCount(const ImagesRequest& images)
{
    return std::max<qint64>(qint64{images.lastNumber} - images.firstNumber + 1, 1);
}

double movieSeconds(const ImagesRequest& images)
{
    if (images.loop)
        return std::max(leadingNumber(images.loopLength), 0.0);
    const double duration = leadingNumber(images.frameDuration);
    return static_cast<double>(imageCount(images)) * (duration > 0 ? duration : 1 / defaultImageRate);
}

} // namespace tovicut
