#include "commandline/advanced/sections.h"

#include "base/numbers.h"
#include "base/typed_values.h"
#include "commandline/advanced/option_table.h"

#include <cmath>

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
    return argumentsFor(build, placement)
           + (!ticked(&A::EncodeOption_GOPAutoSet)(build).isEmpty() ? automaticLength(build.clock.frameRate)
                                                                    : argumentsFor(build, length));
}

void noteLeastGopLength(BuildState& build)
{
    if (build.videoEncoder != "libx264" || !ticked(&A::EncodeOption_GOPAutoSet)(build).isEmpty()
        || number(&A::EncodeOption_KeyintMin, {.from = 1})(build).isEmpty())
        return;
    // Without a GOP length on the line ("Auto" or empty), x264 keeps to its own of 250 frames.
    constexpr qint64 x264Gop = 250;
    const QString written = typedCountOf(&A::EncodeOption_GOPSize)(build);
    const qint64 gop = written.isEmpty() ? x264Gop : written.toLongLong();
    const int least = advancedOf(build).EncodeOption_KeyintMin;
    if (const qint64 most = gop / 2 + 1; least > most)
        build.plan.StatusVideoNotes << QString("A least GOP length of %1 becomes %2: x264 takes at most half the GOP "
                                               "length of %3 and one.")
                                           .arg(least)
                                           .arg(most)
                                           .arg(gop);
}

} // namespace tovicut
