#include "catalog/bitrate_estimate.h"

#include "base/numbers.h"

#include <array>

namespace tovicut {

double EstimateVideoBitrate(const QString& frameSize, const QString& frameRate, int qualityStep)
{
    static constexpr std::array bitsPerPixel{0.0, 0.0, 0.04, 0.08, 0.16, 0.35, 0.5, 1.0};
    if (qualityStep < 0 || qualityStep >= std::ssize(bitsPerPixel))
        return 0;

    const double width = leadingInt(frameSize);
    const double height = leadingInt(frameSize.section('x', 1, 1, QString::SectionCaseInsensitiveSeps));
    return width * height * leadingInt(frameRate) * bitsPerPixel[qualityStep] / 1000;
}

} // namespace tovicut
