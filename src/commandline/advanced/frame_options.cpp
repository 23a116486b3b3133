#include "commandline/advanced/sections.h"

#include "commandline/advanced/option_table.h"
#include "commandline/state/output_muxer.h"

#include <algorithm>

namespace tovicut {

using namespace option_table;

namespace {

/// x264 writes B-frames by itself, which a container that keeps no time at which a frame is shown would play late.
QString bFrames(const BuildState& build)
{
    if (build.videoEncoder == "libx264" && keepsNoShowingTimes(outputMuxerOf(build)))
        return "0";
    return number(&A::EncodeOption_BFrames, {.from = 2, .offset = -2})(build);
}

QString referenceFrames(const BuildState& build)
{
    const QString count = number(&A::EncodeOption_Refs, {.from = 1, .offset = -1})(build);
    return count == "0" && build.videoEncoder == "libx265" ? "1" : count; // x265 cannot do without
}

} // namespace

bool asksForBFrames(const BuildState& build)
{
    const QString count = bFrames(build);
    const bool byOwnOptions = std::ranges::any_of(
        build.CustomEncodeArgs, [](const QString& word) { return word == "-bf" || word.startsWith("-bf:"); });
    return (!count.isEmpty() && count != "0") || byOwnOptions;
}

QStringList frameOptions(const BuildState& build)
{
    static const std::vector<Option> table{
        {"-qsquish", number(&A::EncodeOption_KeepQuantizerBetween, {.unless = 0.5})},
        {"-subq", number(&A::EncodeOption_MotionQuality, {.from = 1})},
        {"-me_range", number(&A::EncodeOption_MERange, {.from = 1})},
        {"-i_qfactor", number(&A::EncodeOption_PIQFactor, {.unless = 80, .divisor = 100})},
        {"-i_qoffset", number(&A::EncodeOption_PIQOffset, {.unless = 0, .divisor = 100})},
        {"-bf", bFrames},
        {"-b_strategy", menu(&A::EncodeOption_Strategy, {"", "0", "1", "2"})},
        {"-refs", referenceFrames},
    };
    return argumentsFor(build, table);
}

} // namespace tovicut
