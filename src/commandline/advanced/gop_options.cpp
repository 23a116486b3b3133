#include "commandline/advanced/sections.h"

#include "base/numbers.h"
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

} // namespace tovicut
