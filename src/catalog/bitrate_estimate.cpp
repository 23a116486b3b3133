/*
 * Works out video bitrates in kbit/s, from a picture's size and rate or from a source's own
 * figures, and writes them as text.
 */
#include "catalog/bitrate_estimate.h"

#include "base/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tovicut {

double EstimateVideoBitrate(const QString& frameSize, const QString& frameRate, int qualityStep)
{
    static constexpr std::array bitsPerPixel{0.0, 0.0, 0.04, 0.08, 0.16, 0.35, 0.5, 1.0};
    if (qualityStep < 0 || qualityStep >= std::ssize(bitsPerPixel))
        return 0;

    const double width = leadingInt(frameSize);
    const double height = leadingInt(frameSize.section('x', 1, 1, QString::SectionCaseInsensitiveSeps));
    // "1280x720" at "25 FPS" and step 5: 1280 * 720 * 25 * 0.35 / 1000 = 8064.
    return width * height * leadingInt(frameRate) * bitsPerPixel[qualityStep] / 1000;
}

double sourceVideoBitrate(const SourceInfo& source)
{
    const double video = leadingNumber(source.VideoBitrate);
    // A total of 5000 with 192 of sound leaves 4808; the floor keeps inconsistent figures from
    // going negative.
    return video > 0 ? video : std::max(0.0, leadingNumber(source.TotalBitRate) - leadingNumber(source.AudioBitrate));
}

QString kilobitText(double kilobits)
{
    return numberText(std::round(kilobits * 1000) / 1000);
}

} // namespace tovicut
