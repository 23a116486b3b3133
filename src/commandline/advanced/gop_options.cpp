#include "commandline/advanced/sections.h"

#include "base/numbers.h"
#include "base/typed_values.h"
#include "commandline/advanced/option_table.h"
#include "commandline/state/output_muxer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tovicut {

using namespace option_table;

namespace {

/// The MPEG encoders close their GOPs only when they detect no scene changes, which this threshold tells them.
QString sceneChangeThreshold(const BuildState& build)
{
    if (!ticked(&A::EncodeOption_ClosedGOP)(build).isEmpty() && only(mpegFamily())(build))
        return "1000000000";
    return number(&A::EncodeOption_SCThreshold, {.from = 1})(build);
}

/// Key frames one to two seconds apart.
QStringList automaticLength(double frameRate)
{
    const double second = std::round(frameRate);
    if (second < 1)
        return {};
    return {"-keyint_min", numberText(second - 1), "-g", numberText(2 * second)};
}

/// A key frame each half second, where a player seeks by the packets' times alone and the job leaves the GOP to the
/// encoder: wherever a seek lands, the picture comes within the second. The encoders count a GOP in frames, so it is
/// the average that tells how many come in a second: a phone's clock of 60 may stamp 30 frames a second.
std::optional<qint64> seekableLength(const BuildState& build)
{
    if (!placesKeyFramesForSeeking(outputMuxerOf(build), build.videoEncoder, advancedOf(build)))
        return std::nullopt;
    const OutputClock& clock = build.clock;
    const double rate = clock.averageFrameRate > 0 ? clock.averageFrameRate : clock.frameRate;
    return std::max<qint64>(1, std::llround(rate / 2));
}

} // namespace

QStringList gopOptions(const BuildState& build)
{
    static const std::vector<Option> placement{
        {"-sc_threshold", sceneChangeThreshold},
        {"-rc-lookahead", typedCountOf(&A::EncodeOption_RCLookAhead)},
    };
    static const std::vector<Option> length{
        {"-keyint_min", number(&A::EncodeOption_KeyintMin, {.from = 1})},
        {"-g", typedCountOf(&A::EncodeOption_GOPSize)},
    };
    QStringList options = argumentsFor(build, placement);
    if (!ticked(&A::EncodeOption_GOPAutoSet)(build).isEmpty())
        return options + automaticLength(build.clock.frameRate);
    options << argumentsFor(build, length);
    if (const std::optional<qint64> seekable = seekableLength(build))
        options << "-g" << QString::number(*seekable);
    return options;
}

void noteLeastGopLength(BuildState& build)
{
    if (build.videoEncoder != "libx264" || !ticked(&A::EncodeOption_GOPAutoSet)(build).isEmpty()
        || number(&A::EncodeOption_KeyintMin, {.from = 1})(build).isEmpty())
        return;
    // Without a GOP length on the line ("Auto" or empty), x264 keeps to its own of 250 frames.
    constexpr qint64 x264Gop = 250;
    const QString written = typedCountOf(&A::EncodeOption_GOPSize)(build);
    const qint64 gop = !written.isEmpty() ? written.toLongLong() : seekableLength(build).value_or(x264Gop);
    const int least = advancedOf(build).EncodeOption_KeyintMin;
    if (const qint64 most = gop / 2 + 1; least > most)
        build.plan.StatusVideoNotes << QString("A least GOP length of %1 becomes %2: x264 takes at most half the GOP "
                                               "length of %3 and one.")
                                           .arg(least)
                                           .arg(most)
                                           .arg(gop);
}

} // namespace tovicut
